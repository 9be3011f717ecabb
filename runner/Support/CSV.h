// Loading a comma-separated file into a grid of strings (load_csv).
//
// Lines end at "\r", "\n" or "\r\n". Fields are separated by commas; a double
// quote at the start of a field opens a quoted part, in which commas are
// text, and a double quote followed by a comma or by the end of the line
// closes it. Any other double quote is dropped the first time and kept the
// second, so a doubled quote gives one quote character.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Support/CSVGridStore.h"

// The most cells a loaded grid may have (16 bytes each).
constexpr int64_t kCSVMaxCells = int64_t(1) << 24;

// Loads the file into a new grid of (fields of the first line) columns and
// (lines) rows; the grid's id, or -1 when the file cannot be read or is empty.
int Support_LoadCSV(const char* fileName, ICSVGridStore& store);
// The same for the bytes of a file already read.
int Support_LoadCSVFromMemory(const uint8_t* bytes, size_t size, ICSVGridStore& store);

// The steps of the loader, on zero-terminated texts.
// Number of lines; a last line without a line break counts too.
int CSV_CountLines(const char* text);
// Cuts the text in place into lines (every "\r" and "\n" becomes a zero byte)
// and returns a table of lineCount line starts (a memory-manager block), or
// null when lineCount is not positive.
char** CSV_SplitLines(char* text, int lineCount);
// 1 plus the number of field-separating commas of the line.
int CSV_CountFields(const char* line);
// Stores each line's fields as row (line index); the lines' texts are
// rewritten in place. False when the grid does not exist.
bool CSV_ReadRows(char** lines, int lineCount, int fieldCount, ICSVGridStore& store, int grid);
// Stores the text into a cell only when the grid exists, the text is not null
// and the cell lies inside the grid; true when it was stored.
bool CSV_SetCell(ICSVGridStore& store, int grid, int column, int row, const char* text);
