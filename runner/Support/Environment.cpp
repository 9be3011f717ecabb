/*
 * Copies a host environment variable into a block one byte longer than its value; that extra zero
 * byte ends the text.
 */
#include "Support/Environment.h"

#include <cstring>
#include <string>

#include "Host/Host_Environment.h"
#include "Platform/MemoryManager.h"

char* Support_GetEnvironmentVariableUTF8(const char* name)
{
    std::string value;
    if (!Host_LookupEnv(name, value)) return nullptr;
    char* text = static_cast<char*>(MM_Alloc(value.size() + 1, true));
    std::memcpy(text, value.data(), value.size());
    return text;
}
