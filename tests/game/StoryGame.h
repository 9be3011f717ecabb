// A new story game on the real game for the story's tests: the crew 1, 3, 4
// made once the language's text tables are loaded (their names come from
// them, as in a game started from the menu), and the clock moved to just
// before the hour ticks a check needs.
#pragma once

#include <string>

#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace storygame {

class CStoryGame : public vg::CVarnholtGame {
protected:
    void StartStory(vg::GameOptions o, double survival = 0)
    {
        Start(o);
        ASSERT_TRUE(FramesUntilRoom(varnholt::rm_mainmenu)) << Log();
        Frames(2);  // the language's text tables load
        SetGlobal("survival", survival);
        SetGlobalArray("team", {1, 3, 4});
        GotoRoom(varnholt::rm_game);
        ASSERT_EQ(Room(), varnholt::rm_game) << Log();
    }
    // The clock a little before the tick of the hour after `time`.
    void JumpTo(double day, double time)
    {
        SetGlobal("dayCounter", day);
        SetGlobal("time", time);
        SetInstance("obj_game_control", "tempTime", time);
    }
    // Runs up to and including the frame of the next hour tick.
    void UntilTick()
    {
        for (int k = 0; k < 200; ++k) {
            Frames(1);
            if (GlobalReal("timeChange") == 1) return;
        }
        ADD_FAILURE() << "no hour tick";
    }
    double Story(const std::string& v) { return InstanceReal("obj_story", v); }
    int Started(int sound)
    {
        int n = 0;
        for (int s : SoundsStarted()) n += s == sound;
        return n;
    }
};

} // namespace storygame
