// The panels drawn on the real game over many frames, saved as PNGs for a
// person to look at: three notifications over the control bar, a fridge's
// status panel with its upgrade hovered, a crew member's panel with its work
// row, a dead body's panel, the pause menu, help for the mouse and for the
// pad, and the survival game's restart screen. Each picture must show more
// than the room's background. It draws some thirty frames of the game room
// with pixels, half a minute on one core, so it runs by hand
// (--gtest_also_run_disabled_tests); the frames are the application
// surface, which holds the room's drawing but not the GUI layer.
#include <set>
#include <string>
#include <vector>

#include "game/PanelTestKit.h"
#include "scripts/notifications.h"

namespace PanelShots_test {

namespace {

using namespace varnholt;

class PanelShots : public panelkit::CPanelGame {
protected:
    // Saves the frame and counts its colours: a blank or one-colour frame is
    // a drawing fault.
    void Shot(const std::string& name)
    {
        const std::vector<uint32_t> pixels = Frame(name);
        std::set<uint32_t> colours(pixels.begin(), pixels.end());
        EXPECT_GT(colours.size(), 8u) << name;
    }
    // Panels made between frames start at the end of their spring, so a few
    // frames show them at rest.
    static void AtRest(int32_t id) { kit::ObjSet(id, var::time, kit::Val(0.98).v); }
    static void NoFader() { kit::ObjSetB(obj_fader, bvar::image_alpha, kit::Val(0).v); }
    void CloseAll()
    {
        kit::ObjSet(obj_parent_character, var::mouseOver, kit::Val(0).v);
        kit::ObjSet(obj_fridge, var::mouseOver, kit::Val(0).v);
        Frames(1);
    }
};

TEST_F(PanelShots, DISABLED_PanelsAsDrawn)
{
    NewGame(false, true);
    {
        kit::Ctx c(nullptr, nullptr, scr::show_notification, &m_result);
        notifications::Raise(c, 8, kit::Val("The battery is empty"), -1);
        notifications::Raise(c, 3, kit::Val("The furnace went out"), -1);
        notifications::Raise(c, 13, kit::Val("Brek is starving"), -1);
    }
    NoFader();
    FrameLasting(400000);
    Frames(2);
    Shot("gm5_notifications_and_bar.png");

    const int32_t fridge = InstanceIds("obj_fridge").at(0);
    Set(fridge, var::stat1, 42.4);
    Set(fridge, var::level, 6);
    Set(fridge, var::upgradePoints, 4);
    Set(fridge, var::active, 1);
    Set(fridge, var::damage, 0);
    Set(fridge, var::mouseOver, 1);
    const int32_t panel = Create(GetB(fridge, bvar::x), GetB(fridge, bvar::y) - 70, obj_active_ui);
    Set(panel, var::host, fridge);
    const int32_t upgrade = Create(GetB(panel, bvar::x) + 78, GetB(panel, bvar::y) - 74, obj_ui_upgrade);
    Set(upgrade, var::host, fridge);
    AtRest(panel);
    AtRest(upgrade);
    SetInstance("obj_wastes", "amount", 50);
    kit::ObjSetB(obj_camera, bvar::x, kit::Val(GetB(fridge, bvar::x)).v);
    Frames(3);
    Point(GetB(upgrade, bvar::x), GetB(upgrade, bvar::y));
    Frames(3);
    Shot("gm5_status_upgrade_hovered.png");
    CloseAll();

    const int32_t member = InstanceIds("obj_parent_character").at(0);
    Set(member, var::life, 1);
    Set(member, var::hunger, 0.6);
    Set(member, var::characterId, 1);
    Set(member, var::mouseOver, 1);
    for (int j = 0; j < 4; ++j) kit::ObjSet(member, var::work, kit::Val(0.3 + 0.2 * j).v, kit::Index2(j, 1));
    kit::ObjSetB(obj_camera, bvar::x, kit::Val(GetB(member, bvar::x)).v);
    const int32_t main = Create(GetB(member, bvar::x), 2400, obj_ui_main);
    Set(main, var::host, member);
    AtRest(main);
    Frames(1);
    for (const char* icon : {"obj_ui_kill", "obj_ui_work", "obj_ui_rest", "obj_ui_eat", "obj_ui_learn"})
        AtRest(InstanceIds(icon).at(0));
    Frames(2);
    Point(GetB(InstanceIds("obj_ui_work").at(0), bvar::x), GetB(InstanceIds("obj_ui_work").at(0), bvar::y));
    Frames(2);
    for (const char* row : {"obj_ui_work_timberman", "obj_ui_work_botanic", "obj_ui_work_scout", "obj_ui_work_engineer"})
        for (int32_t id : InstanceIds(row)) AtRest(id);
    Frames(2);
    Shot("gm5_crew_work_row.png");
    CloseAll();

    Set(member, var::life, 0);
    Set(member, var::mouseOver, 1);
    const int32_t dead = Create(GetB(member, bvar::x), 2500, obj_ui_dead);
    Set(dead, var::host, member);
    AtRest(dead);
    Frames(1);
    for (const char* icon : {"obj_ui_dead_burry", "obj_ui_dead_eat"}) AtRest(InstanceIds(icon).at(0));
    Frames(2);
    Shot("gm5_dead_body.png");
    CloseAll();

    SetGlobal("controler", 0);
    Tap(27);
    MouseMove(960, 540);
    Frames(10);
    Shot("gm5_pause_menu.png");
    SetInstance("obj_control_panel", "showHelp", 1);
    Frames(3);
    Shot("gm5_help_mouse.png");
    SetGlobal("controler", 1);
    Frames(3);
    Shot("gm5_help_pad.png");

    SetGlobal("survival", 1);
    SetGlobal("dayCounter", 9);
    SetGlobal("bestScore", 12);
    GotoRoom(rm_gameover);
    NoFader();
    Frames(2);
    Shot("gm5_restart_survival.png");
}

} // namespace

} // namespace PanelShots_test
