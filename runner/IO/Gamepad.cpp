/*
 * Keeps one table of pad pointers, refreshes the first four from the host's controllers and
 * answers button and axis queries on any pad. The table owns none of its devices: the controllers
 * live beside it and the joystick pool owns the others. Gamepad_BuildTable must run first;
 * Gamepad_Poll then handles devices that came or went before it reads values, and does nothing
 * while the table is empty. A new reading pushes the last one into the previous arrays, and
 * comparing the two gives pressed and released.
 */
#include "IO/Gamepad.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "Archive/GameHeader.h"
#include "DataStructures/DsEntryPoints.h"
#include "Debug/Console.h"
#include "Host/Host_Pads.h"
#include "IO/AsyncRequest.h"
#include "IO/Gamepad_Joystick.h"

const char* const Gamepad_StandardDescription = "Xbox 360 Controller (XInput STANDARD GAMEPAD)";

namespace {

constexpr int32_t kControllerSlots = 4;
constexpr int32_t kSystemEvent = 75;

// The devices by index, the controllers in their slots and the ids those slots had.
struct GamepadState {
    std::vector<GamepadDevice*> table;
    std::unique_ptr<GamepadDevice> controllerSlots[kControllerSlots];
    int32_t controllerIds[kControllerSlots] = {-1, -1, -1, -1};
    bool warned = false;
};

GamepadState s_gamepads;

// Controllers are read only when the game asks for them.
bool ControllersEnabled()
{
    return (GameHeader_Get().featureMask & 4) != 0 && Host_Pads()->Supported();
}

// The slot must already stand in the table, as its index is looked up here; a slot outside it
// would be announced as -1.
void PostConnection(const GamepadDevice* slot, bool connected)
{
    const int32_t map = DsMap_CreateFromPairs({
        {"event_type", 0, connected ? "gamepad discovered" : "gamepad lost"},
        {"pad_index", double(Gamepad_IndexOf(slot)), nullptr},
    });
    AsyncEvent_Post(map, kSystemEvent);
}

void UpdateController(int32_t i, const HostControllerState& s)
{
    // Sized to the 16 buttons and 4 axes the slot was built with, because SetValues copies as many
    // values as the slot holds.
    float buttons[16], axes[4];
    for (int bit = 0; bit < 16; ++bit) buttons[bit] = (s.buttons >> bit) & 1 ? 1.0f : 0.0f;
    // A full trigger stays just below 1.
    buttons[10] = float(s.leftTrigger) * (1.0f / 256.0f);
    // The triggers replace whatever bits 10 and 11 held. A trigger at 128 gives 0.5, which the
    // default threshold already counts as down.
    buttons[11] = float(s.rightTrigger) * (1.0f / 256.0f);
    axes[0] = float(s.leftX) * (1.0f / 32768.0f);
    axes[1] = float(s.leftY) * (1.0f / 32768.0f);
    axes[2] = float(s.rightX) * (1.0f / 32768.0f);
    axes[3] = float(s.rightY) * (1.0f / 32768.0f);
    GamepadDevice* slot = s_gamepads.controllerSlots[i].get();
    slot->SetValues(buttons, axes);
    // Sent after each successful read, so a level set by SetVibration takes effect at the next
    // poll.
    Host_Pads()->Rumble(s_gamepads.controllerIds[i], uint16_t(slot->leftVibration * 65535.0f),
                        uint16_t(slot->rightVibration * 65535.0f));
}

void LoseController(int32_t i)
{
    GamepadDevice* slot = s_gamepads.controllerSlots[i].get();
    s_gamepads.controllerIds[i] = -1;
    if (slot->Connected()) slot->SetDescription("");
    slot->SetConnected(false);
}

void PollControllers()
{
    if (!ControllersEnabled()) return;
    for (int32_t i = 0; i < kControllerSlots; ++i) {
        if (!s_gamepads.controllerSlots[i] || !s_gamepads.controllerSlots[i]->Connected()) continue;
        HostControllerState s{};
        if (Host_Pads()->ReadController(s_gamepads.controllerIds[i], &s))
            UpdateController(i, s);
        else
            LoseController(i);
    }
}

// What each gp_ constant reads on a slot of either kind, as a button or as an
// axis alike.
constexpr int32_t kControllerControls[20] = {12, 13, 14, 15, 8, 9, 10, 11, 5, 4,
                                             6,  7,  0,  1,  2, 3, 0,  0x8001, 2, 0x8003};
// Entry k belongs to constant 32769 + k. On a joystick the first 16 name buttons 0 to 15 and the
// last four axes 0 to 3. The controller table instead sends entries 6 and 7 to the triggers at 10
// and 11, and inverts axes 1 and 3 through 0x8001 and 0x8003.
constexpr int32_t kJoystickControls[20] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3};
constexpr int32_t kFirstConstant = 32769;

} // namespace

