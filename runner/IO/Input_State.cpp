/*
 * Gathers host keyboard, mouse and touch events in a message copy and publishes them once per step
 * as the frame copy that the query functions read. The intake calls note held states and latch
 * presses and releases. IO_Update clears the frame's edges, polls the gamepad, then either takes
 * the messages and applies the virtual buttons, or reads a recorded frame instead. Everything
 * lives in the one static s_input, without locking. IO_InitState must run before the first event,
 * because until then the zeroed key map turns every key into 0.
 */
#include "IO/Input_State.h"

#include <cstring>

#include "Host/Host_Keyboard.h"
#include "Host/Host_Video.h"
#include "IO/Gamepad.h"
#include "IO/Input_Record.h"
#include "IO/Input_VirtualButtons.h"
#include "Support/Utf8.h"

namespace {

// Fingers on pointer devices 1-9 as they arrive (device 0 is the mouse).
struct TouchMessage {
    // held lasts until the finger lifts, while pressed and released stay set until TakeMessages
    // has taken them, so a tap shorter than a step still reports both.
    uint8_t held, pressed, released;
    int32_t x, y;
};
// The input of the frame, the messages gathered for the next one, the key
// map, the pointers of both, the touches as they arrive, and the typed string
// as last handed out in UTF-8.
struct InputState {
    InputFrameState frame;
    InputMessageState message;
    int32_t keyMap[IO_KeyCount];
    PointerRecord messagePointers[IO_PointerRecordCount];
    PointerRecord framePointers[IO_PointerRecordCount];
    TouchMessage touches[IO_DeviceCount];
    // Three UTF-8 bytes at most per unit, and the terminator.
    char encodedString[3076];
};

InputState s_input;

// One code point of UTF-8 text, up to U+10FFFF; a sequence cut short by the
// terminator ends there.
uint32_t DecodePoint(const char** cursor)
{
    const auto* p = reinterpret_cast<const unsigned char*>(*cursor);
    uint32_t point = *p++;
    // The lead byte gives the number of bytes to follow, and the shifted mask strips its length
    // bits. For E2 82 AC, more is 2 and the mask 0x0F leaves 2; the two following bytes make it
    // 0x82, then 0x20AC. The caller must not pass a cursor already at the terminator, since the
    // first byte is taken unchecked.
    int more = point >= 0xF0 ? 3 : point >= 0xE0 ? 2 : point >= 0xC0 ? 1 : 0;
    if (more) point &= 0x3Fu >> more;
    for (; more > 0 && *p; --more) point = (point << 6) | (*p++ & 0x3Fu);
    *cursor = reinterpret_cast<const char*>(p);
    return point;
}

void EncodePoint(char** cursor, uint32_t point)
{
    // Four bytes are built here only for points beyond the first plane: U+1F600 becomes F0 9F 98
    // 80. No terminator is written.
    if (point < 0x10000) {
        Utf8_Encode(cursor, point);
        return;
    }
    auto* out = reinterpret_cast<unsigned char*>(*cursor);
    *out++ = uint8_t(0xF0 | (point >> 18));
    *out++ = uint8_t(0x80 | ((point >> 12) & 0x3F));
    *out++ = uint8_t(0x80 | ((point >> 6) & 0x3F));
    *out++ = uint8_t(0x80 | (point & 0x3F));
    *cursor = reinterpret_cast<char*>(out);
}

bool ValidKey(int32_t key)
{
    // The cast turns a negative key into a huge number, so one comparison rejects both ends: -1
    // becomes 4294967295.
    return uint32_t(key) < uint32_t(IO_KeyCount);
}

bool ValidDevice(int32_t device)
{
    return uint32_t(device) < uint32_t(IO_DeviceCount);
}

bool ValidButton(int32_t button)
{
    return button >= 1 && button <= IO_ButtonCount;
}

void IdentityMap()
{
    for (int32_t k = 0; k < IO_KeyCount; ++k) s_input.keyMap[k] = k;
}

// Shift's two sides have no events of their own: they are polled.
void PollShift()
{
    bool down[2] = {};
    Host_PollShiftKeys(&down[0], &down[1]);
    for (int side = 0; side < 2; ++side) {
        const int key = 160 + side;
        // The frame still holds the previous step's state, because TakeMessages copies the held
        // table only after this call; comparing the two gives the edges. A side that was down and
        // is now up gets released 1 and pressed 0. The key map is not applied to these two keys.
        const bool was = s_input.frame.keyHeld[key] != 0;
        s_input.message.keyHeld[key] = down[side];
        s_input.message.keyPressed[key] = down[side] && !was;
        s_input.message.keyReleased[key] = !down[side] && was;
    }
}

void TakeMessages()
{
    InputFrameState& f = s_input.frame;
    InputMessageState& m = s_input.message;
    // On the first update after IO_InitState the frame copy wins, so keys, typed text and mouse
    // buttons that arrived earlier are overwritten and never reported.
    if (m.seed) {
        std::memcpy(m.string, f.string, sizeof m.string);
        m.lastKey = f.lastKey;
        m.currentKey = f.currentKey;
        m.lastChar = f.lastChar;
        std::memcpy(m.keyHeld, f.keyHeld, sizeof m.keyHeld);
        std::memcpy(m.keyPressed, f.keyPressed, sizeof m.keyPressed);
        std::memcpy(m.keyReleased, f.keyReleased, sizeof m.keyReleased);
        std::memcpy(m.mouseHeld, f.mouseHeld[0], sizeof m.mouseHeld);
        std::memcpy(m.mousePressed, f.mousePressed[0], sizeof m.mousePressed);
        std::memcpy(m.mouseReleased, f.mouseReleased[0], sizeof m.mouseReleased);
        m.currentButton = f.currentButton[0];
        m.lastButton = f.lastButton[0];
        m.wheelUp = f.wheelUp[0];
        m.wheelDown = f.wheelDown[0];
        m.seed = false;
    }
    int sx = f.screenX, sy = f.screenY;
    // When the host reports no position, the last screen position stays.
    if (Host_GetGlobalMouse(sx, sy)) {
        f.screenX = sx;
        f.screenY = sy;
    }
    // Pointer record 0 follows the mouse at every update, not just on button events, so dragging
    // with the button down can slide on or off a virtual button.
    f.mouseX = f.deviceX[0] = s_input.messagePointers[0].x = m.mouseX;
    f.mouseY = f.deviceY[0] = s_input.messagePointers[0].y = m.mouseY;
    s_input.messagePointers[0].reserved1 = 0;
    PollShift();
    std::memcpy(f.string, m.string, sizeof f.string);
    f.currentKey = m.currentKey;
    f.lastKey = m.lastKey;
    f.lastChar = m.lastChar;
    std::memcpy(f.keyHeld, m.keyHeld, sizeof f.keyHeld);
    for (int k = 0; k < IO_KeyCount; ++k) {
        // Edges are merged rather than copied, so any bit set in the frame since IO_Update cleared
        // the table survives.
        if (m.keyPressed[k]) f.keyPressed[k] = 1;
        if (m.keyReleased[k]) f.keyReleased[k] = 1;
    }
    f.currentButton[0] = m.currentButton;
    f.lastButton[0] = m.lastButton;
    std::memcpy(f.mouseHeld[0], m.mouseHeld, sizeof m.mouseHeld);
    f.wheelUp[0] = m.wheelUp;
    f.wheelDown[0] = m.wheelDown;
    for (int b = 0; b < IO_ButtonCount; ++b) {
        if (m.mousePressed[b]) f.mousePressed[0][b] = 1;
        if (m.mouseReleased[b]) f.mouseReleased[0][b] = 1;
    }
    for (int d = 1; d < IO_DeviceCount; ++d) {
        TouchMessage& t = s_input.touches[d];
        // A finger acts as button 1 of its device. lastButton changes on a press only and so
        // outlasts the lift, while currentButton falls back to 0 with it.
        f.mouseHeld[d][0] = t.held;
        if (t.pressed) f.mousePressed[d][0] = 1;
        if (t.released) f.mouseReleased[d][0] = 1;
        if (t.pressed) f.lastButton[d] = 1;
        f.currentButton[d] = t.held ? 1 : 0;
        f.deviceX[d] = t.x;
        f.deviceY[d] = t.y;
        t.pressed = t.released = 0;
    }
    // Clearing the edges here keeps the next update from reporting them a second time. The held
    // tables stay, since they describe a state that lasts until the release event.
    std::memset(m.keyPressed, 0, sizeof m.keyPressed);
    std::memset(m.keyReleased, 0, sizeof m.keyReleased);
    std::memset(m.mousePressed, 0, sizeof m.mousePressed);
    std::memset(m.mouseReleased, 0, sizeof m.mouseReleased);
    m.wheelUp = m.wheelDown = 0;
}

bool AnyButton(const uint8_t (&table)[IO_DeviceCount][IO_ButtonCount], int32_t device)
{
    if (!ValidDevice(device)) return false;
    return table[device][0] || table[device][1] || table[device][2];
}

bool CheckButton(const uint8_t (&table)[IO_DeviceCount][IO_ButtonCount], int32_t device, int32_t button)
{
    if (button == -1) return AnyButton(table, device);
    // On a device out of range AnyButton is false, so asking for no button answers true there.
    if (button == 0) return !AnyButton(table, device);
    if (!ValidButton(button) || !ValidDevice(device)) return false;
    return table[device][button - 1] != 0;
}

bool AnyKey(const uint8_t (&table)[IO_KeyCount])
{
    for (uint8_t b : table)
        if (b) return true;
    return false;
}

bool CheckKey(const uint8_t (&table)[IO_KeyCount], int32_t key)
{
    // Codes 0 and 1 ask about the whole table, so entries 0 and 1 cannot be tested singly here,
    // though AnyKey counts them.
    if (key == 0) return !AnyKey(table);
    if (key == 1) return AnyKey(table);
    return ValidKey(key) && table[key] != 0;
}

} // namespace

