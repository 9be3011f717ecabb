// The help picture of the pause menu as a player opens it, with the mouse
// and with the pad: every text row stands beside the key or button that does
// it, and the rows name different actions, none of them the closing hint.
#include <set>
#include <string>
#include <vector>

#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace HelpScreen_test {

namespace {

using namespace varnholt;

constexpr int vk_escape = 27, kPadDown = 1, kPadA = 12, kPadB = 13;

// A text slot of the help picture: its row, the column it stands in (L left,
// R right, C the middle of the top row) and whether this device shows a
// text there.
struct Slot {
    int row;
    char side;
};

class VarnholtHelp : public vg::CVarnholtGame {
protected:
    std::string Help(int k) { return kit::Text(kit::ObjGet(obj_texts, var::help, k).v); }

    // Pixels of the key caps' warm outline within a box around the point.
    static int Warm(const std::vector<uint32_t>& px, int x0, int x1, int y0, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t p = px[size_t(y) * 1920 + size_t(x)];
                const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
                n += r > 200 && g > 120 && g < 200 && b < 110;
            }
        return n;
    }
    // Where a slot's key cap stands.
    static int CapWarmth(const std::vector<uint32_t>& px, const Slot& s)
    {
        const int mid = s.row + 15;
        if (s.side == 'L') return Warm(px, 480, 800, mid - 25, mid + 25);
        if (s.side == 'R') return Warm(px, 1120, 1440, mid - 25, mid + 25);
        return Warm(px, 800, 910, mid - 25, mid + 25);
    }
    void ExpectCapsBesideTexts(const std::vector<uint32_t>& px, const std::vector<Slot>& texts)
    {
        ASSERT_EQ(px.size(), size_t(1920) * 1080);
        for (int row : {178, 325, 470, 615, 760, 910})
            for (char side : {'L', 'R', 'C'}) {
                if (side == 'C' && row != 178) continue;
                bool text = false;
                for (const Slot& s : texts) text = text || (s.row == row && s.side == side);
                SCOPED_TRACE(std::to_string(row) + side);
                if (text) EXPECT_GT(CapWarmth(px, {row, side}), 40) << "a text without its key";
                else EXPECT_LT(CapWarmth(px, {row, side}), 5) << "a key without a text";
            }
    }
};

TEST_F(VarnholtHelp, EveryRowStandsBesideItsKeyForTheMouseAndThePad)
{
    vg::GameOptions o;
    o.pixels = true;
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(rm_mainmenu)) << Log();
    Frames(2);
    SetGlobalArray("team", {1, 3, 4});
    GotoRoom(rm_game);
    ASSERT_EQ(Room(), rm_game) << Log();
    Frames(60);  // the room's fade from black

    // The rows name nine different actions; the closing hint is no row.
    std::set<std::string> seen;
    for (int k : {0, 2, 5, 6, 7, 8, 11, 12, 13}) {
        const std::string text = Help(k);
        EXPECT_FALSE(text.empty()) << k;
        EXPECT_TRUE(seen.insert(text).second) << "help[" << k << "] repeats \"" << text << "\"";
    }
    const std::string close = kit::Text(kit::ObjGet(obj_texts, var::menu, 13).v);
    EXPECT_EQ(seen.count(close), 0u);
    EXPECT_EQ(seen.count(kit::Text(kit::ObjGet(obj_texts, var::gui, 21).v)), 0u);

    // The mouse: Escape, then a click on Help.
    Tap(vk_escape);
    Frames(2);
    Click(960, 620);
    Frames(3);
    ASSERT_EQ(InstanceReal("obj_control_panel", "showHelp"), 1);
    ExpectCapsBesideTexts(Screen("help_mouse.png"),
                          {{178, 'R'}, {325, 'L'}, {325, 'R'}, {470, 'L'}, {615, 'L'}, {760, 'L'}, {910, 'L'}});

    // The pad: B takes the pad and closes the picture; down to Help, A.
    PadTap(kPadB);
    Frames(3);
    ASSERT_EQ(GlobalReal("controler"), 1);
    ASSERT_EQ(InstanceReal("obj_control_panel", "showHelp"), 0);
    for (int i = 0; i < 4 && InstanceReal("obj_control_panel", "menuPosition") != 3; ++i) {
        PadTap(kPadDown);
        Frames(2);
    }
    PadTap(kPadA);
    Frames(3);
    ASSERT_EQ(InstanceReal("obj_control_panel", "showHelp"), 1);
    ExpectCapsBesideTexts(Screen("help_pad.png"), {{178, 'C'},
                                                   {178, 'L'},
                                                   {178, 'R'},
                                                   {325, 'L'},
                                                   {325, 'R'},
                                                   {470, 'L'},
                                                   {470, 'R'},
                                                   {615, 'L'},
                                                   {615, 'R'},
                                                   {760, 'L'},
                                                   {760, 'R'},
                                                   {910, 'L'},
                                                   {910, 'R'}});
}

} // namespace

} // namespace HelpScreen_test
