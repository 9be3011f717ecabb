// Set-up shared by the benchmarks that load and run a game: silent consoles
// and the loading of a built archive image.
#pragma once
#include <cstdint>
#include <vector>

#include "Archive/GameArchive.h"
#include "Archive/GameHeader.h"
#include "Code/CompiledGameLink.h"
#include "Debug/Console.h"
#include "Run/GameArchive_Load.h"

// Sends the debug and quiet consoles to a silent one while it lives, so the
// game's messages do not weigh on the timings.
class CBenchQuietConsoles {
public:
    CBenchQuietConsoles() : m_savedDebug(Console_Debug()), m_savedQuiet(Console_Quiet())
    {
        Console_SetDebug(&m_silent);
        Console_SetQuiet(&m_silent);
    }
    ~CBenchQuietConsoles()
    {
        Console_SetDebug(m_savedDebug);
        Console_SetQuiet(m_savedQuiet);
    }
    CBenchQuietConsoles(const CBenchQuietConsoles&) = delete;
    CBenchQuietConsoles& operator=(const CBenchQuietConsoles&) = delete;

private:
    DummyConsole m_silent;
    tagIConsole* m_savedDebug;
    tagIConsole* m_savedQuiet;
};

// Makes the image the running game's archive and loads its data; the loader
// patches the image in place and keeps pointing into it, so it must outlive
// the game. What the load answers.
inline bool BenchGame_Load(std::vector<uint8_t>& image)
{
    GameHeader_Get() = GameHeader{};
    GameArchive_Get().image = image.data();
    GameArchive_Get().length = image.size();
    GameArchive_Get().link = new CompiledGameLink();
    CompiledGameLink_Fill(GameArchive_Get().link);
    Archive_PreScan(GameArchive_Get().image, GameArchive_Get().length);
    return LoadGameData();
}
