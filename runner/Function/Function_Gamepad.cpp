// The gamepad builtins: slots of the gamepad table by index, buttons and
// axes by raw index or gp_ constant, and the mapping database.
#include <cmath>
#include <string>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Console.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "IO/Gamepad.h"
#include "IO/Gamepad_Mapping.h"

namespace {

// Turns argument 0 into an entry of the gamepad table. The result may be null when the index has
// no slot, so each handler here tests the pointer before using it.
GamepadDevice* SlotArg(const RValue* args)
{
    return Gamepad_GetSlot(Arg_GetInt32(args, 0));
}

// The queries that read values warn once when pads cannot be read at all.
GamepadDevice* ReadingSlotArg(const RValue* args)
{
    // The warning does not end the call: the slot is still looked up, and the caller answers from
    // whatever that lookup gives.
    if (!Gamepad_IsSupported()) Gamepad_WarnUnsupported();
    return SlotArg(args);
}

// A threshold or dead zone inside 0..1. The float reader turns NaN into 0,
// which would pass, so a NaN argument is refused before it is read.
bool UnitArg(const RValue* args, int index, float* out)
{
    // Works on the raw value first, because after Arg_GetFloat a NaN can no longer be told apart
    // from a real 0.
    const RValue* a = &args[index];
    // The kind is tested before val is read, so val is looked at only for reals and bools; other
    // kinds go straight on to the reader.
    if ((RValue_Kind(a) == VALUE_REAL || RValue_Kind(a) == VALUE_BOOL) && std::isnan(a->val)) return false;
    *out = Arg_GetFloat(args, index);
    // Both ends are allowed, so 0 and 1 pass. On a value such as 1.5 the function returns false
    // but has already written 1.5 to out, so callers read into a local and copy it only on
    // success.
    return *out >= 0.0f && *out <= 1.0f;
}

} // namespace

FUNCTION_BUILTIN(F_GamepadIsSupported)
{
    RValue_SetReal(result, Gamepad_IsSupported() ? 1 : 0);
}

FUNCTION_BUILTIN(F_GamepadGetDeviceCount)
{
    RValue_SetReal(result, Gamepad_GetCount());
}

FUNCTION_BUILTIN(F_GamepadIsConnected)
{
    const GamepadDevice* d = SlotArg(args);
    // The && binds tighter than the ?:, so a null slot skips Connected() and gives 0, the same
    // answer as a slot with no pad in it.
    RValue_SetReal(result, d && d->Connected() ? 1 : 0);
}

FUNCTION_BUILTIN(F_GamepadGetDescription)
{
    const GamepadDevice* d = SlotArg(args);
    // For an index without a slot the text handed on is nullptr, not an empty string.
    RValue_SetString(result, d ? d->Description() : nullptr);
}

FUNCTION_BUILTIN(F_GamepadGetButtonThreshold)
{
    const GamepadDevice* d = SlotArg(args);
    // The setter read the value as a float, so a threshold set to 0.1 comes back as about
    // 0.1000000015. An index without a slot gives 0.
    RValue_SetReal(result, d ? d->threshold : 0.0f);
}

FUNCTION_BUILTIN(F_GamepadSetButtonThreshold)
{
    // The result is written first, so the early returns below leave a number behind. It is 0 on
    // success as well, so a script can't learn the outcome from it.
    RValue_SetReal(result, 0);
    GamepadDevice* d = SlotArg(args);
    if (!d) return;
    float t = 0.0f;
    // A refused value is reported and the slot keeps the threshold it had.
    if (!UnitArg(args, 1, &t)) {
        Error_Display("Button threshold is outside the accepted range", false);
        return;
    }
    d->threshold = t;
}

FUNCTION_BUILTIN(F_GamepadGetAxisDeadzone)
{
    const GamepadDevice* d = SlotArg(args);
    RValue_SetReal(result, d ? d->deadZone : 0.0f);
}