const InputFrameState& IO_Frame()
{
    return s_input.frame;
}

const InputMessageState& IO_Message()
{
    return s_input.message;
}

InputFrameState& IO_FrameForUpdate()
{
    return s_input.frame;
}

PointerRecord* IO_FramePointerRecords()
{
    return s_input.framePointers;
}

void IO_OnKeyDown(int32_t vk, bool repeat)
{
    const int32_t code = IO_MapKey(vk);
    // The check follows the mapping because IO_SetKeyMap stores any code; one outside the table
    // makes the key's events drop out here.
    if (!ValidKey(code)) return;
    InputMessageState& m = s_input.message;
    m.previousKey = m.currentKey;
    m.lastKey = m.currentKey = code;
    // An auto-repeat sets held but not pressed. A key wiped by a clear while still down therefore
    // becomes held again at its next repeat without a second press.
    if (!m.keyHeld[code] && !repeat) m.keyPressed[code] = 1;
    m.keyHeld[code] = 1;
}

void IO_OnKeyUp(int32_t vk)
{
    const int32_t code = IO_MapKey(vk);
    if (!ValidKey(code)) return;
    InputMessageState& m = s_input.message;
    if (code == m.currentKey) {
        // Releasing the current key falls back to the one before it if that is still down. With 65
        // down and then 66, previousKey is 65 and currentKey 66; letting go of 66 makes 65 current
        // again. The comparison with code is needed because keyHeld[code] is cleared only further
        // down.
        const bool previousHeld = ValidKey(m.previousKey) && m.keyHeld[m.previousKey];
        if (previousHeld && m.previousKey != code)
            m.currentKey = m.previousKey;
        else
            m.currentKey = 0;
    }
    m.keyHeld[code] = 0;
    m.keyReleased[code] = 1;
}

