// The lighting peripherals' binding. ScriptGlobals defines the library's 33
// functions into handle globals and sets the keyboard grid's key codes, on
// Windows only; each wrapper calls its defined function only on Windows and
// while its handle is bound, and otherwise gives its default.
#include <vector>

#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

constexpr const char* kLibrary = "CChromaEditorLibrary.dll";
constexpr double kDllCdecl = 0;
constexpr double kTyReal = 0, kTyString = 1;
constexpr double kOsWindows = 0;

// One defined function: its exported name, the global that keeps its
// handle, and its arguments ('r' a real, 't' a text).
struct Export {
    const char* name;
    // The slot of the global, not the handle itself; its name can differ from the export's, as
    // PluginGetKeyColorD is kept in PluginGetKeyColorName.
    int handle;
    const char* arguments;
};

// Each argument string must agree in length with the count its wrapper passes below, since the
// definition is made from one and the call from the other: PluginCopyKeyColorNameD has "ttrr" and
// its wrapper passes 4. Four is the longest that Define and CallDefined handle. Rows without a
// wrapper are defined all the same.
const Export kExports[] = {
    {"PluginCloseAnimationD", var::PluginCloseAnimation, "r"},
    {"PluginCloseAnimationNameD", var::PluginCloseAnimationName, "t"},
    {"PluginCloseCompositeD", var::PluginCloseComposite, "t"},
    {"PluginCopyKeyColorNameD", var::PluginCopyKeyColorName, "ttrr"},
    {"PluginGet1DColorNameD", var::PluginGet1DColorName, "trr"},
    {"PluginGet2DColorNameD", var::PluginGet2DColorName, "trrr"},
    {"PluginGetCurrentFrameNameD", var::PluginGetCurrentFrameName, "t"},
    {"PluginGetDeviceNameD", var::PluginGetDeviceName, "t"},
    {"PluginGetDeviceTypeNameD", var::PluginGetDeviceTypeName, "t"},
    {"PluginGetKeyColorD", var::PluginGetKeyColorName, "trr"},
    {"PluginGetMaxColumnD", var::PluginGetMaxColumn, "r"},
    {"PluginGetFrameCountNameD", var::PluginGetFrameCountName, "t"},
    {"PluginGetMaxLedsD", var::PluginGetMaxLeds, "r"},
    {"PluginGetMaxRowD", var::PluginGetMaxRow, "r"},
    {"PluginInitD", var::PluginInit, ""},
    {"PluginIsDialogOpenD", var::PluginIsDialogOpen, ""},
    {"PluginIsInitializedD", var::PluginIsInitialized, ""},
    {"PluginLoadAnimationD", var::PluginLoadAnimation, "r"},
    {"PluginOpenAnimationD", var::PluginOpenAnimation, "t"},
    {"PluginOpenEditorDialogD", var::PluginOpenEditorDialog, "t"},
    {"PluginPauseAnimationNameD", var::PluginPauseAnimationName, "t"},
    {"PluginPlayAnimationD", var::PluginPlayAnimation, "r"},
    {"PluginPlayAnimationNameD", var::PluginPlayAnimationName, "tr"},
    {"PluginPlayAnimationFrameNameD", var::PluginPlayAnimationFrameName, "trr"},
    {"PluginPlayCompositeD", var::PluginPlayComposite, "tr"},
    {"PluginResumeAnimationNameD", var::PluginResumeAnimationName, "tr"},
    {"PluginSet1DColorNameD", var::PluginSet1DColorName, "trrr"},
    {"PluginSet2DColorNameD", var::PluginSet2DColorName, "trrr"},
    {"PluginSetCurrentFrameNameD", var::PluginSetCurrentFrameName, "tr"},
    {"PluginSetKeyColorNameD", var::PluginSetKeyColorName, "trrr"},
    {"PluginStopAnimationD", var::PluginStopAnimation, "r"},
    {"PluginStopCompositeD", var::PluginStopComposite, "t"},
    {"PluginUninitD", var::PluginUninit, ""},
};

// The keyboard grid: row * 256 + column.
struct Key {
    int slot;
    double code;
};

