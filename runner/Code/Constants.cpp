#include "Code/Constants.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Background/Background_Table.h"
#include "Font/Font_Table.h"
#include "Graphics/Shader_Table.h"
#include "Graphics/Window_MessageBox.h"
#include "Object/Object_Table.h"
#include "Option/Options_Constants.h"
#include "Path/Path_Table.h"
#include "Platform/MemoryManager.h"
#include "Room/Room_Table.h"
#include "Script/Script_Table.h"
#include "Sound/Audio_Sounds.h"
#include "Sound/SoundList.h"
#include "Sprite/Sprite_Table.h"
#include "Timeline/TimeLine_Table.h"

namespace {
char** g_names = nullptr;
RValue* g_values = nullptr;
int32_t g_count = 0;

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

// The text without its leading and trailing bytes of code 32 or less.
std::string Trimmed(const char* text)
{
    std::string s = text ? text : "";
    size_t first = 0;
    while (first < s.size() && static_cast<unsigned char>(s[first]) <= 32) ++first;
    size_t last = s.size();
    while (last > first && static_cast<unsigned char>(s[last - 1]) <= 32) --last;
    return s.substr(first, last - first);
}

// The asset tables a name may belong to, in the order they are asked.
int32_t FindAsset(const char* name)
{
    int32_t (*const finders[])(const char*) = {
        Sprite_Find,     SoundList_Find, Object_FindByName,   Audio_FindSound,
        Background_Find, Path_Find,      Font_Find,           TimeLine_FindByName,
        Script_IndexOfName, Room_FindByName, Shader_FindByName,
    };
    for (auto find : finders) {
        int32_t index = find(name);
        if (index >= 0) return index;
    }
    return -1;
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
    const size_t n = static_cast<size_t>(g_count) + 1;
    g_names = static_cast<char**>(MM_Realloc(g_names, sizeof(char*) * n));
    g_values = static_cast<RValue*>(MM_Realloc(g_values, sizeof(RValue) * n));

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

const RValue* Constant_Find(const char* name)
{
    if (!name) return nullptr;
    for (int32_t i = g_count - 1; i >= 0; --i) {
        if (EqualNoCase(g_names[i], name)) return &g_values[i];
    }
    return nullptr;
}

bool Constant_ResolveName(const char* name, RValue* value)
{
    RValue_Release(value);
    RValue_SetReal(value, -1);
    if (!name) return false;

    int32_t asset = FindAsset(name);
    if (asset >= 0) {
        RValue_SetReal(value, asset);
        return true;
    }
    for (int32_t i = g_count - 1; i >= 0; --i) {
        if (std::strcmp(g_names[i], name) == 0) {
            RValue_Copy(value, &g_values[i]);
            return true;
        }
    }
    return false;
}

bool Constant_AddFromGame(const char* name, const char*)
{
    // The value text is not read: game and extension constants are folded
    // into compiled code, and the table only needs their names.
    std::string trimmed = Trimmed(name);
    if (Constant_IsValidName(trimmed.c_str())) {
        Constant_AddReal(trimmed.c_str(), 0);
        return true;
    }
    char message[1024];
    std::snprintf(message, sizeof(message), "Constant name %s  is not valid.", trimmed.c_str());
    Runner_ShowMessage(message);
    return false;
}

bool Code_Constant_Prepare()
{
    const int32_t count = Options_GetConstantCount();
    for (int32_t i = 0; i < count; ++i) {
        if (!Constant_AddFromGame(Options_GetConstantName(i), Options_GetConstantValue(i))) return false;
    }
    return true;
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
