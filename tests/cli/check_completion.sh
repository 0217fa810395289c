#!/usr/bin/env bash
# check_completion.sh DORVIK: the bash completion dorvik writes offers every
# command its --help lists, each command's options and subcommands, and
# leaves file names to bash for the rest.
set -uo pipefail
dorvik=$1
failed=0
fail() { echo "$*" >&2; failed=1; }

script=$("$dorvik" --bash-completion) || { echo "dorvik --bash-completion failed" >&2; exit 1; }
eval "$script"
grep -q -- '-o default -F _dorvik dorvik' <<<"$(complete -p dorvik)" || fail "completion not registered"

# What completing the words gives, one word a line.
offered() {
  COMP_WORDS=(dorvik "$@")
  COMP_CWORD=$(($# ))
  COMPREPLY=()
  _dorvik
  printf '%s\n' "${COMPREPLY[@]}"
}

# Every command of the help: "  dorvik NAME ..." lines.
commands=$("$dorvik" --help | sed -n 's/^  dorvik \([a-z][a-z-]*\).*/\1/p' | sort -u)
[ "$(wc -l <<<"$commands")" -ge 20 ] || fail "the help lists only: $commands"
first=$(offered "")
for command in $commands; do
  grep -qx "$command" <<<"$first" || fail "dorvik <Tab> does not offer $command"
  # A prefix narrows the list to the commands it begins.
  grep -qx "$command" <<<"$(offered "${command:0:3}")" || fail "dorvik ${command:0:3}<Tab> misses $command"
  [ -z "$(offered "${command:0:3}" | grep -v "^${command:0:3}")" ] || fail "dorvik ${command:0:3}<Tab> offers others"
done
for option in --help --version; do grep -qx -- "$option" <<<"$first" || fail "no $option"; done

# Options as each command's usage names them.
while read -r command options; do
  got=$(offered "$command" FILE --)
  for option in $options; do
    grep -qx -- "$option" <<<"$got" || fail "dorvik $command FILE --<Tab> does not offer $option"
  done
done <<'TABLE'
size --item --size --cv --write --json
actuator --item --size --write --json
trim --item --write --json --svg
convert --rho --p --t --atm
units --liquid --gas
import-duties --sheet --write
installed --item --json --csv
store --revision --comment --json
TABLE
[ "$(offered size FILE --j)" = "--json" ] || fail "dorvik size FILE --j<Tab> is not --json"

# Subcommands right after the command; none offered further on.
while read -r command subcommands; do
  got=$(offered "$command" "")
  for word in $subcommands; do
    grep -qx "$word" <<<"$got" || fail "dorvik $command <Tab> does not offer $word"
  done
  [ -z "$(offered "$command" x "")" ] || fail "dorvik $command x <Tab> offers words, not files"
done <<'TABLE'
model liquid liquid-noise gas twophase
fluid liquid gas
prices export import
store init put get list history import export
TABLE
# A quote file after an item command: bash's own file names.
[ -z "$(offered size "")" ] || fail "dorvik size <Tab> offers words, not files"
exit $failed
