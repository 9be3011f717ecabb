/*
 * Answers script queries and changes for one gamepad slot at a time. Each slot function looks its
 * slot up again through Gamepad_GetSlot and keeps no pointer between calls; a null result becomes
 * false, zero, null text or no action. Button and axis numbers are translated for that slot before
 * the device is asked. Mapping text goes straight to the mapping database and touches no slot.
 */
#include "IO/Gamepad_Script.h"

#include "Debug/Console.h"
#include "Debug/Error_Report.h"
#include "IO/Gamepad.h"
#include "IO/Gamepad_Mapping.h"

bool Gamepad_IsConnectedAt(int32_t slot)
{
    const GamepadDevice* d = Gamepad_GetSlot(slot);
    return d && d->Connected();
}

const char* Gamepad_DescriptionAt(int32_t slot)
{
    const GamepadDevice* d = Gamepad_GetSlot(slot);
    // Null, not empty text, stands for a missing device, so a caller must test it before using it
    // as a string.
    return d ? d->Description() : nullptr;
}

float Gamepad_ThresholdAt(int32_t slot)
{
    const GamepadDevice* d = Gamepad_GetSlot(slot);
    return d ? d->threshold : 0.0f;
}

float Gamepad_DeadZoneAt(int32_t slot)
{
    const GamepadDevice* d = Gamepad_GetSlot(slot);
    return d ? d->deadZone : 0.0f;
}

int32_t Gamepad_ButtonCountAt(int32_t slot)
{
    const GamepadDevice* d = Gamepad_GetSlot(slot);
    return d ? d->ButtonCount() : 0;
}

int32_t Gamepad_AxisCountAt(int32_t slot)
{
    const GamepadDevice* d = Gamepad_GetSlot(slot);
    return d ? d->AxisCount() : 0;
}

bool Gamepad_ButtonDownAt(int32_t slot, int32_t button)
{
    const GamepadDevice* d = Gamepad_GetSlot(slot);
    // The && keeps the index translation and the device call from running for a slot without a
    // device.
    return d && d->ButtonDown(Gamepad_ButtonIndex(slot, button));
}

bool Gamepad_ButtonPressedAt(int32_t slot, int32_t button)
{
    const GamepadDevice* d = Gamepad_GetSlot(slot);
    return d && d->ButtonPressed(Gamepad_ButtonIndex(slot, button));
}

bool Gamepad_ButtonReleasedAt(int32_t slot, int32_t button)
{
    const GamepadDevice* d = Gamepad_GetSlot(slot);
    return d && d->ButtonReleased(Gamepad_ButtonIndex(slot, button));
}

float Gamepad_ButtonValueAt(int32_t slot, int32_t button)
{
    const GamepadDevice* d = Gamepad_GetSlot(slot);
    return d ? d->ButtonValue(Gamepad_ButtonIndex(slot, button)) : 0.0f;
}

float Gamepad_AxisValueAt(int32_t slot, int32_t axis)
{
    const GamepadDevice* d = Gamepad_GetSlot(slot);
    return d ? d->AxisValue(Gamepad_AxisIndex(slot, axis)) : 0.0f;
}

namespace {

bool InUnitRange(float value)
{
    // Both ends are accepted. Every comparison with NaN is false, so NaN is refused without a test
    // of its own.
    return value >= 0.0f && value <= 1.0f;
}

} // namespace

void Gamepad_SetThresholdAt(int32_t slot, float threshold)
{
    GamepadDevice* d = Gamepad_GetSlot(slot);
    // The slot is tested before the value, so a bad value for a missing slot shows no error.
    if (!d) return;
    if (!InUnitRange(threshold)) {
        Error_Display("Button threshold is outside the accepted range", false);
        return;
    }
    d->threshold = threshold;
}

void Gamepad_SetDeadZoneAt(int32_t slot, float deadZone)
{
    GamepadDevice* d = Gamepad_GetSlot(slot);
    if (!d) return;
    if (!InUnitRange(deadZone)) {
        Error_Display("Axis dead zone is outside the accepted range", false);
        return;
    }
    d->deadZone = deadZone;
}

void Gamepad_SetVibrationAt(int32_t slot, float left, float right)
{
    if (GamepadDevice* d = Gamepad_GetSlot(slot)) d->SetVibration(left, right);
}

void Gamepad_SetColourAt(int32_t slot, int32_t colour)
{
    GamepadDevice* d = Gamepad_GetSlot(slot);
    if (!d) return;
    const uint32_t c = uint32_t(colour);
    // The lowest and third bytes change places and the top byte is dropped: 0x112233 becomes
    // 0x332211, which the log prints as 0x1332211.
    const uint32_t swapped = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    DebugConsoleOutput("setting pad color to 0x%x\n", swapped + 0x1000000u);
    // The device gets the colour as the script gave it; the swapped form serves the log alone.
    d->SetColour(colour);
}

void GamepadMapping_AddFromScript(const char* text)
{
    // A null text is logged as an empty one, because %s must not be given a null pointer.
    if (!GamepadMapping_Parse(text)) DebugConsoleOutput("Unable to parse mapping string - %s\n", text ? text : "");
}
