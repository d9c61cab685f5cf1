#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the hostile workbooks the import tests read, and their small shapes
for the workbook fuzz target's seed corpus. Each is a valid Office Open XML
package whose few kilobytes unpack to far more than a white list:

  hostile-shared-string.xlsx  one shared string of 40 MB that 200 cells use
                              (about 42 KB on disk)
  hostile-column-padding.xlsx 100,000 rows, each with one cell at column XFD,
                              the last column a sheet has (about 18 KB)

Run from anywhere with python3 (zipfile only); writes next to this script and
into fuzz/corpus/workbook/.
"""
import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "..", "..", "..", "fuzz", "corpus", "workbook")

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
RELS = "http://schemas.openxmlformats.org/package/2006/relationships"
DOC_RELS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"

CONTENT_TYPES = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/xl/workbook.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
    '<Override PartName="/xl/worksheets/sheet1.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
    '<Override PartName="/xl/sharedStrings.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
    '</Types>')
PACKAGE_RELS = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    f'<Relationships xmlns="{RELS}">'
    f'<Relationship Id="rId1" Type="{DOC_RELS}/officeDocument" Target="xl/workbook.xml"/>'
    '</Relationships>')
WORKBOOK = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    f'<workbook xmlns="{MAIN}" xmlns:r="{DOC_RELS}">'
    '<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>')
WORKBOOK_RELS = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
    f'<Relationships xmlns="{RELS}">'
    f'<Relationship Id="rId1" Type="{DOC_RELS}/worksheet" Target="worksheets/sheet1.xml"/>'
    f'<Relationship Id="rId2" Type="{DOC_RELS}/sharedStrings" Target="sharedStrings.xml"/>'
    '</Relationships>')


def column_name(index):
    name = ""
    index += 1
    while index:
        index, rest = divmod(index - 1, 26)
        name = chr(ord("A") + rest) + name
    return name


def write_workbook(path, sheet_rows, shared=()):
    """sheet_rows: the <row> elements' XML; shared: the shared strings."""
    sheet = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<worksheet xmlns="{MAIN}"><sheetData>'
             + "".join(sheet_rows) + "</sheetData></worksheet>")
    strings = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<sst xmlns="{MAIN}" '
               f'count="{len(shared)}" uniqueCount="{len(shared)}">'
               + "".join(f"<si><t>{text}</t></si>" for text in shared) + "</sst>")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as package:
        package.writestr("[Content_Types].xml", CONTENT_TYPES)
        package.writestr("_rels/.rels", PACKAGE_RELS)
        package.writestr("xl/workbook.xml", WORKBOOK)
        package.writestr("xl/_rels/workbook.xml.rels", WORKBOOK_RELS)
        package.writestr("xl/worksheets/sheet1.xml", sheet)
        package.writestr("xl/sharedStrings.xml", strings)
    print(f"{path}: {os.path.getsize(path)} bytes")


def shared_string(path, length, rows, columns):
    """One shared string of `length` characters in every cell of the sheet."""
    sheet_rows = []
    for r in range(1, rows + 1):
        cells = "".join(f'<c r="{column_name(c)}{r}" t="s"><v>0</v></c>' for c in range(columns))
        sheet_rows.append(f'<row r="{r}">{cells}</row>')
    write_workbook(path, sheet_rows, ["A" * length])


def column_padding(path, rows):
    """Each row holds one number in column XFD. The rows are written alike
    (no row number, the cell's reference always says row 1, which a reader
    that takes the column from it accepts), so they pack to almost nothing."""
    last = column_name(16383)
    write_workbook(path, [f'<row><c r="{last}1"><v>1</v></c></row>'] * rows)


shared_string(os.path.join(HERE, "hostile-shared-string.xlsx"), 40 * 1000 * 1000, 20, 10)
column_padding(os.path.join(HERE, "hostile-column-padding.xlsx"), 100000)
# The fuzz target takes inputs up to 1 MB: the same shapes, small, still past
# the budget of an import once read.
shared_string(os.path.join(CORPUS, "shared-string-in-every-cell.xlsx"), 1000 * 1000, 20, 10)
column_padding(os.path.join(CORPUS, "one-cell-at-xfd-per-row.xlsx"), 2000)