// W is at row 2, column 3, so its code is 2 * 256 + 3 = 515. Regional names may share a cell, as
// RZKEY_EUR_1 and RZKEY_KOR_2 both hold 781, so a code does not lead back to one name. RZLED_LOGO
// is 20, row 0 and column 20, while RZKEY_INVALID, 65535, would be row 255, column 255, far
// outside the rows 0 to 5 of the others.
const Key kKeys[] = {
    {var::RZKEY_ESC, 1},
    {var::RZKEY_F1, 3},
    {var::RZKEY_F2, 4},
    {var::RZKEY_F3, 5},
    {var::RZKEY_F4, 6},
    {var::RZKEY_F5, 7},
    {var::RZKEY_F6, 8},
    {var::RZKEY_F7, 9},
    {var::RZKEY_F8, 10},
    {var::RZKEY_F9, 11},
    {var::RZKEY_F10, 12},
    {var::RZKEY_F11, 13},
    {var::RZKEY_F12, 14},
    {var::RZKEY_PRINTSCREEN, 15},
    {var::RZKEY_SCROLL, 16},
    {var::RZKEY_PAUSE, 17},
    {var::RZKEY_JPN_1, 21},
    {var::RZKEY_KOR_1, 21},
    {var::RZKEY_MACRO1, 256},
    {var::RZKEY_OEM_1, 257},
    {var::RZKEY_1, 258},
    {var::RZKEY_2, 259},
    {var::RZKEY_3, 260},
    {var::RZKEY_4, 261},
    {var::RZKEY_5, 262},
    {var::RZKEY_6, 263},
    {var::RZKEY_7, 264},
    {var::RZKEY_8, 265},
    {var::RZKEY_9, 266},
    {var::RZKEY_0, 267},
    {var::RZKEY_OEM_2, 268},
    {var::RZKEY_OEM_3, 269},
    {var::RZKEY_BACKSPACE, 270},
    {var::RZKEY_INSERT, 271},
    {var::RZKEY_HOME, 272},
    {var::RZKEY_PAGEUP, 273},
    {var::RZKEY_NUMLOCK, 274},
    {var::RZKEY_NUMPAD_DIVIDE, 275},
    {var::RZKEY_NUMPAD_MULTIPLY, 276},
    {var::RZKEY_NUMPAD_SUBTRACT, 277},
    {var::RZKEY_MACRO2, 512},
    {var::RZKEY_TAB, 513},
    {var::RZKEY_Q, 514},
    {var::RZKEY_W, 515},
    {var::RZKEY_E, 516},
    {var::RZKEY_R, 517},
    {var::RZKEY_T, 518},
    {var::RZKEY_Y, 519},
    {var::RZKEY_U, 520},
    {var::RZKEY_I, 521},
    {var::RZKEY_O, 522},
    {var::RZKEY_P, 523},
    {var::RZKEY_OEM_4, 524},
    {var::RZKEY_OEM_5, 525},
    {var::RZKEY_OEM_6, 526},
    {var::RZKEY_DELETE, 527},
    {var::RZKEY_END, 528},
    {var::RZKEY_PAGEDOWN, 529},
    {var::RZKEY_NUMPAD7, 530},
    {var::RZKEY_NUMPAD8, 531},
    {var::RZKEY_NUMPAD9, 532},
    {var::RZKEY_NUMPAD_ADD, 533},
    {var::RZKEY_MACRO3, 768},
    {var::RZKEY_CAPSLOCK, 769},
    {var::RZKEY_A, 770},
    {var::RZKEY_S, 771},
    {var::RZKEY_D, 772},
    {var::RZKEY_F, 773},
    {var::RZKEY_G, 774},
    {var::RZKEY_H, 775},
    {var::RZKEY_J, 776},
    {var::RZKEY_K, 777},
    {var::RZKEY_L, 778},
    {var::RZKEY_OEM_7, 779},
    {var::RZKEY_OEM_8, 780},
    {var::RZKEY_EUR_1, 781},
    {var::RZKEY_KOR_2, 781},
    {var::RZKEY_ENTER, 782},
    {var::RZKEY_NUMPAD4, 786},
    {var::RZKEY_NUMPAD5, 787},
    {var::RZKEY_NUMPAD6, 788},
    {var::RZKEY_MACRO4, 1024},
    {var::RZKEY_LSHIFT, 1025},
    {var::RZKEY_EUR_2, 1026},
    {var::RZKEY_KOR_3, 1026},
    {var::RZKEY_Z, 1027},
    {var::RZKEY_X, 1028},
    {var::RZKEY_C, 1029},
    {var::RZKEY_V, 1030},
    {var::RZKEY_B, 1031},
    {var::RZKEY_N, 1032},
    {var::RZKEY_M, 1033},
    {var::RZKEY_OEM_9, 1034},
    {var::RZKEY_OEM_10, 1035},
    {var::RZKEY_OEM_11, 1036},
    {var::RZKEY_JPN_2, 1037},
    {var::RZKEY_KOR_4, 1037},
    {var::RZKEY_RSHIFT, 1038},
    {var::RZKEY_UP, 1040},
    {var::RZKEY_NUMPAD1, 1042},
    {var::RZKEY_NUMPAD2, 1043},
    {var::RZKEY_NUMPAD3, 1044},
    {var::RZKEY_NUMPAD_ENTER, 1045},
    {var::RZKEY_MACRO5, 1280},
    {var::RZKEY_LCTRL, 1281},
    {var::RZKEY_LWIN, 1282},
    {var::RZKEY_LALT, 1283},
    {var::RZKEY_JPN_3, 1284},
    {var::RZKEY_KOR_5, 1284},
    {var::RZKEY_SPACE, 1287},
    {var::RZKEY_JPN_4, 1289},
    {var::RZKEY_KOR_6, 1289},
    {var::RZKEY_JPN_5, 1290},
    {var::RZKEY_KOR_7, 1290},
    {var::RZKEY_RALT, 1291},
    {var::RZKEY_FN, 1292},
    {var::RZKEY_RMENU, 1293},
    {var::RZKEY_RCTRL, 1294},
    {var::RZKEY_LEFT, 1295},
    {var::RZKEY_DOWN, 1296},
    {var::RZKEY_RIGHT, 1297},
    {var::RZKEY_NUMPAD0, 1299},
    {var::RZKEY_NUMPAD_DECIMAL, 1300},    {var::RZKEY_INVALID, 65535},
    {var::RZLED_LOGO, 20},
};

