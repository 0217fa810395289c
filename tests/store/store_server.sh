#!/usr/bin/env bash
# A private PostgreSQL server for the quote store tests, on 127.0.0.1 only.
#   store_server.sh start STATE   initdb into a temporary folder, start it on
#                                 a free port, create the test roles, and write
#                                 port, folder and password file into STATE
#   store_server.sh stop STATE    stop it and remove the folder and STATE
#   store_server.sh kill STATE    stop it the hard way, as a crash would
#   store_server.sh restart STATE start it again on its port after a kill
# Run as root (as CI does), the server runs as the postgres system user.
# Every wait is bounded: a server that does not come up fails the run.
set -euo pipefail
action=${1:?start or stop}
state=$(realpath -m "${2:?state folder}")
# The server's own user may not enter the folder the tests run in.
cd /

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ]; then
  echo "No PostgreSQL server found under /usr/lib/postgresql; run tools/install-deps.sh." >&2
  exit 1
fi

as_server=()
if [ "$(id -u)" -eq 0 ]; then as_server=(runuser -u postgres --); fi

stop_server() {
  local folder
  folder=$(cat "$state/folder" 2>/dev/null || true)
  if [ -n "$folder" ] && [ -d "$folder/data" ]; then
    "${as_server[@]}" "$bindir/pg_ctl" -D "$folder/data" -m fast -w -t 30 stop >/dev/null 2>&1 ||
      "${as_server[@]}" "$bindir/pg_ctl" -D "$folder/data" -m immediate -w -t 30 stop >/dev/null 2>&1 ||
      true
  fi
  if [ -n "$folder" ]; then rm -rf "$folder"; fi
  rm -rf "$state"
}

secret() { head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9'; }

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# A server for one run: what it holds needs to outlive a killed server
# process, not a lost machine: a commit is written before it is acknowledged,
# but nothing waits for the disk.
speed="-c fsync=off -c full_page_writes=off"

# Starts the server in folder $1 on port $2; false when it did not come up
# within 30 seconds.
start_on() {
  "${as_server[@]}" "$bindir/pg_ctl" -D "$1/data" -l "$1/server.log" -w -t 30 \
    -o "-c listen_addresses=127.0.0.1 -p $2 -c unix_socket_directories=$1 $speed" start \
    >/dev/null 2>&1
}

case "$action" in
  stop)
    stop_server
    exit 0
    ;;
  kill)
    folder=$(cat "$state/folder")
    "${as_server[@]}" "$bindir/pg_ctl" -D "$folder/data" -m immediate -w -t 30 stop >/dev/null
    exit 0
    ;;
  restart)
    folder=$(cat "$state/folder")
    start_on "$folder" "$(cat "$state/port")" || {
      cat "$folder/server.log" >&2
      echo "The private PostgreSQL server of the tests did not start again." >&2
      exit 1
    }
    exit 0
    ;;
  start) ;;
  *)
    echo "usage: $0 start|stop|kill|restart STATE" >&2
    exit 2
    ;;
esac

# A server a killed run left behind goes first.
stop_server
mkdir -p "$state"
chmod 700 "$state"
folder=$(mktemp -d /tmp/dorvik-store-server-XXXXXX)
echo "$folder" >"$state/folder"
if [ ${#as_server[@]} -gt 0 ]; then chown postgres: "$folder"; fi

admin_password=$(secret)
umask 077
printf '%s\n' "$admin_password" >"$folder/password"
if [ ${#as_server[@]} -gt 0 ]; then chown postgres: "$folder/password"; fi
"${as_server[@]}" "$bindir/initdb" -D "$folder/data" -U dorvik -E UTF8 --no-locale \
  --auth=scram-sha-256 --pwfile="$folder/password" --no-sync >"$state/initdb.log" 2>&1 || {
  cat "$state/initdb.log" >&2
  echo "initdb failed." >&2
  exit 1
}
rm -f "$folder/password"

started=""
for attempt in 1 2 3 4 5; do
  port=$(free_port)
  if start_on "$folder" "$port"; then
    started=yes
    break
  fi
  echo "The server did not start on port $port (attempt $attempt)." >&2
done
if [ -z "$started" ]; then
  cat "$folder/server.log" >&2 || true
  echo "The private PostgreSQL server of the tests could not be started." >&2
  exit 1
fi
echo "$port" >"$state/port"

# The engineers of the tests: alice and bob save, reader may only read.
pgpass="$state/pgpass"
: >"$pgpass"
printf '127.0.0.1:%s:*:dorvik:%s\n' "$port" "$admin_password" >>"$pgpass"
roles_sql=""
for role in alice bob reader; do
  password=$(secret)
  printf '127.0.0.1:%s:*:%s:%s\n' "$port" "$role" "$password" >>"$pgpass"
  roles_sql+="CREATE ROLE $role LOGIN PASSWORD '$password';"
done
chmod 600 "$pgpass"
PGPASSFILE="$pgpass" PGCONNECT_TIMEOUT=10 "$bindir/psql" -q -v ON_ERROR_STOP=1 \
  "postgresql://dorvik@127.0.0.1:$port/postgres" -c "$roles_sql" >/dev/null
echo "PostgreSQL server for the quote store tests on 127.0.0.1:$port ($folder)."