void IO_OnChar(uint16_t unit)
{
    InputMessageState& m = s_input.message;
    // The text is appended to the message copy, but its length is kept in the frame copy alone, so
    // whatever changes one must keep the other in step.
    int32_t& length = s_input.frame.stringLength;
    m.lastChar = unit;
    // A full string starts over with its last unit as the first: at length 1023, unit 1022 moves
    // to index 0 and the length becomes 1. The index is capped at 1023, the last place before the
    // terminator.
    if (length >= 1023) {
        m.string[0] = m.string[length - 1 < IO_StringUnits - 1 ? length - 1 : IO_StringUnits - 2];
        std::memset(m.string + 1, 0, sizeof m.string - sizeof m.string[0]);
        length = 1;
    }
    // Backspace on an empty string falls through to the control-character branch, which just
    // rewrites the terminator. lastChar has already been set for both.
    if (unit == 8 && length > 0) {
        --length;
        m.string[length] = 0;
        return;
    }
    if (unit < 32) {
        m.string[length] = 0;
        return;
    }
    m.string[length++] = unit;
    m.string[length] = 0;
}

void IO_OnMouseDown(int32_t button, int32_t x, int32_t y)
{
    if (!ValidButton(button)) return;
    InputMessageState& m = s_input.message;
    m.lastButton = m.currentButton = button;
    // A second press without a release between makes no new edge.
    if (!m.mouseHeld[button - 1]) m.mousePressed[button - 1] = 1;
    m.mouseHeld[button - 1] = 1;
    // The record stays down in this array until the release. Every update copies it to the frame
    // again, which matters because the virtual buttons clear the flags of the frame's records as
    // they use them.
    if (button == 1) s_input.messagePointers[0] = {int32_t(0x80000003u), x, y, s_input.messagePointers[0].reserved0, 0};
}