// os_type is read at each call, so this test needs no set-up by ScriptGlobals.
bool OnWindows() { return os_type == kOsWindows; }

// Turns the argument letters into the runner's type codes and registers the function: "trr"
// becomes 1, 0, 0 with a count of 3. The declared result is a real for every export, and the
// handle is returned for the caller to store.
Val Define(const Export& e)
{
    std::vector<Val> kinds;
    for (const char* a = e.arguments; *a; ++a) kinds.push_back(Val(*a == 't' ? kTyString : kTyReal));
    const Val lib(kLibrary), name(e.name);
    const double n = double(kinds.size());
    // external_define takes the types as separate arguments, so each count has its own call; the
    // default case reads kinds[3] and is right only for exactly four.
    switch (kinds.size()) {
    case 0: return external_define(lib, name, kDllCdecl, kTyReal, n);
    case 1: return external_define(lib, name, kDllCdecl, kTyReal, n, kinds[0]);
    case 2: return external_define(lib, name, kDllCdecl, kTyReal, n, kinds[0], kinds[1]);
    case 3: return external_define(lib, name, kDllCdecl, kTyReal, n, kinds[0], kinds[1], kinds[2]);
    default: return external_define(lib, name, kDllCdecl, kTyReal, n, kinds[0], kinds[1], kinds[2], kinds[3]);
    }
}

// external_call(handle, the first n arguments).
Val CallDefined(const Val& handle, int n, int32_t argc, RValue** args)
{
    // n is the count declared in kExports, not argc: what a script passes beyond it is left out of
    // the call. The default case stands for four.
    switch (n) {
    case 0: return external_call(handle);
    case 1: return external_call(handle, ARG(0));
    case 2: return external_call(handle, ARG(0), ARG(1));
    case 3: return external_call(handle, ARG(0), ARG(1), ARG(2));
    default: return external_call(handle, ARG(0), ARG(1), ARG(2), ARG(3));
    }
}

// A handle that a definition gave: a number other than -1. A global that
// was never set counts as unbound too.
bool Bound(const Val& handle) { return IsNumber(handle) && !(handle == -1); }

// The common shape of a wrapper: the default unless the call is made; a
// query passes the library's result on, a command drops it.
void Wrap(RValue* result, int handle, int n, double fallback, bool query, int32_t argc, RValue** args)
{
    // The fallback goes in first, so that the early return below leaves a defined result: a query
    // for the frame count then gives -1, and a loop up to it runs no turn.
    RValue_SetReal(result, fallback);
    // Built from the slot on each call, so the wrapper sees the handle ScriptGlobals has stored by
    // then.
    const GlobalVar defined{handle};
    if (!OnWindows() || !Bound(defined)) return;
    const Val r = CallDefined(defined, n, argc, args);
    // The library has been called by now; a command's result stays at the fallback whatever the
    // library answered.
    if (!query) return;
    Return(result, r);
}

// Named here because the editor script tests and calls these two handles itself instead of going
// through Wrap.
const GlobalVar PluginIsDialogOpen{var::PluginIsDialogOpen}, PluginOpenEditorDialog{var::PluginOpenEditorDialog};

} // namespace

// Binds the library. Until it has run, the handles are unset, Bound refuses them and the wrappers
// give their fallbacks; the key code globals have no such guard, so code that reads them needs
// this to have run. On other systems both groups stay untouched.
GAME_SCRIPT(ScriptGlobals)
{
    if (!OnWindows()) return;
    for (const Export& e : kExports) GlobalVar{e.handle} = Define(e);
    for (const Key& k : kKeys) GlobalVar{k.slot} = k.code;
}

