#include "Code/Constants.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Platform/MemoryManager.h"

namespace {
char** g_names = nullptr;
RValue* g_values = nullptr;
int32_t g_count = 0;
int32_t g_capacity = 0;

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
    if (g_count == g_capacity) {
        const int32_t capacity = g_capacity < 64 ? 64 : g_capacity + g_capacity / 2;
        g_names = static_cast<char**>(MM_Realloc(g_names, sizeof(char*) * static_cast<size_t>(capacity)));
        g_values = static_cast<RValue*>(MM_Realloc(g_values, sizeof(RValue) * static_cast<size_t>(capacity)));
        g_capacity = capacity;
    }

    const char* text = name ? name : "";
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(MM_Alloc(length + 1, false));
    std::memcpy(copy, text, length + 1);
    g_names[g_count] = copy;
    RValue_Copy(&g_values[g_count], value);
    ++g_count;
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
    for (int32_t i = g_count - 1; i >= 0; --i) {
        if (std::strcmp(g_names[i], name) == 0) return &g_values[i];
    }
    return nullptr;
}

const RValue* Constant_Find(const char* name)
{
    if (!name) return nullptr;
    for (int32_t i = g_count - 1; i >= 0; --i) {
        if (EqualNoCase(g_names[i], name)) return &g_values[i];
    }
    return nullptr;
}

void Constant_FreeAll()
{
    for (int32_t i = 0; i < g_count; ++i) {
        MemoryManager_Free(g_names[i]);
        RValue_Release(&g_values[i]);
        RValue_SetUndefined(&g_values[i]);
    }
    MemoryManager_Free(g_names);
    MemoryManager_Free(g_values);
    g_names = nullptr;
    g_values = nullptr;
    g_count = 0;
    g_capacity = 0;
}

int32_t Constant_GetCount()
{
    return g_count;
}

const char* Constant_GetName(int32_t index)
{
    return (index >= 0 && index < g_count) ? g_names[index] : nullptr;
}

const RValue* Constant_GetValue(int32_t index)
{
    return (index >= 0 && index < g_count) ? &g_values[index] : nullptr;
}
