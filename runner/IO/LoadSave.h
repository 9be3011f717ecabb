// The two file areas: the bundle area (the game's folder, only read) and the
// save area (the per-user folder of the game, where everything is written),
// and the mappings that turn a script's file name into a full path in one
// of them. A refused name maps to an empty path.
#pragma once
#include <cstddef>
#include <string>

// Mapped paths are bounded like the callers' path buffers; a longer one is refused.
constexpr size_t LoadSave_PathCapacity = 2048;

// The full path to read a name from, or empty when it is refused.
std::string LoadSave_MapReadPath(const std::string& name);
std::string LoadSave_MapReadPath(const char* name);
// The full path to write a name to, or empty when it is refused (the console
// then says "Error! not allowing save with filename '...'").
std::string LoadSave_MapWritePath(const std::string& name);
std::string LoadSave_MapWritePath(const char* name);
// The same place in the save area, without a word on the console: for
// looking a file up there (the game file), where a name outside the areas
// is simply not found rather than a refused save.
std::string LoadSave_MapSaveAreaPath(const std::string& name);

// The largest file read whole: every length scripts see (buffer sizes and
// offsets, text lengths) is an int.
constexpr size_t LoadSave_WholeFileLimit = 0x7FFFFFFF;

// The whole file at an already mapped path in a memory-manager block (at
// least one byte; one zero byte after the content), or null; the length goes
// to *length. A file longer than LoadSave_WholeFileLimit is refused unread.
void* LoadSave_ReadWholeFile(const std::string& fullPath, size_t* length);
// The same for at most limit bytes; *cut tells whether the file was longer.
void* LoadSave_ReadFileUpTo(const std::string& fullPath, size_t limit, size_t* length, bool* cut);
void* LoadSave_ReadBundleFile(const char* name, size_t* length);
void* LoadSave_ReadSaveFile(const char* name, size_t* length);
// Writes the block to the save area, creating the folder that holds it. The
// file is replaced whole or not at all. False when it cannot be written.
bool LoadSave_WriteSaveFile(const char* name, const void* data, size_t length);

// True when the mapped path is a file that opens for reading.
bool LoadSave_CanOpen(const std::string& fullPath);
bool LoadSave_BundleFileExists(const char* name);
bool LoadSave_SaveFileExists(const char* name);
bool LoadSave_DeleteSaveFile(const char* name);

// The file-area module is told that the options file was read.
void FileArea_OptionsLoaded();
