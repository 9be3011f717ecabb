#include "IO/File_Legacy.h"

#include <string>

#include "IO/File_Folders.h"
#include "IO/File_Slots.h"
#include "IO/LoadSave.h"

namespace {

FILE* s_stream = nullptr;
int s_state = LEGACY_FILE_CLOSED;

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
    s_stream = File_OpenUtf8(path, "rb");
    if (!s_stream) return false;
    s_state = LEGACY_FILE_READ;
    return true;
}

bool File_LegacyOpenWrite(const char* name, bool append)
{
    File_LegacyClose();
    const std::string path = LoadSave_MapWritePath(name);
    if (path.empty()) return false;
    File_CreateDirectoryOf(path);
    s_stream = File_OpenUtf8(path, append ? "ab+" : "wb+");
    if (!s_stream) return false;
    s_state = LEGACY_FILE_WRITE;
    return true;
}

void File_LegacyClose()
{
    if (s_stream) std::fclose(s_stream);
    s_stream = nullptr;
    s_state = LEGACY_FILE_CLOSED;
}

int File_LegacyState()
{
    return s_state;
}

FILE* File_LegacyStream()
{
    return s_stream;
}

int File_LegacyGetChar()
{
    if (!s_stream) return EOF;
    const int c = std::fgetc(s_stream);
    if (c != '\r') return c;
    const int next = std::fgetc(s_stream);
    if (next == '\n') return '\n';
    if (next != EOF) std::ungetc(next, s_stream);
    return c;
}

void File_LegacyWrite(const char* text)
{
    if (!s_stream || !text) return;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') std::fputc('\r', s_stream);
        std::fputc(*p, s_stream);
    }
}

void File_CloseAllLegacy()
{
    File_LegacyClose();
    File_CloseAllBinary();
}
