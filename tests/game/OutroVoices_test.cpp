// The outro's voice lines as a player hears them: each of the five starts
// once, on the step its page or subtitle comes, and none starts again
// while its rule's window stays open (the fixture's null audio lets every
// started clip last its real length on the frame clock).
#include <algorithm>
#include <vector>

#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"

namespace OutroVoices_test {

namespace {

using namespace varnholt;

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
