// Gamepads: one table of slots that the gamepad builtins address by index.
// Slots 0-3 hold game controllers with the standard layout; the slots after
// them come from a pool of eight that other joysticks fill (Gamepad_Joystick).
// Every slot keeps this frame's and the previous frame's values so that it
// can answer held, pressed, released and analogue queries.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Index flags. A button index with HalfAxis set reads half of an axis
// (Negative picks the lower half); an axis index with HalfAxis set reads a
// button; Invert negates an axis.
constexpr int32_t Gamepad_HalfAxis = 0x1000;
constexpr int32_t Gamepad_Negative = 0x2000;
constexpr int32_t Gamepad_Ignored = 0x4000;
constexpr int32_t Gamepad_Invert = 0x8000;

class GamepadDevice {
public:
    GamepadDevice(int32_t buttonCount, int32_t axisCount);

    void Resize(int32_t buttonCount, int32_t axisCount);
    void ClearValues();
    // Posts "gamepad discovered" or "gamepad lost" when the flag changes.
    void SetConnected(bool connected);
    void SetDescription(const char* text);
    // This frame's values become the previous ones; counts as set by Resize.
    void SetValues(const float* buttons, const float* axes);
    void SetVibration(float left, float right);
    void SetColour(int32_t) {}

    bool Connected() const { return m_connected; }
    const char* Description() const { return m_description.c_str(); }
    int32_t ButtonCount() const { return m_connected ? int32_t(m_buttons.size()) : 0; }
    int32_t AxisCount() const { return m_connected ? int32_t(m_axes.size()) : 0; }
    bool ButtonDown(int32_t index) const;
    bool ButtonPressed(int32_t index) const;
    bool ButtonReleased(int32_t index) const;
    float ButtonValue(int32_t index) const;
    float AxisValue(int32_t index) const;
    float HalfAxisValue(int32_t index, const std::vector<float>& axes) const;

    float threshold = 0.5f;
    float deadZone = 0.0f;
    float leftVibration = 0.0f, rightVibration = 0.0f;

private:
    // This frame's and the previous value of a button index; false when the
    // index names nothing.
    bool Values(int32_t index, float* current, float* previous) const;

    bool m_connected = false;
    std::vector<float> m_previousButtons, m_buttons, m_axes, m_previousAxes;
    std::string m_description;
};

int32_t Gamepad_GetCount();
// The slot at the index, or null outside the table.
GamepadDevice* Gamepad_GetSlot(int32_t index);
int32_t Gamepad_IndexOf(const GamepadDevice* slot);
void Gamepad_SetCount(int32_t count);
// Puts a slot owned elsewhere (the joystick pool) at a table index.
void Gamepad_PlaceSlot(int32_t index, GamepadDevice* slot);
// Four controller slots followed by joystickSlots pool slots, then the
// first scan of both kinds of device.
void Gamepad_BuildTable(int32_t joystickSlots);
// Reads every device once a step; a device coming or going is seen here.
void Gamepad_Poll();
// Tells a restarted game of the pads that stay connected.
void Gamepad_PostDiscoveredForAll();
bool Gamepad_IsSupported();
void Gamepad_WarnUnsupported();
// Frees the slots, the pool and the device records.
void Gamepad_Shutdown();

// The slot index a button or gp_ constant becomes on that slot.
int32_t Gamepad_ButtonIndex(int32_t slot, int32_t value);
int32_t Gamepad_AxisIndex(int32_t slot, int32_t value);

// The controller backend of slots 0-3.
void XInput_ScanConnections();
extern const char* const Gamepad_StandardDescription;
