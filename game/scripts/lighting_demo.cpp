// The lighting test bench's scripts: the keys that play, pause, resume,
// repaint and close the peripherals' animations (Windows only), the help
// text, and the colour packer, which gives 0. The working values are the
// calling instance's variables and keep their last values.
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {

constexpr double kOsWindows = 0;
constexpr const char* kComposite = "ActiveKeys";

// These resolve to the calling instance, so even the loop counters below are written into it: an
// instance that already uses i, j or color for itself would have them overwritten.
const SelfVar animation1D{var::animation1D}, animation2D{var::animation2D}, frameCount{var::frameCount},
    device{var::device}, maxLeds{var::maxLeds}, frameIndex{var::frameIndex}, led{var::led}, color{var::color},
    maxRow{var::maxRow}, maxColumn{var::maxColumn}, i{var::i}, j{var::j}, rowColumnIndex{var::rowColumnIndex},
    red{var::red}, green{var::green}, blue{var::blue}, message{var::message},
    RANDOM_KEYBOARD{var::RANDOM_KEYBOARD};

// k1D devices are coloured by led number, k2D devices by a cell number made of row and column.
enum Layout { k1D, k2D };

struct Device {
    SelfVar animation;  // the device's animation name, as self's variable
    // Copied into the animation variable at the start of each run of the key script; everything
    // after works with the variable.
    const char* file;
    Layout layout;
};

// In the order every loop over the devices takes.
const Device kDevices[] = {
    {SelfVar(var::RANDOM_CHROMA_LINK), "Random_ChromaLink.chroma", k1D},
    {SelfVar(var::RANDOM_HEADSET), "Random_Headset.chroma", k1D},
    {RANDOM_KEYBOARD, "Random_Keyboard.chroma", k2D},
    {SelfVar(var::RANDOM_KEYPAD), "Random_Keypad.chroma", k2D},
    {SelfVar(var::RANDOM_MOUSE), "Random_Mouse.chroma", k2D},
    {SelfVar(var::RANDOM_MOUSEPAD), "Random_Mousepad.chroma", k1D},
};

bool Released(int key) { return bool(keyboard_check_released(key)); }

// Paints every frame of one device's animation with the value in color, which the caller must set
// first, then plays it. The device's size decides the loops and is reached through the animation's
// name: name to device, then device to leds or to rows and columns.
void FillWithColour(Ctx& c, const Device& d)
{
    // A reference to the working variable itself: the assignment below writes animation1D or
    // animation2D on the instance, not a local copy.
    const SelfVar& name = d.layout == k1D ? animation1D : animation2D;
    name = d.animation;
    c.Script(scr::ScriptChromaCloseAnimationName, {name});
    frameCount = c.Script(scr::ScriptChromaGetFrameCountName, {name});
    device = c.Script(scr::ScriptChromaGetDeviceName, {name});
    if (d.layout == k1D) {
        maxLeds = c.Script(scr::ScriptChromaGetMaxLeds, {device});
        // With the frame count at its -1 fallback the body never runs. After a full pass
        // frameIndex is left equal to frameCount.
        for (frameIndex = 0; frameIndex < Num(frameCount); frameIndex = frameIndex + 1)
            for (led = 0; led < Num(maxLeds); led = led + 1)
                c.Script(scr::ScriptChromaSet1DColorName, {name, frameIndex, led, color});
    } else {
        maxRow = c.Script(scr::ScriptChromaGetMaxRow, {device});
        maxColumn = c.Script(scr::ScriptChromaGetMaxColumn, {device});
        for (frameIndex = 0; frameIndex < Num(frameCount); frameIndex = frameIndex + 1)
            for (i = 0; i < Num(maxRow); i = i + 1)
                for (j = 0; j < Num(maxColumn); j = j + 1) {
                    // Rows are laid end to end: with 10 columns, row 2, column 3 is 2 * 10 + 3 =
                    // 23.
                    rowColumnIndex = i * maxColumn + j;
                    c.Script(scr::ScriptChromaSet2DColorName, {name, frameIndex, rowColumnIndex, color});
                }
    }
    c.Script(scr::ScriptChromaPlayAnimationName, {name, true});
}

void FillAll(Ctx& c)
{
    for (const Device& d : kDevices) FillWithColour(c, d);
}

// Key 7: the movement keys take the fire animation's colours, the IJKL keys
// red, in every frame of the keyboard's animation.
void Hotkeys(Ctx& c)
{
    const Val keyboard = RANDOM_KEYBOARD;
    c.Script(scr::ScriptChromaCloseAnimationName, {keyboard});
    frameCount = c.Script(scr::ScriptChromaGetFrameCountName, {keyboard});
    red = c.Script(scr::ScriptToBGRInt, {255, 0, 0});
    for (frameIndex = 0; frameIndex < Num(frameCount); frameIndex = frameIndex + 1) {
        // These are global slots, turned into key codes by GlobalVar(key) at the call, so
        // ScriptGlobals must have set them before; for W that passes 515.
        for (int key : {var::RZKEY_W, var::RZKEY_A, var::RZKEY_S, var::RZKEY_D, var::RZKEY_ENTER})
            c.Script(scr::ScriptChromaCopyKeyColorName,
                     {"Fire_Keyboard.chroma", RANDOM_KEYBOARD, frameIndex, GlobalVar(key)});
        for (int key : {var::RZKEY_I, var::RZKEY_J, var::RZKEY_K, var::RZKEY_L})
            c.Script(scr::ScriptChromaSetKeyColorName, {RANDOM_KEYBOARD, frameIndex, GlobalVar(key), red});
    }
    c.Script(scr::ScriptChromaPlayAnimationName, {RANDOM_KEYBOARD, true});
}

} // namespace

