/*
 * Answers sprite table queries from a plain list of names: SpriteStub_SetNames replaces the list,
 * Sprite_Find searches it in order, and the other queries report that no sprite is loaded.
 */
#include "Sprite/Sprite_Table.h"
#include "Sprite/Sprite_TableStub.h"

#include <utility>

namespace {
std::vector<std::string>& Names()
{
    static std::vector<std::string> names;
    return names;
}
} // namespace

void SpriteStub_SetNames(std::vector<std::string> names)
{
    Names() = std::move(names);
}

int32_t Sprite_Find(const char* name)
{
    if (!name) return -1;
    const std::vector<std::string>& names = Names();
    // With duplicate names the lowest index is returned.
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int32_t>(i);
    }
    return -1;
}

// No sprite is loaded yet.
bool Sprite_Exists(int32_t)
{
    return false;
}

int32_t Sprite_GetFrameCount(int32_t)
{
    return 0;
}

float Sprite_GetPlaybackSpeed(int32_t)
{
    return 0;
}

int32_t Sprite_GetPlaybackSpeedType(int32_t)
{
    return 0;
}
