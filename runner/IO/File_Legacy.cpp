#include "IO/File_Legacy.h"

#include <string>

#include "IO/File_Folders.h"
#include "IO/File_Slots.h"
#include "IO/LoadSave.h"

namespace {

// The one file the legacy file functions read or write, and its mode.
struct LegacyFileState {
    FILE* stream = nullptr;
    int state = LEGACY_FILE_CLOSED;
};

LegacyFileState s_legacyFile;

} // namespace

bool File_LegacyOpenRead(const char* name)
{
    File_LegacyClose();
    if (!name) return false;
    // The name is read as given, without the areas' mapping. Legacy writes
    // stay inside the save area, so a name that exists only there (a file
    // the game wrote itself) is read from there.
    std::string path = name;
    if (!File_Exists(path)) {
        if (!LoadSave_SaveFileExists(name)) return false;
        path = LoadSave_MapWritePath(name);
    }
    s_legacyFile.stream = File_OpenUtf8(path, "rb");
    if (!s_legacyFile.stream) return false;
    s_legacyFile.state = LEGACY_FILE_READ;
    return true;
}

bool File_LegacyOpenWrite(const char* name, bool append)
{
    File_LegacyClose();
    const std::string path = LoadSave_MapWritePath(name);
    if (path.empty()) return false;
    File_CreateDirectoryOf(path);
    s_legacyFile.stream = File_OpenUtf8(path, append ? "ab+" : "wb+");
    if (!s_legacyFile.stream) return false;
    s_legacyFile.state = LEGACY_FILE_WRITE;
    return true;
}

void File_LegacyClose()
{
    if (s_legacyFile.stream) std::fclose(s_legacyFile.stream);
    s_legacyFile.stream = nullptr;
    s_legacyFile.state = LEGACY_FILE_CLOSED;
}

int File_LegacyState()
{
    return s_legacyFile.state;
}

FILE* File_LegacyStream()
{
    return s_legacyFile.stream;
}

int File_LegacyGetChar()
{
    if (!s_legacyFile.stream) return EOF;
    const int c = std::fgetc(s_legacyFile.stream);
    if (c != '\r') return c;
    const int next = std::fgetc(s_legacyFile.stream);
    if (next == '\n') return '\n';
    if (next != EOF) std::ungetc(next, s_legacyFile.stream);
    return c;
}

void File_LegacyWrite(const char* text)
{
    if (!s_legacyFile.stream || !text) return;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') std::fputc('\r', s_legacyFile.stream);
        std::fputc(*p, s_legacyFile.stream);
    }
}

void File_CloseAllLegacy()
{
    File_LegacyClose();
    File_CloseAllBinary();
}
