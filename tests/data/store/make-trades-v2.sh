#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes trades-v2.db from trades-v2.sql with Python's own sqlite3 module, as
# an older shell would have left it (WAL checkpointed into the file).
set -euo pipefail
cd "$(dirname "$0")"
rm -f trades-v2.db trades-v2.db-wal trades-v2.db-shm
python3 - <<'PY'
import sqlite3
db = sqlite3.connect("trades-v2.db", isolation_level=None)
db.executescript(open("trades-v2.sql", encoding="utf-8").read())
db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
db.execute("PRAGMA journal_mode = DELETE")
db.close()
PY
