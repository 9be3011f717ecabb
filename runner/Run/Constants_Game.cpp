#include "Run/Constants_Game.h"

#include <cstdio>
#include <string>

#include "Background/Background_Table.h"
#include "Code/Constants.h"
#include "Font/Font_Table.h"
#include "Graphics/Shader_Table.h"
#include "Graphics/Window_MessageBox.h"
#include "Object/Object_Table.h"
#include "Option/Options_Constants.h"
#include "Path/Path_Table.h"
#include "Room/Room_Table.h"
#include "Script/Script_Table.h"
#include "Sound/Audio_Sounds.h"
#include "Sound/SoundList.h"
#include "Sprite/Sprite_Table.h"
#include "Timeline/TimeLine_Table.h"

namespace {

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
    if (const RValue* constant = Constant_FindExact(name)) {
        RValue_Copy(value, constant);
        return true;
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
