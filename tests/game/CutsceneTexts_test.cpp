// The cutscene table's entries where the crew screen and the restart screen
// read them: the crew sentence's two ends at 10 and 11, the day words at 12
// and 13, the restart labels at 14 and 15 (their colon is the screen's).
#include <algorithm>
#include <string>

#include "game/VarnholtGame.h"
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
};

TEST_F(VarnholtCutsceneTexts, RestartAndCrewScreensReadTheirEntries)
{
    vg::GameOptions o;
    o.draw = false;
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(1)) << Log();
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

} // namespace

}  // namespace CutsceneTexts_test
