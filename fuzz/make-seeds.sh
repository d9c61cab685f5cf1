#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes the seed inputs of the white-list target that come from other
# programs: an Excel workbook written by python3-xlwt, and the CSV and
# tab-separated text that LibreOffice exports from it. A white-list input is
# one byte choosing the file's name (even: list.csv, odd: list.xls) followed
# by the file. Run it again after changing it; the files are kept in the repo.
# Needs python3-xlwt and libreoffice-calc-nogui.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$here/corpus/whitelist
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 - "$work/list.xls" <<'PY'
import sys, xlwt
book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("白名单")
rows = [("股票", "策略可用量"), ("600000.SH", 500), ("1.SZ", 100.9), ("000001.SZ", 300),
        ("510300.SH", "abc"), ("600519.SH.X", 1e10), ("", ""), ("600000", 200)]
for r, row in enumerate(rows):
    for c, value in enumerate(row):
        sheet.write(r, c, value)
book.save(sys.argv[1])
PY
soffice --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir "$work" "$work/list.xls" >/dev/null
soffice --headless --convert-to 'txt:Text - txt - csv (StarCalc):9,34,76,1' --outdir "$work" "$work/list.xls" >/dev/null

{ printf '\x00'; cat "$work/list.csv"; } > "$out/libreoffice-csv"
{ printf '\x01'; cat "$work/list.txt"; } > "$out/libreoffice-tabs"
{ printf '\x01'; cat "$work/list.xls"; } > "$out/xlwt-workbook"
# The CSV in the system's 8-bit code page of a Chinese Windows.
{ printf '\x00'; iconv -f UTF-8 -t GB18030 "$work/list.csv"; } > "$out/gb18030-csv"