// A press that the next update has not taken yet stays: a click shorter
// than a frame reports pressed and released in that frame, as a key does.
void IO_OnMouseUp(int32_t button, int32_t x, int32_t y)
{
    if (!ValidButton(button)) return;
    InputMessageState& m = s_input.message;
    // No button is current after any release, even if another is still down; keys differ, as they
    // fall back to the previous one. lastButton is kept.
    m.currentButton = 0;
    m.mouseHeld[button - 1] = 0;
    m.mouseReleased[button - 1] = 1;
    if (button == 1) s_input.messagePointers[0] = {0, x, y, s_input.messagePointers[0].reserved0, 0};
}

void IO_OnMouseMove(int32_t x, int32_t y)
{
    s_input.message.mouseX = x;
    s_input.message.mouseY = y;
}

void IO_OnTouchDown(int32_t device, int32_t x, int32_t y)
{
    if (!ValidDevice(device)) return;
    if (device == 0) {
        // IO_OnMouseDown does not store the mouse position, so the move must be sent too, or the
        // press would be reported at the old place.
        IO_OnMouseMove(x, y);
        IO_OnMouseDown(1, x, y);
        return;
    }
    TouchMessage& t = s_input.touches[device];
    if (!t.held) t.pressed = 1;
    t.held = 1;
    t.x = x;
    t.y = y;
}

void IO_OnTouchUp(int32_t device, int32_t x, int32_t y)
{
    if (!ValidDevice(device)) return;
    if (device == 0) {
        IO_OnMouseMove(x, y);
        IO_OnMouseUp(1, x, y);
        return;
    }
    TouchMessage& t = s_input.touches[device];
    t.held = 0;
    t.released = 1;
    t.x = x;
    t.y = y;
}

void IO_OnTouchMove(int32_t device, int32_t x, int32_t y)
{
    if (!ValidDevice(device)) return;
    if (device == 0) {
        IO_OnMouseMove(x, y);
        return;
    }
    s_input.touches[device].x = x;
    s_input.touches[device].y = y;
}

void IO_OnWheelUp()
{
    // This is a flag and not a count: several notches within one step read as one.
    s_input.message.wheelUp = 1;
}

void IO_OnWheelDown()
{
    s_input.message.wheelDown = 1;
}

void IO_InitState()
{
    std::memset(s_input.framePointers, 0, sizeof s_input.framePointers);
    IO_ResetState();
    IdentityMap();
    s_input.message.seed = true;
}