FUNCTION_BUILTIN(F_GamepadSetAxisDeadzone)
{
    RValue_SetReal(result, 0);
    GamepadDevice* d = SlotArg(args);
    if (!d) return;
    float z = 0.0f;
    // Same order as the threshold setter: the slot is looked up before the value is judged, so a
    // bad value on an index without a slot passes without a message.
    if (!UnitArg(args, 1, &z)) {
        Error_Display("Axis dead zone is outside the accepted range", false);
        return;
    }
    d->deadZone = z;
}

FUNCTION_BUILTIN(F_GamepadButtonCount)
{
    const GamepadDevice* d = SlotArg(args);
    RValue_SetReal(result, d ? d->ButtonCount() : 0);
}

FUNCTION_BUILTIN(F_GamepadAxisCount)
{
    const GamepadDevice* d = SlotArg(args);
    RValue_SetReal(result, d ? d->AxisCount() : 0);
}

FUNCTION_BUILTIN(F_GamepadButtonCheck)
{
    const GamepadDevice* d = ReadingSlotArg(args);
    const int32_t slot = Arg_GetInt32(args, 0);
    // Gamepad_ButtonIndex needs the slot number as well as the button argument, which is why
    // argument 0 is read again beside the pointer. With a null slot the && stops before the
    // translation is made.
    RValue_SetReal(result, d && d->ButtonDown(Gamepad_ButtonIndex(slot, Arg_GetInt32(args, 1))) ? 1 : 0);
}

FUNCTION_BUILTIN(F_GamepadButtonCheckPressed)
{
    const GamepadDevice* d = ReadingSlotArg(args);
    const int32_t slot = Arg_GetInt32(args, 0);
    // Takes the same path as gamepad_button_check and differs only in the question put to the
    // device.
    RValue_SetReal(result, d && d->ButtonPressed(Gamepad_ButtonIndex(slot, Arg_GetInt32(args, 1))) ? 1 : 0);
}

FUNCTION_BUILTIN(F_GamepadButtonCheckReleased)
{
    const GamepadDevice* d = ReadingSlotArg(args);
    const int32_t slot = Arg_GetInt32(args, 0);
    RValue_SetReal(result, d && d->ButtonReleased(Gamepad_ButtonIndex(slot, Arg_GetInt32(args, 1))) ? 1 : 0);
}

FUNCTION_BUILTIN(F_GamepadButtonValue)
{
    const GamepadDevice* d = ReadingSlotArg(args);
    const int32_t slot = Arg_GetInt32(args, 0);
    // Gives the device's own value rather than 1 or 0; a missing slot reads as 0.
    RValue_SetReal(result, d ? d->ButtonValue(Gamepad_ButtonIndex(slot, Arg_GetInt32(args, 1))) : 0.0f);
}

FUNCTION_BUILTIN(F_GamepadAxisValue)
{
    const GamepadDevice* d = ReadingSlotArg(args);
    const int32_t slot = Arg_GetInt32(args, 0);
    // Axes have their own translation, Gamepad_AxisIndex, so an axis argument must not be sent
    // through Gamepad_ButtonIndex.
    RValue_SetReal(result, d ? d->AxisValue(Gamepad_AxisIndex(slot, Arg_GetInt32(args, 1))) : 0.0f);
}

