// The tutorial's first two lines for the pad, done as they say: the pad
// taken up with B, the D-pad pushed up zooms in on the base and leaves the
// pointer on a crew member; A opens its panel, up reaches the jobs and A on
// one gives it, which moves the tutorial on.
#include <string>

#include "game/PlayedGame.h"

namespace PadTutorial_test {

namespace {

using namespace playedgame;

constexpr int kPadUp = 0, kPadA = 12, kPadB = 13;

class PadTutorial : public CPlayedGame {
protected:
    std::string Shown() { return kit::Text(kit::ObjGet(obj_story, var::text).v); }
    std::string Line(int k) { return kit::Text(kit::ObjGet(obj_texts, var::tutorial, k).v); }
};

TEST_F(PadTutorial, TheFirstLinesDoWhatTheySay)
{
    IntoTheBase();
    PadTap(kPadB);
    Frames(10);
    ASSERT_EQ(GlobalReal("controler"), 1);
    // The first line comes on the hour while the view is wide.
    for (int k = 0; k < 3000 && InstanceReal("obj_story", "showDialog") != 1; ++k) Frames(1);
    EXPECT_EQ(Shown(), Line(10));

    PadTap(kPadUp);
    Frames(150);
    EXPECT_EQ(InstanceReal("obj_camera", "zoom"), 2);
    ASSERT_EQ(InstanceReal("obj_story", "tutorialIndex"), 1);
    EXPECT_EQ(Shown(), Line(11));
    const int32_t member = int32_t(InstanceReal("obj_pad_camera", "activeId"));
    ASSERT_EQ(InstanceCount("obj_ui_main"), 1) << "the pointer rests on a crew member";
    ASSERT_EQ(Get(member, var::workId), 9);

    PadTap(kPadA);
    Frames(20);
    PadTap(kPadUp);
    Frames(20);
    PadTap(kPadA);
    Frames(20);
    EXPECT_NE(Get(member, var::workId), 9) << "a job was given";
    EXPECT_EQ(InstanceReal("obj_story", "tutorialIndex"), 1.5);
}

} // namespace

} // namespace PadTutorial_test