void IO_Update()
{
    InputFrameState& f = s_input.frame;
    // The edge tables start empty because TakeMessages and the virtual buttons only set bits in
    // them; a bit left over would report the same press again.
    std::memset(f.keyPressed, 0, sizeof f.keyPressed);
    std::memset(f.keyReleased, 0, sizeof f.keyReleased);
    std::memset(f.wheelUp, 0, sizeof f.wheelUp);
    std::memset(f.wheelDown, 0, sizeof f.wheelDown);
    std::memset(f.mousePressed, 0, sizeof f.mousePressed);
    std::memset(f.mouseReleased, 0, sizeof f.mouseReleased);
    Gamepad_Poll();
    // In playback the host's messages are not taken and go on gathering in the message copy. The
    // virtual buttons are skipped as well, because a recorded frame was written after they had
    // run.
    if (InputRecord_Playing()) {
        InputRecord_ReadFrame(f);
        // The record keeps the mouse position; device 0 is the mouse.
        f.deviceX[0] = f.mouseX;
        f.deviceY[0] = f.mouseY;
    } else {
        TakeMessages();
        std::memcpy(s_input.framePointers, s_input.messagePointers, sizeof s_input.framePointers);
        // This must follow TakeMessages, whose plain copy of the held tables would wipe the bits
        // set here, and the pointer copy, which supplies the contacts to test.
        IO_UpdateVirtualButtons();
    }
    InputRecord_WriteFrame(f);
}

void IO_ResetState()
{
    // Both copies are cleared at once, so the next update cannot bring old keys back. Only the
    // keyboard and device 0 are covered: touches, devices 1-9, positions, pointer records and the
    // key map keep their values. previousKey may stay, since IO_OnKeyUp uses it only while that
    // key is held.
    InputFrameState& f = s_input.frame;
    InputMessageState& m = s_input.message;
    std::memset(f.string, 0, sizeof f.string);
    std::memset(m.string, 0, sizeof m.string);
    f.stringLength = 0;
    f.lastKey = f.currentKey = m.lastKey = m.currentKey = 0;
    f.lastChar = m.lastChar = 0;
    std::memset(f.keyHeld, 0, sizeof f.keyHeld);
    std::memset(f.keyPressed, 0, sizeof f.keyPressed);
    std::memset(f.keyReleased, 0, sizeof f.keyReleased);
    std::memset(m.keyHeld, 0, sizeof m.keyHeld);
    std::memset(m.keyPressed, 0, sizeof m.keyPressed);
    std::memset(m.keyReleased, 0, sizeof m.keyReleased);
    f.currentButton[0] = f.lastButton[0] = m.currentButton = m.lastButton = 0;
    f.wheelUp[0] = f.wheelDown[0] = m.wheelUp = m.wheelDown = 0;
    std::memset(f.mouseHeld[0], 0, sizeof f.mouseHeld[0]);
    std::memset(f.mousePressed[0], 0, sizeof f.mousePressed[0]);
    std::memset(f.mouseReleased[0], 0, sizeof f.mouseReleased[0]);
    std::memset(m.mouseHeld, 0, sizeof m.mouseHeld);
    std::memset(m.mousePressed, 0, sizeof m.mousePressed);
    std::memset(m.mouseReleased, 0, sizeof m.mouseReleased);
}

void IO_ResetAllForTests()
{
    std::memset(s_input.touches, 0, sizeof s_input.touches);
    s_input.frame = InputFrameState{};
    s_input.message = InputMessageState{};
    std::memset(s_input.messagePointers, 0, sizeof s_input.messagePointers);
    // Runs last, because the fresh message copy above has its seed flag down and this raises it
    // again.
    IO_InitState();
}

uint8_t IO_KeyHeld(int32_t key)
{
    return ValidKey(key) ? s_input.frame.keyHeld[key] : 0;
}

uint8_t IO_KeyPressed(int32_t key)
{
    return ValidKey(key) ? s_input.frame.keyPressed[key] : 0;
}

uint8_t IO_KeyReleased(int32_t key)
{
    return ValidKey(key) ? s_input.frame.keyReleased[key] : 0;
}

