#include "Archive/GameArchive.h"

GameArchiveState g_GameArchive;

std::string Archive_TagText(uint32_t tag)
{
    std::string s(4, ' ');
    for (int i = 0; i < 4; ++i) s[size_t(i)] = static_cast<char>(tag >> (8 * i));
    return s;
}
