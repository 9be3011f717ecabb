#include "Code/Constants.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Host/Host_Memory.h"
#include "Platform/MemoryManager.h"

namespace {
// The constants' names (see KeepConstantName) and values, side by side.
struct Constant_Table {
    const char** names = nullptr;
    RValue* values = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};
Constant_Table s_constants;

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        if (LowerAscii(*a) != LowerAscii(*b)) return false;
    }
    return *a == *b;
}

// The name as the table keeps it: a name in the program's constant data
// (the runner's own constants are literals) as it is, any other a copy.
// Copied, the built-in names were small blocks spread over some twenty
// pages of the memory manager's pools, written at every start.
const char* KeepConstantName(const char* text)
{
    if (Host_IsProgramConstant(text)) return text;
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(MM_Alloc(length + 1, false));
    std::memcpy(copy, text, length + 1);
    return copy;
}

} // namespace

bool Constant_IsValidName(const char* text)
{
    if (!text || !*text) return false;
    if (!IsLetter(text[0]) && text[0] != '_') return false;
    for (const char* p = text + 1; *p; ++p) {
        if (!IsLetter(*p) && !(*p >= '0' && *p <= '9') && *p != '_') return false;
    }
    return true;
}

void Constant_Add(const char* name, const RValue* value)
{
    // The arrays grow by half again when full: the built-in list alone is
    // several hundred adds, and growing by one copied both arrays each time.
    if (s_constants.count == s_constants.capacity) {
        const int32_t capacity = s_constants.capacity < 64 ? 64 : s_constants.capacity + s_constants.capacity / 2;
        const size_t n = static_cast<size_t>(capacity);
        s_constants.names = static_cast<const char**>(MM_Realloc(s_constants.names, sizeof(char*) * n));
        s_constants.values = static_cast<RValue*>(MM_Realloc(s_constants.values, sizeof(RValue) * n));
        s_constants.capacity = capacity;
    }

    const char* text = name ? name : "";
    s_constants.names[s_constants.count] = KeepConstantName(text);
    RValue_Copy(&s_constants.values[s_constants.count], value);
    ++s_constants.count;
}

void Constant_AddReal(const char* name, double number)
{
    RValue value;
    RValue_SetReal(&value, number);
    Constant_Add(name, &value);
}

const RValue* Constant_FindExact(const char* name)
{
    if (!name) return nullptr;
    for (int32_t i = s_constants.count - 1; i >= 0; --i) {
        if (std::strcmp(s_constants.names[i], name) == 0) return &s_constants.values[i];
    }
    return nullptr;
}

const RValue* Constant_Find(const char* name)
{
    if (!name) return nullptr;
    for (int32_t i = s_constants.count - 1; i >= 0; --i) {
        if (EqualNoCase(s_constants.names[i], name)) return &s_constants.values[i];
    }
    return nullptr;
}

void Constant_FreeAll()
{
    for (int32_t i = 0; i < s_constants.count; ++i) {
        if (!Host_IsProgramConstant(s_constants.names[i])) MemoryManager_Free(const_cast<char*>(s_constants.names[i]));
        RValue_Release(&s_constants.values[i]);
        RValue_SetUndefined(&s_constants.values[i]);
    }
    MemoryManager_Free(s_constants.names);
    MemoryManager_Free(s_constants.values);
    s_constants.names = nullptr;
    s_constants.values = nullptr;
    s_constants.count = 0;
    s_constants.capacity = 0;
}

int32_t Constant_GetCount()
{
    return s_constants.count;
}

const char* Constant_GetName(int32_t index)
{
    return (index >= 0 && index < s_constants.count) ? s_constants.names[index] : nullptr;
}

const RValue* Constant_GetValue(int32_t index)
{
    return (index >= 0 && index < s_constants.count) ? &s_constants.values[index] : nullptr;
}
