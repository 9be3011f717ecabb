// The sound resource builtins as a game meets them, on the audio system and
// on the legacy sound system: the table's queries for a sound of the game,
// one out of range and one below 0, and adding, replacing, discarding,
// restoring and deleting sounds (idle on the audio system); every answer is
// printed.
#include <filesystem>
#include <fstream>

#include "e2e/BuiltinCalls.h"
#include "Sound/WaveImage.h"

namespace SoundResourceBuiltins_e2e_test {

using namespace archive;
namespace fs = std::filesystem;

namespace {

// Show returns CSoundCalls so that calls chain. The chains in Calls that begin with Num or Text
// end in Print because they need mixed arguments.
struct CSoundCalls : CBuiltinCalls {
    CSoundCalls& Show(const std::string& name, const std::vector<double>& args)
    {
        Nums(args);
        // The count comes from the list itself, so it cannot disagree with the arguments pushed.
        Call(name, uint16_t(args.size()));
        Print();
        return *this;
    }
    // Prints five lines for each sound, in this order, so the expected texts below read in blocks
    // of five.
    CSoundCalls& Queries(double sound)
    {
        return Show("sound_exists", {sound})
            .Show("sound_get_name", {sound})
            .Show("sound_name", {sound})
            .Show("sound_get_kind", {sound})
            .Show("sound_get_preload", {sound});
    }
};

// Runs the calls already recorded in k and returns what they printed. Calls must have filled k
// first, since it records the opening mark.
std::string RunCalls(bool audioSystem, CSoundCalls& k)
{
    HeaderDesc h;
    h.majorVersion = 2;
    OptionsDesc o;
    if (audioSystem) o.flags |= 0x4;
    // The closing mark is added to k itself, so each k serves one run.
    k.Text("@mark").Print();
    const CArchiveWriter w = k.Game(h, o, [](CArchiveWriter& game) {
        SoundDesc sound;
        sound.name = "snd_wave";
        sound.fileName = "wave.wav";
        sound.group = 1;
        sound.audoIndex = 0;
        WriteSounds(game, {sound});
        WriteAudio(game, {WaveImage(1, 22050, 16, 4410)});
    });
    CGameRun run;
    const std::vector<uint8_t> image = WaveImage(1, 22050, 16, 2205);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game starts.
    std::ofstream(run.Dir() / "extra.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    return BetweenMarks(run.Run(w, 30).output, "@mark");
}

// Only records the script; nothing runs until RunCalls. Chained arguments go last to first, so the
// value just before Call is the builtin's first argument.
void Calls(CSoundCalls& k)
{
    k.Text("@mark").Print();
    k.Queries(0).Queries(1).Queries(-1);
    k.Num(1).Num(0).Text("extra.wav").Call("sound_add", 3).Print();
    // No such file is written. The legacy system answers -1 yet still fills index 2, which the
    // queries of 2 then show as missing.wav.
    k.Num(0).Num(1).Text("missing.wav").Call("sound_add", 3).Print();
    k.Queries(1).Queries(2);
    // Replaces sound 0; on the legacy system its kind goes from 101 to 0 while its name stays
    // snd_wave. Index 9 does not exist and answers 0.
    k.Num(1).Num(0).Text("extra.wav").Num(0).Call("sound_replace", 4).Print();
    k.Num(0).Num(0).Text("extra.wav").Num(9).Call("sound_replace", 4).Print();
    k.Queries(0);
    k.Show("sound_discard", {0}).Show("sound_restore", {0}).Show("sound_discard", {9}).Show("sound_restore", {9});
    // The second delete of 1 and the delete of 9 raise the two legacy errors. Deleting 1 does not
    // shift sound 2, which is still there to delete.
    k.Show("sound_delete", {1}).Queries(1).Show("sound_delete", {1}).Show("audio_delete", {9});
    k.Show("audio_delete", {2}).Queries(2);
}

} // namespace

TEST(SoundResourceBuiltinsRun, SoundsAnswerAsBeforeOnTheAudioSystem)
{
    CSoundCalls k;
    Calls(k);
    // Both adds answer 0 and leave 1 and 2 empty, and sound 0 reads the same after the replace.
    EXPECT_EQ(RunCalls(true, k), "1\nsnd_wave\nsnd_wave\n-1\n0\n0\n<undefined>\n<undefined>\n-1\n0\n0\n<undefined>\n<undefined>\n-1\n"
              "0\n0\n0\n0\n<undefined>\n<undefined>\n-1\n0\n0\n<undefined>\n<undefined>\n-1\n0\n0\n0\n1\nsnd_wave\n"
              "snd_wave\n-1\n0\n0\n0\n0\n0\n0\n0\n<undefined>\n<undefined>\n-1\n0\n0\n0\n0\n0\n<undefined>\n"
              "<undefined>\n-1\n0\n");
}

TEST(SoundResourceBuiltinsRun, SoundsAnswerAsBeforeOnTheLegacySystem)
{
    CSoundCalls k;
    Calls(k);
    // Each error report is followed by the call's own 0, and the script carries on to the closing
    // mark.
    EXPECT_EQ(RunCalls(false, k), "1\nsnd_wave\nsnd_wave\n101\n1\n0\n<undefined>\n<undefined>\n-1\n0\n0\n<undefined>\n<undefined>\n-1\n"
              "0\n1\n-1\n1\nextra.wav\nextra.wav\n0\n1\n1\nmissing.wav\nmissing.wav\n0\n1\n1\n0\n1\nsnd_wave\n"
              "snd_wave\n0\n1\n0\n0\n0\n0\n1\n0\n<undefined>\n<undefined>\n-1\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to delete non-existing sound.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to delete non-existing sound.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "1\n0\n<undefined>\n<undefined>\n-1\n0\n");
}

} // namespace SoundResourceBuiltins_e2e_test
