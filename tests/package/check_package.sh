#!/usr/bin/env bash
# check_package.sh CHECK PACKAGE_FOLDER VERSION SCRATCH SOURCE: one check of
# the installers in PACKAGE_FOLDER. Prints what is wrong and exits 1, or exits 0.
set -euo pipefail
check=$1 folder=$2 version=$3 scratch=$4 source=$5
arch=$(dpkg --print-architecture)
deb=$folder/dorvik_${version}_${arch}.deb
installer=$folder/dorvik-${version}-linux.sh
app=com.pelmar.Dorvik
icon_sizes=(16 24 32 48 64 128 256)

fail() { echo "$check: $*" >&2; exit 1; }
[ -f "$deb" ] || fail "no Debian package $deb"

# A fresh folder of its own for each check that unpacks.
work=$scratch/package-$check
rm -rf "$work" && mkdir -p "$work"
unpack() { dpkg-deb -x "$deb" "$work/root"; }

case $check in
DebianPackageInfo)
  info=$(dpkg-deb --info "$deb")
  for field in "Package: dorvik" "Version: $version" "Architecture: $arch" "Section: science"; do
    grep -qx " $field" <<<"$info" || fail "no \"$field\" in: $info"
  done
  # dpkg-shlibdeps worked the libraries out from the programs themselves.
  depends=$(grep '^ Depends:' <<<"$info") || fail "no Depends in: $info"
  for library in libc6 libstdc++6 libqt6widgets6 libqt6network6 libsqlite3-0 libssl3 libpq5; do
    grep -q "\b$library\b" <<<"$depends" || fail "$library is not among $depends"
  done
  ;;
DebianPackageContents)
  contents=$(dpkg-deb --contents "$deb" | awk '{ $1=$2=$3=$4=$5=""; sub(/^ +/, ""); print }')
  expected=(
    ./opt/dorvik/dorvik ./opt/dorvik/dorvik3 ./opt/dorvik/DorvikAutoUpdate
    ./opt/dorvik/dorvik.db ./opt/dorvik/blankquote.xml ./opt/dorvik/defaultitem.xml
    ./opt/dorvik/updatesettings.xml ./opt/dorvik/data/pelmar.jpg ./opt/dorvik/doc/user-guide.md
    ./opt/dorvik/package-managed
    "./usr/bin/dorvik -> /opt/dorvik/dorvik" "./usr/bin/dorvik3 -> /opt/dorvik/dorvik3"
    ./usr/share/applications/$app.desktop ./usr/share/metainfo/$app.metainfo.xml
    ./usr/share/mime/packages/dorvik-quote.xml ./usr/share/bash-completion/completions/dorvik)
  for size in "${icon_sizes[@]}"; do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$app.png")
  done
  for path in "${expected[@]}"; do
    grep -qxF "$path" <<<"$contents" || fail "the package does not hold $path"
  done
  # The pictures and drawings of the program folder come along.
  grep -q '^\./opt/dorvik/pictures/.*\.' <<<"$contents" || fail "no pictures in the package"
  grep -q '^\./opt/dorvik/actuators/.*\.' <<<"$contents" || fail "no actuator drawings"
  # Nothing outside the program folder and the desktop's own places.
  stray=$(grep -vE '^\./$|^\./opt/|^\./usr/$|^\./usr/bin/|^\./usr/share/' <<<"$contents" || true)
  [ -z "$stray" ] || fail "files outside /opt/dorvik and /usr: $stray"
  ;;
DesktopEntryIsValid)
  unpack
  desktop-file-validate "$work/root/usr/share/applications/$app.desktop"
  grep -qx 'Exec=dorvik3 %f' "$work/root/usr/share/applications/$app.desktop" ||
    fail "the menu entry does not hand the file to dorvik3"
  grep -qx "Icon=$app" "$work/root/usr/share/applications/$app.desktop" || fail "wrong icon name"
  ;;
MetainfoIsValid)
  unpack
  appstreamcli validate --no-net "$work/root/usr/share/metainfo/$app.metainfo.xml"
  grep -q "<release version=\"$version\"" "$work/root/usr/share/metainfo/$app.metainfo.xml" ||
    fail "the metainfo does not name release $version"
  ;;
QuoteFileTypeOpensWithTheProgram)
  unpack
  # The MIME database as the system builds it from the package's type.
  mkdir -p "$work/mime/packages"
  cp "$work/root/usr/share/mime/packages/dorvik-quote.xml" "$work/mime/packages/"
  update-mime-database "$work/mime"
  grep -qx '50:application/x-dorvik-quote:\*\.dqf' "$work/mime/globs2" ||
    fail "*.dqf is not application/x-dorvik-quote: $(cat "$work/mime/globs2")"
  grep -qx 'MimeType=application/x-dorvik-quote;' "$work/root/usr/share/applications/$app.desktop" ||
    fail "the menu entry does not open quote files"
  ;;
