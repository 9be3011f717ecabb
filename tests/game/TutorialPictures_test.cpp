// The picture beside each tutorial text, for the mouse and for the pad: each
// step of the first day opens its text and the box draws the step's frame of
// the device's tutorial picture, whose pictogram shows what the text asks
// (the frames' pictograms are read from the content the archive is packed
// from).
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "game/DrawRecorder.h"
#include "game/StoryGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace TutorialPictures_test {

namespace {

using namespace varnholt;

// The pictograms a sprite's frames are painted with, frame by frame.
std::vector<std::string> Pictograms(const std::string& sprite)
{
    std::ifstream in(std::string(BRANTLE_CONTENT) + "/manifest/sprites.json");
    std::stringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    std::smatch m;
    const std::regex entry("\"name\": \"" + sprite + "\"[^\\n]*\"glyphs\": \"([a-z_,]*)\"");
    if (!std::regex_search(text, m, entry)) return {};
    std::vector<std::string> out;
    std::stringstream list(m[1].str());
    for (std::string g; std::getline(list, g, ',');) out.push_back(g);
    return out;
}

class TutorialPictures : public storygame::CStoryGame {};

TEST_F(TutorialPictures, EachStepShowsThePictureOfWhatItsTextAsks)
{
    // Step k's text is tutorial[k] (mouse) or tutorial[10 + k] (pad).
    const char* const wanted[] = {
        "eye",      // 0: zoom in on the base
        "person",   // 1: choose a crew member and give them a task
        "wrench",   // 2: the fridge is broken, repair it
        "axe",      // 3: a timberman gathers wood
        "fire",     // 4: keep the furnace burning
        "capsule",  // 5: tired crew rest in the capsules
        "tick",     // 6: the last step
    };
    vg::GameOptions o;
    drawrec::Install(o);
    StartStory(o);
    Frames(2);
    JumpTo(1, 9.2);
    const struct {
        double controler;
        int sprite;
        const char* name;
        int textOffset;
    } devices[] = {{0, spr_portrait_tutorial, "spr_portrait_tutorial", 0},
                   {1, spr_portrait_tutorial_pad, "spr_portrait_tutorial_pad", 10}};
    for (const auto& d : devices) {
        SCOPED_TRACE(d.name);
        const std::vector<std::string> frames = Pictograms(d.name);
        ASSERT_EQ(frames.size(), 7u);
        SetGlobal("controler", d.controler);
        for (int step = 0; step <= 6; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            SetInstance("obj_story", "displayTime", 0);
            Frames(1);
            // Steps 1 to 6 open their text when reached; step 0 opens its
            // text on an hour tick, here in place of one.
            SetInstance("obj_story", "tutorialIndex", step);
            SetInstance("obj_story", "tutorialCoolDown", 0);
            SetInstance("obj_story", "show", 1);
            if (step == 0) {
                kit::ObjSet(obj_story, var::text, kit::ObjGet(obj_texts, var::tutorial, d.textOffset).v);
                SetInstance("obj_story", "showDialog", 1);
                SetInstance("obj_story", "displayTime", 600);
            }
            Frames(1);
            ASSERT_EQ(Story("showDialog"), 1);
            EXPECT_EQ(kit::Text(kit::ObjGet(obj_story, var::text).v),
                      kit::Text(kit::ObjGet(obj_texts, var::tutorial, d.textOffset + step).v));
            // Several frames of the open box, each showing the same picture.
            drawrec::Clear();
            Frames(3);
            const std::vector<drawrec::Drawn> drawn = drawrec::Sprites(d.sprite);
            ASSERT_EQ(drawn.size(), 3u);
            for (const drawrec::Drawn& call : drawn) {
                ASSERT_GE(call.args.size(), 4u);
                const int frame = int(call.args[1]);
                ASSERT_GE(frame, 0);
                ASSERT_LT(frame, 7);
                EXPECT_EQ(frames[size_t(frame)], wanted[step]);
                EXPECT_EQ(call.args[2], 960);
                EXPECT_EQ(call.args[3], 310);
            }
            const int other = d.sprite == spr_portrait_tutorial ? spr_portrait_tutorial_pad : spr_portrait_tutorial;
            EXPECT_TRUE(drawrec::Sprites(other).empty()) << "only the device's own picture";
        }
    }
}

} // namespace

} // namespace TutorialPictures_test