GamepadDevice::GamepadDevice(int32_t buttonCount, int32_t axisCount)
    : m_previousButtons(size_t(buttonCount)), m_buttons(size_t(buttonCount)), m_axes(size_t(axisCount)),
      m_previousAxes(size_t(axisCount))
{
}

// Both frames get the same size, which the swap in SetValues relies on. Values at indexes that
// remain are kept, so resizing at each poll loses no history; new places start at 0.
void GamepadDevice::Resize(int32_t buttonCount, int32_t axisCount)
{
    m_previousButtons.resize(size_t(std::max(buttonCount, 0)), 0.0f);
    m_buttons.resize(m_previousButtons.size(), 0.0f);
    m_axes.resize(size_t(std::max(axisCount, 0)), 0.0f);
    m_previousAxes.resize(m_axes.size(), 0.0f);
}

// With both frames at zero, a button held when the pad went away reports no release.
void GamepadDevice::ClearValues()
{
    std::fill(m_previousButtons.begin(), m_previousButtons.end(), 0.0f);
    std::fill(m_buttons.begin(), m_buttons.end(), 0.0f);
    std::fill(m_axes.begin(), m_axes.end(), 0.0f);
    std::fill(m_previousAxes.begin(), m_previousAxes.end(), 0.0f);
}

void GamepadDevice::SetConnected(bool connected)
{
    // Repeated calls post nothing, so the joystick poll can confirm a connection at every step.
    if (connected == m_connected) return;
    m_connected = connected;
    PostConnection(this, connected);
    if (!connected) ClearValues();
}

void GamepadDevice::SetDescription(const char* text)
{
    if (!text) return;
    m_description.assign(text, strnlen(text, 511));
}

void GamepadDevice::SetValues(const float* buttons, const float* axes)
{
    // After the swap the current arrays hold the older frame, which the copies overwrite in full.
    // The caller must supply at least as many values as the arrays hold.
    m_previousButtons.swap(m_buttons);
    m_previousAxes.swap(m_axes);
    std::copy_n(buttons, m_buttons.size(), m_buttons.begin());
    std::copy_n(axes, m_axes.size(), m_axes.begin());
}

void GamepadDevice::SetVibration(float left, float right)
{
    // NaN stays off rather than reaching the motors.
    leftVibration = left >= 0.0f ? std::min(left, 1.0f) : 0.0f;
    rightVibration = right >= 0.0f ? std::min(right, 1.0f) : 0.0f;
}

// The dead zone is a plain gate here, not scaled out as in AxisValue. Index 0x3001 is the lower
// half of axis 1: with a dead zone of 0.2, -0.7 reads as 0.7 and 0.7 reads as 0.
float GamepadDevice::HalfAxisValue(int32_t index, const std::vector<float>& axes) const
{
    index &= ~(Gamepad_HalfAxis | Gamepad_Ignored);
    const bool negative = (index & Gamepad_Negative) != 0;
    index &= ~Gamepad_Negative;
    if (index < 0 || index >= int32_t(axes.size())) return 0.0f;
    const float v = axes[size_t(index)];
    if (negative) return v < -deadZone ? std::fabs(v) : 0.0f;
    return v > deadZone ? v : 0.0f;
}

