// Music of a game on the legacy sound system, heard: a window run whose
// sound output is SDL's file-writing driver, so the mixed samples can be
// read back. An MP3 sound plays its file; a MIDI name plays the MP3 of the
// same name beside it; a MIDI name with nothing beside it stays silent.
#include "e2e/BuiltinCalls.h"
#include "e2e/WindowedRun.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "TestPaths.h"

namespace LegacyMusic_e2e_test {

using namespace archive;
namespace fs = std::filesystem;

namespace {

// Loops the one sound at once, asks after it ten frames later and ends.
CArchiveWriter MusicGame(const std::string& fileName, const std::string& extension)
{
    CBuiltinCalls create, alarm;
    create.Num(0).Call("sound_loop", 1).Drop();
    create.Nums({10, 0}).Call("action_set_alarm", 2).Drop();
    alarm.Num(0).Call("sound_isplaying", 1).Print();
    alarm.Call("game_end", 0).Drop();

    HeaderDesc h;
    h.majorVersion = 1;
    h.windowWidth = h.windowHeight = 32;
    h.roomOrder = {0};
    CArchiveWriter w = MinimalArchive(h);
    SoundDesc music;
    music.name = "mus_theme";
    music.kind = 1;
    music.extension = extension;
    music.fileName = fileName;
    WriteSounds(w, {music});
    const std::vector<CCallCode> code{{"brl_Object_band_0_0", &create}, {"brl_Object_band_2_0", &alarm}};
    const std::vector<Label> starts = WriteCallCode(w, code);
    ObjectDesc band{.name = "band"};
    band.events = {{0, 0, 0}, {2, 0, 1}};
    w.Chunk("OBJT").Data().clear();
    WriteObjects(w, {band});
    RoomDesc room{.name = "first", .width = 32, .height = 32};
    room.instances = std::vector<RoomInstanceDesc>{{.x = 0, .y = 0, .object = 0, .id = 100000}};
    WriteRooms(w, {room});
    PatchCallTexts(w, code, starts);
    return w;
}

// Runs the game in a window with its sound written to "out.raw".
CGameRun::Result RunHeard(CGameRun& run, const CArchiveWriter& game)
{
    CGameRun::Result r;
    const fs::path& dir = run.Dir();
    if (!game.WriteFile((dir / "game.win").string())) return r;
    const std::string cmd =
        "cd '" + dir.string() + "' && XDG_DATA_HOME='" + (dir / "xdg").string() + "' timeout -k 5 " +
        std::to_string(BrantleSeconds(60)) + " " +
        OnVirtualDisplay("640x480x24", "env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=out.raw " +
                                           BrantleWindowedPrefix() + "'" + BrantleExe() +
                                           "' -game game.win -output out.txt -debugoutput dbg.txt"
                                           " >stdout.txt 2>stderr.txt");
    const int status = std::system(cmd.c_str());
    r.exitCode = status == -1 ? -1 : (status >> 8) & 0xFF;
    r.output = run.Read("out.txt");
    r.stderrText = run.Read("stderr.txt");
    return r;
}

// The largest magnitude among the 16-bit samples of the file.
int Peak(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    int peak = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const int16_t s = int16_t(uint16_t(uint8_t(bytes[i])) | uint16_t(uint8_t(bytes[i + 1])) << 8);
        peak = std::max(peak, std::abs(int(s)));
    }
    return peak;
}

} // namespace

TEST(LegacyMusicRun, MusicFilesAreHeardThroughTheMixer)
{
    if (!WindowedRun_Available()) GTEST_SKIP() << "no Xvfb";
    struct Case {
        const char* fileName;
        const char* extension;
        const char* besideIt; // the MP3 fixture's name in the game's folder, or none
        bool heard;
    } cases[] = {
        {"music.mp3", ".mp3", "music.mp3", true},
        {"theme.mid", ".mid", "theme.mp3", true},
        {"theme.mid", ".mid", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fileName) + (c.besideIt ? " beside " + std::string(c.besideIt) : " alone"));
        CGameRun run;
        if (c.besideIt)
            fs::copy_file(fs::path(BRANTLE_TEST_DATA) / "mp3" / "tone_stereo.mp3", run.Dir() / c.besideIt);
        const CGameRun::Result r = RunHeard(run, MusicGame(c.fileName, c.extension));
        ASSERT_EQ(r.exitCode, 0) << r.output << r.stderrText;
        ASSERT_TRUE(fs::exists(run.Dir() / "out.raw")) << r.output << r.stderrText;
        const int peak = Peak(run.Dir() / "out.raw");
        // The fixture's tone is at half of full scale.
        if (c.heard) {
            EXPECT_GT(peak, 4000) << r.output;
            EXPECT_EQ(PrintedNumbers(r.output), std::vector<double>{1}) << r.output;
        } else {
            EXPECT_EQ(peak, 0) << r.output;
            EXPECT_EQ(PrintedNumbers(r.output), std::vector<double>{0}) << r.output;
            EXPECT_NE(r.output.find("error opening mp3 file "), std::string::npos) << r.output;
        }
    }
}

}  // namespace LegacyMusic_e2e_test
