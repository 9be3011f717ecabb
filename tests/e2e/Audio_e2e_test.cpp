// A headless game has no sound output: the null device serves in its place,
// and "-noaudio" opens no device at all.
#include "e2e/GameRun.h"

#include "archive/ArchiveChunks.h"
#include "archive/ArchiveRooms.h"

using namespace archive;

TEST(AudioRun, HeadlessGamesFallBackToTheNullDevice)
{
    const char* fallback = "No audio output devices found.  Will fallback to use dummy output.\n";
    struct Case {
        const char* args;
        bool fallsBack;
    } cases[] = {{"", true}, {"-noaudio", false}};
    for (const Case& c : cases) {
        CGameRun run;
        HeaderDesc h;
        h.roomOrder = {0};
        CArchiveWriter w = MinimalArchive(h);
        // A creation code that does nothing ends the headless run at the first room.
        WriteCode(w, {CodeDesc{.name = "brl_RoomCC_first_Create", .bytecode = {}}}, true);
        WriteRooms(w, {RoomDesc{.name = "first", .creationCode = 0}});
        const CGameRun::Result r = run.Run(w, 30, c.args);
        EXPECT_EQ(r.exitCode, 0) << c.args << "\n" << r.output << r.stderrText;
        EXPECT_EQ(r.output.find(fallback) != std::string::npos, c.fallsBack) << c.args << "\n" << r.output;
    }
}
