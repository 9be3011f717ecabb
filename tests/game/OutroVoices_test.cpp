// The outro's voice lines as a player hears them: each of the five starts
// once, on the step its page or subtitle comes, and none starts again
// while its rule's window stays open (the fixture's null audio lets every
// started clip last its real length, read from the packed archive, on the
// frame clock).
#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Content/OggMemory.h"
#include "Content/PackedArchive.h"
#include "TestPaths.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"

namespace OutroVoices_test {

namespace {

using namespace varnholt;

// The length of a sound's clip in the packed archive, in seconds (0 when
// it cannot be read).
double ClipSeconds(const std::string& name)
{
    static const CPackedArchive a(CPackedArchive::ReadFile(VARNHOLT_ARCHIVE));
    const uint32_t s = a.Named("SOND", name);
    const std::vector<uint32_t> audio = a.Records("AUDO");
    const int32_t entry = s ? a.I32(s + 32) : -1;
    if (entry < 0 || size_t(entry) >= audio.size()) return 0;
    const uint32_t at = audio[size_t(entry)];
    const uint32_t length = a.U32(at);
    if (size_t(at) + 4 + length > a.Bytes().size()) return 0;
    ogg_memory::Bytes m{a.Bytes().data() + at + 4, length, 0};
    OggVorbis_File file;
    const ov_callbacks callbacks = ogg_memory::BytesCallbacks();
    if (ov_open_callbacks(&m, &file, nullptr, 0, callbacks) != 0) return 0;
    const double seconds = double(ov_time_total(&file, -1)) / 1000.0;  // milliseconds
    ov_clear(&file);
    return seconds;
}

class OutroVoices : public vg::CVarnholtGame {
protected:
    double Director(const char* variable) { return InstanceReal("obj_cutscenes", variable); }
    int Count(int sound)
    {
        const std::vector<int>& s = SoundsStarted();
        return int(std::count(s.begin(), s.end(), sound));
    }
};

TEST_F(OutroVoices, EachLineStartsOnceAtItsMoment)
{
    // Each clip lasts its real length on the frame clock.
    const char* names[] = {"snd_outro_1", "snd_outro_2", "snd_outro_3", "snd_outro_4", "snd_outro_5"};
    const int ids[] = {snd_outro_1, snd_outro_2, snd_outro_3, snd_outro_4, snd_outro_5};
    for (int k = 0; k < 5; ++k) {
        const double seconds = ClipSeconds(names[k]);
        ASSERT_GT(seconds, 0.5) << names[k];
        SoundLasts(ids[k], seconds);
    }
    vg::GameOptions o;
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(rm_mainmenu)) << Log();
    Frames(2);  // the text tables load
    GotoRoom(rm_outro);
    ASSERT_EQ(Room(), rm_outro) << Log();
    Frames(1);
    ASSERT_EQ(Director("cutscene"), 2);

    // The clock jumps to just before each line's moment, then runs step by
    // step to past the end of its rule's window.
    struct Line {
        int sound;
        double from, moment, until, box;
    };
    const Line lines[] = {
        {snd_outro_1, 2.95, 3, 3.4, 2},    // page 2 comes
        {snd_outro_2, 5.95, 6, 7.3, 2},    // subtitle 5, guarded from 6 to 7
        {snd_outro_3, 11.95, 12, 13.3, 2}, // subtitle 6, guarded from 12 to 13
        {snd_outro_4, 17.95, 18, 18.4, 4}, // page 4 comes
        {snd_outro_5, 23.95, 24, 26.4, 5}, // subtitle 8, guarded from 24 to 26
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.sound);
        SetInstance("obj_cutscenes", "timer", line.from);
        double startedAt = -1, boxAt = -1;
        for (int step = 0; step < 400 && Director("timer") < line.until; ++step) {
            const int before = Count(line.sound);
            Frames(1);
            if (Count(line.sound) > before && startedAt < 0) {
                startedAt = Director("timer");
                boxAt = Director("box");
            }
        }
        EXPECT_EQ(Count(line.sound), 1) << "started once in its window";
        EXPECT_GE(startedAt, line.moment);
        EXPECT_LT(startedAt, line.moment + 0.05) << "on the first step of its moment";
        EXPECT_EQ(boxAt, line.box);
    }
    // Every line played exactly once, and no intro line at all.
    for (int sound : {snd_outro_1, snd_outro_2, snd_outro_3, snd_outro_4, snd_outro_5}) EXPECT_EQ(Count(sound), 1);
    for (int sound : {snd_intro_1, snd_intro_2, snd_intro_3, snd_intro_4}) EXPECT_EQ(Count(sound), 0);
}

} // namespace

} // namespace OutroVoices_test