void IO_ClearKey(int32_t key)
{
    if (!ValidKey(key)) return;
    // Clearing the frame alone would not last: the next update would copy the held state back from
    // the message copy.
    s_input.frame.keyHeld[key] = s_input.frame.keyPressed[key] = s_input.frame.keyReleased[key] = 0;
    s_input.message.keyHeld[key] = s_input.message.keyPressed[key] = s_input.message.keyReleased[key] = 0;
}

int32_t IO_GetLastKey()
{
    return s_input.frame.lastKey;
}

void IO_SetLastKey(int32_t key)
{
    s_input.frame.lastKey = s_input.message.lastKey = key;
    // Only the message side is zeroed, so IO_GetCurrentKey keeps its answer until the next update.
    s_input.message.currentKey = 0;
}

int32_t IO_GetCurrentKey()
{
    return s_input.frame.currentKey;
}

void IO_SetCurrentKey(int32_t key)
{
    // Set in the frame only, so the next update that takes messages replaces it.
    if (ValidKey(key)) s_input.frame.currentKey = key;
}

uint16_t IO_GetLastChar()
{
    return s_input.frame.lastChar;
}

void IO_SetLastChar(int8_t code)
{
    // The code is sign-extended: -1 is stored as 0xFFFF, not 0x00FF.
    s_input.frame.lastChar = s_input.message.lastChar = uint16_t(int16_t(code));
}

