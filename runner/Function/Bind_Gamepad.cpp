// The gamepad builtins: slots of the gamepad table by index, buttons and
// axes by raw index or gp_ constant (IO/Gamepad_Script), and the mapping
// database (IO/Gamepad_Mapping).
#include <cmath>
#include <limits>

#include "Code/ArgReaders.h"
#include "Code/RValue.h"
#include "Function/Bind.h"
#include "Function/Function_Groups.h"
#include "IO/Gamepad.h"
#include "IO/Gamepad_Mapping.h"
#include "IO/Gamepad_Script.h"

namespace {

using namespace binding;

// The queries that read a button or axis warn once when pads cannot be read
// at all; a slot outside the table answers 0 before the button is read.
struct Reading {
    static bool Runs(RValue* result, int32_t, const RValue* args)
    {
        if (!Gamepad_IsSupported()) Gamepad_WarnUnsupported();
        if (Gamepad_GetSlot(Arg_GetInt32(args, 0))) return true;
        RValue_SetReal(result, 0.0);
        return false;
    }
};

// The setters answer 0, and on a slot outside the table read nothing more.
// Only a number or text slot is looked up here, which reports nothing; any
// other kind goes on to the row, whose reader reports it once.
template <bool Warns>
struct OnSlot {
    static bool Runs(RValue* result, int32_t, const RValue* args)
    {
        RValue_SetReal(result, 0.0);
        if (Warns && !Gamepad_IsSupported()) Gamepad_WarnUnsupported();
        switch (RValue_Kind(&args[0])) {
        case VALUE_REAL:
        case VALUE_BOOL:
        case VALUE_INT32:
        case VALUE_INT64:
        case VALUE_STRING: return Gamepad_GetSlot(Arg_GetInt32(args, 0)) != nullptr;
        default: return true;
        }
    }
};

// A threshold or dead zone. The float reader turns NaN into 0, which is in
// range, so NaN is passed on as it is for the range check to refuse.
struct Unit {
    static constexpr bool kTakesArgument = true;
    static float Read(const RValue* args, int index, int32_t)
    {
        const RValue* a = &args[index];
        const uint32_t kind = RValue_Kind(a);
        if ((kind == VALUE_REAL || kind == VALUE_BOOL) && std::isnan(a->val))
            return std::numeric_limits<float>::quiet_NaN();
        return Arg_GetFloat(args, index);
    }
};

} // namespace

void Gamepad_RegisterBuiltins()
{
    Bind<Gamepad_IsSupported>("gamepad_is_supported", 0, 1);
    Bind<Gamepad_GetCount>("gamepad_get_device_count", 0, 1);
    Bind<Gamepad_IsConnectedAt>("gamepad_is_connected", 1, 1);
    Bind<Gamepad_DescriptionAt>("gamepad_get_description", 1, 1);
    Bind<Gamepad_ThresholdAt>("gamepad_get_button_threshold", 1, 1);
    Bind<Gamepad_SetThresholdAt, OnSlot<false>, Int, Unit>("gamepad_set_button_threshold", 2, 1);
    Bind<Gamepad_DeadZoneAt>("gamepad_get_axis_deadzone", 1, 1);
    Bind<Gamepad_SetDeadZoneAt, OnSlot<false>, Int, Unit>("gamepad_set_axis_deadzone", 2, 1);
    Bind<Gamepad_ButtonCountAt>("gamepad_button_count", 1, 1);
    Bind<Gamepad_AxisCountAt>("gamepad_axis_count", 1, 1);
    Bind<Gamepad_ButtonDownAt, Reading>("gamepad_button_check", 2, 1);
    Bind<Gamepad_ButtonPressedAt, Reading>("gamepad_button_check_pressed", 2, 1);
    Bind<Gamepad_ButtonReleasedAt, Reading>("gamepad_button_check_released", 2, 1);
    Bind<Gamepad_ButtonValueAt, Reading>("gamepad_button_value", 2, 1);
    Bind<Gamepad_AxisValueAt, Reading>("gamepad_axis_value", 2, 1);
    Bind<Gamepad_SetVibrationAt, OnSlot<true>>("gamepad_set_vibration", 3, 1);
    Bind<Gamepad_SetColourAt, OnSlot<true>>("gamepad_set_colour", 2, 1);
    Bind<Gamepad_SetColourAt, OnSlot<true>>("gamepad_set_color", 2, 1);
    Bind<GamepadMapping_AddFromScript>("gamepad_add_hardware_mapping_from_string", 1, 1);
    Bind<GamepadMapping_LoadFile>("gamepad_add_hardware_mapping_from_file", 1, 1);
    Bind<GamepadMapping_List>("gamepad_get_hardware_mappings", 0, 1);
    // Registration is start-up: the database starts from its defaults.
    GamepadMapping_Clear();
    GamepadMapping_LoadDefaults();
}
