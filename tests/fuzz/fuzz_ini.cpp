// Feeds arbitrary bytes to the ini parser (no terminating zero, as a file
// gives them), then looks up, writes and serialises the result, and parses
// the written text again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "IO/IniFile.h"
#include "Platform/MemoryManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size heap copy, so any read past the end is caught.
    char* text = new char[size ? size : 1];
    if (size) std::memcpy(text, data, size);
    IniFile ini;
    ini.Parse(text, size);
    delete[] text;

    for (IniSection* s = ini.Sections(); s; s = s->next) {
        for (IniKey* k = s->keys; k; k = k->next) ini.FindKey(s->name, k->name);
    }
    ini.Write("fuzz", "key", "value");
    size_t length = 0;
    char* written = ini.Serialise(&length);
    IniFile again;
    again.Parse(written, length);
    MemoryManager_Free(written);
    return 0;
}
