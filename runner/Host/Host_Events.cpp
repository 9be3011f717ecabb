/*
 * Turns SDL's event queue and the host's own key queue into calls on an IHostEventSink.
 * Host_PumpEvents drains SDL if its video part is up, then the queued keys, then takes the posted
 * quit, so OnQuit comes last and at most once per pump. Without a sink, events are still taken and
 * dropped, but quits and device changes still count. Host_PostQuit uses SDL's queue when it can,
 * else the flag in s_pump.
 */
#include "Host/Host_Events.h"

#include <SDL.h>

#include <atomic>

#include "Host/Host_KeyQueue.h"
#include "Host/Host_Keyboard.h"
#include "Host/Host_Pads.h"
#include "Host/Host_Touch.h"

namespace {
// What the event pump keeps between pumps: the quit request of a run without
// SDL video (or posted before it came up), which any thread may post, and the
// touch devices the fingers down hold.
struct EventPump_State {
    std::atomic<bool> quitPosted{false};
    CHostFingerSlots fingers;
};

EventPump_State s_pump;

bool SdlVideoUp()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

// Control and Alt also report their side, as separate keys.
void KeyDown(IHostEventSink* sink, int32_t code, bool repeat, bool right)
{
    sink->OnKeyDown(code, repeat);
    if (code == 17) sink->OnKeyDown(right ? 163 : 162, repeat);
    if (code == 18) sink->OnKeyDown(right ? 165 : 164, repeat);
}

// Mirrors KeyDown, so a sink that tracks held keys sees the side key released too.
void KeyUp(IHostEventSink* sink, int32_t code, bool right)
{
    sink->OnKeyUp(code);
    if (code == 17) sink->OnKeyUp(right ? 163 : 162);
    if (code == 18) sink->OnKeyUp(right ? 165 : 164);
}

void Key(IHostEventSink* sink, const SDL_KeyboardEvent& k)
{
    const int32_t code = Host_KeyCode(k.keysym.sym, k.keysym.scancode, (k.keysym.mod & KMOD_NUM) != 0);
    if (code == 0) return;
    const bool right = k.keysym.scancode == SDL_SCANCODE_RCTRL || k.keysym.scancode == SDL_SCANCODE_RALT;
    if (k.type == SDL_KEYUP) {
        KeyUp(sink, code, right);
        return;
    }
    KeyDown(sink, code, k.repeat != 0, right);
    // SDL's text input leaves out control characters, so these four are sent from the key press,
    // repeats included.
    if (code == 8 || code == 9 || code == 13 || code == 27) sink->OnChar(uint16_t(code));
}

// Typed text arrives as UTF-8 and goes on as UTF-16 units.
void Text(IHostEventSink* sink, const char* text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        uint32_t point = *p;
        int more = point >= 0xF0 ? 3 : point >= 0xE0 ? 2 : point >= 0xC0 ? 1 : 0;
        // Keeps the payload bits of the lead byte: 0xE2 has two bytes to follow, and masked with
        // 0x0F it leaves 2. The bytes 0x82 and 0xAC then make it 0x20AC.
        if (more) point &= 0x3Fu >> more;
        ++p;
        // The closing zero is no continuation byte, so a cut sequence cannot run past the end. The
        // byte that broke it is not consumed and starts the next character.
        for (; more > 0 && (*p & 0xC0) == 0x80; --more) point = (point << 6) | (*p++ & 0x3Fu);
        if (more > 0) continue; // a cut sequence is dropped
        if (point > 0xFFFF) {
            // Two units are needed here: 0x1F600 becomes 0xF600, sent as 0xD83D and 0xDE00.
            point -= 0x10000;
            sink->OnChar(uint16_t(0xD800 + (point >> 10)));
            sink->OnChar(uint16_t(0xDC00 + (point & 0x3FF)));
        } else {
            sink->OnChar(uint16_t(point));
        }
    }
}

// SDL counts the middle button as 2 and the right as 3, the other way round from the sink. Further
// buttons give 0, which Pointer drops.
int32_t ButtonNumber(uint8_t button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
    }
}

