// The panels on the real game over many frames, as a player opens them:
// three notifications over the control bar, a fridge's status panel with its
// upgrade hovered, a crew member's panel opened by pointing at the member
// and its work row with each job button pointed at (the tooltip names the
// job), a dead body's panel, the pause menu, help for the mouse and for the
// pad, and the survival game's restart screen, all as the screen shows them. Every run plays the same
// frames and checks what the game shows in words; with VARNHOLT_SHOTS=1 it
// draws them and saves each as a PNG for a person to look at, which must
// show more than the room's background.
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
    // When pictures are asked for, saves the application surface (the
    // room's drawing) or the screen as presented (with the GUI layer over
    // it) and counts its colours: a blank or one-colour picture is a drawing
    // fault.
    void Shot(const std::string& name)
    {
        if (ShotsWanted()) Counted(name, Frame(name));
    }
    void ScreenShot(const std::string& name)
    {
        if (ShotsWanted()) Counted(name, Screen(name));
    }
    void Counted(const std::string& name, const std::vector<uint32_t>& pixels)
    {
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
    // The close view centred on (x, y) at once, without the camera's glide
    // and zoom animation.
    void CloseViewOn(double x, double y)
    {
        SetInstance("obj_camera", "zoomChoice", 2);
        SetInstance("obj_camera", "zoom", 2);
        SetInstance("obj_camera", "zoomWTarget", 1920);
        SetInstance("obj_camera", "targetX", x);
        SetInstance("obj_camera", "targetY", y);
        kit::ObjSetB(obj_camera, bvar::x, kit::Val(x).v);
        kit::ObjSetB(obj_camera, bvar::y, kit::Val(y).v);
        kit::ObjSetB(obj_camera, bvar::view_wview, kit::Val(1920).v, 0);
        kit::ObjSetB(obj_camera, bvar::view_hview, kit::Val(1080).v, 0);
        kit::ObjSetB(obj_camera, bvar::view_xview, kit::Val(x - 960).v, 0);
        kit::ObjSetB(obj_camera, bvar::view_yview, kit::Val(y - 540).v, 0);
    }
    // The mouse moved over a room position, through the view as it is now,
    // and two frames run.
    void MouseOver(double x, double y)
    {
        for (int settle = 0; settle < 2; ++settle) {
            const double vx = kit::Num(kit::ObjGetB(obj_camera, bvar::view_xview, 0).v);
            const double vy = kit::Num(kit::ObjGetB(obj_camera, bvar::view_yview, 0).v);
            const double vw = kit::Num(kit::ObjGetB(obj_camera, bvar::view_wview, 0).v);
            const double vh = kit::Num(kit::ObjGetB(obj_camera, bvar::view_hview, 0).v);
            MouseMove(int((x - vx) * 1920 / vw), int((y - vy) * 1080 / vh));
            Frames(1);
        }
    }
    static std::string GuiText(int entry)
    {
        return kit::Text(kit::ElementOf(kit::ObjGet(obj_texts, var::gui).v, entry).v);
    }
};

