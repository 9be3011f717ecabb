// Runs the runner on archives written by the archive writer. A headless game
// with a room but no code never ends by itself, so the run is bounded by a
// timeout, or stopped once its log shows the main loop, and the log is
// checked afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "archive/ArchiveChunks.h"
#include "archive/ArchiveRooms.h"
#include "e2e/BrantleExe.h"
#include "e2e/StopWhenLogged.h"

namespace ArchiveLoad_e2e_test {

namespace fs = std::filesystem;
using namespace archive;

namespace {

class ArchiveRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(::testing::TempDir()) / (std::string("brantle_archive_e2e_") + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "xdg");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Exit status of a run stopped after the given seconds (124: stopped).
    int Run(const std::string& args, int seconds)
    {
        const std::string cmd = "cd '" + dir.string() + "' && XDG_DATA_HOME='" + (dir / "xdg").string() +
                                "' timeout -k 5 " + std::to_string(BrantleSeconds(seconds)) + " '" + BrantleExe() +
                                "' " + args + " >stdout.txt 2>stderr.txt";
        const int status = std::system(cmd.c_str());
        return status == -1 ? -1 : (status >> 8) & 0xFF;
    }
    // The same for a game that never ends: stopped (124) a second after the
    // "-output" log (out.txt) first holds the text, or at the limit.
    int RunUntilLogged(const std::string& args, int seconds, const std::string& text)
    {
        const std::string cmd = "cd '" + dir.string() + "' && exec env XDG_DATA_HOME='" + (dir / "xdg").string() +
                                "' timeout -k 5 " + std::to_string(BrantleSeconds(seconds)) + " '" + BrantleExe() +
                                "' " + args + " >stdout.txt 2>stderr.txt";
        return RunStoppedWhenLogged(cmd, {dir / "out.txt", text});
    }

    std::string Read(const std::string& name)
    {
        std::ifstream f(dir / name);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }

    // Each text in order in the log; the first missing one is reported.
    static void ExpectInOrder(const std::string& log, const std::vector<std::string>& texts)
    {
        size_t at = 0;
        for (const std::string& t : texts) {
            const size_t found = log.find(t, at);
            ASSERT_NE(found, std::string::npos) << "missing or out of order: " << t << "\nlog:\n" << log;
            at = found + t.size();
        }
    }

    fs::path dir;
};

} // namespace

TEST_F(ArchiveRun, WrittenArchiveLoadsAndEntersTheMainLoop)
{
    HeaderDesc h;
    h.roomOrder = {0};
    CArchiveWriter w = MinimalArchive(h);
    WriteRooms(w, {RoomDesc{.name = "only"}});
    ASSERT_TRUE(w.WriteFile((dir / "game.win").string()));
    RunUntilLogged("-headless -game game.win -output out.txt -debugoutput dbg.txt", 30, "Entering main loop.\n");
    ExpectInOrder(Read("out.txt"), {"Get Header Information\n", "InitBRLFunctions\n", "ID_STRG\n",
                                    "LoadGameData()\n", "initialise everything!\n", "Process Chunk: GEN8   ",
                                    "Process Chunk: OPTN   ", "Process Chunk: STRG   ", "PrepareGame()\n",
                                    "Script_Prepare() \n", "Finished PrepareGame() \n", "Run_Start\n",
                                    "Entering main loop.\n"});
    EXPECT_EQ(Read("dbg.txt").find("Failed to load the game"), std::string::npos);
}

TEST_F(ArchiveRun, UnknownChunkFailsTheLoad)
{
    CArchiveWriter w = MinimalArchive();
    w.AddChunk("ABCD").U32(1);
    ASSERT_TRUE(w.WriteFile((dir / "game.win").string()));
    Run("-headless -game game.win -output out.txt -debugoutput dbg.txt", 10);
    const std::string dbg = Read("dbg.txt");
    ExpectInOrder(dbg, {"unknown Chunk ABCD:1145258561\n", "Failed to load the game\n"});
    EXPECT_EQ(Read("out.txt").find("Run_Start"), std::string::npos);
}

TEST_F(ArchiveRun, SizeWordOneOffLoadsNoChunk)
{
    ASSERT_TRUE(MinimalArchive().WriteFile((dir / "game.win").string(), -1));
    EXPECT_EQ(Run("-headless -game game.win -output out.txt -debugoutput dbg.txt", 10), 1);
    const std::string out = Read("out.txt");
    EXPECT_EQ(out.find("Process Chunk"), std::string::npos);
    EXPECT_EQ(out.find("Get Header Information"), std::string::npos);
    EXPECT_NE(out.find("Run_Start\n"), std::string::npos) << out;
    EXPECT_NE(Read("stderr.txt").find("no room to start"), std::string::npos);
}

// Archives that load without a room to start: the run says why and exits 1
// at once rather than stepping empty frames until it is killed.
TEST_F(ArchiveRun, GameWithoutRoomToStartExitsWithAMessage)
{
    HeaderDesc missingRoom;
    missingRoom.roomOrder = {3};
    const std::vector<uint8_t> whole = MinimalArchive().Build();
    CArchiveWriter withoutGen8;
    withoutGen8.Chunk("OPTN");
    withoutGen8.Chunk("STRG").U32(0);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"truncated", std::vector<uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2)),
         "its room order is empty"},
        {"without GEN8", withoutGen8.Build(), "its room order is empty"},
        {"room order names a missing room", MinimalArchive(missingRoom).Build(),
         "its room order names room 3, which it does not have"},
        {"no rooms at all", whole, "its room order is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir / "game.win", std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        fs::remove(dir / "dbg.txt");
        EXPECT_EQ(Run("-headless -game game.win -debugoutput dbg.txt", 10), 1);
        EXPECT_NE(Read("stderr.txt").find(c.message), std::string::npos) << Read("stderr.txt");
        EXPECT_NE(Read("dbg.txt").find(c.message), std::string::npos);
    }
}

}  // namespace ArchiveLoad_e2e_test
