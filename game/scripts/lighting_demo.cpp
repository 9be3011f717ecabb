// The lighting test bench's scripts: the keys that play, pause, resume,
// repaint and close the peripherals' animations (Windows only), the help
// text, and the colour packer, which gives 0. The working values are the
// calling instance's variables and keep their last values.
#include "kit/Helpers.h"
#include "kit/Kit.h"

using namespace kit;

namespace {

constexpr double kOsWindows = 0;
constexpr const char* kComposite = "ActiveKeys";

// self.<slot> as it is (a name, a handle or a number).
Val Value(Ctx& c, int slot) { return Val(c.V(slot)); }

enum Layout { k1D, k2D };

struct Device {
    int slot;
    const char* animation;
    Layout layout;
};

// In the order every loop over the devices takes.
const Device kDevices[] = {
    {var::RANDOM_CHROMA_LINK, "Random_ChromaLink.chroma", k1D},
    {var::RANDOM_HEADSET, "Random_Headset.chroma", k1D},
    {var::RANDOM_KEYBOARD, "Random_Keyboard.chroma", k2D},
    {var::RANDOM_KEYPAD, "Random_Keypad.chroma", k2D},
    {var::RANDOM_MOUSE, "Random_Mouse.chroma", k2D},
    {var::RANDOM_MOUSEPAD, "Random_Mousepad.chroma", k1D},
};

bool Released(Ctx& c, int key) { return True(c.Call(fn::keyboard_check_released, {key})); }

void FillWithColour(Ctx& c, const Device& d)
{
    const int name = d.layout == k1D ? var::animation1D : var::animation2D;
    SetV(c, name, Value(c, d.slot));
    c.Script(scr::ScriptChromaCloseAnimationName, {Value(c, name)});
    SetV(c, var::frameCount, c.Script(scr::ScriptChromaGetFrameCountName, {Value(c, name)}));
    SetV(c, var::device, c.Script(scr::ScriptChromaGetDeviceName, {Value(c, name)}));
    if (d.layout == k1D) {
        SetV(c, var::maxLeds, c.Script(scr::ScriptChromaGetMaxLeds, {Value(c, var::device)}));
        for (SetV(c, var::frameIndex, 0); Lt(c.V(var::frameIndex), Num(c.V(var::frameCount)));
             SetV(c, var::frameIndex, Add(c.V(var::frameIndex), Val(1).v)))
            for (SetV(c, var::led, 0); Lt(c.V(var::led), Num(c.V(var::maxLeds)));
                 SetV(c, var::led, Add(c.V(var::led), Val(1).v)))
                c.Script(scr::ScriptChromaSet1DColorName,
                         {Value(c, name), Value(c, var::frameIndex), Value(c, var::led), Value(c, var::color)});
    } else {
        SetV(c, var::maxRow, c.Script(scr::ScriptChromaGetMaxRow, {Value(c, var::device)}));
        SetV(c, var::maxColumn, c.Script(scr::ScriptChromaGetMaxColumn, {Value(c, var::device)}));
        for (SetV(c, var::frameIndex, 0); Lt(c.V(var::frameIndex), Num(c.V(var::frameCount)));
             SetV(c, var::frameIndex, Add(c.V(var::frameIndex), Val(1).v)))
            for (SetV(c, var::i, 0); Lt(c.V(var::i), Num(c.V(var::maxRow))); SetV(c, var::i, Add(c.V(var::i), Val(1).v)))
                for (SetV(c, var::j, 0); Lt(c.V(var::j), Num(c.V(var::maxColumn)));
                     SetV(c, var::j, Add(c.V(var::j), Val(1).v))) {
                    SetV(c, var::rowColumnIndex,
                         Add(Mul(c.V(var::i), c.V(var::maxColumn)).v, c.V(var::j)));
                    c.Script(scr::ScriptChromaSet2DColorName,
                             {Value(c, name), Value(c, var::frameIndex), Value(c, var::rowColumnIndex), Value(c, var::color)});
                }
    }
    c.Script(scr::ScriptChromaPlayAnimationName, {Value(c, name), true});
}

void FillAll(Ctx& c)
{
    for (const Device& d : kDevices) FillWithColour(c, d);
}

// Key 7: the movement keys take the fire animation's colours, the IJKL keys
// red, in every frame of the keyboard's animation.
void Hotkeys(Ctx& c)
{
    const Val keyboard = Value(c, var::RANDOM_KEYBOARD);
    c.Script(scr::ScriptChromaCloseAnimationName, {keyboard});
    SetV(c, var::frameCount, c.Script(scr::ScriptChromaGetFrameCountName, {keyboard}));
    SetV(c, var::red, c.Script(scr::ScriptToBGRInt, {255, 0, 0}));
    for (SetV(c, var::frameIndex, 0); Lt(c.V(var::frameIndex), Num(c.V(var::frameCount)));
         SetV(c, var::frameIndex, Add(c.V(var::frameIndex), Val(1).v))) {
        for (int key : {var::RZKEY_W, var::RZKEY_A, var::RZKEY_S, var::RZKEY_D, var::RZKEY_ENTER})
            c.Script(scr::ScriptChromaCopyKeyColorName,
                     {"Fire_Keyboard.chroma", Value(c, var::RANDOM_KEYBOARD), Value(c, var::frameIndex), Val(c.G(key))});
        for (int key : {var::RZKEY_I, var::RZKEY_J, var::RZKEY_K, var::RZKEY_L})
            c.Script(scr::ScriptChromaSetKeyColorName,
                     {Value(c, var::RANDOM_KEYBOARD), Value(c, var::frameIndex), Val(c.G(key)), Value(c, var::red)});
    }
    c.Script(scr::ScriptChromaPlayAnimationName, {Value(c, var::RANDOM_KEYBOARD), true});
}

} // namespace

