// The crew member's panel as it comes out of the GL device: its ground
// stands above the member and leaves the room below it as it was, so the
// member under the panel stays in view.
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/PanelTestKit.h"

namespace PanelPixels_test {

namespace {

using namespace varnholt;

class PanelPixels : public panelkit::CPanelGame {
protected:
    // The mean of each channel over a 9 x 9 square of the frame around a
    // room position, through the view of the camera.
    std::vector<double> Around(const std::vector<uint32_t>& frame, double roomX, double roomY)
    {
        const double vx = kit::Num(kit::ObjGetB(obj_camera, bvar::view_xview, 0).v);
        const double vy = kit::Num(kit::ObjGetB(obj_camera, bvar::view_yview, 0).v);
        const double vw = kit::Num(kit::ObjGetB(obj_camera, bvar::view_wview, 0).v);
        const double vh = kit::Num(kit::ObjGetB(obj_camera, bvar::view_hview, 0).v);
        const int cx = int((roomX - vx) * 1920 / vw), cy = int((roomY - vy) * 1080 / vh);
        std::vector<double> mean(3, 0);
        for (int y = cy - 4; y <= cy + 4; ++y)
            for (int x = cx - 4; x <= cx + 4; ++x) {
                if (x < 0 || y < 0 || x >= 1920 || y >= 1080) {
                    ADD_FAILURE() << "room position " << roomX << "," << roomY << " is outside the view";
                    return mean;
                }
                const uint32_t p = frame[size_t(y) * 1920 + size_t(x)];
                for (int k = 0; k < 3; ++k) mean[size_t(k)] += double((p >> (16 - 8 * k)) & 0xFF) / 81;
            }
        return mean;
    }
    static double Distance(const std::vector<double>& a, const std::vector<double>& b)
    {
        double d = 0;
        for (size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(a[k] - b[k]));
        return d;
    }
};

TEST_F(PanelPixels, TheCrewPanelStandsAboveItsMemberAndLeavesTheRoomBelowItInView)
{
    NewGame(false, true);
    kit::ObjSetB(obj_fader, bvar::image_alpha, kit::Val(0).v);
    const int32_t member = InstanceIds("obj_parent_character").at(0);
    Set(member, var::life, 1);
    Set(member, var::hunger, 1);
    Set(member, var::characterId, 3);
    // The tooltip shows the member's name, which comes from the story table.
    kit::ObjSet(member, var::description, kit::Val("Member").v);
    Frames(3);
    const double x = GetB(member, bvar::x), top = GetB(member, bvar::y) - GetB(member, bvar::sprite_height);
    const std::vector<uint32_t> closed = Frame();

    // Opened as the member opens it: above its head, at its x.
    Set(member, var::mouseOver, 1);
    Point(x, top + GetB(member, bvar::sprite_height) / 2);
    const int32_t panel = Create(x, top - 50, obj_ui_main);
    Set(panel, var::host, member);
    Set(panel, var::time, 0.98);
    Set(member, var::target, panel);
    SetGlobal("ui", 1);
    Frames(1);
    ASSERT_EQ(InstanceCount("obj_ui_main"), 1) << Log();
    const std::vector<uint32_t> open = Frame("panel_pixels_crew.png");
    const double px = GetB(panel, bvar::x), py = GetB(panel, bvar::y);

    // The ground's top edge, above the portrait, is drawn ...
    EXPECT_GT(Distance(Around(open, px + 40, py - 108), Around(closed, px + 40, py - 108)), 20);
    // ... and from just below the portrait down to the member's head and
    // chest the room shows as without the panel.
    for (double y : {py + 20, top + 10, top + 60})
        EXPECT_LT(Distance(Around(open, px, y), Around(closed, px, y)), 24) << "room y " << y;
}

// A broken facility's status panel and its repair button as they come out
// of the GL device: the panel's ground is drawn above the facility and the
// button's disc shows on it.
TEST_F(PanelPixels, ABrokenFacilitysPanelShowsItsGroundAndRepairDisc)
{
    NewGame(false, true);
    kit::ObjSetB(obj_fader, bvar::image_alpha, kit::Val(0).v);
    const int32_t fridge = InstanceIds("obj_fridge").at(0);
    Set(fridge, var::damage, 1);
    Set(fridge, var::active, 1);
    kit::ObjSetB(obj_camera, bvar::x, kit::Val(GetB(fridge, bvar::x)).v);
    Frames(3);
    const std::vector<uint32_t> closed = Frame();

    // Pointed at, as a player opens it.
    Set(fridge, var::mouseOver, 1);
    Point(GetB(fridge, bvar::x) + 60, GetB(fridge, bvar::y) + 60);
    Frames(2);
    ASSERT_EQ(InstanceCount("obj_active_ui"), 1) << Log();
    ASSERT_EQ(InstanceCount("obj_ui_repair"), 1) << Log();
    const int32_t panel = InstanceIds("obj_active_ui").at(0), repair = InstanceIds("obj_ui_repair").at(0);
    Set(panel, var::time, 0.98);
    Set(repair, var::time, 0.98);
    Frames(2);
    const std::vector<uint32_t> open = Frame("panel_pixels_facility.png");
    const double px = GetB(panel, bvar::x), py = GetB(panel, bvar::y);
    const double rx = GetB(repair, bvar::x), ry = GetB(repair, bvar::y);
    // The panel's ground beside the facility's icon, and the repair disc.
    EXPECT_GT(Distance(Around(open, px + 70, py - 20), Around(closed, px + 70, py - 20)), 20);
    EXPECT_GT(Distance(Around(open, rx, ry), Around(open, px + 70, py - 20)), 8);
}

// The tooltip's box, as a player sees it over a crew member: one dark bar
// centred under the words, its rounded ends out at either side and nothing
// standing beside it.
TEST_F(PanelPixels, TheTooltipIsOneBarCentredOnItsWords)
{
    NewGame(false, true);
    kit::ObjSetB(obj_fader, bvar::image_alpha, kit::Val(0).v);
    const int32_t member = InstanceIds("obj_parent_character").at(0);
    Set(member, var::life, 1);
    Set(member, var::characterId, 3);
    kit::ObjSet(member, var::description, kit::Val("Member").v);
    Set(member, var::mouseOver, 1);
    Point(GetB(member, bvar::x), GetB(member, bvar::y) - GetB(member, bvar::sprite_height) / 2);
    SetGlobal("ui", 1);
    Frames(3);
    ASSERT_EQ(GlobalText("tooltip"), "Member");
    const std::vector<uint32_t> screen = Screen("panel_pixels_tooltip.png");
    ASSERT_EQ(screen.size(), 1920u * 1080u);
    // The bar's colour is (26, 22, 27); along a row through its upper part
    // (the box's top is at y 990), where does it start and end?
    auto bar = [](uint32_t p) {
        return std::abs(int((p >> 16) & 0xFF) - 26) < 8 && std::abs(int((p >> 8) & 0xFF) - 22) < 8 &&
               std::abs(int(p & 0xFF) - 27) < 8;
    };
    // Out from the middle of the row as far as the bar's colour goes, in one
    // piece: the room shows beyond its ends.
    const size_t row = size_t(1000) * 1920;
    ASSERT_TRUE(bar(screen[row + 960])) << "no tooltip bar";
    int left = 960, right = 960;
    while (left > 0 && bar(screen[row + size_t(left - 1)])) --left;
    while (right < 1919 && bar(screen[row + size_t(right + 1)])) ++right;
    // Centred on 960 (the words' centre), and wider than the words' margins.
    EXPECT_NEAR((left + right) / 2.0, 960, 3);
    EXPECT_GT(right - left, 2 * 30 + 20);
    EXPECT_LT(right - left, 400) << "the bar ends near its words";
}

// The pause menu's highlight band lies over the selected entry, as the menu
// draws it: the entry's words still show through it, as bright as when it is
// not selected, and the band itself shows beside them.
TEST_F(PanelPixels, ThePauseMenusHighlightLeavesTheSelectedEntryReadable)
{
    NewGame(false, true);
    kit::ObjSetB(obj_fader, bvar::image_alpha, kit::Val(0).v);
    SetGlobal("controler", 0);
    Tap(27);
    MouseMove(10, 10);
    Frames(10);
    ASSERT_EQ(GlobalReal("pauseMenu"), 1);
    const std::vector<uint32_t> plain = Screen();
    // "Back to main menu", the middle entry, centred on (960, 540).
    MouseMove(960, 540);
    Frames(12);
    ASSERT_EQ(kit::Num(kit::ObjGet(obj_control_panel, var::menuPosition).v), 2);
    const std::vector<uint32_t> selected = Screen("panel_pixels_pause.png");
    ASSERT_EQ(plain.size(), 1920u * 1080u);
    ASSERT_EQ(selected.size(), 1920u * 1080u);
    const int w = int(kit::Num(kit::ObjGet(obj_control_panel, var::buttonBackW).v));
    ASSERT_GT(w, 40);
    auto brightness = [](uint32_t p) { return int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF); };
    // The words' bright pixels: as many, and as bright, with the band over them.
    int wordsPlain = 0, wordsSelected = 0;
    for (int y = 540 - 18; y <= 540 + 18; ++y)
        for (int x = 960 - w / 2; x < 960 + w / 2; ++x) {
            const size_t at = size_t(y) * 1920 + size_t(x);
            wordsPlain += brightness(plain[at]) > 600;
            wordsSelected += brightness(selected[at]) > 600;
        }
    EXPECT_GT(wordsPlain, 40);
    EXPECT_GT(wordsSelected, wordsPlain * 8 / 10) << "the band hides the selected entry's words";
    // The band shows left of the words, where the plain menu has its cover.
    const size_t beside = size_t(540 + 10) * 1920 + size_t(960 - w / 2 - 20);
    EXPECT_GT(std::abs(brightness(selected[beside]) - brightness(plain[beside])), 15);
}

} // namespace

}  // namespace PanelPixels_test
