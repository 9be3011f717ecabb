// The cutscene table's entries where the crew screen and the restart screen
// read them: the crew sentence's two ends at 10 and 11, the day words at 12
// and 13, the restart labels at 14 and 15 (their colon is the screen's).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "Code/Builtin_Table.h"
#include "Code/RValue.h"
#include "TestPaths.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace CutsceneTexts_test {

namespace {

using vg::CVarnholtGame;

class VarnholtCutsceneTexts : public CVarnholtGame {
protected:
    std::string Entry(int k)
    {
        const kit::Val v = kit::ObjGet(varnholt::obj_texts, varnholt::var::cutscenes, k);
        return kit::Text(v.v);
    }
    // Line k of the English notification table in the game's folder.
    static std::string Notification(int k)
    {
        std::ifstream in(std::filesystem::path(VARNHOLT_ARCHIVE).parent_path() /
                         "Texts/Notifications/notifications_en.csv");
        std::string line;
        for (int i = 0; i <= k && std::getline(in, line); ++i) {
            if (i == k) return line;
        }
        return "";
    }
};

TEST_F(VarnholtCutsceneTexts, RestartAndCrewScreensReadTheirEntries)
{
    vg::GameOptions o;
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(1)) << Log();
    Frames(3);  // the texts object loads its tables in its first steps there
    for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16}) {
        EXPECT_FALSE(Entry(k).empty()) << "entry " << k;
        EXPECT_EQ(Entry(k).find("entry"), std::string::npos) << "placeholder at " << k << ": " << Entry(k);
    }
    EXPECT_EQ(Entry(12), "Day") << "the survival caption and the unit after 1";
    EXPECT_EQ(Entry(13), "days");
    // The restart screen's lines: label + ":  " + number + " " + unit.
    for (int label : {14, 15}) {
        for (int days : {1, 7}) {
            const std::string line = Entry(label) + ":  " + std::to_string(days) + " " + Entry(days < 2 ? 12 : 13);
            EXPECT_EQ(std::count(line.begin(), line.end(), ':'), 1) << line;
            EXPECT_EQ(line.find("Day:"), std::string::npos) << line;
        }
    }
    // With team 1, 3, 4 the crew screen reads the sentence's start, the
    // three names, and its end; neither end is a day word or a label.
    const std::string crew = Entry(10) + " Brek," + " Nyra," + " Halun " + Entry(11);
    for (int k : {12, 13, 14, 15}) EXPECT_NE(Entry(10), Entry(k));
    EXPECT_NE(crew.find("Brek, Nyra, Halun"), std::string::npos);
    EXPECT_EQ(crew.find("Days survived"), std::string::npos) << crew;
}

// A notification's text runs from the icon's right (x + 45 .. 55 with its
// gap) to the text's right end at x + 345: 300 pixels, in the notification
// font (font 5 below language 10). A crew member's warning is its name
// followed by entry 13.
TEST_F(VarnholtCutsceneTexts, NotificationsFitTheirBar)
{
    vg::GameOptions o;
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(1)) << Log();
    auto width = [](const std::string& text) {
        RValue args[1], r;
        RValue_SetString(&args[0], text.c_str());
        RValue_SetReal(&r, 0);
        RValue* pointers[1] = {&args[0]};
        int32_t id = -1;
        EXPECT_TRUE(Builtin_FindByName("string_width", &id));
        Builtin_CallById(nullptr, nullptr, &r, 1, id, pointers);
        const double w = kit::Num(r);
        RValue_Release(&r);
        RValue_Release(&args[0]);
        return w;
    };
    {
        RValue font, r;
        RValue_SetReal(&font, varnholt::font_resources_bold);
        RValue_SetReal(&r, 0);
        RValue* pointers[1] = {&font};
        int32_t id = -1;
        ASSERT_TRUE(Builtin_FindByName("draw_set_font", &id));
        Builtin_CallById(nullptr, nullptr, &r, 1, id, pointers);
    }
    std::string longest;
    for (const char* name : {"Halun", "Mireva", "Brek", "Nyra", "Olva", "Dorvick", "Corb", "Ravmund"})
        if (width(name) > width(longest)) longest = name;
    for (int k = 0; k <= 20; ++k) {
        const std::string text = k == 13 ? longest + Notification(k) : Notification(k);
        SCOPED_TRACE(text);
        EXPECT_FALSE(Notification(k).empty());
        EXPECT_GT(width(text), 0);
        EXPECT_LE(width(text), 300);
    }
    EXPECT_EQ(Notification(13).rfind(" ", 0), 0u) << "entry 13 follows a name after a space";
}

} // namespace

}  // namespace CutsceneTexts_test
