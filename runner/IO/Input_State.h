// The keyboard and pointer state in its two copies. The intake calls write
// the message copy as host events arrive; once per step the update moves it
// into the frame copy, which is all that scripts and event dispatch read, so
// a key looks the same to every script during one frame.
#pragma once
#include <cstdint>

constexpr int IO_KeyCount = 256;
constexpr int IO_DeviceCount = 10;
constexpr int IO_ButtonCount = 3;
// Units of the typed string, its terminator included.
constexpr int IO_StringUnits = 1025;
constexpr int IO_PointerRecordCount = 128;

struct InputFrameState {
    uint8_t keyHeld[IO_KeyCount];
    uint8_t keyPressed[IO_KeyCount];
    uint8_t keyReleased[IO_KeyCount];
    int32_t lastKey;
    int32_t currentKey;
    uint16_t lastChar;
    uint16_t string[IO_StringUnits];
    // Also where the message side appends typed characters.
    int32_t stringLength;
    uint8_t mouseHeld[IO_DeviceCount][IO_ButtonCount];
    uint8_t mousePressed[IO_DeviceCount][IO_ButtonCount];
    uint8_t mouseReleased[IO_DeviceCount][IO_ButtonCount];
    int32_t currentButton[IO_DeviceCount];
    int32_t lastButton[IO_DeviceCount];
    uint8_t wheelUp[IO_DeviceCount];
    uint8_t wheelDown[IO_DeviceCount];
    int32_t mouseX, mouseY;
    int32_t deviceX[IO_DeviceCount], deviceY[IO_DeviceCount];
    int32_t screenX, screenY;
};

struct InputMessageState {
    uint8_t keyHeld[IO_KeyCount];
    uint8_t keyPressed[IO_KeyCount];
    uint8_t keyReleased[IO_KeyCount];
    int32_t lastKey;
    int32_t currentKey;
    int32_t previousKey;
    uint16_t lastChar;
    uint16_t string[IO_StringUnits];
    uint8_t mouseHeld[IO_ButtonCount];
    uint8_t mousePressed[IO_ButtonCount];
    uint8_t mouseReleased[IO_ButtonCount];
    int32_t currentButton;
    int32_t lastButton;
    uint8_t wheelUp, wheelDown;
    int32_t mouseX, mouseY;
    // The first update copies the frame copy over the message copy.
    bool seed;
};

// A pointer contact: bit 31 of flags set while it is down.
struct PointerRecord {
    int32_t flags, x, y, reserved0, reserved1;
};

const InputFrameState& IO_Frame();
const InputMessageState& IO_Message();

// Intake: one call per host event.
void IO_OnKeyDown(int32_t vk, bool repeat);
void IO_OnKeyUp(int32_t vk);
void IO_OnChar(uint16_t unit);
void IO_OnMouseDown(int32_t button, int32_t x, int32_t y);
void IO_OnMouseUp(int32_t button, int32_t x, int32_t y);
void IO_OnMouseMove(int32_t x, int32_t y);
// A finger on pointer device 0-9: device 0 is the mouse and its touch the
// left button; 1-9 hold button 1 and their own position.
void IO_OnTouchDown(int32_t device, int32_t x, int32_t y);
void IO_OnTouchUp(int32_t device, int32_t x, int32_t y);
void IO_OnTouchMove(int32_t device, int32_t x, int32_t y);
void IO_OnWheelUp();
void IO_OnWheelDown();

// Life cycle: start-up state, the per-step update and the full clear (focus
// changes, io_clear, dialogs, room starts).
void IO_InitState();
void IO_Update();
void IO_ResetState();
// Every table, the seed flag, the remap table and the pointer records back
// to their start-up values.
void IO_ResetAllForTests();

// Frame-copy accessors; out-of-range keys, buttons and devices read 0 and
// their setters do nothing.
uint8_t IO_KeyHeld(int32_t key);
uint8_t IO_KeyPressed(int32_t key);
uint8_t IO_KeyReleased(int32_t key);
void IO_ClearKey(int32_t key);
int32_t IO_GetLastKey();
void IO_SetLastKey(int32_t key);
int32_t IO_GetCurrentKey();
void IO_SetCurrentKey(int32_t key);
uint16_t IO_GetLastChar();
void IO_SetLastChar(int8_t code);
const char* IO_GetKeyboardString();
void IO_SetKeyboardString(const char* text);
uint8_t IO_MouseButtonHeld(int32_t button, int32_t device);
uint8_t IO_MouseButtonPressed(int32_t button, int32_t device);
uint8_t IO_MouseButtonReleased(int32_t button, int32_t device);
int32_t IO_DeviceMouseButton(int32_t device);
void IO_SetDeviceMouseButton(int32_t button, int32_t device);
int32_t IO_DeviceLastButton(int32_t device);
void IO_SetDeviceLastButton(int32_t button, int32_t device);
// Device 0's last button becomes 0 in both copies.
void IO_ClearLastButton();
uint8_t IO_WheelUp(int32_t device);
uint8_t IO_WheelDown(int32_t device);
void IO_ClearMouseButton(int32_t button, int32_t device);
int32_t IO_MapKey(int32_t key);
void IO_SetKeyMap(int32_t key, int32_t code);
void IO_UnsetKeyMap();
// Device position in window pixels (0 out of range).
int32_t IO_DeviceX(int32_t device);
int32_t IO_DeviceY(int32_t device);

// The raw window position of pointer device n; devices outside 0-9 (10
// included) answer 0.
int32_t IO_GetDeviceRawX(int32_t device);
int32_t IO_GetDeviceRawY(int32_t device);

// mb_any (-1), mb_none (0) or a button 1-3 on a device's held, pressed or
// released table.
bool IO_CheckMouseButton(int32_t device, int32_t button);
bool IO_CheckMouseButtonPressed(int32_t device, int32_t button);
bool IO_CheckMouseButtonReleased(int32_t device, int32_t button);
// Key 0 none held, 1 any held, 2-255 that key; else false.
bool IO_KeyDown(int32_t key);
// The same any/none rule on the pressed and released tables.
bool IO_CheckKeyPressed(int32_t key);
bool IO_CheckKeyReleased(int32_t key);

// The frame copy as the record and playback file and the virtual buttons
// reach it.
InputFrameState& IO_FrameForUpdate();
// The pointer records read by the virtual buttons, copied from the intake's
// array at every update.
PointerRecord* IO_FramePointerRecords();