TEST_F(PanelShots, PanelsAsAPlayerOpensThem)
{
    NewGame(false, ShotsWanted());
    {
        kit::Ctx c(nullptr, nullptr, scr::show_notification, &m_result);
        notifications::Raise(c, 8, kit::Val("The battery is empty"), -1);
        notifications::Raise(c, 3, kit::Val("The furnace went out"), -1);
        notifications::Raise(c, 13, kit::Val("Brek is starving"), -1);
    }
    NoFader();
    FrameLasting(400000);
    Frames(2);
    ScreenShot("gm5_notifications_and_bar.png");

    // The fridge's status panel with the pointer on its upgrade button.
    const int32_t fridge = InstanceIds("obj_fridge").at(0);
    Set(fridge, var::stat1, 42.4);
    Set(fridge, var::level, 6);
    Set(fridge, var::upgradePoints, 4);
    Set(fridge, var::active, 1);
    Set(fridge, var::damage, 0);
    SetInstance("obj_wastes", "amount", 50);
    CloseViewOn(GetB(fridge, bvar::x) + 90, GetB(fridge, bvar::y) - 100);
    Frames(3);
    Point(GetB(fridge, bvar::x) + 60, GetB(fridge, bvar::y) + 60);
    Frames(2);
    ASSERT_EQ(InstanceCount("obj_active_ui"), 1) << "the fridge pointed at opens its panel";
    ASSERT_EQ(InstanceCount("obj_ui_upgrade"), 1);
    const int32_t upgrade = InstanceIds("obj_ui_upgrade").at(0);
    AtRest(InstanceIds("obj_active_ui").at(0));
    AtRest(upgrade);
    Frames(2);
    Point(GetB(upgrade, bvar::x), GetB(upgrade, bvar::y));
    Frames(3);
    ASSERT_EQ(InstanceCount("obj_active_ui"), 1) << "the panel stays open while its button is pointed at";
    EXPECT_EQ(GlobalText("tooltip"), GuiText(1));
    ScreenShot("gm5_status_upgrade_hovered.png");
    CloseAll();

    // A crew member opened with the mouse, as a player opens it: the pointer
    // on its figure opens its panel, on the work icon unfolds the job row,
    // and on each job button shows that job's name in the tooltip box at
    // the bottom.
    SetGlobal("controler", 0);
    const int32_t member = InstanceIds("obj_parent_character").at(0);
    EXPECT_EQ(kit::Text(kit::ObjGet(member, var::description).v), "Halun") << "its name, from the story table";
    Set(member, var::life, 1);
    Set(member, var::hunger, 0.6);
    for (int j = 0; j < 4; ++j) kit::ObjSet(member, var::work, kit::Val(0.3 + 0.2 * j).v, kit::Index2(j, 1));
    const double figure = GetB(member, bvar::y) - GetB(member, bvar::sprite_height) / 2;
    CloseViewOn(GetB(member, bvar::x), figure - 150);
    Frames(2);
    MouseOver(GetB(member, bvar::x), figure);
    ASSERT_EQ(InstanceCount("obj_ui_main"), 1) << "the member pointed at opens its panel";
    AtRest(InstanceIds("obj_ui_main").at(0));
    for (const char* icon : {"obj_ui_kill", "obj_ui_work", "obj_ui_rest", "obj_ui_eat", "obj_ui_learn"})
        AtRest(InstanceIds(icon).at(0));
    Frames(2);
    ScreenShot("gm5_crew_panel.png");
    const int32_t work = InstanceIds("obj_ui_work").at(0);
    MouseOver(GetB(work, bvar::x), GetB(work, bvar::y));
    const struct {
        const char* object;
        int entry;  // its name in the interface's table
        const char* png;
    } row[] = {{"obj_ui_work_timberman", 7, "gm5_work_row_timberman.png"},
               {"obj_ui_work_botanic", 8, "gm5_work_row_botanic.png"},
               {"obj_ui_work_scout", 9, "gm5_work_row_scout.png"},
               {"obj_ui_work_engineer", 10, "gm5_work_row_engineer.png"}};
    for (const auto& job : row) {
        ASSERT_EQ(InstanceCount(job.object), 1) << job.object << " in the unfolded row";
        AtRest(InstanceIds(job.object).at(0));
    }
    Frames(2);
    for (const auto& job : row) {
        const int32_t button = InstanceIds(job.object).at(0);
        MouseOver(GetB(button, bvar::x), GetB(button, bvar::y));
        EXPECT_EQ(GlobalText("tooltip"), GuiText(job.entry)) << job.object;
        ScreenShot(job.png);
    }
    EXPECT_EQ(GuiText(7), "Timberman");
    SetGlobal("controler", 1);
    CloseAll();

    // The member dies; its body's panel, once the body lies in its last
    // pose, with the pointer inside the panel's box (a fallen body's own
    // figure is low and small).
    Set(member, var::life, 0);
    auto lying = [&] {
        const std::string pose = kit::Text(kit::ObjGet(member, var::animation).v);
        return pose.size() > 5 && pose.compare(pose.size() - 5, 5, "_perm") == 0;
    };
    for (int i = 0; i < 1200 && !lying(); ++i) Frames(1);
    ASSERT_TRUE(lying());
    Set(member, var::mouseOver, 1);
    const int32_t dead = Create(GetB(member, bvar::x), 2500, obj_ui_dead);
    Set(dead, var::host, member);
    Set(member, var::target, dead);
    SetGlobal("ui", 1);
    Point(GetB(dead, bvar::x), GetB(dead, bvar::y) + 50);
    Frames(1);
    ASSERT_EQ(InstanceCount("obj_ui_dead"), 1) << "the body's panel stays open while pointed at";
    AtRest(dead);
    Frames(1);
    for (const char* icon : {"obj_ui_dead_burry", "obj_ui_dead_eat"}) AtRest(InstanceIds(icon).at(0));
    Frames(2);
    ScreenShot("gm5_dead_body.png");
    CloseAll();

    SetGlobal("controler", 0);
    Tap(27);
    MouseMove(960, 540);
    Frames(10);
    EXPECT_EQ(GlobalReal("pauseMenu"), 1);
    ScreenShot("gm5_pause_menu.png");
    SetInstance("obj_control_panel", "showHelp", 1);
    Frames(3);
    ScreenShot("gm5_help_mouse.png");
    SetGlobal("controler", 1);
    Frames(3);
    ScreenShot("gm5_help_pad.png");

    SetGlobal("survival", 1);
    SetGlobal("dayCounter", 9);
    SetGlobal("bestScore", 12);
    GotoRoom(rm_gameover);
    ASSERT_EQ(Room(), rm_gameover) << Log();
    NoFader();
    Frames(2);
    ScreenShot("gm5_restart_survival.png");
}

} // namespace

} // namespace PanelShots_test
