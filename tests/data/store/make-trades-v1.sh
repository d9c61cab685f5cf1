#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes trades-v1.db from trades-v1.sql with Python's own sqlite3 module, as
# an older shell would have left it (WAL checkpointed into the file).
set -euo pipefail
cd "$(dirname "$0")"
rm -f trades-v1.db trades-v1.db-wal trades-v1.db-shm
python3 - <<'PY'
import sqlite3
db = sqlite3.connect("trades-v1.db", isolation_level=None)
db.executescript(open("trades-v1.sql", encoding="utf-8").read())
db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
db.execute("PRAGMA journal_mode = DELETE")
db.close()
PY
