// An in-memory file: opening loads the whole file, reads and writes work on
// memory, and closing a file opened for writing saves it whole to the save
// area in one write.
#pragma once
#include <cstddef>
#include <cstdint>

struct BufferFile {
    uint8_t* data;     // memory-manager block of capacity bytes
    size_t length;     // bytes of content
    size_t capacity;
    size_t position;   // may lie past the end after a relative seek
    uint8_t text;      // the mode held 't'
    char* name;        // where to save at close; null when only read
    uint8_t write;     // saved at close
};

// Mode letters: 'r' reads, 'w' and '+' write, 'a' reads, writes and starts at
// the end, 't' marks a text file (a leading UTF-8 byte-order mark is
// skipped). Reads look in the bundle area, then in the save area. Null only
// when reading alone was asked and the file was found nowhere.
BufferFile* BufferFile_Open(const char* name, const char* mode);
// Over a copy of the bytes; no name, so nothing is saved.
BufferFile* BufferFile_OpenFromMemory(const void* data, size_t length);
// Saves when opened for writing, then frees everything. Null is ignored.
void BufferFile_Close(BufferFile* file);

size_t BufferFile_Tell(const BufferFile* file);
// Origin 0 start (negative gives 0), 1 current (not bounded above), 2 end
// (length less the offset, bounded to the content); other origins leave the
// position. Returns the position.
size_t BufferFile_Seek(BufferFile* file, int64_t offset, int origin);
bool BufferFile_IsEof(const BufferFile* file);
// At the end, or on a CR or LF (not consumed).
bool BufferFile_IsEoln(const BufferFile* file);
// The byte at the position and one step on; past the end still one step on,
// giving 0xFF.
int BufferFile_GetChar(BufferFile* file);
// Skips blanks and reads a number; the bytes consumed (0 and a value of 0
// when no number starts there). Never reads past the content.
size_t BufferFile_ReadReal(BufferFile* file, double* value);
size_t BufferFile_Read(void* destination, size_t itemSize, size_t count, BufferFile* file);
size_t BufferFile_Write(const void* source, size_t itemSize, size_t count, BufferFile* file);
// Writes UTF-8 text with every LF not preceded by CR written as CR LF.
size_t BufferFile_WriteText(BufferFile* file, const char* text);
