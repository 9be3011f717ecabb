// The lost-game screen: the saved game deleted on arrival, the monolith at
// the height it grew to, the survival lines and record, and the button under
// the pad's parked pointer.
#include <filesystem>
#include <string>
#include <vector>

#include "game/DrawRecorder.h"
#include "game/SaveFiles.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"
#include "Room/GameRoom.h"

namespace RestartScreen_test {

namespace {

using namespace varnholt;

constexpr int vk_enter = 13;

class RestartScreen : public vg::CVarnholtGame {
protected:
    RestartScreen() { RValue_SetUndefined(&m_result); }
    void TearDown() override
    {
        RValue_Release(&m_result);
        vg::CVarnholtGame::TearDown();
    }
    void Arrive(double survival, double monolith, double days, double best, double controler = 0)
    {
        vg::GameOptions o;
        o.saveFiles["continue.ini"] = "[game]\nday=\"3\"\n";
        drawrec::Install(o);
        Start(o);
        ASSERT_TRUE(FramesUntilRoom(1)) << Log();
        ASSERT_TRUE(std::filesystem::exists(save / "continue.ini"));
        SetGlobal("survival", survival);
        SetGlobal("monolith", monolith);
        SetGlobal("dayCounter", days);
        SetGlobal("bestScore", best);
        SetGlobal("controler", controler);
        std::filesystem::remove(save / "settings.ini");
        GotoRoom(rm_gameover);
        ASSERT_EQ(Room(), rm_gameover) << Log();
    }
    double MonolithY()
    {
        kit::Ctx c(Instance("obj_button_restart"), nullptr, scr::show_notification, &m_result);
        return kit::Num(c.B(bvar::background_y, 1).v);
    }
    RValue m_result;
};

// A story game: the save is gone, the monolith stands at its level's height
// and no day lines are drawn; in pad mode the button is hovered from the
// second step and the accept button leads to the main menu.
TEST_F(RestartScreen, StoryGameDeletesTheSaveAndLeavesByThePad)
{
    Arrive(0, 2, 5, 0, 1);
    EXPECT_FALSE(std::filesystem::exists(save / "continue.ini"));
    EXPECT_EQ(MonolithY(), 360);
    // The sky, the monolith and the land are each drawn once where they
    // stand: none repeats across or down the screen.
    for (int b = 0; b < 3; ++b) {
        EXPECT_TRUE(Room_Current()->backgrounds[b].visible) << b;
        EXPECT_FALSE(Room_Current()->backgrounds[b].htiled || Room_Current()->backgrounds[b].vtiled) << b;
    }
    drawrec::Clear();
    Frames(2);
    EXPECT_EQ(InstanceReal("obj_button_restart", "hover"), 1) << "the room's second step";
    EXPECT_TRUE(drawrec::TextsAt(960, 390).empty());
    EXPECT_TRUE(drawrec::Sprites(spr_go_skull).empty());
    EXPECT_FALSE(std::filesystem::exists(save / "settings.ini")) << "no record outside survival";
    Tap(vk_enter);
    Frames(2);
    EXPECT_EQ(Room(), rm_mainmenu);
}

// A survival game: the monolith lies under the land, a new record is written
// to "settings.ini" once, and both lines name the days in the plural from 2.
TEST_F(RestartScreen, SurvivalRecordIsWrittenOnceAndTheLinesDrawn)
{
    Arrive(1, 3, 7, 3);
    EXPECT_EQ(MonolithY(), 800);
    Frames(1);
    EXPECT_EQ(GlobalReal("bestScore"), 7);
    EXPECT_EQ(vg::IniSection(save / "settings.ini", "settings")["best"], "7.000000");
    std::filesystem::remove(save / "settings.ini");
    drawrec::Clear();
    Frames(2);
    EXPECT_FALSE(std::filesystem::exists(save / "settings.ini")) << "written once per record";
    const std::vector<std::string> days = drawrec::TextsAt(960, 390), best = drawrec::TextsAt(960, 465);
    ASSERT_EQ(days.size(), 2u);
    ASSERT_EQ(best.size(), 2u);
    EXPECT_NE(days[0].find(":  7 "), std::string::npos) << days[0];
    EXPECT_NE(best[0].find(":  7 "), std::string::npos) << best[0];
    EXPECT_EQ(drawrec::Sprites(spr_go_skull).size(), 2u);
    EXPECT_EQ(drawrec::Sprites(spr_go_crown).size(), 2u);
}

// The count after one day: the word for one day where the language has
// one; Japanese, Chinese and Korean, whose day word is the caption that
// holds the number's place, count one day as they count many.
TEST_F(RestartScreen, OneDayIsCountedWithEachLanguagesWord)
{
    Arrive(1, 3, 1, 0);
    const struct {
        int language;
        const char* days;
    } kCases[] = {{0, "Days survived:  1 Day"},
                  {10, "生き延びた日数:  1 日"},
                  {11, "存活天数:  1 天"},
                  {12, "버틴 날:  1 일"}};
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.language);
        SetGlobal("language", k.language);
        SetInstance("obj_texts", "loadLanguage", 1);
        Frames(1);
        drawrec::Clear();
        Frames(1);
        const std::vector<std::string> days = drawrec::TextsAt(960, 390);
        ASSERT_FALSE(days.empty());
        EXPECT_EQ(days[0], k.days);
    }
}

} // namespace

} // namespace RestartScreen_test