GAME_SCRIPT(ScriptAnimateOnKeyRelease)
{
    for (const Device& d : kDevices) SetV(c, d.slot, Val(d.animation));
    if (!Eq(c.B(bvar::os_type).v, kOsWindows)) return;
    if (Released(c, '1')) {
        c.Script(scr::ScriptChromaCloseComposite, {kComposite});
        c.Script(scr::ScriptChromaPlayComposite, {kComposite, false});
    }
    if (Released(c, '2')) {
        c.Script(scr::ScriptChromaCloseComposite, {kComposite});
        c.Script(scr::ScriptChromaPlayComposite, {kComposite, true});
    }
    if (Released(c, '3')) c.Script(scr::ScriptChromaStopComposite, {kComposite});
    if (Released(c, '4'))
        for (const Device& d : kDevices) c.Script(scr::ScriptChromaPauseAnimationName, {Value(c, d.slot)});
    if (Released(c, '5'))
        for (const Device& d : kDevices) c.Script(scr::ScriptChromaResumeAnimationName, {Value(c, d.slot), false});
    if (Released(c, '6'))
        for (const Device& d : kDevices) c.Script(scr::ScriptChromaResumeAnimationName, {Value(c, d.slot), true});
    if (Released(c, '7')) Hotkeys(c);
    if (Released(c, 'Q')) {
        SetV(c, var::green, c.Script(scr::ScriptToBGRInt, {0, 255, 0}));
        SetV(c, var::color, Value(c, var::green));
        FillAll(c);
    }
    if (Released(c, 'W')) {
        SetV(c, var::blue, c.Script(scr::ScriptToBGRInt, {0, 0, 255}));
        SetV(c, var::color, Value(c, var::blue));
        FillAll(c);
    }
    if (Released(c, '8')) {
        c.Script(scr::ScriptChromaCloseAnimationName, {Value(c, var::RANDOM_KEYBOARD)});
        c.Script(scr::ScriptChromaPlayAnimationName, {Value(c, var::RANDOM_KEYBOARD), true});
    }
    if (Released(c, 'E')) c.Script(scr::ScriptChromaOpenEditorDialog, {"KeyboardParticleAnimation.chroma"});
    if (Released(c, 27)) {
        c.Script(scr::ScriptChromaUninit);
        c.Call(fn::game_end);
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
    c.Set(var::message, Val("Press (1) to play animation").v);
    for (const char* line : kLines) c.Set(var::message, Add(c.V(var::message), Val(line).v).v);
    c.Call(fn::draw_text, {0, 0, Val(c.V(var::message))});
}

// The colour packer has no body: every colour it makes is 0.
GAME_SCRIPT(ScriptToBGRInt) {}
