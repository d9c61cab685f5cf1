#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes trades-v3.db as the shell of schema version 3 (commit 07e0f82) left
# it: that shell, started on trades-v3.json with a fresh database, seeds the
# profile's trades and back-test settings into it and is ended with SIGTERM
# (which closes the database as "退出" does). The WAL is then checkpointed
# into the file with Python's sqlite3 module.
#
#   make-trades-v3.sh PATH/TO/strategy-host   (a build of that version)
set -euo pipefail
host=${1:?usage: make-trades-v3.sh PATH/TO/strategy-host}
cd "$(dirname "$0")"
rm -f trades-v3.db trades-v3.db-wal trades-v3.db-shm
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME=$home QT_QPA_PLATFORM=offscreen "$host" --profile trades-v3.json --database "$PWD/trades-v3.db" &
pid=$!
for _ in $(seq 100); do
  grep -q "manager window shown" "$home"/.local/share/strategytrade/strategy-host/strategy-host.log 2>/dev/null && break
  sleep 0.1
done
kill -TERM "$pid"
wait "$pid"
python3 - <<'PY'
import sqlite3
db = sqlite3.connect("trades-v3.db", isolation_level=None)
assert db.execute("PRAGMA user_version").fetchone()[0] == 3
db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
db.execute("PRAGMA journal_mode = DELETE")
db.close()
PY
rm -f trades-v3.db.lock