void Pointer(IHostEventSink* sink, const SDL_Event& e)
{
    switch (e.type) {
    case SDL_MOUSEMOTION:
        // SDL also makes mouse events out of touches; they are skipped here and below, or a finger
        // would arrive both as touch and as mouse.
        if (e.motion.which != SDL_TOUCH_MOUSEID) sink->OnMouseMove(e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int32_t b = ButtonNumber(e.button.button);
        if (b == 0 || e.button.which == SDL_TOUCH_MOUSEID) break;
        if (e.type == SDL_MOUSEBUTTONDOWN)
            sink->OnMouseDown(b, e.button.x, e.button.y);
        else
            sink->OnMouseUp(b, e.button.x, e.button.y);
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        int y = e.wheel.y;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
        // Only the sign counts: a turn of 3 sends one call, and a purely sideways one sends none.
        if (y > 0) sink->OnWheel(1);
        if (y < 0) sink->OnWheel(-1);
        break;
    }
    default: break;
    }
}

// SDL gives finger positions as fractions of the window they touch.
void Finger(IHostEventSink* sink, const SDL_TouchFingerEvent& f)
{
    // Both stay 0 when no window is found, which puts the finger at 0,0. In a window 1280 wide,
    // 0.5 becomes 640.
    int w = 0, h = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(f.windowID)) SDL_GetWindowSize(window, &w, &h);
    else if (SDL_Window* focus = SDL_GetMouseFocus()) SDL_GetWindowSize(focus, &w, &h);
    const int32_t x = int32_t(f.x * float(w)), y = int32_t(f.y * float(h));
    if (f.type == SDL_FINGERDOWN) {
        // A negative device leaves the finger out, here and in the two branches below.
        const int device = s_pump.fingers.Down(f.fingerId);
        if (device >= 0) sink->OnTouchDown(device, x, y);
    } else if (f.type == SDL_FINGERUP) {
        const int device = s_pump.fingers.Up(f.fingerId);
        if (device >= 0) sink->OnTouchUp(device, x, y);
    } else {
        const int device = s_pump.fingers.Find(f.fingerId);
        if (device >= 0) sink->OnTouchMove(device, x, y);
    }
}

// Takes the SDL queue; true when a quit (or a window close) was in it.
bool PumpSdl(IHostEventSink* sink)
{
    bool quit = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            // The loop goes on, so events queued behind the quit still reach the sink before
            // OnQuit.
            quit = true;
        } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) &&
                   !e.key.repeat) {
            // Tested before the general key branch, so this press does not also arrive as a key;
            // its repeats and release still do.
            if (sink) sink->OnToggleFullscreen();
        } else if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
            if (sink) Key(sink, e.key);
        } else if (e.type == SDL_TEXTINPUT) {
            if (sink) Text(sink, e.text.text);
        } else if (e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                   e.type == SDL_MOUSEWHEEL) {
            if (sink) Pointer(sink, e);
        } else if (e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP || e.type == SDL_FINGERMOTION) {
            if (sink) Finger(sink, e.tfinger);
        } else if (e.type == SDL_JOYDEVICEADDED || e.type == SDL_JOYDEVICEREMOVED) {
            Host_Pads_NoteDeviceChange();
        } else if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: quit = true; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (sink) sink->OnFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (sink) sink->OnFocus(false);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (sink) sink->OnResize(e.window.data1, e.window.data2);
                break;
            default: break;
            }
        }
    }
    return quit;
}
} // namespace

bool Host_PumpEvents(IHostEventSink* sink)
{
    bool quit = SdlVideoUp() && PumpSdl(sink);
    for (const HostQueuedKey& k : HostKeyQueue_Take()) {
        if (!sink) continue;
        // Queued keys carry no side, so Control and Alt are reported as the left ones: 17, then
        // 162.
        if (k.down)
            KeyDown(sink, k.code, false, false);
        else
            KeyUp(sink, k.code, false);
    }
    // Reads and clears in one step, so a quit posted by another thread meanwhile is not lost.
    if (s_pump.quitPosted.exchange(false)) quit = true;
    if (quit && sink) sink->OnQuit();
    return quit;
}

void Host_PostQuit()
{
    if (SdlVideoUp()) {
        SDL_Event e{};
        e.type = SDL_QUIT;
        // Anything but 1 means SDL did not queue the event, and the flag below takes over.
        if (SDL_PushEvent(&e) == 1) return;
    }
    s_pump.quitPosted = true;
}
