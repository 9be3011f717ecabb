/*
 * Keeps at most one open IniFile in a pointer that the open, close, read and write calls share.
 * Opening a file or a text first serialises and deletes the previous ini, so its changes are
 * written before the new one is parsed. Closing does the same but hands the text to the caller.
 */
#include "IO/Ini_Current.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Debug/Error_Runtime.h"
#include "IO/IniFile.h"
#include "Platform/MemoryManager.h"

namespace {

IniFile* s_current = nullptr;

void CloseCurrent()
{
    if (!s_current) return;
    // Serialise is called for its side effect of writing a changed, named ini; the text it returns
    // is not needed and must be freed.
    MemoryManager_Free(s_current->Serialise());
    delete s_current;
    s_current = nullptr;
}

} // namespace

IniFile* Ini_Current()
{
    return s_current;
}

void Ini_Open(const char* name)
{
    if (!name) return;
    CloseCurrent();
    s_current = new IniFile();
    s_current->Open(name, false);
}

void Ini_OpenFromString(const char* text)
{
    CloseCurrent();
    s_current = new IniFile();
    s_current->OpenFromText(text ? text : "", text ? std::strlen(text) : 0);
}

char* Ini_Close()
{
    if (!s_current) return nullptr;
    // The text is a block of its own, so it outlives the ini deleted next.
    char* text = s_current->Serialise();
    delete s_current;
    s_current = nullptr;
    return text;
}

double Ini_ReadReal(const char* section, const char* key, double fallback)
{
    if (!s_current) {
        Error_Runtime("Trying to read from undefined INI file");
        return fallback;
    }
    const char* v = s_current->FindKey(section, key);
    // The fallback covers only a missing key: a value that is no number, such as "abc", reads as 0
    // through atof.
    return v ? std::atof(v) : fallback;
}

void Ini_WriteReal(const char* section, const char* key, double value)
{
    if (!s_current) {
        Error_Runtime("Trying to read from undefined INI file");
        return;
    }
    char text[256];
    // "%f" keeps six decimals, so 0.1 is stored as 0.100000.
    std::snprintf(text, sizeof text, "%f", value);
    s_current->Write(section, key, text);
}
