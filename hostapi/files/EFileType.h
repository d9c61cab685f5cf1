// SPDX-License-Identifier: MIT
#pragma once

// How the host's file client reads a file line by line.
enum EFileType {
    eFileTypeCsv = 0, // text lines as written
    eFileTypeExcel = 1, // cells of a line joined by tabs
};
