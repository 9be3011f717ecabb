// Feeds arbitrary bytes to the parts of the HTTP client that read a reply's
// head: each line as a possible status line, the block's declared length,
// and the header map built from it.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "DataStructures/DataStructures.h"
#include "DataStructures/DsEntryPoints.h"
#include "Networking/Http.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so any read past the end is caught.
    char* text = new char[size ? size : 1];
    if (size) std::memcpy(text, data, size);
    size_t start = 0;
    while (start < size) {
        size_t end = start;
        while (end < size && text[end] != '\n') ++end;
        Http_StatusOfLine(text + start, end - start);
        start = end + 1;
    }
    Http_DeclaredLength(text, size);
    const int32_t map = DsMap_CreateEmpty();
    Http_ParseResponseHeaders(text, size, map);
    DsMap_Destroy(map);
    delete[] text;
    return 0;
}
