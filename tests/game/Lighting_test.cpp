// The lighting peripherals' binding and test bench as the game meets them:
// on this system nothing is defined, no library call is made and the keys
// do nothing but store the animation names; with os_type reading Windows
// and no library present, every definition fails with its report, every
// handle is -1, the key grid is set, the keys make no call and Escape ends
// the game.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Code/RValue.h"
#include "Code/ZuObjectBase.h"
#include "IO/Input_State.h"
#include "Option/Switches.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/GameLink.h"
#include "kit/Kit.h"

namespace Lighting_test {

namespace {

using vg::CVarnholtGame;
using namespace varnholt;

// The stub builtins below are plain function pointers with no state of their own, so what they see
// goes into these file-wide counters and s_texts. They outlive a single test, which is why the
// fixture's SetUp clears them.
int s_defines = 0, s_calls = 0;
struct Text {
    double x, y;
    std::string text;
};
std::vector<Text> s_texts;

// Takes the place of external_define and hands out handle 0 for each definition. A wrapper takes
// only -1 as unbound, so 0 leaves every handle bound without a library.
void CountDefine(RValue* r, CInstance*, CInstance*, int32_t, RValue*)
{
    ++s_defines;
    RValue_SetReal(r, 0);
}
// Takes the place of external_call. Its 7 differs from both fallbacks in kWrappers (0 and -1), so
// a result passed on from the library can't be mistaken for a default.
void CountCall(RValue* r, CInstance*, CInstance*, int32_t, RValue*)
{
    ++s_calls;
    RValue_SetReal(r, 7);
}
// Keeps position and text instead of drawing; a call with fewer than three arguments is let
// through unrecorded.
void RecordText(RValue* r, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc >= 3) s_texts.push_back({kit::Num(args[0]), kit::Num(args[1]), kit::Text(args[2])});
    RValue_SetReal(r, 0);
}

double Call(const char* name, std::vector<double> args) { return vg::CallBuiltin(name, std::move(args)); }

// A script of the game run with self (and other) the given instance.
kit::Val RunScript(CInstance* self, int codeId, std::vector<kit::Val> args = {})
{
    const CodeTableRow* row = kit::Link_CodeRow(codeId);
    // Starts at 0, so a script that writes no result reads as 0. A missing script also returns
    // this 0, but only after ADD_FAILURE has failed the test without stopping it.
    kit::Val out(0.0);
    if (!row || !row->script) {
        ADD_FAILURE() << "no script " << codeId;
        return out;
    }
    // The script takes pointers to its arguments. They point into args, this function's own copy,
    // which must not grow or shrink until the call is over.
    std::vector<RValue*> pointers;
    for (kit::Val& a : args) pointers.push_back(&a.v);
    row->script(self, self, &out.v, int32_t(pointers.size()), pointers.data());
    return out;
}

// A builtin called with one text, outside any instance; its result as a
// number.
double BuiltinWithText(const char* name, const char* text)
{
    kit::Val arg(text);
    RValue* pointer = &arg.v;
    RValue r;
    // Preset to -1, so a builtin that leaves its result alone reads the same as one that isn't
    // found.
    RValue_SetReal(&r, -1);
    int32_t id = -1;
    if (!Builtin_FindByName(name, &id)) {
        ADD_FAILURE() << "no builtin " << name;
        return -1;
    }
    Builtin_CallById(nullptr, nullptr, &r, 1, id, &pointer);
    const double v = kit::Num(r);
    // r is a bare RValue rather than a kit::Val, so it is released by hand, and only after its
    // number has been read out.
    RValue_Release(&r);
    return v;
}

// Reads an instance variable by its slot id. The cast holds only while a CInstance starts with its
// ZuObjectBase part. The result may be null: Unset accepts that, while the checks that dereference
// it rely on the script having written the variable.
RValue* Slot(CInstance* i, int slot) { return reinterpret_cast<ZuObjectBase*>(i)->GetSlot(slot); }
// A variable counts as unset when it has no slot or holds neither a number nor a string. One
// holding 0 or -1 is set, which is how a failed definition (-1) differs from one never tried.
bool Unset(const RValue* v) { return !v || (!kit::IsNumber(*v) && !kit::IsString(*v)); }

// The globals that hold the library's function handles. Each id is also the index of its name in
// kVariableNames. There are 33 of them, the number the two Windows tests expect of reports and
// definitions, so a handle added here changes those counts too.
const int kHandles[] = {
    var::PluginCloseAnimation, var::PluginCloseAnimationName, var::PluginCloseComposite,
    var::PluginCopyKeyColorName, var::PluginGet1DColorName, var::PluginGet2DColorName,
    var::PluginGetCurrentFrameName, var::PluginGetDeviceName, var::PluginGetDeviceTypeName,
    var::PluginGetKeyColorName, var::PluginGetMaxColumn, var::PluginGetFrameCountName,
    var::PluginGetMaxLeds, var::PluginGetMaxRow, var::PluginInit,
    var::PluginIsDialogOpen, var::PluginIsInitialized, var::PluginLoadAnimation,
    var::PluginOpenAnimation, var::PluginOpenEditorDialog, var::PluginPauseAnimationName,
    var::PluginPlayAnimation, var::PluginPlayAnimationName, var::PluginPlayAnimationFrameName,
    var::PluginPlayComposite, var::PluginResumeAnimationName, var::PluginSet1DColorName,
    var::PluginSet2DColorName, var::PluginSetCurrentFrameName, var::PluginSetKeyColorName,
    var::PluginStopAnimation, var::PluginStopComposite, var::PluginUninit,
};

// A sample of the key grid, used both ways: by name to show that nothing is set on this system, by
// value to show what the Windows branch sets. Values repeat across layouts (RZKEY_JPN_1 and
// RZKEY_KOR_1 are both 21), so only the name identifies an entry.
const struct {
    const char* name;
    int slot;
    double value;
} kConstants[] = {
    {"RZKEY_ESC", var::RZKEY_ESC, 1},         {"RZKEY_F1", var::RZKEY_F1, 3},
    {"RZKEY_1", var::RZKEY_1, 258},           {"RZKEY_0", var::RZKEY_0, 267},
    {"RZKEY_W", var::RZKEY_W, 515},           {"RZKEY_A", var::RZKEY_A, 770},
    {"RZKEY_ENTER", var::RZKEY_ENTER, 782},   {"RZKEY_SPACE", var::RZKEY_SPACE, 1287},
    {"RZKEY_JPN_1", var::RZKEY_JPN_1, 21},    {"RZKEY_KOR_1", var::RZKEY_KOR_1, 21},
    {"RZKEY_EUR_1", var::RZKEY_EUR_1, 781},   {"RZKEY_KOR_2", var::RZKEY_KOR_2, 781},
    {"RZKEY_EUR_2", var::RZKEY_EUR_2, 1026},  {"RZKEY_KOR_3", var::RZKEY_KOR_3, 1026},
    {"RZKEY_JPN_2", var::RZKEY_JPN_2, 1037},  {"RZKEY_KOR_4", var::RZKEY_KOR_4, 1037},
    {"RZKEY_JPN_3", var::RZKEY_JPN_3, 1284},  {"RZKEY_KOR_5", var::RZKEY_KOR_5, 1284},
    {"RZKEY_JPN_4", var::RZKEY_JPN_4, 1289},  {"RZKEY_KOR_6", var::RZKEY_KOR_6, 1289},
    {"RZKEY_JPN_5", var::RZKEY_JPN_5, 1290},  {"RZKEY_KOR_7", var::RZKEY_KOR_7, 1290},
    {"RZKEY_MACRO1", var::RZKEY_MACRO1, 256}, {"RZKEY_MACRO5", var::RZKEY_MACRO5, 1280},
    {"RZKEY_NUMPAD_DECIMAL", var::RZKEY_NUMPAD_DECIMAL, 1300},
    {"RZKEY_INVALID", var::RZKEY_INVALID, 65535}, {"RZLED_LOGO", var::RZLED_LOGO, 20},
};

// Every wrapper with its argument count and the default it gives unbound.
const struct {
    int script;
    int arguments;
    // What the wrapper returns when its handle is missing: -1 for the frame count, device name and
    // device type queries, 0 for the rest.
    double fallback;
} kWrappers[] = {
    {scr::ScriptChromaCloseAnimationName, 1, 0}, {scr::ScriptChromaCloseComposite, 1, 0},
    {scr::ScriptChromaStopComposite, 1, 0},      {scr::ScriptChromaPauseAnimationName, 1, 0},
    {scr::ScriptChromaPlayAnimationName, 2, 0},  {scr::ScriptChromaResumeAnimationName, 2, 0},
    {scr::ScriptChromaPlayComposite, 2, 0},      {scr::ScriptChromaCopyKeyColorName, 4, 0},
    {scr::ScriptChromaSet1DColorName, 4, 0},     {scr::ScriptChromaSet2DColorName, 4, 0},
    {scr::ScriptChromaSetKeyColorName, 4, 0},    {scr::ScriptChromaInit, 0, 0},
    {scr::ScriptChromaUninit, 0, 0},             {scr::ScriptChromaGetFrameCountName, 1, -1},
    {scr::ScriptChromaGetDeviceName, 1, -1},     {scr::ScriptChromaGetDeviceTypeName, 1, -1},
    {scr::ScriptChromaGetMaxLeds, 1, 0},         {scr::ScriptChromaGetMaxRow, 1, 0},
    {scr::ScriptChromaGetMaxColumn, 1, 0},       {scr::ScriptChromaGetCurrentFrameName, 1, 0},
    {scr::ScriptChromaSetCurrentFrameName, 2, 0}, {scr::ScriptChromaPlayAnimationFrameName, 3, 0},
    {scr::ScriptChromaGet1DColorName, 3, 0},     {scr::ScriptChromaGetKeyColorName, 3, 0},
    {scr::ScriptChromaGet2DColorName, 4, 0},     {scr::ScriptChromaOpenEditorDialog, 1, 0},
};

// Variables of the test bench's instance, not globals, with the file name the key script stores in
// each. They are stored on every system, before any question of a library.
const struct {
    int slot;
    const char* name;
} kAnimations[] = {
    {var::RANDOM_CHROMA_LINK, "Random_ChromaLink.chroma"}, {var::RANDOM_HEADSET, "Random_Headset.chroma"},
    {var::RANDOM_KEYBOARD, "Random_Keyboard.chroma"},      {var::RANDOM_KEYPAD, "Random_Keypad.chroma"},
    {var::RANDOM_MOUSE, "Random_Mouse.chroma"},            {var::RANDOM_MOUSEPAD, "Random_Mousepad.chroma"},
};

class VarnholtLighting : public CVarnholtGame {
protected:
    void SetUp() override
    {
        CVarnholtGame::SetUp();
        // Without this the exact counts below, such as 33 definitions, would include those of an
        // earlier test in the same process.
        s_defines = s_calls = 0;
        s_texts.clear();
    }

