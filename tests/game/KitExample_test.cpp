// The kit's own examples (kit/Kit.h and kit/Script.h) compile word for word
// and do what they say when run on the main menu's instance.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "game/VarnholtGame.h"
#include "kit/Script.h"

namespace KitExample_test {

namespace {

// The examples below, copied from the headers' comments: an event here is a
// plain function of a context, so that it replaces none of the game's own.
#pragma push_macro("GAME_EVENT")
#undef GAME_EVENT
#define GAME_EVENT(NAME) void NAME([[maybe_unused]] kit::Ctx& c)

namespace fader {
using namespace kit;

GAME_EVENT(obj_fader_Create_0)
{
    c.Set(var::fader, 0);
    c.SetB(bvar::image_alpha, 1);
    if (Eq(c.G(var::loadGame), 1)) c.SetB(bvar::image_alpha, 2);
}
} // namespace fader

namespace menu {
using namespace kit;
using namespace kit::script;

const SelfVar alpha{var::alpha}, menuPosition{var::menuPosition};
const GlobalVar controler{var::controler};

GAME_EVENT(obj_mainmenu_Create_0)
{
    alpha = 0;
    if (controler == 1) menuPosition = 0;
    audio_play_sound(snd_click1, 1, false);
}
} // namespace menu

#pragma pop_macro("GAME_EVENT")

std::string ReadSource(const std::string& path)
{
    std::ifstream f(std::string(BRANTLE_TEST_DATA) + "/../../" + path);
    std::stringstream text;
    text << f.rdbuf();
    return text.str();
}

// The example of a header: its comment lines indented as code ("//   ...").
std::vector<std::string> ExampleLines(const std::string& header)
{
    std::vector<std::string> lines;
    std::istringstream in(ReadSource(header));
    for (std::string line; std::getline(in, line);)
        if (line.rfind("//   ", 0) == 0) lines.push_back(line.substr(5));
    return lines;
}

TEST(KitExample, TheHeadersExamplesAreTheOnesCompiledHere)
{
    const std::string here = ReadSource("tests/game/KitExample_test.cpp");
    ASSERT_FALSE(here.empty());
    for (const char* header : {"game/kit/Kit.h", "game/kit/Script.h"}) {
        const std::vector<std::string> lines = ExampleLines(header);
        EXPECT_GE(lines.size(), 5u) << header;
        for (const std::string& line : lines) EXPECT_NE(here.find("\n" + line + "\n"), std::string::npos) << header << ": " << line;
    }
}

using vg::CVarnholtGame;

class KitExampleRun : public CVarnholtGame {
protected:
    void SetUp() override
    {
        CVarnholtGame::SetUp();
        Start();
        ASSERT_TRUE(FramesUntilRoom(1)) << Log();
    }
    // Runs an example event on the menu's instance, as its own entry does.
    void RunOnMenu(void (*event)(kit::Ctx&))
    {
        static RValue* result = kit::Result_Register(new RValue{});
        kit::Ctx c(Instance("obj_mainmenu"), Instance("obj_mainmenu"), varnholt::ev::obj_mainmenu_Create_0, result);
        event(c);
    }
};

TEST_F(KitExampleRun, FaderExampleWritesItsVariableAndAlphaByTheLoadFlag)
{
    for (double loadGame : {0.0, 1.0}) {
        SetGlobal("loadGame", loadGame);
        SetInstance("obj_mainmenu", "fader", 7);
        RunOnMenu(&fader::obj_fader_Create_0);
        EXPECT_EQ(InstanceReal("obj_mainmenu", "fader"), 0);
        EXPECT_EQ(InstanceBuiltin("obj_mainmenu", "image_alpha"), loadGame == 1 ? 2 : 1);
    }
}

TEST_F(KitExampleRun, ScriptFormExampleReadsGlobalsWritesSelfAndCallsBuiltins)
{
    for (double pad : {0.0, 1.0}) {
        SetGlobal("controler", pad);
        SetInstance("obj_mainmenu", "alpha", 0.5);
        SetInstance("obj_mainmenu", "menuPosition", 3);
        const size_t sounds = SoundsStarted().size();
        RunOnMenu(&menu::obj_mainmenu_Create_0);
        EXPECT_EQ(InstanceReal("obj_mainmenu", "alpha"), 0);
        EXPECT_EQ(InstanceReal("obj_mainmenu", "menuPosition"), pad == 1 ? 0 : 3);
        ASSERT_EQ(SoundsStarted().size(), sounds + 1);
        EXPECT_EQ(SoundsStarted().back(), varnholt::snd_click1);
    }
}

} // namespace

} // namespace KitExample_test
