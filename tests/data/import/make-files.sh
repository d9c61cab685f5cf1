#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Regenerates the white-list files the import tests read, with the programs a
# trader's files come from: LibreOffice Calc (headless) for the workbooks and
# the quoted CSV, python3-xlwt for a second XLS writer, iconv for the GB18030
# file. Run from anywhere; writes next to this script.
#   needs: libreoffice-calc-nogui python3-xlwt iconv (libc-bin) coreutils
#
# Made by their own scripts beside this one: the SheetJS workbooks
# (make-sheetjs.js, needs node and the npm package xlsx) and the hostile
# workbooks (make-hostile.py).
# Not made here: freexl-open-crash.xls, freexl-open-crash-2.xls and
# freexl-iconv-overread.xls are copies of the fuzzer finds in fuzz/known/ (see
# its README), workbooks that break libfreexl 1.0.6 itself (wild frees, a read
# past a buffer).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The list every format carries: a header, a stock with a whole quantity, a
# one-digit code with a fractional quantity (cut to 100 on import), a stock
# that the test accounts do not hold, and a note column that is ignored.
cat > list.csv <<'CSV'
股票,策略可用量,备注
600000.SH,500,浦发银行
1.SZ,100.9,
601318.SH,300,"中国平安, ""保险"""
CSV

# A list with a note that spans two lines: LibreOffice reads it as one cell
# and writes it back quoted, with the line break inside the quotes.
cat > multiline.csv <<'CSV'
股票,策略可用量,备注
600000.SH,500,"第一行
第二行"
000001.SZ,200,普通
CSV

soffice_convert() { # filter outdir input
  HOME="$work" soffice --headless --norestore --infilter="CSV:44,34,76,1" \
    --convert-to "$1" --outdir "$2" "$3" >/dev/null 2>&1
}

mkdir -p lo
soffice_convert xlsx lo list.csv
soffice_convert "xls:MS Excel 97" lo list.csv
soffice_convert xlsx lo multiline.csv
soffice_convert ods lo list.csv
cp lo/list.xlsx "$here/list-libreoffice.xlsx"
cp lo/list.xls "$here/list-libreoffice.xls"
cp lo/list.ods "$here/foreign-libreoffice.ods"

# Quoted CSV: every text cell in quotes (LibreOffice's "quote all text cells").
mkdir -p quoted
HOME="$work" soffice --headless --norestore \
  --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,true' \
  --outdir quoted lo/multiline.xlsx >/dev/null 2>&1
cp quoted/multiline.csv "$here/quoted-libreoffice.csv"

# An XLS from xlwt: numbers as floats, an empty row, a second sheet that the
# import leaves alone.
/usr/bin/python3 - "$here/list-xlwt.xls" <<'PY'
import sys, xlwt
book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("白名单")
rows = [["股票", "策略可用量"], ["600000.SH", 500.0], [], ["000001.SZ", 100.9], ["601318.SH", 300]]
for r, row in enumerate(rows):
    for c, value in enumerate(row):
        sheet.write(r, c, value)
other = book.add_sheet("说明")
other.write(0, 0, "600519.SH")
other.write(0, 1, 100)
book.save(sys.argv[1])
PY

# GB18030 CSV, and UTF-8 with a byte-order mark and CRLF line ends.
iconv -f UTF-8 -t GB18030 list.csv > "$here/list-gb18030.csv"
{ printf '\xEF\xBB\xBF'; sed 's/$/\r/' list.csv; } > "$here/list-bom-crlf.csv"

# Truncated workbooks: the first half of each.
size=$(stat -c %s "$here/list-libreoffice.xlsx")
head -c $((size / 2)) "$here/list-libreoffice.xlsx" > "$here/truncated.xlsx"
size=$(stat -c %s "$here/list-libreoffice.xls")
head -c $((size / 2)) "$here/list-libreoffice.xls" > "$here/truncated.xls"

ls -l "$here"
