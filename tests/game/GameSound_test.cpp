// The game's sound as a player hears it: the real audio system on the
// game's own sounds, mixing into an output whose samples the test reads, in
// the main menu (its music, also across its loop point), on a click and in
// the base (its wind).
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "Option/GameOptions.h"
#include "Sound/AL.h"
#include "Sound/Audio_System.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"

namespace GameSound_test {

namespace {

using vg::CallBuiltin;

struct Level {
    int peak = 0;
    double rms = 0;
};

Level LevelOf(const std::vector<int16_t>& samples)
{
    Level l;
    double sum = 0;
    for (int16_t s : samples) {
        l.peak = std::max(l.peak, std::abs(int(s)));
        sum += double(s) * double(s);
    }
    if (!samples.empty()) l.rms = std::sqrt(sum / double(samples.size()));
    return l;
}

class VarnholtSound : public vg::CVarnholtGame {
protected:
    // Whether a playing stream has a finished buffer its worker has not yet
    // filled again.
    static bool StreamsBehind()
    {
        for (const AudioVoice* v : Audio_Voices()) {
            if (!v || !v->active || !v->streamed) continue;
            ALint processed = 0;
            alGetSourcei(Audio_SourceId(v->sourceIndex), AL_BUFFERS_PROCESSED, &processed);
            if (processed > 0) return true;
        }
        return false;
    }

    // The level of what the next frames play.
    Level Heard(int frames)
    {
        const size_t mark = AudioMark();
        Frames(frames);
        const std::vector<int16_t> samples = AudioSince(mark);
        // About 800 stereo sample frames a frame at 48 kHz and 60 frames a
        // second. The mix moves in blocks of 1600 sample frames and stands at
        // the first block at or past the clock, so a count between two marks
        // may come out up to one block short of the clock's.
        EXPECT_GE(samples.size(), (size_t(frames) * 800 - 1600) * 2);
        return LevelOf(samples);
    }

    // The level since the mark once a short sound started there is heard,
    // within that many frames. A compressed sound is decoded by the stream
    // workers, which pass every 16 ms of real time while the test's frames
    // run on their own clock: a sound begins with the workers' next pass, so
    // the frames here leave them real time until it is heard.
    Level HeardWithin(size_t mark, int frames)
    {
        Level l;
        for (int i = 0; i < frames && l.peak <= 1000; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Frames(1);
            l = LevelOf(AudioSince(mark));
        }
        return l;
    }
};

TEST_F(VarnholtSound, MenuMusicAClickAndTheBaseAreHeard)
{
    vg::GameOptions o;
    o.audio = true;
    Start(o);
    ASSERT_TRUE(Options_Get().Flag(Option_NewAudio)) << "the game's options leave the audio system off";
    ASSERT_TRUE(FramesUntilRoom(varnholt::rm_mainmenu)) << Log();

    const Level menu = Heard(120);
    EXPECT_EQ(CallBuiltin("audio_is_playing", {varnholt::snd_music_mainmenu}), 1);
    EXPECT_GT(menu.peak, 1000);
    EXPECT_GT(menu.rms, 100);

    // With the music turned down, the menu is silent until a click.
    CallBuiltin("audio_sound_gain", {varnholt::snd_music_mainmenu, 0, 0});
    Frames(10);
    EXPECT_LT(Heard(30).peak, 10);
    const size_t mark = AudioMark();
    Click(258, 400 + 70 * 3 + 22);  // Options
    EXPECT_GT(HeardWithin(mark, 120).peak, 1000);

    // The base: the wind, alone once the menu's music is stopped.
    SetGlobalArray("team", {1, 3, 4});
    GotoRoom(varnholt::rm_game);
    ASSERT_EQ(Room(), varnholt::rm_game) << Log();
    CallBuiltin("audio_stop_sound", {varnholt::snd_music_mainmenu});
    Frames(30);
    EXPECT_EQ(CallBuiltin("audio_is_playing", {varnholt::snd_ambient_wind}), 1);
    const Level base = Heard(120);
    EXPECT_GT(base.peak, 100);
    EXPECT_GT(base.rms, 10);
}

// The menu's music, started again just before its end, runs on across its
// loop point without a moment of silence (a run of zeros on both sides of
// 1 ms or more), and never stops meanwhile.
TEST_F(VarnholtSound, TheMenuMusicRunsOnAcrossItsLoopPoint)
{
    vg::GameOptions o;
    o.audio = true;
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(varnholt::rm_mainmenu)) << Log();
    const double length = CallBuiltin("audio_sound_length", {varnholt::snd_music_mainmenu});
    ASSERT_GT(length, 1.0);
    // The menu's Draw starts it again, from the sound's own start offset.
    CallBuiltin("audio_stop_sound", {varnholt::snd_music_mainmenu});
    CallBuiltin("audio_sound_set_track_position", {varnholt::snd_music_mainmenu, length - 0.5});
    const size_t mark = AudioMark();
    ASSERT_GT(HeardWithin(mark, 120).peak, 1000) << "the music did not start again";
    CallBuiltin("audio_sound_set_track_position", {varnholt::snd_music_mainmenu, 0});

    // A second and a half on, a second past the loop point. The stream
    // workers run on real time and the frames on their own clock: before
    // each frame the workers have refilled (within a while) every buffer the
    // mixer finished, so the frames never outrun them.
    const size_t from = AudioMark();
    bool stopped = false;
    for (int i = 0; i < 90; ++i) {
        for (int wait = 0; wait < 2000 && StreamsBehind(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frames(1);
        stopped = stopped || CallBuiltin("audio_is_playing", {varnholt::snd_music_mainmenu}) != 1;
    }
    EXPECT_FALSE(stopped);
    const std::vector<int16_t> heard = AudioSince(from);
    ASSERT_GT(heard.size(), size_t(2 * 48000));
    size_t run = 0, longest = 0;
    for (size_t i = 0; i + 1 < heard.size(); i += 2) {
        run = heard[i] == 0 && heard[i + 1] == 0 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LT(longest, 48u) << "sample frames of silence at 48 kHz";
}

} // namespace

} // namespace GameSound_test
