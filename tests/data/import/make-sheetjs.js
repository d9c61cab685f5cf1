// Writes the white list as SheetJS writes it (the npm package "xlsx", behind
// many web "export to Excel" buttons): BIFF8 and BIFF5 workbooks so small that
// the compound file keeps the workbook stream in its mini stream.
//   NODE_PATH=<dir with node_modules> node make-sheetjs.js OUTDIR
// make-files.sh runs it when npm is at hand.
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