bool GamepadDevice::Values(int32_t index, float* current, float* previous) const
{
    // A negative number can have the flag bits set, so it must be refused before they are tested.
    if (index < 0) return false;
    if (index & Gamepad_HalfAxis) {
        const int32_t axis = index & ~(Gamepad_HalfAxis | Gamepad_Ignored | Gamepad_Negative);
        if (axis >= int32_t(m_axes.size())) return false;
        *current = HalfAxisValue(index, m_axes);
        *previous = HalfAxisValue(index, m_previousAxes);
        return true;
    }
    if (index >= int32_t(m_buttons.size())) return false;
    *current = m_buttons[size_t(index)];
    *previous = m_previousButtons[size_t(index)];
    return true;
}

bool GamepadDevice::ButtonDown(int32_t index) const
{
    float c, p;
    return Values(index, &c, &p) && c >= threshold;
}

bool GamepadDevice::ButtonPressed(int32_t index) const
{
    float c, p;
    return Values(index, &c, &p) && c >= threshold && p < threshold;
}

bool GamepadDevice::ButtonReleased(int32_t index) const
{
    float c, p;
    return Values(index, &c, &p) && c < threshold && p >= threshold;
}

float GamepadDevice::ButtonValue(int32_t index) const
{
    float c, p;
    return Values(index, &c, &p) ? c : 0.0f;
}

float GamepadDevice::AxisValue(int32_t index) const
{
    if (index < 0) return 0.0f;
    if (index & Gamepad_HalfAxis) {
        const int32_t b = index & ~Gamepad_HalfAxis;
        return b < int32_t(m_buttons.size()) ? m_buttons[size_t(b)] : 0.0f;
    }
    float sign = 1.0f;
    if (index & Gamepad_Invert) {
        sign = -1.0f;
        index &= ~Gamepad_Invert;
    }
    if (index >= int32_t(m_axes.size())) return 0.0f;
    float v = m_axes[size_t(index)];
    const float dz = deadZone;
    if (dz > 0.0f) {
        if (std::fabs(v) < dz) return 0.0f;
        const float s = v >= 0.0f ? 1.0f : -1.0f;
        // Stretches what lies beyond the dead zone to run from 0 to 1: with 0.2, an axis at 0.6
        // gives 0.4 / 0.8 = 0.5. At a dead zone of 1 or more the divisor would be zero or
        // negative, so just the sign is returned.
        v = dz >= 1.0f ? s : (std::fabs(v) - dz) / (1.0f - dz) * s;
    }
    return v * sign;
}

int32_t Gamepad_GetCount()
{
    return int32_t(s_gamepads.table.size());
}

GamepadDevice* Gamepad_GetSlot(int32_t index)
{
    return index >= 0 && index < int32_t(s_gamepads.table.size()) ? s_gamepads.table[size_t(index)] : nullptr;
}

int32_t Gamepad_IndexOf(const GamepadDevice* slot)
{
    for (size_t i = 0; i < s_gamepads.table.size(); ++i)
        if (s_gamepads.table[i] == slot) return int32_t(i);
    return -1;
}

void Gamepad_SetCount(int32_t count)
{
    DebugConsoleOutput("Attempting to set gamepadcount to %d\n", count);
    s_gamepads.table.resize(size_t(std::max(count, 0)), nullptr);
}

void Gamepad_PlaceSlot(int32_t index, GamepadDevice* slot)
{
    if (index >= 0 && index < int32_t(s_gamepads.table.size())) s_gamepads.table[size_t(index)] = slot;
}

