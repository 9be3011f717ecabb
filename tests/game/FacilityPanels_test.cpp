// A facility's status panel with its upgrade and repair buttons, on a
// fridge of the game room whose fields the test sets: the stock line and
// capacity mark with the upgrade preview, prices against the rounded wastes
// store, the refusal sound, the handyman achievement and closing with the
// wide view.
#include <string>
#include <vector>

#include "game/PanelTestKit.h"
#include "game/SaveFiles.h"

namespace FacilityPanels_test {

namespace {

using namespace varnholt;

class FacilityPanels : public panelkit::CPanelGame {
protected:
    // The fridge, pointed at, with its panel open as the facility opens it.
    void OpenFridge()
    {
        fridge = InstanceIds("obj_fridge").at(0);
        // The fridge shows its amount as its reading every step.
        Set(fridge, var::amount, 42.4);
        Set(fridge, var::stat1, 42.4);
        Set(fridge, var::level, 6);
        Set(fridge, var::upgradePoints, 4);
        Set(fridge, var::repairPoints, 5);
        for (int slot : {var::damage, var::upgradeOn, var::upgrade, var::repairOn}) Set(fridge, slot, 0);
        Set(fridge, var::active, 1);
        Set(fridge, var::mouseOver, 1);
        // The store holds at most ten times its level.
        SetInstance("obj_wastes", "level", 10);
        SetInstance("obj_wastes", "amount", 100);
        panel = Create(GetB(fridge, bvar::x), GetB(fridge, bvar::y) - 70, obj_active_ui);
        Set(panel, var::host, fridge);
        SetGlobal("ui", 1);
        PointAtPanel();
    }
    // The fridge keeps its panel open only while the pointer is on it or on
    // one of its panels.
    void PointAtPanel() { Point(GetB(panel, bvar::x), GetB(panel, bvar::y)); }
    int32_t Button(int object)
    {
        // The pointed facility opens its own buttons with its panel.
        if (Exists(object)) return int32_t(GetB(object, bvar::id));
        const int32_t b = Create(GetB(panel, bvar::x) + 78, GetB(panel, bvar::y) - 74, object);
        Set(b, var::host, fridge);
        return b;
    }
    // The bar frames drawn of a sprite in the last frames recorded.
    std::vector<double> Drawn(int sprite)
    {
        std::vector<double> out;
        for (const drawrec::Drawn& d : drawrec::Sprites(sprite)) out.push_back(d.args[1]);
        return out;
    }
    bool DrewStock(const std::string& reading, const std::string& capacity)
    {
        return drawrec::Drew(reading) && drawrec::Drew(capacity);
    }