    // The test bench's instance, created in the setup room.
    CInstance* TestBench()
    {
        // Needs a started game. Instance finds the bench by its object's name, and the callers
        // assert that it exists before running scripts on it.
        Call("instance_create", {0, 0, double(Razer_Chroma_Test)});
        return Instance("Razer_Chroma_Test");
    }

    // The keys go down in one frame and up before the script looks.
    void ReleaseAndAnimate(CInstance* self, std::vector<int> keys)
    {
        for (int k : keys) KeyDown(k);
        // A release needs a key that was down before, so one full frame passes with the keys held.
        Frames(1);
        for (int k : keys) KeyUp(k);
        // The input is updated by hand, so that the release registers without a whole frame's
        // events running. The script must follow at once, while the keys still count as just
        // released.
        IO_Update();
        RunScript(self, scr::ScriptAnimateOnKeyRelease);
    }
};

TEST_F(VarnholtLighting, OnThisSystemNothingIsBoundAndNoLibraryCallIsMade)
{
    vg::GameOptions o;
    // Both library builtins are counted, so the zeros at the end cover the whole run: the
    // initializer, every wrapper, the key script and the bench's own frames.
    o.builtins = {{"external_define", &CountDefine}, {"external_call", &CountCall}, {"draw_text", &RecordText}};
    Start(o);
    Frames(1);
    Call("instance_create", {0, 0, double(Razer_Chroma_Initializer)});
    for (int h : kHandles) EXPECT_TRUE(Unset(GlobalSlot(kVariableNames[h]))) << kVariableNames[h];
    for (const auto& k : kConstants) EXPECT_TRUE(Unset(GlobalSlot(k.name))) << k.name;
    // Running the script again by hand must change nothing either; the definition count at the end
    // includes this call.
    EXPECT_EQ(kit::Num(RunScript(Instance("Razer_Chroma_Initializer"), scr::ScriptGlobals).v), 0);

    CInstance* bench = TestBench();
    ASSERT_TRUE(bench);
    for (const auto& w : kWrappers) {
        std::vector<kit::Val> args;
        // The same text fills every argument, even where a wrapper is given a number elsewhere
        // (ScriptChromaGetMaxLeds gets 3 in the last test), because an unbound wrapper must give
        // its default whatever it is passed.
        for (int a = 0; a < w.arguments; ++a) args.push_back(kit::Val("Random_Keyboard.chroma"));
        const kit::Val r = RunScript(bench, w.script, args);
        // The type is checked along with the value, so an undefined or text result can't pass as a
        // default of 0.
        EXPECT_TRUE(kit::IsNumber(r.v) && kit::Num(r.v) == w.fallback) << kTraceNames[w.script];
    }
    for (int s : {scr::ScriptToBGRInt}) EXPECT_EQ(kit::Num(RunScript(bench, s, {255, 0, 0}).v), 0);
    // The four empty scripts are scripts of their own names, found as assets
    // and run by script_execute, each giving 0.
    for (const char* name : {"Razer_PlayOnce", "Razer_GetAnimationLength", "Razer_PlayLoop", "Razer_SetLoop"}) {
        SCOPED_TRACE(name);
        // asset_get_index gives -1 for a name that is no asset, so the index also proves that the
        // script exists under this name.
        const double index = BuiltinWithText("asset_get_index", name);
        EXPECT_GE(index, 69);
        EXPECT_EQ(BuiltinWithText("asset_get_type", name), 6) << "asset_script";
        EXPECT_EQ(Call("script_exists", {index}), 1);
        const double result = Call("script_execute", {index});
        EXPECT_EQ(result, 0);
    }

    // All twelve keys are released together, so a single run of the script goes through every
    // key's branch.
    ReleaseAndAnimate(bench, {'1', '2', '3', '4', '5', '6', '7', '8', 'Q', 'W', 'E', 27});
    for (const auto& a : kAnimations) EXPECT_EQ(kit::Text(*Slot(bench, a.slot)), a.name);
    // Call counts alone would not show this: an unbound handle makes no call on Windows either.
    // These working variables are written only in the Windows branch, so finding them unset shows
    // that it was not entered.
    for (int working : {var::frameCount, var::red, var::green, var::blue, var::color, var::device})
        EXPECT_TRUE(Unset(Slot(bench, working))) << kVariableNames[working] << " set off Windows";
    // An end of the game asked for by Escape takes effect in a later frame, so a few must pass
    // before its absence means anything.
    Frames(3);
    EXPECT_FALSE(Ended()) << "Escape does nothing off Windows";
    EXPECT_EQ(s_defines, 0);
    EXPECT_EQ(s_calls, 0);

    // The help text: twelve lines at the top-left corner, kept in message.
    RunScript(bench, scr::ScriptDrawUI);
    ASSERT_EQ(s_texts.size(), 1u);
    EXPECT_EQ(s_texts[0].x, 0);
    EXPECT_EQ(s_texts[0].y, 0);
    const std::string& help = s_texts[0].text;
    // A # breaks the line in the game's texts, so eleven of them make the twelve lines.
    EXPECT_EQ(std::count(help.begin(), help.end(), '#'), 11);
    // rfind with position 0 can match only at the very start, which makes this a test of the
    // prefix.
    EXPECT_EQ(help.rfind("Press (1) to play animation#Press (2) to loop animation", 0), 0u);
    EXPECT_NE(help.find("#Press (E) to open the editor dialog#Press (ESC) to quit"), std::string::npos);
    EXPECT_EQ(kit::Text(*Slot(bench, var::message)), help);
}

TEST_F(VarnholtLighting, OnWindowsWithoutTheLibraryEveryHandleIsUnboundAndTheGridIsSet)
{
    vg::GameOptions o;
    o.osType = 0;
    // Only external_call is replaced here. external_define stays the real one, so that it fails
    // for want of the library and reports it.
    o.builtins = {{"external_call", &CountCall}};
    Start(o);
    Frames(1);
    // As a headless run meets the failed definitions: each is reported and
    // the game goes on.
    Switches_Get().headless = true;
    // The initializer makes all its definitions while it is created, so headless mode is needed
    // for this one call and is switched off straight after.
    Call("instance_create", {0, 0, double(Razer_Chroma_Initializer)});
    Switches_Get().headless = false;
    const std::string log = Log();
    size_t reports = 0;
    // Each search starts one character past the last hit, so every report is counted once and the
    // loop ends when find gives npos.
    for (size_t at = log.find("Error defining an external function."); at != std::string::npos;
         at = log.find("Error defining an external function.", at + 1))
        ++reports;
    EXPECT_EQ(reports, 33u) << log;
    for (int h : kHandles) EXPECT_EQ(GlobalReal(kVariableNames[h]), -1) << kVariableNames[h];
    for (const auto& k : kConstants) EXPECT_EQ(GlobalReal(k.name), k.value) << k.name;
    Frames(2);
    ASSERT_FALSE(Ended());

    // The Windows branch with nothing bound: the loops run zero times.
    CInstance* bench = TestBench();
    ASSERT_TRUE(bench);
    ReleaseAndAnimate(bench, {'7', 'Q', 'W'});
    EXPECT_EQ(s_calls, 0);
    // This -1 is the frame count wrapper's fallback and the 0 for maxLeds below is that of
    // ScriptChromaGetMaxLeds; with such limits the loops have nothing to step through.
    EXPECT_EQ(kit::Num(*Slot(bench, var::frameCount)), -1);
    EXPECT_EQ(kit::Num(*Slot(bench, var::maxLeds)), 0);
    EXPECT_EQ(kit::Num(*Slot(bench, var::color)), 0) << "the colour packer gives 0";
    EXPECT_EQ(kit::Text(*Slot(bench, var::animation2D)), "Random_Mouse.chroma");
    EXPECT_EQ(kit::Text(*Slot(bench, var::animation1D)), "Random_Mousepad.chroma");
    Frames(2);
    EXPECT_FALSE(Ended());

    // Escape comes last and alone because it ends the game. The check just before shows that the
    // other keys did not, and the single frame after lets the end take effect.
    ReleaseAndAnimate(bench, {27});
    EXPECT_EQ(s_calls, 0);
    Frames(1);
    EXPECT_TRUE(Ended());
}

// A handle that is bound reaches the library through external_call with the
// wrapper's arguments; a query passes the result on, a command gives 0.
TEST_F(VarnholtLighting, BoundHandlesAreCalledAndQueriesPassTheResultOn)
{
    vg::GameOptions o;
    o.osType = 0;
    o.builtins = {{"external_define", &CountDefine}, {"external_call", &CountCall}};
    Start(o);
    Frames(1);
    Call("instance_create", {0, 0, double(Razer_Chroma_Initializer)});
    // One definition for each entry of kHandles, all now holding the stub's 0.
    EXPECT_EQ(s_defines, 33);
    CInstance* bench = TestBench();
    // A query returns the stub's 7 as it is, while the command after it drops the 7 and gives 0.
    // Each makes one call, hence the 2.
    EXPECT_EQ(kit::Num(RunScript(bench, scr::ScriptChromaGetMaxLeds, {3}).v), 7);
    EXPECT_EQ(kit::Num(RunScript(bench, scr::ScriptChromaUninit).v), 0);
    EXPECT_EQ(s_calls, 2);
    // The dialog opens only while none is open: the stub's 7 says one is.
    RunScript(bench, scr::ScriptChromaOpenEditorDialog, {kit::Val("KeyboardParticleAnimation.chroma")});
    // Only the question whether a dialog is open was called (2 + 1 = 3). Its answer 7 stops the
    // wrapper before the call that would open one, which would have made 4.
    EXPECT_EQ(s_calls, 3);
    // The handle that asks about an open dialog stays bound, so a wrapper that tested only that
    // one would still call it and raise the count to 4.
    SetGlobal("PluginOpenEditorDialog", -1);
    RunScript(bench, scr::ScriptChromaOpenEditorDialog, {kit::Val("KeyboardParticleAnimation.chroma")});
    EXPECT_EQ(s_calls, 3) << "no call at all when either handle is -1";
}

} // namespace

} // namespace Lighting_test