void Gamepad_BuildTable(int32_t joystickSlots)
{
    Gamepad_SetCount(kControllerSlots + joystickSlots);
    for (int32_t i = 0; i < kControllerSlots; ++i) {
        s_gamepads.controllerSlots[i] = std::make_unique<GamepadDevice>(16, 4);
        s_gamepads.controllerIds[i] = -1;
        s_gamepads.table[size_t(i)] = s_gamepads.controllerSlots[i].get();
    }
    if (joystickSlots > 0) DInput_AssignSlots(kControllerSlots, joystickSlots);
    // Controllers connect in this scan, which needs their slots in the table so that the events
    // carry an index; joysticks wait for the first poll to connect.
    XInput_ScanConnections();
}

void XInput_ScanConnections()
{
    if (!ControllersEnabled()) return;
    int32_t ids[kControllerSlots];
    const int32_t n = std::min(Host_Pads()->Controllers(ids, kControllerSlots), kControllerSlots);
    // A pad keeps its slot while it stays attached.
    const int32_t* slotIds = s_gamepads.controllerIds;
    // Losses come first so that an arrival in the same scan can take the freed slot. With id 5 in
    // slot 0 and only id 7 attached, 5 is lost and 7 gets slot 0.
    for (int32_t i = 0; i < kControllerSlots; ++i)
        if (slotIds[i] >= 0 && std::find(ids, ids + n, slotIds[i]) == ids + n) LoseController(i);
    for (int32_t k = 0; k < n; ++k) {
        if (std::find(slotIds, slotIds + kControllerSlots, ids[k]) != slotIds + kControllerSlots) continue;
        for (int32_t i = 0; i < kControllerSlots; ++i) {
            // The lowest free slot is taken; with all four in use the controller is passed over.
            if (!s_gamepads.controllerSlots[i] || s_gamepads.controllerIds[i] >= 0) continue;
            s_gamepads.controllerIds[i] = ids[k];
            s_gamepads.controllerSlots[i]->SetConnected(true);
            s_gamepads.controllerSlots[i]->SetDescription(Gamepad_StandardDescription);
            break;
        }
    }
}

void Gamepad_Poll()
{
    if (s_gamepads.table.empty()) return;
    if (Host_Pads()->TakeDeviceChange()) {
        XInput_ScanConnections();
        DInput_Rescan();
    }
    DInput_Poll();
    PollControllers();
}

void Gamepad_PostDiscoveredForAll()
{
    // Posts directly, because SetConnected stays silent when the flag does not change.
    for (GamepadDevice* slot : s_gamepads.table)
        if (slot && slot->Connected()) PostConnection(slot, true);
}

bool Gamepad_IsSupported()
{
    return Host_Pads()->Supported();
}

void Gamepad_WarnUnsupported()
{
    if (s_gamepads.warned) return;
    s_gamepads.warned = true;
    DebugConsoleOutput("!!!!! %s not found. Gamepad support disabled\n", "Game controller support");
}

void Gamepad_Shutdown()
{
    DInput_Shutdown();
    for (int32_t i = 0; i < kControllerSlots; ++i) {
        s_gamepads.controllerSlots[i].reset();
        s_gamepads.controllerIds[i] = -1;
    }
    // The table still points at freed devices until this empties it, so nothing may look up a slot
    // in between.
    Gamepad_SetCount(0);
    s_gamepads.warned = false;
}

int32_t Gamepad_ButtonIndex(int32_t slot, int32_t value)
{
    if (value < 32768) return value;
    const int32_t k = value - kFirstConstant;
    // 32773 gives k = 4: button 8 on a controller, button 4 on a joystick. For 32768 itself and
    // past the 20 constants, a controller falls back to index 0 while a joystick keeps the value.
    if (slot < kControllerSlots) return k >= 0 && k < 20 ? kControllerControls[k] : 0;
    return k >= 0 && k < 20 ? kJoystickControls[k] : value;
}

int32_t Gamepad_AxisIndex(int32_t slot, int32_t value)
{
    return Gamepad_ButtonIndex(slot, value);
}