// HANDLE is pasted after var::, so it must name a slot, and N must equal the length of that
// export's argument string. The result is 0 whether or not the call is made.
#define COMMAND_WRAPPER(NAME, HANDLE, N) \
    GAME_SCRIPT(NAME) { Wrap(result, var::HANDLE, N, 0, false, argc, args); }
// DEFAULT is what a script reads when no call is made: -1 for the frame count, device and device
// type, 0 for the sizes, frames and colours. Either value, used as a limit, leaves a loop counting
// up from 0 empty.
#define QUERY_WRAPPER(NAME, HANDLE, N, DEFAULT) \
    GAME_SCRIPT(NAME) { Wrap(result, var::HANDLE, N, DEFAULT, true, argc, args); }

// Each of these passes the script's arguments on in their order: ScriptChromaPlayAnimationName
// gives its name and flag as arguments 0 and 1, matching "tr".
COMMAND_WRAPPER(ScriptChromaCloseAnimationName, PluginCloseAnimationName, 1)
COMMAND_WRAPPER(ScriptChromaCloseComposite, PluginCloseComposite, 1)
COMMAND_WRAPPER(ScriptChromaStopComposite, PluginStopComposite, 1)
COMMAND_WRAPPER(ScriptChromaPauseAnimationName, PluginPauseAnimationName, 1)
COMMAND_WRAPPER(ScriptChromaPlayAnimationName, PluginPlayAnimationName, 2)
COMMAND_WRAPPER(ScriptChromaResumeAnimationName, PluginResumeAnimationName, 2)
COMMAND_WRAPPER(ScriptChromaPlayComposite, PluginPlayComposite, 2)
COMMAND_WRAPPER(ScriptChromaCopyKeyColorName, PluginCopyKeyColorName, 4)
COMMAND_WRAPPER(ScriptChromaSet1DColorName, PluginSet1DColorName, 4)
COMMAND_WRAPPER(ScriptChromaSet2DColorName, PluginSet2DColorName, 4)
COMMAND_WRAPPER(ScriptChromaSetKeyColorName, PluginSetKeyColorName, 4)
COMMAND_WRAPPER(ScriptChromaInit, PluginInit, 0)
COMMAND_WRAPPER(ScriptChromaUninit, PluginUninit, 0)

QUERY_WRAPPER(ScriptChromaGetFrameCountName, PluginGetFrameCountName, 1, -1)
QUERY_WRAPPER(ScriptChromaGetDeviceName, PluginGetDeviceName, 1, -1)
QUERY_WRAPPER(ScriptChromaGetDeviceTypeName, PluginGetDeviceTypeName, 1, -1)
QUERY_WRAPPER(ScriptChromaGetMaxLeds, PluginGetMaxLeds, 1, 0)
QUERY_WRAPPER(ScriptChromaGetMaxRow, PluginGetMaxRow, 1, 0)
QUERY_WRAPPER(ScriptChromaGetMaxColumn, PluginGetMaxColumn, 1, 0)
QUERY_WRAPPER(ScriptChromaGetCurrentFrameName, PluginGetCurrentFrameName, 1, 0)
QUERY_WRAPPER(ScriptChromaSetCurrentFrameName, PluginSetCurrentFrameName, 2, 0)
QUERY_WRAPPER(ScriptChromaPlayAnimationFrameName, PluginPlayAnimationFrameName, 3, 0)
QUERY_WRAPPER(ScriptChromaGet1DColorName, PluginGet1DColorName, 3, 0)
QUERY_WRAPPER(ScriptChromaGetKeyColorName, PluginGetKeyColorName, 3, 0)
QUERY_WRAPPER(ScriptChromaGet2DColorName, PluginGet2DColorName, 4, 0)

GAME_SCRIPT(ScriptChromaOpenEditorDialog)
{
    if (!OnWindows()) return;
    // Both handles are checked up front, so the library is not asked about its dialog when it
    // could not be told to open one.
    if (!Bound(PluginIsDialogOpen) || !Bound(PluginOpenEditorDialog)) return;
    // Count 0 keeps the script's argument out of the query; the file name in it goes to the second
    // call alone.
    const Val open = CallDefined(PluginIsDialogOpen, 0, argc, args);
    // Anything but 0 counts as a dialog already open, and a second is not asked for.
    if (open == 0) CallDefined(PluginOpenEditorDialog, 1, argc, args);
}

// Razer_PlayOnce, Razer_GetAnimationLength, Razer_PlayLoop and Razer_SetLoop
// have empty bodies: all four scripts run this one code row, which gives 0.
GAME_SCRIPT(Razer_PlayOnce) {}