GAME_SCRIPT(ScriptAnimateOnKeyRelease)
{
    // Runs before the platform test, so the six names exist on the instance on every system.
    for (const Device& d : kDevices) d.animation = d.file;
    if (!(os_type == kOsWindows)) return;
    // The keys are tested one by one without else, so several released in one step all act, in
    // this order.
    if (Released('1')) {
        c.Script(scr::ScriptChromaCloseComposite, {kComposite});
        c.Script(scr::ScriptChromaPlayComposite, {kComposite, false});
    }
    if (Released('2')) {
        c.Script(scr::ScriptChromaCloseComposite, {kComposite});
        c.Script(scr::ScriptChromaPlayComposite, {kComposite, true});
    }
    if (Released('3')) c.Script(scr::ScriptChromaStopComposite, {kComposite});
    if (Released('4'))
        for (const Device& d : kDevices) c.Script(scr::ScriptChromaPauseAnimationName, {d.animation});
    if (Released('5'))
        for (const Device& d : kDevices) c.Script(scr::ScriptChromaResumeAnimationName, {d.animation, false});
    if (Released('6'))
        for (const Device& d : kDevices) c.Script(scr::ScriptChromaResumeAnimationName, {d.animation, true});
    if (Released('7')) Hotkeys(c);
    if (Released('Q')) {
        green = c.Script(scr::ScriptToBGRInt, {0, 255, 0});
        color = green;
        FillAll(c);
    }
    if (Released('W')) {
        blue = c.Script(scr::ScriptToBGRInt, {0, 0, 255});
        color = blue;
        FillAll(c);
    }
    // Only the keyboard is closed and replayed, since key 7 changes no other device's animation.
    if (Released('8')) {
        c.Script(scr::ScriptChromaCloseAnimationName, {RANDOM_KEYBOARD});
        c.Script(scr::ScriptChromaPlayAnimationName, {RANDOM_KEYBOARD, true});
    }
    if (Released('E')) c.Script(scr::ScriptChromaOpenEditorDialog, {"KeyboardParticleAnimation.chroma"});
    // 27 is the Escape key. The library is shut down while the game still runs, before game_end is
    // requested.
    if (Released(27)) {
        c.Script(scr::ScriptChromaUninit);
        game_end();
    }
}

GAME_SCRIPT(ScriptDrawUI)
{
    static const char* const kLines[] = {
        "#Press (2) to loop animation",     "#Press (3) to stop animation",
        "#Press (4) to pause animation",    "#Press (5) to resume animation",
        "#Press (6) to resume loop animation", "#Press (7) to show hotkeys",
        "#Press (8) to hide hotkeys",       "#Press (Q) to show all green",
        "#Press (W) to show all blue",      "#Press (E) to open the editor dialog",
        "#Press (ESC) to quit",
    };
    // Set afresh on each call: message outlives the call on the instance, so appending without
    // this would lengthen the text each time.
    message = "Press (1) to play animation";
    for (const char* line : kLines) message += line;
    draw_text(0, 0, message);
}

// The colour packer has no body: every colour it makes is 0.
GAME_SCRIPT(ScriptToBGRInt) {}
