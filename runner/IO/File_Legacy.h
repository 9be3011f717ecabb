// The legacy file of file_open_read and its companions: one stdio stream
// without a handle.
#pragma once
#include <cstdio>

enum : int { LEGACY_FILE_CLOSED = 0, LEGACY_FILE_READ = 1, LEGACY_FILE_WRITE = 2 };

// Closes any open legacy file, then opens the name for reading: the name as
// given, else the save area's copy. False when neither exists.
bool File_LegacyOpenRead(const char* name);
// Closes any open legacy file, then opens the name in the save area for
// writing ("w+") or appending ("a+"). False when it does not open.
bool File_LegacyOpenWrite(const char* name, bool append);
void File_LegacyClose();
int File_LegacyState();
FILE* File_LegacyStream();
// The next character with CR LF read as one LF, as a text stream gives it;
// EOF at the end.
int File_LegacyGetChar();
// Writes text with every LF as CR LF, as a text stream stores it.
void File_LegacyWrite(const char* text);

// Shutdown: closes the legacy file and every binary file still open.
void File_CloseAllLegacy();
