// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

// The part of the OLE compound file format (the container of a binary Excel
// workbook) that FreeXL leaves out: a workbook stream shorter than the
// container's cut-off (4,096 bytes) lives in the container's mini stream, as
// SheetJS and other small writers save a short list, and FreeXL refuses such
// a file as damaged. The workbook is then handed to FreeXL as a compound file
// of its own, the stream copied into regular sectors and padded with zeros
// past the cut-off (as Excel pads a short workbook); the trader's file is
// never changed.
//
// Every sector, chain and length is checked against the file: a damaged or
// foreign container gives nothing here, and FreeXL reads the original and
// refuses it as before. Not exported: CXlsSheetReader uses it.
class CCompoundFile
{
public:
    // The workbook of the compound file `bytes` ("Workbook", or "Book" for
    // BIFF 5) as a compound file that keeps it in regular sectors, when the
    // stream is in the mini stream; else empty (a stream in regular sectors,
    // which FreeXL reads itself, no compound file, a damaged one).
    static QByteArray withWorkbookInRegularSectors(const QByteArray& bytes);
};
