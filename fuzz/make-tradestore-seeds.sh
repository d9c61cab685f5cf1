#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes the seed inputs of the trade-store target (FuzzTradeStore.cpp): each
# a list of changes (column, storage class, length, value) made to the rows
# of a store. The column numbers follow the tables' columns in their order
# (PRAGMA table_info), strategy_trades' m_nId left out: 0-21 strategy_trades,
# 22-46 framework_trades, 47-56 framework_stocks, 57-72 formula_backtests.
# Storage classes: 0 integer, 1 real, 2 text, 3 blob, 4 NULL.
set -euo pipefail
out=$(cd "$(dirname "$0")" && pwd)/corpus/tradestore
mkdir -p "$out"
python3 - "$out" <<'PY'
import os, struct, sys
out = sys.argv[1]
def change(column, kind, value=b""):
    return bytes([column, kind, len(value)]) + value
seeds = {
    "unchanged": b"",
    "text-in-integer": change(3, 2, b"abc"),
    "blob-in-text": change(1, 3, b"\x00\x01"),
    "params-unterminated": change(20, 2, b'{"m_strName":'),
    "params-not-an-object": change(20, 2, b"[1]"),
    "name-not-utf8": change(24, 2, b"\xff\xfe\xe5\x9b\x9e"),
    "stock-list-unknown": change(48, 0, struct.pack("<q", 7)),
    "backtest-text-in-real": change(61, 2, b"lots"),
    "backtest-name-blob": change(57, 3, b"ts"),
    "backtest-name-empty-blob": change(57, 3),
    "trade-row-zero": change(22, 0, struct.pack("<q", 0)) + change(47, 0, struct.pack("<q", 0)),
    "changed-at-null": change(21, 4),
    "int-beyond-int": change(4, 0, struct.pack("<q", 1 << 40)),
    "account-null": change(54, 4) + change(55, 4) + change(56, 4),
    "real-in-integer": change(3, 1, struct.pack("<d", 1.5)),
    "several": change(2, 3, b"SH") + change(30, 2, b"x") + change(70, 1, struct.pack("<d", float("nan"))),
}
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
PY
