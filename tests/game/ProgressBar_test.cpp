// The three progress bars pick their frame from value / maximum; the sprite
// drawing call is recorded so the frame and the sprite can be read.
#include <cmath>
#include <string>
#include <vector>

#include "Code/RValue.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace ProgressBar_test {

namespace {

using vg::CVarnholtGame;

struct Drawn {
    double sprite, frame, x, y, xscale, yscale;
};
// Kept at namespace scope because the recorder is handed over as a plain function pointer and has
// no fixture to write to; it therefore outlives each test and has to be emptied by hand.
std::vector<Drawn> s_drawn;

void RecordSpriteExt(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // A call with fewer than six arguments is not recorded, so it shows up below as a wrong count.
    if (argc >= 6)
        s_drawn.push_back({kit::Num(args[0]), kit::Num(args[1]), kit::Num(args[2]), kit::Num(args[3]),
                           kit::Num(args[4]), kit::Num(args[5])});
    RValue_SetReal(r, 0);
}

class VarnholtProgressBar : public CVarnholtGame {
protected:
    void SetUp() override
    {
        CVarnholtGame::SetUp();
        s_drawn.clear();
    }
};

TEST_F(VarnholtProgressBar, FrameFollowsTheShareAndAnEmptyMaximumShowsFrameZero)
{
    vg::GameOptions o;
    o.builtins.push_back({"draw_sprite_ext", &RecordSpriteExt});
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(1)) << Log();
    s_drawn.clear();

    struct Case {
        // The expected frame is value / maximum * 100 - 1, cut to a whole number: 50 / 100 gives
        // 50 - 1 = 49, and 0.015 gives 1.5 - 1 = 0.5, so 0. With a maximum of 0 the frame is 0
        // whatever the value's sign.
        double value, maximum, frame;
    } cases[] = {
        {1, 1, 99},       // full bar
        {0.015, 1, 0},    // 0.5 truncated
        {50, 100, 49},
        {1.5, 1, 149},    // beyond full: the drawing wraps it
        {0, 0, 0},        // 0 / 0
        {5, 0, 0},        // 5 / 0
        {-5, 0, 0},       // -5 / 0
    };
    const struct {
        const char* script;
        int sprite;
    } bars[] = {{"draw_progressbar", varnholt::spr_ui_element_progressbar},
                {"draw_progressbar_rev", varnholt::spr_ui_element_progressbar_rev},
                {"draw_progressbar_transparent", varnholt::spr_ui_element_progressbar_transp}};
    for (const auto& bar : bars) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(bar.script) + " " + std::to_string(k.value) + "/" + std::to_string(k.maximum));
            // Emptied per case so that the count and entry 0 belong to this call alone.
            s_drawn.clear();
            EXPECT_EQ(Script(bar.script, {300, 200, k.value, k.maximum, 2, 0.5}), 0);
            // Must stop the test on failure, since reading entry 0 of an empty vector is
            // undefined.
            ASSERT_EQ(s_drawn.size(), 1u);
            EXPECT_EQ(s_drawn[0].sprite, bar.sprite);
            EXPECT_TRUE(std::isfinite(s_drawn[0].frame));
            EXPECT_EQ(s_drawn[0].frame, k.frame);
            EXPECT_EQ(s_drawn[0].x, 300);
            EXPECT_EQ(s_drawn[0].y, 200);
            EXPECT_EQ(s_drawn[0].xscale, 2);
            EXPECT_EQ(s_drawn[0].yscale, 0.5);
        }
    }
}

} // namespace

}  // namespace ProgressBar_test
