// Games that change their resources while they run: a legacy sound added
// from the game's folder, played, replaced from the save area and deleted;
// and paths and room templates made and changed by script.
#include <filesystem>
#include <fstream>

#include "e2e/BuiltinCalls.h"
#include "Sound/WaveImage.h"

namespace ResourceBuiltins_e2e_test {

using namespace archive;
namespace fs = std::filesystem;

namespace {

// The parent folder is made first because an ofstream creates a missing file but not a missing
// directory. dataBytes sizes the sample data, so 22050 gives a longer sound than 4410.
void WriteWave(const fs::path& path, uint32_t dataBytes)
{
    fs::create_directories(path.parent_path());
    const std::vector<uint8_t> image = WaveImage(1, 22050, 16, dataBytes);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the game can open the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
}

} // namespace

TEST(ResourceGameRun, ASoundIsAddedPlayedReplacedAndDeleted)
{
    CGameRun run;
    WriteWave(run.Dir() / "sfx" / "boom.wav", 22050);
    // sound_replace is given the bare name hiss.wav, so the file must lie in the save folder named
    // after the project. Keep this header the same as the one passed to Game below.
    WriteWave(run.Dir() / "xdg" / HeaderDesc{}.projectName / "hiss.wav", 4410);

    CBuiltinCalls c;
    // Arguments are pushed last first: the file name, pushed last, is the first argument of
    // sound_add. Nums takes its list in argument order instead.
    c.Num(1).Num(0).Text("sfx/boom.wav").Call("sound_add", 3).Print();
    c.Num(1).Num(0).Text("sfx/none.wav").Call("sound_add", 3).Print();
    c.Num(0).Call("sound_get_name", 1).Print();
    c.Num(0).Call("sound_play", 1).Drop();
    c.Num(0).Call("sound_isplaying", 1).Print();
    // Replacing stops what the old sound played; the new one plays in turn.
    c.Num(1).Num(0).Text("hiss.wav").Num(0).Call("sound_replace", 4).Print();
    c.Num(0).Call("sound_isplaying", 1).Print();
    // Replacing changes the sound's data but not its name, so this still prints sfx/boom.wav.
    c.Num(0).Call("sound_get_name", 1).Print();
    c.Num(0).Call("sound_play", 1).Drop();
    c.Num(0).Call("sound_isplaying", 1).Print();
    // A replacement file that cannot be found gives 0 and leaves the sound in place; the delete
    // that follows still gives 1.
    c.Num(1).Num(0).Text("gone.wav").Num(0).Call("sound_replace", 4).Print();
    c.Num(0).Call("sound_delete", 1).Print();
    c.Num(0).Call("sound_exists", 1).Print();
    c.Num(0).Call("sound_delete", 1).Print();
    c.Text("end").Print();

    const CGameRun::Result r = run.Run(c.Game(HeaderDesc{}), 30);
    EXPECT_EQ(r.exitCode, 0) << r.output << r.stderrText;
    // The run of values stops at sound_exists: the second delete reports its message before its
    // value, which would break the sequence.
    EXPECT_NE(r.output.find("0\n-1\nsfx/boom.wav\n1\n1\n0\nsfx/boom.wav\n1\n0\n1\n0\n"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("Trying to delete non-existing sound."), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("end\n"), std::string::npos) << r.output;
}

TEST(ResourceGameRun, PathsAndRoomTemplatesChangeByScript)
{
    CBuiltinCalls c;
    c.Call("path_add", 0).Print();
    c.Nums({0, 0, 0, 100}).Call("path_add_point", 4).Drop();
    c.Nums({0, 100, 0, 50}).Call("path_add_point", 4).Drop();
    c.Nums({0, 0}).Call("path_set_closed", 2).Drop();
    // The open path runs from (0, 0) to (100, 0), so its length is 100 and position 0.25 lies at x
    // 25. A closed one would also count the way back.
    c.Num(0).Call("path_get_length", 1).Print();
    c.Nums({0, 0.25}).Call("path_get_x", 2).Print();
    c.Nums({0, 90}).Call("path_rotate", 2).Drop();
    // The turn is about the path's centre, (50, 0): point 1 goes from (100, 0) to (50, -50), as y
    // grows downwards.
    c.Nums({0, 1}).Call("path_get_point_y", 2).Print();
    c.Num(0).Call("path_duplicate", 1).Print();
    c.Num(1).Call("path_get_name", 1).Print();
    c.Num(7).Call("path_duplicate", 1).Print();
    c.Nums({7, 0}).Call("path_append", 2).Drop();
    c.Num(0).Call("path_delete", 1).Print();
    c.Num(0).Call("path_exists", 1).Print();
    // Path 0 is gone by now, so the query answers -1.
    c.Nums({0, 0.5}).Call("path_get_x", 2).Print();

    c.Num(0).Call("room_get_name", 1).Print();
    c.Call("room_add", 0).Print();
    c.Num(1).Call("room_get_name", 1).Print();
    c.Text("Second").Num(1).Call("room_set_caption", 2).Drop();
    c.Nums({1, 10, 20, 0}).Call("room_instance_add", 4).Print();
    // Background 5 does not exist, so the call reports that and gives -1.
    c.Nums({1, 5, 0, 0, 16, 16, 0, 0, 0}).Call("room_tile_add", 9).Print();
    c.Num(9).Call("room_duplicate", 1).Print();
    c.Num(1).Call("room_duplicate", 1).Print();
    c.Num(2).Call("room_exists", 1).Print();
    c.Text("end").Print();

    CGameRun run;
    const CGameRun::Result r = run.Run(c.Game(HeaderDesc{}), 30);
    EXPECT_EQ(r.exitCode, 0) << r.output << r.stderrText;
    EXPECT_NE(r.output.find("0\n100\n25\n-50\n1\n__newpath1\n"), std::string::npos) << r.output;
    // Each message comes before the value its call gives.
    const size_t duplicate = r.output.find("Trying to duplicate non-existing path.");
    const size_t append = r.output.find("Appending to non-existing path.");
    ASSERT_NE(duplicate, std::string::npos) << r.output;
    ASSERT_NE(append, std::string::npos) << r.output;
    // The search starts at the message, so it finds the 0 that the failed duplicate gives. If
    // there were none, npos would be the larger number and the comparison would fail.
    const size_t zero = r.output.find("\n0\n", duplicate);
    EXPECT_LT(zero, append) << r.output;
    EXPECT_NE(r.output.find("1\n0\n-1\nfirst\n1\n__newroom1\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Background does not exist."), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("-1\n-1\n2\n1\nend\n"), std::string::npos) << r.output;
}

// On the audio system the sound queries read its records, and the legacy
// changes do nothing: sound_add leaves the result as the VM passed it in
// (a real 0) and adds no sound.
TEST(ResourceGameRun, OnTheAudioSystemSoundQueriesReadItsRecords)
{
    CGameRun run;
    // The file is really there, so a sound_add that adds nothing cannot be put down to a missing
    // file.
    WriteWave(run.Dir() / "boom.wav", 4410);
    CBuiltinCalls c;
    c.Num(0).Call("sound_exists", 1).Print();
    c.Num(0).Call("sound_get_name", 1).Print();
    c.Num(1).Num(0).Text("boom.wav").Call("sound_add", 3).Print();
    // Tells the 0 printed by sound_add from a new index: the archive's own sound is 0, so an added
    // one would be 1.
    c.Num(1).Call("sound_exists", 1).Print();
    c.Num(0).Call("sound_delete", 1).Print();
    c.Num(0).Call("sound_exists", 1).Print();
    c.Text("end").Print();
    OptionsDesc o;
    o.flags |= 0x4;  // the audio system, not the legacy one
    const auto sounds = [](CArchiveWriter& w) {
        SoundDesc wave;
        wave.name = "snd_wave";
        wave.kind = 101;
        wave.audoIndex = 0;
        WriteSounds(w, {wave});
        WriteAudio(w, {WaveImage(1, 22050, 16, 4410)});
    };
    const CGameRun::Result r = run.Run(c.Game(HeaderDesc{}, o, sounds), 30);
    EXPECT_EQ(r.exitCode, 0) << r.output << r.stderrText;
    EXPECT_NE(r.output.find("1\nsnd_wave\n0\n0\n0\n1\nend\n"), std::string::npos) << r.output;
}

}  // namespace ResourceBuiltins_e2e_test
