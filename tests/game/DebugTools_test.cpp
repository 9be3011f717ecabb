// The debug overlay and the cheat code in the game room, as a developer at
// the keyboard or a player at the pad meets them: the overlay holds the
// living crew, its hotkeys jump the weather and the monolith, Q shows the
// labels, discs and list; the pad combination moves the story forward in
// two stages and lifts the pause 49 steps later.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Code/RValue.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/GameLink.h"
#include "kit/Kit.h"

namespace DebugTools_test {

namespace {

using namespace varnholt;

struct Drawn {
    std::string what;
    double x, y;
    std::string text;
};
std::vector<Drawn> s_drawn;
BuiltinHandler s_drawText = nullptr, s_drawCircle = nullptr, s_setFont = nullptr;

BuiltinHandler HandlerOf(const char* name)
{
    int32_t id = -1;
    if (!Builtin_FindByName(name, &id)) return nullptr;
    const BuiltinEntry* e = Builtin_GetEntry(id);
    return e ? e->handler : nullptr;
}

void RecordText(RValue* r, CInstance* s, CInstance* o, int32_t argc, RValue* args)
{
    if (argc >= 3) s_drawn.push_back({"text", kit::Num(args[0]), kit::Num(args[1]), kit::Text(args[2])});
    if (s_drawText) s_drawText(r, s, o, argc, args);
}
void RecordCircle(RValue* r, CInstance* s, CInstance* o, int32_t argc, RValue* args)
{
    if (argc >= 3) s_drawn.push_back({"circle", kit::Num(args[0]), kit::Num(args[1]), ""});
    if (s_drawCircle) s_drawCircle(r, s, o, argc, args);
}
void RecordFont(RValue* r, CInstance* s, CInstance* o, int32_t argc, RValue* args)
{
    if (argc >= 1) s_drawn.push_back({"font", kit::Num(args[0]), 0, ""});
    if (s_setFont) s_setFont(r, s, o, argc, args);
}

double Call(const char* name, std::vector<double> args) { return vg::CallBuiltin(name, std::move(args)); }

double Get(int32_t target, int slot, int32_t index = ARRAY_INDEX_NONE)
{
    const kit::Val v = kit::ObjGet(target, slot, index);
    EXPECT_TRUE(kit::IsNumber(v.v)) << kVariableNames[slot];
    return kit::Num(v.v);
}
void Put(int32_t target, int slot, double value) { kit::ObjSet(target, slot, kit::Val(value).v); }
double GetB(int32_t target, int bvar) { return kit::Num(kit::ObjGetB(target, bvar).v); }

int Count(const std::string& what, const std::string& prefix)
{
    int n = 0;
    for (const Drawn& d : s_drawn) n += d.what == what && d.text.rfind(prefix, 0) == 0;
    return n;
}

class VarnholtDebugTools : public vg::CVarnholtGame {
protected:
    void NewGame()
    {
        s_drawn.clear();
        vg::GameOptions o;
        Start(o);
        ASSERT_TRUE(FramesUntilRoom(1)) << Log();
        SetGlobal("survival", 0);
        SetGlobalArray("team", {1, 3, 4});
        GotoRoom(3);
        ASSERT_EQ(Room(), 3) << Log();
        Frames(2);
    }
    // A crew member of the bare parent object, with its life.
    int32_t CrewMember(double x, double y, double life)
    {
        const int32_t id = int32_t(Call("instance_create", {x, y, double(obj_parent_character)}));
        Put(id, var::life, life);
        Put(id, var::hunger, 0.25);
        Put(id, var::temp, 0.25);
        Put(id, var::varnholt, 0.25);
        return id;
    }
    void RecordDrawing()
    {
        s_drawText = HandlerOf("draw_text");
        s_drawCircle = HandlerOf("draw_circle");
        s_setFont = HandlerOf("draw_set_font");
        Function_Replace("draw_text", &RecordText);
        Function_Replace("draw_circle", &RecordCircle);
        Function_Replace("draw_set_font", &RecordFont);
    }
    void TearDown() override
    {
        if (s_drawText) Function_Replace("draw_text", s_drawText);
        if (s_drawCircle) Function_Replace("draw_circle", s_drawCircle);
        if (s_setFont) Function_Replace("draw_set_font", s_setFont);
        s_drawText = s_drawCircle = s_setFont = nullptr;
        vg::CVarnholtGame::TearDown();
    }
};

TEST_F(VarnholtDebugTools, OverlayHoldsTheLivingCrewAndItsHotkeysAct)
{
    NewGame();
    RecordDrawing();
    Call("instance_create", {500, 600, double(obj_debuger)});
    const int32_t living = CrewMember(1000, 2500, 0.01);
    const int32_t dead = CrewMember(1200, 2500, 0);
    s_drawn.clear();
    Frames(1);
    EXPECT_EQ(Get(living, var::life), 0.7);
    EXPECT_EQ(Get(living, var::hunger), 0.7);
    EXPECT_EQ(Get(living, var::temp), 1);
    EXPECT_EQ(Get(living, var::varnholt), 1);
    for (int slot : {var::life, var::hunger, var::temp, var::varnholt})
        EXPECT_EQ(Get(dead, slot), slot == var::life ? 0 : 0.25) << "the dead are left alone";

    // Hidden: nothing of the overlay is drawn, but its GUI event still
    // leaves font_debug set.
    EXPECT_EQ(Count("text", "showDialog: "), 0);
    EXPECT_EQ(Count("text", "life: "), 0);
    int fonts = 0;
    for (const Drawn& d : s_drawn) fonts += d.what == "font" && d.x == font_debug;
    EXPECT_GE(fonts, 1);

    // The values the overlay shows, on whatever of their objects the room
    // holds: the crew's work and rest fields, the story's, the power plant's.
    for (int slot : {var::workId, var::state, var::restPosition, var::restProgress, var::restCooldown,
                     var::capsuleBroken, var::learningId})
        Put(obj_parent_character, slot, 2);
    for (int slot : {var::showDialog, var::displayTime, var::characterId, var::storyId, var::storyIndex,
                     var::audioPosition, var::audioLenght, var::audioVoice})
        Put(obj_story, slot, 4);
    for (int k = 0; k <= 8; ++k) kit::ObjSet(obj_story, var::characterList, kit::Val(k).v, k);
    Put(obj_draw_powerpland, var::engeneer, 1);
    Put(obj_varnholt, var::varnoltEffect, 0);

    s_drawn.clear();
    Tap('Q');
    Frames(1);
    EXPECT_EQ(InstanceReal("obj_debuger", "debug"), 1);
    // Nine labels beside each crew member (the starting crew and the two
    // made here), the living and the dead.
    const int crew = InstanceCount("obj_parent_character");
    EXPECT_GE(crew, 2);
    EXPECT_EQ(Count("text", "life: "), crew);
    EXPECT_EQ(Count("text", "learningId: "), crew);
    // Beside each member where it stands: a member's own step places it on
    // its path, off the spot it was made at.
    const double deadX = GetB(dead, bvar::x), deadY = GetB(dead, bvar::y);
    const double livingX = GetB(living, bvar::x), livingY = GetB(living, bvar::y);
    bool besideDead = false;
    for (const Drawn& d : s_drawn)
        besideDead |= d.text == "life: 0" && d.x == deadX + 110 && d.y == deadY - 160;
    EXPECT_TRUE(besideDead);
    bool besideLiving = false;
    for (const Drawn& d : s_drawn)
        besideLiving |= d.text == "temp: 1" && d.x == livingX + 110 && d.y == livingY - 180;
    for (const Drawn& d : s_drawn)
        if (d.text.rfind("characterList[3]: ", 0) == 0) {
            EXPECT_EQ(d.text, "characterList[3]: 3");
        }
    EXPECT_TRUE(besideLiving);
    // The 22-line list down the left edge, 20 apart, the row at 380 empty.
    const struct {
        double y;
        const char* label;
    } kList[] = {
        {0, "showDialog: "}, {20, "displayTime: "}, {40, "characterId: "}, {60, "storyId: "},
        {80, "storyIndex: "}, {100, "engeneer : "}, {120, "temp[2] : "}, {140, "temp[3] : "},
        {160, "temp[4]: "}, {180, "global.temp: "},
        {200, "array_length_2d(0,obj_varnholt.varnoltEffect): "},
        {220, "array_height_2d(0,obj_varnholt.varnoltEffect): "}, {240, "deltaTime: "},
        {260, "obj_camera.presetPosition: "}, {280, "global.notifications:"}, {300, "weather: "},
        {320, "blizzard: "}, {340, "characterList[2]: "}, {360, "characterList[3]: "},
        {400, "audioPosition: "}, {420, "audioLenght: "}, {440, "audioVoice: "},
    };
    for (const auto& line : kList) {
        int found = 0;
        for (const Drawn& d : s_drawn)
            found += d.what == "text" && d.x == 0 && d.y == line.y && d.text.rfind(line.label, 0) == 0;
        EXPECT_EQ(found, 1) << line.label;
    }
    for (const Drawn& d : s_drawn) {
        if (d.text.rfind("obj_camera.presetPosition: ", 0) == 0) {
            EXPECT_EQ(d.text, "obj_camera.presetPosition: ");
        }
        EXPECT_FALSE(d.what == "text" && d.x == 0 && d.y == 380) << d.text;
    }
    EXPECT_EQ(Count("circle", ""), 2);

    // U: the deep freeze; element 1 of temp stays.
    const double temp1 = Get(obj_game_control, var::temp, 1);
    Tap('U');
    Frames(1);
    EXPECT_EQ(Get(obj_game_control, var::weather), 3);
    EXPECT_EQ(GlobalReal("temperature"), -70);
    EXPECT_EQ(Get(obj_game_control, var::temp, 0), -70);
    EXPECT_EQ(Get(obj_game_control, var::temp, 1), temp1);

    // O: the monolith wakes, with one scanner light however often.
    Tap('O');
    Frames(1);
    EXPECT_EQ(Get(obj_background, var::monolithLevel), 3);
    EXPECT_EQ(Get(obj_background, var::lightState), 1);
    EXPECT_EQ(InstanceCount("obj_light_scanner"), 1);
    Tap('O');
    Frames(1);
    EXPECT_EQ(InstanceCount("obj_light_scanner"), 1);

    Tap('Q');
    Frames(1);
    EXPECT_EQ(InstanceReal("obj_debuger", "debug"), 0);
}

// Shown over the game room's own drawing, frame after frame: the game's
// cursor disc in green, drawn over the red mouse disc where both follow the
// mouse (the list goes to the GUI layer, past the application surface).
TEST_F(VarnholtDebugTools, OverlayDiscsStandOverTheGameRoomInEveryFrame)
{
    vg::GameOptions o;
    o.pixels = true;
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(1)) << Log();
    SetGlobal("survival", 0);
    SetGlobalArray("team", {1, 3, 4});
    GotoRoom(3);
    ASSERT_EQ(Room(), 3) << Log();
    Frames(2);
    const int32_t id = int32_t(Call("instance_create", {6000, 2500, double(obj_debuger)}));
    for (int slot : {var::workId, var::state, var::restPosition, var::restProgress, var::restCooldown,
                     var::capsuleBroken, var::learningId})
        Put(obj_parent_character, slot, 2);
    MouseMove(960, 540);
    auto count = [](const std::vector<uint32_t>& f, uint32_t rgb) {
        int n = 0;
        for (uint32_t p : f) n += (p & 0xFFFFFF) == rgb;
        return n;
    };
    constexpr uint32_t kGreen = 0x008000;
    Frames(1);
    const std::vector<uint32_t> hidden = Frame();
    Put(id, var::debug, 1);
    for (int k = 0; k < 3; ++k) {
        Frames(k == 0 ? 1 : 5);
        const std::vector<uint32_t> f = Frame(k == 1 ? "gm8_overlay_rm_game.png" : "");
        EXPECT_GT(count(f, kGreen), count(hidden, kGreen) + 20) << "frame " << k;
    }
}

// The combination: hold the left shoulder; with it held press D-pad left and
// X together; let them go and press D-pad right and B together.
constexpr int kShoulder = 8, kLeft = 2, kX = 14, kRight = 3, kB = 13;

class VarnholtCheatCode : public VarnholtDebugTools {
protected:
    void Enter()
    {
        PadButton(kShoulder, true);
        Frames(1);
        PadButton(kLeft, true);
        PadButton(kX, true);
        Frames(1);
        PadButton(kLeft, false);
        PadButton(kX, false);
        PadButton(kRight, true);
        PadButton(kB, true);
        Frames(1);
        PadButton(kRight, false);
        PadButton(kB, false);
        PadButton(kShoulder, false);
    }
    void ExpectStage(double day, double story, double monolith, double weather, double spawn)
    {
        EXPECT_EQ(GlobalReal("dayCounter"), day);
        EXPECT_EQ(Get(obj_story, var::storyIndex), story);
        for (int k = 1; k <= 8; ++k) EXPECT_EQ(Get(obj_story, var::characterList, k), story) << k;
        EXPECT_EQ(Get(obj_background, var::monolithLevel), monolith);
        EXPECT_EQ(Get(obj_game_control, var::weather), weather);
        EXPECT_EQ(Get(obj_character_generator, var::spawnCharacter), spawn);
    }
    int Debugs()
    {
        int n = 0;
        for (int s : SoundsStarted()) n += s == snd_debug;
        return n;
    }
};

TEST_F(VarnholtCheatCode, TwoEntriesMoveTheGameForwardAndLiftThePause)
{
    NewGame();
    Call("instance_create", {0, 0, double(obj_cheatcode)});
    const int32_t dead = CrewMember(1200, 2500, 0);

    // The second pair while the first is still held does nothing.
    PadButton(kShoulder, true);
    PadButton(kLeft, true);
    PadButton(kX, true);
    PadButton(kRight, true);
    PadButton(kB, true);
    Frames(2);
    EXPECT_EQ(InstanceReal("obj_cheatcode", "cheat"), 0);
    for (int bit : {kShoulder, kLeft, kX, kRight, kB}) PadButton(bit, false);
    Frames(1);

    Enter();
    EXPECT_EQ(InstanceReal("obj_cheatcode", "cheat"), 1);
    EXPECT_EQ(Debugs(), 1);
    ExpectStage(11, 6, 2, 2, 1);
    EXPECT_EQ(Get(dead, var::life), 0.5) << "a stage does not look at life";
    EXPECT_EQ(Get(dead, var::hunger), 1);
    EXPECT_EQ(Get(dead, var::varnholt), 0);

    // The release: 49 steps after the stage's own.
    SetGlobal("pause", 1);
    Put(obj_control_panel, var::pause, 1);
    Put(obj_control_panel, var::rewind, 1);
    Frames(48);
    EXPECT_EQ(GlobalReal("pause"), 1);
    SetGlobal("deltaTime", 2);
    Frames(1);
    EXPECT_EQ(GlobalReal("pause"), 0);
    EXPECT_EQ(Get(obj_control_panel, var::pause), 0);
    EXPECT_EQ(Get(obj_control_panel, var::rewind), 0);
    EXPECT_NEAR(Get(obj_game_control, var::secondsRatio), 0.01 * GlobalReal("deltaTime"), 1e-12);

    Enter();
    EXPECT_EQ(InstanceReal("obj_cheatcode", "cheat"), 3);
    EXPECT_EQ(Debugs(), 2);
    ExpectStage(19, 11, 3, 3, 2);
    EXPECT_EQ(Get(obj_module_end, var::on), 3);

    // Stopped: a third entry changes nothing.
    SetGlobal("dayCounter", 5);
    Enter();
    Frames(120);
    EXPECT_EQ(GlobalReal("dayCounter"), 5);
    EXPECT_EQ(Debugs(), 2);
}

// The window after the first pair's last step: the 65th step still counts,
// the 66th does not.
TEST_F(VarnholtCheatCode, TheSecondPairCountsWithinSixtyFiveSteps)
{
    NewGame();
    for (int wait : {64, 65}) {
        SCOPED_TRACE(wait);
        Call("instance_destroy", {double(obj_cheatcode)});
        Frames(1);
        Call("instance_create", {0, 0, double(obj_cheatcode)});
        PadButton(kShoulder, true);
        PadButton(kLeft, true);
        PadButton(kX, true);
        Frames(1);
        PadButton(kLeft, false);
        PadButton(kX, false);
        Frames(wait);
        PadButton(kRight, true);
        PadButton(kB, true);
        Frames(1);
        EXPECT_EQ(InstanceReal("obj_cheatcode", "cheat"), wait == 64 ? 1 : 0);
        for (int bit : {kShoulder, kRight, kB}) PadButton(bit, false);
        Frames(1);
    }
}

} // namespace

} // namespace DebugTools_test
