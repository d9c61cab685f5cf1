// SPDX-License-Identifier: MIT
// Writes the white list as SheetJS writes it (the npm package "xlsx", behind
// many web "export to Excel" buttons): BIFF8 and BIFF5 workbooks so small that
// the compound file keeps the workbook stream in its mini stream.
//   NODE_PATH=<dir with node_modules> node make-sheetjs.js OUTDIR
// Needs node and the package (npm install xlsx in a directory outside the
// repo); the files are kept in the repo, so the tests need neither.
const XLSX = require("xlsx");
const path = require("path");

const out = process.argv[2];
// The list of make-files.sh. BIFF5 keeps text in a single-byte code page, so
// its list has no Chinese note.
const list = [
  ["股票", "策略可用量", "备注"],
  ["600000.SH", 500, "浦发银行"],
  ["1.SZ", 100.9],
  ["601318.SH", 300, '中国平安, "保险"'],
];
const latin = [
  ["code", "volume", "note"],
  ["600000.SH", 500, "bank"],
  ["1.SZ", 100.9],
  ["601318.SH", 300, 'insurer, "ping an"'],
];

function write(rows, bookType, name) {
  const book = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet(rows), "Sheet1");
  XLSX.writeFile(book, path.join(out, name), { bookType });
}

write(list, "biff8", "list-sheetjs-biff8.xls");
write(latin, "biff5", "list-sheetjs-biff5.xls");

// Compound files that must stay refused: the BIFF8 list cut in half; the same
// list with the mini FAT entry of the workbook's first mini sector pointing
// at itself (a chain that never ends); and a foreign compound file whose one
// short stream is no workbook.
const fs = require("fs");
const CFB = require("cfb");
const biff8 = fs.readFileSync(path.join(out, "list-sheetjs-biff8.xls"));
fs.writeFileSync(path.join(out, "truncated-sheetjs.xls"), biff8.subarray(0, biff8.length >> 1));

const looped = Buffer.from(biff8);
const container = CFB.read(biff8, { type: "buffer" });
const index = container.FullPaths.findIndex((name) => /\/Workbook$/.test(name));
const first = container.FileIndex[index].start;
const miniFatSector = looped.readUInt32LE(0x3c);
looped.writeUInt32LE(first, 512 * (miniFatSector + 1) + 4 * first);
fs.writeFileSync(path.join(out, "sheetjs-mini-chain-loop.xls"), looped);

const foreign = CFB.utils.cfb_new();
CFB.utils.cfb_add(foreign, "/WordDocument", Buffer.from("not a workbook, but short"));
fs.writeFileSync(path.join(out, "foreign-compound-file.xls"), CFB.write(foreign, { type: "buffer" }));

// The two lists seed the workbook fuzz target too.
const corpus = path.join(__dirname, "..", "..", "..", "fuzz", "corpus", "workbook");
for (const name of ["list-sheetjs-biff8.xls", "list-sheetjs-biff5.xls"])
  fs.copyFileSync(path.join(out, name), path.join(corpus, name));
