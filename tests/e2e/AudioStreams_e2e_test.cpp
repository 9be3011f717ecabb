// Script-made streams, recording without a device and the legacy sound
// system, each in a headless game.
#include <filesystem>

#include "e2e/BuiltinCalls.h"
#include "Sound/WaveImage.h"
#include "TestPaths.h"

namespace AudioStreams_e2e_test {

using namespace archive;

namespace {

std::vector<uint8_t> Wave16Mono(uint32_t rate, uint32_t dataBytes) { return WaveImage(1, rate, 16, dataBytes); }

HeaderDesc Format2()
{
    HeaderDesc h;
    h.majorVersion = 2;
    return h;
}

} // namespace

// A stream made from an Ogg file beside the game plays, and is destroyed;
// headless there is no capture device, and the legacy functions are idle.
TEST(AudioStreamRun, AStreamFromTheBundlePlaysAndIsDestroyed)
{
    CBuiltinCalls k;
    k.Text("music.ogg").Call("audio_create_stream", 1).Print();
    k.Text("nothing.ogg").Call("audio_create_stream", 1).Print();
    k.Nums({300000, 1, 0}).Call("audio_play_sound", 3).Call("audio_is_playing", 1).Print();
    k.Num(300000).Call("audio_is_playing", 1).Print();
    k.Num(300000).Call("audio_destroy_stream", 1).Print();
    k.Num(300000).Call("audio_destroy_stream", 1).Print();
    k.Num(300000).Call("audio_is_playing", 1).Print();
    k.Call("audio_get_recorder_count", 0).Print();
    k.Num(0).Call("audio_start_recording", 1).Print();
    // The legacy functions do nothing on this system: no "Sound does not
    // exist." error for a table that is empty here.
    k.Num(0).Call("sound_play", 1).Drop();
    k.Text("after sound_play").Print();
    // A sound asset streamed from the same file (0.5 s) plays the same way.
    k.Nums({0, 1, 0}).Call("audio_play_sound", 3).Call("audio_is_playing", 1).Print();
    k.Num(0).Call("audio_sound_length", 1).Print();
    OptionsDesc o;
    o.flags |= 0x4; // the audio system
    CGameRun run;
    std::filesystem::copy_file(std::string(BRANTLE_TEST_DATA) + "/ogg/stereo_44100.ogg", run.Dir() / "music.ogg");
    const auto sounds = [](CArchiveWriter& w) {
        SoundDesc file;
        file.name = "snd_file";
        file.kind = 100;
        file.fileName = "music.ogg";
        WriteSounds(w, {file});
    };
    const CGameRun::Result r = run.Run(k.Game(Format2(), o, sounds), 30);
    EXPECT_EQ(r.exitCode, 0) << r.output << r.stderrText;
    EXPECT_NE(r.output.find("create stream 300000\n300000\n"
                            "audio_create_stream : could not file file 'nothing.ogg'\n-1\n"
                            "1\n1\n1\n1\n0\n0\n"
                            "audio_start_recording: device 0 not available\n-1\n"
                            "after sound_play\n1\n0.50\n"),
              std::string::npos)
        << r.output;
}

// Without the audio-system option the legacy table plays: audio_* calls
// give their empty results, sound_* calls work, MP3 music has no command
// interface here and says so.
TEST(AudioStreamRun, TheLegacySystemPlaysWhenTheOptionIsOff)
{
    CBuiltinCalls k;
    k.Call("audio_system", 0).Print();
    k.Nums({0, 1, 0}).Call("audio_play_sound", 3).Print();
    k.Num(0).Call("sound_play", 1).Drop();
    k.Num(0).Call("sound_isplaying", 1).Print();
    k.Num(0).Call("sound_stop", 1).Drop();
    k.Num(0).Call("sound_isplaying", 1).Print();
    k.Num(7).Call("sound_isplaying", 1).Print();
    k.Num(1).Call("sound_play", 1).Drop();
    k.Call("cd_present", 0).Print();
    k.Text("status cdaudio mode").Call("MCI_command", 1).Print();
    const auto sounds = [](CArchiveWriter& w) {
        SoundDesc effect;
        effect.name = "snd_boom";
        effect.kind = 0;
        effect.fileName = "boom.wav";
        effect.audoIndex = 0;
        SoundDesc music;
        music.name = "snd_theme";
        music.kind = 1;
        music.extension = ".mp3";
        music.fileName = "theme.mp3";
        WriteSounds(w, {effect, music});
        WriteAudio(w, {Wave16Mono(22050, 4410)});
    };
    CGameRun run;
    const CGameRun::Result r = run.Run(k.Game(Format2(), {}, sounds), 30);
    EXPECT_EQ(r.exitCode, 0) << r.output << r.stderrText;
    EXPECT_NE(r.output.find("0\n-1\n1\n0\n0\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("error opening mp3 file "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("0\n\n"), std::string::npos) << r.output;
}

}  // namespace AudioStreams_e2e_test
