#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Converts the real daily bars that Debian's python-matplotlib-data ships
into the bars files the back-test tests and the sample profile read.

  needs: python-matplotlib-data (/usr/share/matplotlib/mpl-data/sample_data)
  run:   tests/data/bars/make-bars.py   (writes beside itself and to profiles/bars/)

goog.npz is a zip holding one .npy record array (date as datetime64[D],
open, high, low, close, volume, adj. close): read here with zipfile and a
small .npy header parser, no numpy. msft.csv lists 2003 newest first with
dates like "19-Sep-03".

Files written (each a way a trader's file comes):
  goog-daily.csv         English header, columns in another order, adj. close kept
  msft-daily.csv         Chinese header, oldest first, dates yyyy/MM/dd
  msft-newest-first.csv  msft as shipped (newest first), dates converted: unsorted
  msft-daily.xlsx        a workbook written with zipfile: dates as date cells
                         (serial numbers with a date format), Chinese header
  msft-daily-gb18030.csv msft oldest first as a Chinese Windows program saves
                         it: GB18030, CRLF, quoted cells, no final line end
  ../../../profiles/bars/goog-daily.csv   the sample instrument's bars
"""
import ast
import datetime
import os
import struct
import zipfile

SAMPLE = "/usr/share/matplotlib/mpl-data/sample_data"
HERE = os.path.dirname(os.path.abspath(__file__))
PROFILE_BARS = os.path.join(HERE, "..", "..", "..", "profiles", "bars")


def read_npy_records(data):
    """The records of a little-endian .npy structured array."""
    if data[:6] != b"\x93NUMPY":
        raise ValueError("not an .npy file")
    major = data[6]
    if major == 1:
        (header_len,) = struct.unpack("<H", data[8:10])
        start = 10
    else:
        (header_len,) = struct.unpack("<I", data[8:12])
        start = 12
    header = ast.literal_eval(data[start:start + header_len].decode("latin1"))
    if header["fortran_order"]:
        raise ValueError("fortran order not supported")
    codes = {"<M8[D]": "q", "<f8": "d", "<i8": "q"}
    fields = [name for name, _ in header["descr"]]
    fmt = "<" + "".join(codes[kind] for _, kind in header["descr"])
    size = struct.calcsize(fmt)
    (count,) = header["shape"]
    body = data[start + header_len:]
    return [dict(zip(fields, struct.unpack_from(fmt, body, i * size))) for i in range(count)]


def goog_rows():
    with zipfile.ZipFile(os.path.join(SAMPLE, "goog.npz")) as archive:
        records = read_npy_records(archive.read("price_data.npy"))
    epoch = datetime.date(1970, 1, 1)
    rows = []
    for r in records:
        day = epoch + datetime.timedelta(days=r["date"])
        rows.append((day, r["open"], r["high"], r["low"], r["close"], r["volume"], r["adj_close"]))
    return rows


def msft_rows():
    rows = []
    with open(os.path.join(SAMPLE, "msft.csv"), encoding="ascii") as source:
        next(source)
        for line in source:
            cells = line.strip().split(",")
            if len(cells) < 6:
                continue
            day = datetime.datetime.strptime(cells[0], "%d-%b-%y").date()
            rows.append((day, float(cells[1]), float(cells[2]), float(cells[3]), float(cells[4]), int(cells[5])))
    return rows  # newest first, as shipped


def price(value):
    return ("%.4f" % value).rstrip("0").rstrip(".")


def write_goog(path, rows):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write("Close,Date,Volume,Open,Low,High,Adj Close\n")
        for day, o, h, l, c, v, adj in rows:
            out.write("%s,%s,%d,%s,%s,%s,%s\n" % (price(c), day.isoformat(), v, price(o), price(l), price(h), price(adj)))


def write_msft_csv(path, rows, date_format):
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write("日期,开盘,最高,最低,收盘,成交量\n")
        for day, o, h, l, c, v in rows:
            out.write("%s,%s,%s,%s,%s,%d\n" % (day.strftime(date_format), price(o), price(h), price(l), price(c), v))


def write_msft_windows(path, rows):
    """msft as a Chinese Windows program saves a list: GB18030, CRLF line
    ends, every cell quoted, no line end after the last row."""
    lines = ['"日期","开盘","最高","最低","收盘","成交量"']
    for day, o, h, l, c, v in rows:
        lines.append('"%s","%s","%s","%s","%s","%d"' % (day.strftime("%Y-%m-%d"), price(o), price(h), price(l), price(c), v))
    with open(path, "wb") as out:
        out.write("\r\n".join(lines).encode("gb18030"))


def write_msft_xlsx(path, rows):
    """A one-sheet workbook: header 收盘, 日期, 成交量, 最高, 最低, 开盘 as shared
    strings, dates as serial numbers in a cell with a date format."""
    header = ["收盘", "日期", "成交量", "最高", "最低", "开盘"]
    strings = "".join("<si><t>%s</t></si>" % h for h in header)
    def col(i):
        return "ABCDEF"[i]
    sheet_rows = ['<row r="1">' + "".join('<c r="%s1" t="s"><v>%d</v></c>' % (col(i), i) for i in range(6)) + "</row>"]
    base = datetime.date(1899, 12, 30)
    for n, (day, o, h, l, c, v) in enumerate(rows, start=2):
        serial = (day - base).days
        cells = [('%s' % price(c), None), (str(serial), 1), (str(v), None), (price(h), None), (price(l), None), (price(o), None)]
        sheet_rows.append('<row r="%d">' % n + "".join(
            '<c r="%s%d"%s><v>%s</v></c>' % (col(i), n, ' s="1"' if style else "", value)
            for i, (value, style) in enumerate(cells)) + "</row>")
    files = {
        "[Content_Types].xml": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
        '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
        '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
        '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
        '</Types>',
        "_rels/.rels": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
        '</Relationships>',
        "xl/workbook.xml": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
        '<sheets><sheet name="MSFT" sheetId="1" r:id="rId1"/></sheets></workbook>',
        "xl/_rels/workbook.xml.rels": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>'
        '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>'
        '<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>'
        '</Relationships>',
        "xl/sharedStrings.xml": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="6" uniqueCount="6">'
        + strings + "</sst>",
        "xl/styles.xml": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        '<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
        '<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
        '<fills count="1"><fill><patternFill patternType="none"/></fill></fills>'
        '<borders count="1"><border/></borders>'
        '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
        '<cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>'
        '<xf numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs>'
        '</styleSheet>',
        "xl/worksheets/sheet1.xml": '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
        + "".join(sheet_rows) + "</sheetData></worksheet>",
    }
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, text in files.items():
            info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, text.encode("utf-8"))


def main():
    goog = goog_rows()
    write_goog(os.path.join(HERE, "goog-daily.csv"), goog)
    write_goog(os.path.join(PROFILE_BARS, "goog-daily.csv"), goog)
    msft = msft_rows()
    oldest_first = list(reversed(msft))
    write_msft_csv(os.path.join(HERE, "msft-daily.csv"), oldest_first, "%Y/%m/%d")
    write_msft_csv(os.path.join(HERE, "msft-newest-first.csv"), msft, "%Y-%m-%d")
    write_msft_xlsx(os.path.join(HERE, "msft-daily.xlsx"), oldest_first)
    write_msft_windows(os.path.join(HERE, "msft-daily-gb18030.csv"), oldest_first)


if __name__ == "__main__":
    main()
