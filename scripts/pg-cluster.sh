#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for tests, in a folder of the caller's:
#   scripts/pg-cluster.sh start DIR   initdb in DIR, start, print the connection URL
#   scripts/pg-cluster.sh stop DIR    stop it and remove what start made in DIR
# The server listens on a Unix socket in DIR only (no TCP), runs without fsync, and trusts whoever
# reaches the socket (DIR is made readable by the server's user only), except the role
# tirsa_parolali, which must give its password. Run as root (CI), the
# server runs as an unprivileged user ($PG_CLUSTER_USER, default nobody), which then owns DIR.
# The database "tirsa" is made from template1, which holds the Turkish case-insensitive
# collation tr_ci, so databases a test makes from it have the collation too.
set -euo pipefail

usage() {
  echo "usage: $0 start|stop DIR" >&2
  exit 2
}
[ $# -eq 2 ] || usage
action=$1
dir=$2
port=${PG_CLUSTER_PORT:-5432}

case $dir in
  *[[:space:]\'\"\\]*) echo "pg-cluster: DIR must not hold blanks or quotes: $dir" >&2; exit 2 ;;
esac
[ -d "$dir" ] || { echo "pg-cluster: no such folder: $dir" >&2; exit 2; }
dir=$(cd "$dir" && pwd)

# The newest server installed, or the one on PATH.
pgbin=
for d in $(printf '%s\n' /usr/lib/postgresql/*/bin | sort -V -r); do
  [ -x "$d/initdb" ] && { pgbin=$d; break; }
done
if [ -z "$pgbin" ]; then
  initdb_path=$(command -v initdb || true)
  [ -n "$initdb_path" ] || { echo "pg-cluster: PostgreSQL server not installed (scripts/install-deps.sh)" >&2; exit 1; }
  pgbin=$(dirname "$initdb_path")
fi

as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  owner=${PG_CLUSTER_USER:-nobody}
  as_owner=(runuser -u "$owner" --)
fi

run_owner() { (cd "$dir" && "${as_owner[@]}" "$@"); }

case $action in
  start)
    if [ ${#as_owner[@]} -gt 0 ]; then
      chown "$owner": "$dir"
      # The server's user must reach DIR through every folder above it.
      run_owner test -w "$dir" || { echo "pg-cluster: $owner cannot reach $dir (a folder above it is closed)" >&2; exit 1; }
    fi
    chmod 700 "$dir"
    if [ ! -f "$dir/data/PG_VERSION" ]; then
      run_owner "$pgbin/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 --no-sync >"$dir/initdb.log" 2>&1 ||
        { cat "$dir/initdb.log" >&2; exit 1; }
      # One role logs in with a password, for the tests of the password file and of a wrong password.
      run_owner sed -i '1i local all tirsa_parolali scram-sha-256' "$dir/data/pg_hba.conf"
    fi
    if ! run_owner "$pgbin/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
      run_owner "$pgbin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -s \
        -o "-c listen_addresses='' -k $dir -p $port -c fsync=off -c synchronous_commit=off -c full_page_writes=off" start ||
        { cat "$dir/server.log" >&2; exit 1; }
    fi
    psql=("$pgbin/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir" -p "$port" -U postgres)
    if [ "$("${psql[@]}" -d postgres -tA -c "SELECT count(*) FROM pg_database WHERE datname = 'tirsa'")" = 0 ]; then
      "${psql[@]}" -d template1 \
        -c "CREATE COLLATION IF NOT EXISTS tr_ci (provider = icu, locale = 'tr-TR-u-ks-level2', deterministic = false)" >/dev/null
      "${psql[@]}" -d postgres -c "CREATE DATABASE tirsa" >/dev/null
    fi
    echo "postgresql:///tirsa?host=$dir&port=$port&user=postgres"
    ;;
  stop)
    if [ -f "$dir/data/PG_VERSION" ]; then
      run_owner "$pgbin/pg_ctl" -D "$dir/data" -m fast -s stop >/dev/null 2>&1 || true
      rm -rf "$dir/data" "$dir/initdb.log" "$dir/server.log"
    fi
    ;;
  *) usage ;;
esac