    int32_t fridge = 0, panel = 0;
};

// The real fridge opens its panel and its upgrade button in the frame the
// pointer reaches it: the panel above it, the button beside the panel and
// riding with it. Pointing away closes both in one End Step, and the game
// goes on without a script error.
TEST_F(FacilityPanels, PointedFacilityOpensPanelAndButtonInOneFrame)
{
    NewGame(true);
    fridge = InstanceIds("obj_fridge").at(0);
    Set(fridge, var::active, 1);
    Set(fridge, var::damage, 0);
    Set(fridge, var::level, 6);
    const double fx = GetB(fridge, bvar::x), fy = GetB(fridge, bvar::y);
    // The middle of the fridge, whose picture hangs from its top-left corner.
    Point(fx + GetB(fridge, bvar::sprite_width) / 2, fy + GetB(fridge, bvar::sprite_height) / 2);
    drawrec::Clear();
    Frames(1);
    ASSERT_EQ(Get(fridge, var::mouseOver), 1) << Log();
    ASSERT_EQ(InstanceCount("obj_active_ui"), 1);
    ASSERT_EQ(InstanceCount("obj_ui_upgrade"), 1);
    panel = InstanceIds("obj_active_ui").at(0);
    const int32_t button = InstanceIds("obj_ui_upgrade").at(0);
    EXPECT_EQ(Get(panel, var::host), fridge);
    EXPECT_EQ(Get(button, var::host), fridge);
    EXPECT_EQ(GlobalReal("ui"), 1);
    EXPECT_EQ(GetB(panel, bvar::x), fx);
    EXPECT_EQ(GetB(button, bvar::x), fx + 78);
    // Both were drawn in their first frame, the panel with the fridge's icon.
    EXPECT_EQ(Drawn(spr_ui_active_icon), std::vector<double>{3});
    EXPECT_EQ(drawrec::Sprites(spr_ui_upgrade).size(), 1u);

    // On the panel, which springs up into place, the button rides with it.
    PointAtPanel();
    Frames(20);
    EXPECT_EQ(InstanceCount("obj_active_ui"), 1);
    EXPECT_NEAR(GetB(button, bvar::y), GetB(panel, bvar::y) - 73, 1e-3);

    Point(0, 0);
    Frames(1);
    EXPECT_EQ(InstanceCount("obj_parent_ui"), 0);
    EXPECT_EQ(GlobalReal("ui"), 0);
    EXPECT_EQ(Get(fridge, var::target), 0);
    Frames(2);
    EXPECT_EQ(Log().find("rror"), std::string::npos) << Log();
}

// 42.4 of 6 levels reads 42/60 with the mark at 59; with the pointer on the
// upgrade button it previews 80 (mark 79), and off it 60 again. A price of
// 4 × 6 = 24 is paid from a store of 23.6 (rounded 24) down to -0.4; 23.4
// shows the red price and the release over it sounds wrong.
TEST_F(FacilityPanels, StockLinePreviewAndUpgradeAgainstTheRoundedStore)
{
    NewGame(true);
    OpenFridge();
    drawrec::Clear();
    Frames(1);
    EXPECT_TRUE(DrewStock("42/", "60"));
    EXPECT_EQ(Drawn(spr_ui_element_progressbar_transp), std::vector<double>{58}) << "the mark for 59";
    EXPECT_EQ(Drawn(spr_ui_active_icon), std::vector<double>{3});

    const int32_t upgrade = Button(obj_ui_upgrade);
    Frames(50);
    Point(GetB(upgrade, bvar::x), GetB(upgrade, bvar::y));
    Frames(2);
    drawrec::Clear();
    Frames(1);
    EXPECT_EQ(InstanceReal("obj_active_ui", "tempUpgrade"), 2);
    EXPECT_TRUE(DrewStock("42/", "80"));
    EXPECT_EQ(Drawn(spr_ui_element_progressbar_transp), std::vector<double>{78});
    EXPECT_TRUE(drawrec::Drew("24")) << "the price";
    EXPECT_EQ(Drawn(spr_ui_price), std::vector<double>{0});

    // Not affordable: 23.4 rounds to 23.
    SetInstance("obj_wastes", "amount", 23.4);
    const int wrong = Started(snd_button_wrong);
    drawrec::Clear();
    Press();
    Frames(3);
    EXPECT_EQ(Get(fridge, var::upgradeOn), 0);
    EXPECT_EQ(InstanceReal("obj_wastes", "amount"), 23.4);
    EXPECT_EQ(Drawn(spr_ui_price).back(), 1);
    EXPECT_EQ(Started(snd_button_wrong), wrong + 1);

    SetInstance("obj_wastes", "amount", 23.6);
    Press();
    Frames(3);
    EXPECT_EQ(Get(fridge, var::upgradeOn), 1);
    // 23.6 - 24 = -0.4, which the store clamps to 0 in its own step.
    EXPECT_EQ(InstanceReal("obj_wastes", "amount"), 0);
    EXPECT_EQ(InstanceReal("obj_active_ui", "tempUpgrade"), 0) << "no preview while the upgrade runs";

    PointAtPanel();
    Frames(1);
    drawrec::Clear();
    Frames(1);
    EXPECT_TRUE(DrewStock("42/", "60"));

    // The wide view closes every panel in the same End Step.
    SetInstance("obj_camera", "zoomChoice", 1);
    SetInstance("obj_camera", "zoom", 1);
    Frames(1);
    EXPECT_EQ(InstanceCount("obj_active_ui") + InstanceCount("obj_ui_upgrade"), 0);
    EXPECT_EQ(GlobalReal("ui"), 0);
    EXPECT_EQ(Get(fridge, var::target), 0);
}

// A damaged, switched-off facility is dimmed, barred and marked for no
// energy; the power plant never gets the mark.
TEST_F(FacilityPanels, OutOfServiceFacilitiesAreBarredAndMarked)
{
    NewGame(true);
    OpenFridge();
    Set(fridge, var::damage, 0.5);
    // Switched off the way the fridge is: no power from plant or battery.
    SetInstance("obj_powerplant", "damage", 1);
    SetInstance("obj_battery", "amount", 0);
    Frames(2);
    ASSERT_EQ(Get(fridge, var::active), 0);
    drawrec::Clear();
    Frames(1);
    EXPECT_EQ(Drawn(spr_ui_element_progressbar), (std::vector<double>{41, -1})) << "reading, then the empty bar over it (frame -1: the own frame)";
    EXPECT_EQ(drawrec::Sprites(spr_ui_noenergy).size(), 1u);

    kit::ObjSetB(fridge, bvar::sprite_index, kit::Val(spr_powerplant).v);
    drawrec::Clear();
    Frames(1);
    EXPECT_TRUE(drawrec::Sprites(spr_ui_noenergy).empty());
    EXPECT_EQ(Drawn(spr_ui_active_icon), std::vector<double>{5});
}

// The first repair pays, starts the repair, lowers the damage count and
// earns achievement 8 once: "achievments.ini" key "8" and one upload entry.
TEST_F(FacilityPanels, RepairPaysAndEarnsTheHandymanAchievementOnce)
{
    NewGame();
    OpenFridge();
    Set(fridge, var::damage, 0.5);
    SetGlobal("damage", 1);
    SetInstance("obj_wastes", "amount", 12);
    SetGlobalElement("achievment", 8, 0);
    const int32_t repair = Button(obj_ui_repair);
    Frames(50);
    Point(GetB(repair, bvar::x), GetB(repair, bvar::y));
    const RValue* list = GlobalSlot("achievementToUpload");
    const double queued = kit::Num(Call(fn::ds_list_size, {kit::Val(*list)}));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Set(fridge, var::repairOn, 0);
        Press();
        Frames(2);
        EXPECT_EQ(Get(fridge, var::repairOn), 1);
        EXPECT_EQ(InstanceReal("obj_wastes", "amount"), 12 - 5 * (round + 1));
        EXPECT_EQ(GlobalReal("damage"), -round);
        EXPECT_EQ(GlobalElement("achievment", 8), 1);
        EXPECT_EQ(kit::Num(Call(fn::ds_list_size, {kit::Val(*GlobalSlot("achievementToUpload"))})), queued + 1);
    }
    EXPECT_EQ(vg::IniSection(save / "achievments.ini", "achievments")["8"], "1.000000");

    // Repaired: the button takes itself away.
    Set(fridge, var::damage, 0);
    Frames(1);
    EXPECT_FALSE(Exists(repair));
}

} // namespace

} // namespace FacilityPanels_test