const char* IO_GetKeyboardString()
{
    // The result lives in one shared buffer and is overwritten by the next call, so a caller that
    // keeps it must copy it.
    char* cursor = s_input.encodedString;
    const uint16_t* units = s_input.frame.string;
    for (int i = 0; i < IO_StringUnits - 1 && units[i]; ++i) {
        // For the pair D83D DE00 the result is 0x10000 + 0xF400 + 0x200, which is 0x1F600, and the
        // index skips the second half. Looking one unit ahead stays inside the array, as the loop
        // stops before the final unit. A half without its partner is encoded as it stands.
        uint32_t point = units[i];
        // A whole surrogate pair is one character.
        if (point >= 0xD800 && point < 0xDC00 && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
            point = 0x10000 + ((point - 0xD800) << 10) + (units[++i] - 0xDC00);
        // At most 1,024 units of three bytes make 3,072, and a pair takes four bytes for two
        // units, so the buffer holds the longest string with its terminator.
        EncodePoint(&cursor, point);
    }
    *cursor = 0;
    return s_input.encodedString;
}

// Code points beyond the first plane take two units; the string holds at
// most 1,024 units and never ends on half a pair.
void IO_SetKeyboardString(const char* text)
{
    InputFrameState& f = s_input.frame;
    int32_t length = 0;
    if (text) {
        const char* cursor = text;
        while (*cursor) {
            const uint32_t point = DecodePoint(&cursor);
            if (point > 0xFFFF) {
                // With 1,023 units stored a pair no longer fits, and the text ends there; a
                // shorter character later on is not tried.
                if (length + 2 > IO_StringUnits - 1) break;
                // U+1F600 gives v = 0xF600, split into D83D and DE00.
                const uint32_t v = point - 0x10000;
                f.string[length++] = uint16_t(0xD800 + (v >> 10));
                f.string[length++] = uint16_t(0xDC00 + (v & 0x3FF));
            } else {
                if (length + 1 > IO_StringUnits - 1) break;
                f.string[length++] = uint16_t(point);
            }
        }
    }
    // Zeroing the whole tail supplies the terminator and leaves no units of a longer earlier
    // string. Null text arrives here with length 0 and so empties the string.
    std::memset(f.string + length, 0, sizeof f.string - size_t(length) * sizeof f.string[0]);
    f.stringLength = length;
    // Without this copy the next update would put the old text back, and IO_OnChar would append to
    // it at the new length.
    std::memcpy(s_input.message.string, f.string, sizeof f.string);
}

uint8_t IO_MouseButtonHeld(int32_t button, int32_t device)
{
    return ValidButton(button) && ValidDevice(device) ? s_input.frame.mouseHeld[device][button - 1] : 0;
}

uint8_t IO_MouseButtonPressed(int32_t button, int32_t device)
{
    return ValidButton(button) && ValidDevice(device) ? s_input.frame.mousePressed[device][button - 1] : 0;
}

uint8_t IO_MouseButtonReleased(int32_t button, int32_t device)
{
    return ValidButton(button) && ValidDevice(device) ? s_input.frame.mouseReleased[device][button - 1] : 0;
}

int32_t IO_DeviceMouseButton(int32_t device)
{
    return ValidDevice(device) ? s_input.frame.currentButton[device] : 0;
}

void IO_SetDeviceMouseButton(int32_t button, int32_t device)
{
    // Button 0 is refused, so this cannot reset the value to none.
    if (ValidDevice(device) && ValidButton(button)) s_input.frame.currentButton[device] = button;
}

int32_t IO_DeviceLastButton(int32_t device)
{
    return ValidDevice(device) ? s_input.frame.lastButton[device] : 0;
}

void IO_SetDeviceLastButton(int32_t button, int32_t device)
{
    if (ValidDevice(device) && ValidButton(button)) s_input.frame.lastButton[device] = button;
}

void IO_ClearLastButton()
{
    s_input.frame.lastButton[0] = s_input.message.lastButton = 0;
}

uint8_t IO_WheelUp(int32_t device)
{
    return ValidDevice(device) ? s_input.frame.wheelUp[device] : 0;
}

uint8_t IO_WheelDown(int32_t device)
{
    return ValidDevice(device) ? s_input.frame.wheelDown[device] : 0;
}

void IO_ClearMouseButton(int32_t button, int32_t device)
{
    if (!ValidButton(button) || !ValidDevice(device)) return;
    s_input.frame.mouseHeld[device][button - 1] = 0;
    s_input.frame.mousePressed[device][button - 1] = 0;
    s_input.frame.mouseReleased[device][button - 1] = 0;
    // Devices 1-9 have no entry in the message copy; their state comes from the touch table, so a
    // finger still down reads as held again after the next update.
    if (device == 0) {
        s_input.message.mouseHeld[button - 1] = 0;
        s_input.message.mousePressed[button - 1] = 0;
        s_input.message.mouseReleased[button - 1] = 0;
    }
}

int32_t IO_MapKey(int32_t key)
{
    // One look-up, not a chain: with 65 mapped to 66 and 66 to 67, key 65 gives 66. A key out of
    // range comes back unchanged.
    return ValidKey(key) ? s_input.keyMap[key] : key;
}

void IO_SetKeyMap(int32_t key, int32_t code)
{
    if (ValidKey(key)) s_input.keyMap[key] = code;
}

void IO_UnsetKeyMap()
{
    IdentityMap();
}

int32_t IO_DeviceX(int32_t device)
{
    return ValidDevice(device) ? s_input.frame.deviceX[device] : 0;
}

int32_t IO_DeviceY(int32_t device)
{
    return ValidDevice(device) ? s_input.frame.deviceY[device] : 0;
}

int32_t IO_GetDeviceRawX(int32_t device)
{
    return IO_DeviceX(device);
}

int32_t IO_GetDeviceRawY(int32_t device)
{
    return IO_DeviceY(device);
}

bool IO_CheckMouseButton(int32_t device, int32_t button)
{
    return CheckButton(s_input.frame.mouseHeld, device, button);
}

bool IO_CheckMouseButtonPressed(int32_t device, int32_t button)
{
    return CheckButton(s_input.frame.mousePressed, device, button);
}

bool IO_CheckMouseButtonReleased(int32_t device, int32_t button)
{
    return CheckButton(s_input.frame.mouseReleased, device, button);
}

bool IO_KeyDown(int32_t key)
{
    return CheckKey(s_input.frame.keyHeld, key);
}

bool IO_CheckKeyPressed(int32_t key)
{
    return CheckKey(s_input.frame.keyPressed, key);
}

bool IO_CheckKeyReleased(int32_t key)
{
    return CheckKey(s_input.frame.keyReleased, key);
}