IconsHaveTheirSizes)
  unpack
  for size in "${icon_sizes[@]}"; do
    png=$work/root/usr/share/icons/hicolor/${size}x${size}/apps/$app.png
    # Width and height from the PNG header (bytes 16 to 23, big-endian).
    read -r width height < <(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); assert d[:8]==b"\x89PNG\r\n\x1a\n"; print(*struct.unpack(">II", d[16:24]))' "$png")
    [ "$width $height" = "$size $size" ] || fail "$png is $width x $height"
  done
  ;;
UnpackedProgramsRun)
  unpack
  program=$work/root/opt/dorvik
  [ "$("$program/dorvik" --version)" = "dorvik $version" ] || fail "dorvik --version: $("$program/dorvik" --version)"
  # Its data is found beside it, wherever the copy lies: the reference database
  # rates A216 WCB at 300 K (27 °C) for 1000 kPa(a) as class 150, whose
  # 19.6 bar(g) (about 2060 kPa(a)) leaves a safety factor of about 106 %.
  (cd / && "$program/dorvik" rating "A216 WCB" 300 1000 > "$work/rating.txt") ||
    fail "dorvik rating from the unpacked copy: $(cat "$work/rating.txt")"
  grep -qx 'ASME 150#' "$work/rating.txt" || fail "not class 150: $(cat "$work/rating.txt")"
  # The completion the package ships is the one its dorvik writes.
  diff <("$program/dorvik" --bash-completion) "$work/root/usr/share/bash-completion/completions/dorvik" ||
    fail "the shipped completion is not the program's own"
  # Stripped, the programs still carry their version record (the About box
  # and the update program read it from the file).
  for file in dorvik dorvik3 DorvikAutoUpdate; do
    # The section list is read whole first: under pipefail, grep -q ending the
    # pipe early would fail readelf with SIGPIPE now and then.
    sections=$(readelf -S "$program/$file")
    grep -q '\.dorvik_version' <<<"$sections" || fail "$file lost its version record"
    ! grep -q '\.debug_info' <<<"$sections" || fail "$file is not stripped"
    missing=$(ldd "$program/$file" | grep 'not found' || true)
    [ -z "$missing" ] || fail "$file needs libraries not installed: $missing"
  done
  ;;
UnpackedDesktopProgramOpensAQuote)
  unpack
  # As the desktop starts it, with a home of its own: first from the menu,
  # then for a double-clicked quote, which the open window takes into the
  # quote index of its data folder while the second start ends.
  # A socket's path is short (107 bytes at most), so its folder is in /tmp.
  export HOME=$work/home XDG_DATA_HOME= XDG_CONFIG_HOME= QT_QPA_PLATFORM=offscreen
  TMPDIR=$(mktemp -d)
  export TMPDIR
  mkdir -p "$HOME/Downloads"
  quote=$HOME/Downloads/orbit-chemicals-Q-2024-017.dqf
  cp "$source/examples/orbit-chemicals-Q-2024-017.dqf" "$quote"
  data=$HOME/.local/share/Pelmar/Dorvik
  channel=$TMPDIR/dorvik3-$(id -u)-$(printf %s "$data" | sha256sum | cut -c1-16)
  dorvik3=$work/root/opt/dorvik/dorvik3
  "$dorvik3" > "$work/first.log" 2>&1 &
  first=$!
  trap 'kill "$first" 2>/dev/null || true; rm -rf "$TMPDIR"' EXIT
  for _ in $(seq 100); do [ -S "$channel" ] && break; sleep 0.2; done
  [ -S "$channel" ] || fail "the open window takes no quotes: $(cat "$work/first.log")"
  timeout 30 "$dorvik3" "$quote" > "$work/second.log" 2>&1 ||
    fail "the second start did not hand its quote over: $(cat "$work/second.log")"
  for _ in $(seq 100); do grep -qF "$quote" "$data/projman.xml" 2>/dev/null && break; sleep 0.2; done
  grep -qF "<number>Q-2024-017</number>" "$data/projman.xml" 2>/dev/null ||
    fail "the quote is not in the index: $(cat "$data/projman.xml" 2>/dev/null) $(cat "$work/first.log")"
  grep -qF "$quote" "$data/projman.xml" || fail "the index does not name $quote"
  kill "$first" && wait "$first" 2>/dev/null || true
  rm -rf "$TMPDIR"
  trap - EXIT
  ;;
SelfExtractingInstallerHoldsTheProgramFolderOnly)
  [ -f "$installer" ] || fail "no installer $installer"
  # As the update program starts it, into the existing program folder.
  mkdir -p "$work/root"
  sh "$installer" --prefix="$work/root" --exclude-subdir --skip-license > "$work/installer.log"
  for file in dorvik dorvik3 DorvikAutoUpdate dorvik.db updatesettings.xml data/pelmar.jpg; do
    [ -e "$work/root/$file" ] || fail "the installer does not hold $file"
  done
  [ ! -e "$work/root/package-managed" ] || fail "the installer holds the package manager's marker"
  [ ! -e "$work/root/usr" ] && [ ! -e "$work/root/opt" ] || fail "the installer holds the Debian package's files"
  [ "$("$work/root/dorvik" --version)" = "dorvik $version" ] || fail "the installed dorvik does not run"
  ;;
*)
  fail "no such check"
  ;;
esac
rm -rf "$work"