FUNCTION_BUILTIN(F_GamepadSetVibration)
{
    RValue_SetReal(result, 0);
    GamepadDevice* d = ReadingSlotArg(args);
    // Arguments 1 and 2 go to the device as read, with no range test at this point.
    if (d) d->SetVibration(Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
}

FUNCTION_BUILTIN(F_GamepadSetColour)
{
    RValue_SetReal(result, 0);
    GamepadDevice* d = ReadingSlotArg(args);
    if (!d) return;
    const uint32_t c = uint32_t(Arg_GetInt32(args, 1));
    // Swaps the lowest and third bytes for the console line only: 0x0000FF becomes 0xFF0000. The
    // masks also drop the top byte of c.
    const uint32_t swapped = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    // Adding 0x1000000 puts a 1 in front, so the number has seven hex digits and keeps its leading
    // zeros: 0xFF0000 prints as 0x1ff0000.
    DebugConsoleOutput("setting pad color to 0x%x\n", swapped + 0x1000000u);
    // The device gets the colour as the script passed it, not the swapped form.
    d->SetColour(int32_t(c));
}

FUNCTION_BUILTIN(F_GamepadAddHardwareMappingFromString)
{
    const char* text = Arg_GetString(args, 0);
    // A null text is replaced before it reaches %s, which must not be given a null pointer.
    // Nothing is written to result here, on success or failure.
    if (!GamepadMapping_Parse(text)) DebugConsoleOutput("Unable to parse mapping string - %s\n", text ? text : "");
}

FUNCTION_BUILTIN(F_GamepadAddHardwareMappingFromFile)
{
    RValue_SetReal(result, GamepadMapping_LoadFile(Arg_GetString(args, 0)));
}

FUNCTION_BUILTIN(F_GamepadGetHardwareMappings)
{
    const std::string listing = GamepadMapping_List();
    // The pointer from c_str points into listing and is valid only until this function returns.
    RValue_SetString(result, listing.c_str());
}

// The handlers here don't look at argc, so the third number has to cover the highest argument they
// read: gamepad_set_vibration reads args[0] to args[2] and is entered with 3.
void Gamepad_RegisterBuiltins()
{
    Builtin_Register("gamepad_is_supported", F_GamepadIsSupported, 0, 1);
    Builtin_Register("gamepad_get_device_count", F_GamepadGetDeviceCount, 0, 1);
    Builtin_Register("gamepad_is_connected", F_GamepadIsConnected, 1, 1);
    Builtin_Register("gamepad_get_description", F_GamepadGetDescription, 1, 1);
    Builtin_Register("gamepad_get_button_threshold", F_GamepadGetButtonThreshold, 1, 1);
    Builtin_Register("gamepad_set_button_threshold", F_GamepadSetButtonThreshold, 2, 1);
    Builtin_Register("gamepad_get_axis_deadzone", F_GamepadGetAxisDeadzone, 1, 1);
    Builtin_Register("gamepad_set_axis_deadzone", F_GamepadSetAxisDeadzone, 2, 1);
    Builtin_Register("gamepad_button_count", F_GamepadButtonCount, 1, 1);
    Builtin_Register("gamepad_axis_count", F_GamepadAxisCount, 1, 1);
    Builtin_Register("gamepad_button_check", F_GamepadButtonCheck, 2, 1);
    Builtin_Register("gamepad_button_check_pressed", F_GamepadButtonCheckPressed, 2, 1);
    Builtin_Register("gamepad_button_check_released", F_GamepadButtonCheckReleased, 2, 1);
    Builtin_Register("gamepad_button_value", F_GamepadButtonValue, 2, 1);
    Builtin_Register("gamepad_axis_value", F_GamepadAxisValue, 2, 1);
    Builtin_Register("gamepad_set_vibration", F_GamepadSetVibration, 3, 1);
    // Both spellings share one handler.
    Builtin_Register("gamepad_set_colour", F_GamepadSetColour, 2, 1);
    Builtin_Register("gamepad_set_color", F_GamepadSetColour, 2, 1);
    Builtin_Register("gamepad_add_hardware_mapping_from_string", F_GamepadAddHardwareMappingFromString, 1, 1);
    Builtin_Register("gamepad_add_hardware_mapping_from_file", F_GamepadAddHardwareMappingFromFile, 1, 1);
    Builtin_Register("gamepad_get_hardware_mappings", F_GamepadGetHardwareMappings, 0, 1);
    // Registration is start-up: the database starts from its defaults.
    GamepadMapping_Clear();
    // Must follow the clear, which would otherwise remove the defaults again. Mappings added
    // before this function runs are dropped as well.
    GamepadMapping_LoadDefaults();
}
