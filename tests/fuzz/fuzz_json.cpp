// Feeds arbitrary bytes to the JSON tokener, both as a zero-terminated text
// and as an exact-length text with no terminator behind it.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <json-c/json_object.h>

#include "Support/JsonTokener.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;

    char* terminated = static_cast<char*>(std::malloc(size + 1));
    if (size) std::memcpy(terminated, data, size);
    terminated[size] = '\0';
    json_object* whole = JsonTokener_Parse(terminated);
    if (!JsonTokener_ErrorOf(whole)) json_object_put(whole);
    std::free(terminated);

    // Exactly size bytes: any read past the length is caught by the sanitiser.
    char* exact = static_cast<char*>(std::malloc(size ? size : 1));
    if (size) std::memcpy(exact, data, size);
    JsonTokener* tokener = JsonTokener_Create();
    json_object* part = JsonTokener_ParseText(tokener, exact, int(size));
    json_object_put(part);
    JsonTokener_Destroy(tokener);
    std::free(exact);
    return 0;
}
