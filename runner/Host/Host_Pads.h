// Game pads as the host sees them. Up to four game controllers with the
// standard layout, reported in the 16-bit button word order the gamepad
// table uses, and other joysticks with their own buttons, hats and axes.
// Devices are named by ids that stay the same while they are attached.
// Tests replace the system's pads with a fake through Host_SetPads.
#pragma once
#include <cstdint>

constexpr int32_t HostPad_MaxButtons = 128;
constexpr int32_t HostPad_MaxHats = 4;
constexpr int32_t HostPad_MaxAxes = 8;

// One reading of a game controller. Buttons: bit 0 up, 1 down, 2 left,
// 3 right, 4 start, 5 back, 6 left stick, 7 right stick, 8 left shoulder,
// 9 right shoulder, 12 A, 13 B, 14 X, 15 Y. Triggers 0-255. Sticks
// -32768..32767 with up positive.
struct HostControllerState {
    uint16_t buttons;
    uint8_t leftTrigger, rightTrigger;
    int16_t leftX, leftY, rightX, rightY;
};

// What a joystick offers; counts are capped at the maxima above.
struct HostJoystickInfo {
    char guid[33]; // 32 lowercase hexadecimal digits
    char name[128];
    int32_t buttonCount, hatCount, axisCount;
};

// One reading of a joystick. Hats as direction bits (1 up, 2 right, 4 down,
// 8 left); axes -1000..1000.
struct HostJoystickState {
    uint8_t buttons[HostPad_MaxButtons];
    uint8_t hats[HostPad_MaxHats];
    int16_t axes[HostPad_MaxAxes];
};

class IHostPads {
public:
    virtual ~IHostPads() = default;
    // False when pads cannot be read at all on this host.
    virtual bool Supported() = 0;
    // The attached game controllers' ids in the order they were attached;
    // returns how many (at most max are written).
    virtual int32_t Controllers(int32_t* ids, int32_t max) = 0;
    virtual bool ReadController(int32_t id, HostControllerState* state) = 0;
    // Motor speeds 0-65535, held until the next call.
    virtual void Rumble(int32_t id, uint16_t left, uint16_t right) = 0;
    // The attached joysticks that are not game controllers.
    virtual int32_t Joysticks(int32_t* ids, int32_t max) = 0;
    virtual bool DescribeJoystick(int32_t id, HostJoystickInfo* info) = 0;
    virtual bool ReadJoystick(int32_t id, HostJoystickState* state) = 0;
    // True once after a pad was attached or detached.
    virtual bool TakeDeviceChange() = 0;
};

// The pads in use: the system's, or the one set by Host_SetPads (null puts
// the system's back). A headless run reads no pads.
IHostPads* Host_Pads();
void Host_SetPads(IHostPads* pads);
// Called by the event pump when a pad device comes or goes.
void Host_Pads_NoteDeviceChange();
