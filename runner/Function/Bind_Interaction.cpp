// Splash screens, message boxes and their notices, the high-score table, the
// keyboard and the mouse (IO/Splash_Script, IO/HighScore_Script,
// IO/Input_State, IO/Input_Script, Host/Host_Keyboard), the legacy
// joysticks (IO/Joystick_Script) and the dialogs (IO/Dialog_Script).
#include "Archive/GameHeader.h"
#include "Function/Bind.h"
#include "Debug/Console.h"
#include "Function/Function_Groups.h"
#include "Host/Host_Keyboard.h"
#include "IO/Dialog_Script.h"
#include "IO/HighScore.h"
#include "IO/HighScore_Script.h"
#include "IO/Input_Events.h"
#include "IO/Input_Pump.h"
#include "IO/Input_Script.h"
#include "IO/Joystick_Script.h"
#include "IO/Input_State.h"
#include "IO/Splash_Script.h"

namespace {

using namespace binding;

// show_image and show_text read their flag and colour after the file name,
// which this runner does not use.
template <int Index>
struct BoolAt {
    // Read ignores the position it is handed and goes straight to Index, so this reader claims no
    // place of its own in the argument list.
    static constexpr bool kTakesArgument = false;
    // The count is ignored too, so nothing here stops a read past the end: Index must stay below
    // the argument count the builtin is registered with, as 1 does against the 3 of show_image.
    static bool Read(const RValue* args, int, int32_t) { return Arg_GetBool(args, Index); }
};
// The whole-number twin of BoolAt, under the same rule: a fixed place, no count check. show_text
// uses it with 2, its third argument.
template <int Index>
struct IntAt {
    static constexpr bool kTakesArgument = false;
    static int32_t Read(const RValue* args, int, int32_t) { return Arg_GetInt32(args, Index); }
};

// highscore_set_font changes nothing unless its font is named by a string.
struct NamedByText {
    static bool Runs(RValue*, int32_t, RValue* args)
    {
        // The kind is tested first, so text is asked only of a value known to be a string; a
        // string value that yields null text is turned away as well.
        return RValue_Kind(&args[0]) == VALUE_STRING && RValue_GetText(&args[0]) != nullptr;
    }
};

// The message-box settings only print what they would have set.
constexpr char kMessageBackground[] = "message_background(back) not impleneted\n";
// Each text ends in its own newline, because Notice adds nothing to what it prints.
constexpr char kMessageButton[] = "message_button(spr) not impleneted\n";
constexpr char kMessageAlpha[] = "message_alpha(alpha) not impleneted\n";
constexpr char kMessageTextFont[] = "message_text_font(name,size,color,style) not impleneted\n";
constexpr char kMessageButtonFont[] = "message_button_font(name,size,color,style) not impleneted\n";
constexpr char kMessageInputFont[] = "message_input_font(name,size,color,style) not impleneted\n";
constexpr char kMessageMouseColor[] = "message_mouse_color(col) not impleneted\n";
constexpr char kMessageInputColor[] = "message_input_color(col) not impleneted\n";
constexpr char kMessagePosition[] = "message_position(x,y) not impleneted\n";
constexpr char kMessageSize[] = "message_size(w,h)not impleneted\n";
constexpr char kMessageCaption[] = "message_caption(show,str) not impleneted\n";

// A string literal cannot be given directly as a template argument, so each text is a named array
// with static storage, whose address can. Each array makes a separate Notice function without
// parameters, so the message is fixed at compile time and a script's arguments never reach it.
template <const char* Line>
void Notice()
{
    OutputConsoleOutput(Line);
}

// joystick_check_button reads its button first and answers 0 for one outside
// 1-32 without reading the stick.
struct ButtonInRange {
    // A guard that returns false ends the call before the bound function runs, so it must write
    // the answer itself. When it returns true it leaves the result to Joystick_ButtonDown.
    static bool Runs(RValue* result, int32_t, RValue* args)
    {
        // The stick is args[0] and the button args[1]; only the button is looked at here.
        const int32_t button = Arg_GetInt32(args, 1);
        // Both ends count as valid: buttons 1 and 32 go on to the stick, while 0 and 33 fall
        // through to the answer 0.
        if (button >= 1 && button <= 32) return true;
        RValue_SetReal(result, 0.0);
        return false;
    }
};

// device_mouse_dbclick_enable leaves the switch alone when given nothing.
struct Given {
    static bool Runs(RValue*, int32_t argc, RValue*) { return argc > 0; }
};

} // namespace

// Ties each script name to its handler. The first template argument is the function to call, the
// second a guard that decides whether it runs, and the rest are readers that fill its parameters
// from left to right, so their order must follow the handler's signature. An entry with the
// handler alone leaves guard and readers to the defaults of Bind.
void Interaction_RegisterBuiltins()
{
    Bind<Splash_SetCaption, Always, ArgText>("splash_set_caption", 1, 1);
    Bind<Splash_SetFullscreen>("splash_set_fullscreen", 1, 1);
    Bind<Splash_SetBorder>("splash_set_border", 1, 1);
    Bind<Splash_SetSize>("splash_set_size", 2, 1);
    Bind<Splash_SetAdapt>("splash_set_adapt", 1, 1);
    Bind<Splash_SetTop>("splash_set_top", 1, 1);
    Bind<Splash_SetColour>("splash_set_color", 1, 1);
    Bind<Splash_SetMain>("splash_set_main", 1, 1);
    Bind<Splash_SetScale>("splash_set_scale", 1, 1);
    Bind<Splash_SetCursor>("splash_set_cursor", 1, 1);
    Bind<Splash_SetInterrupt>("splash_set_interrupt", 1, 1);
    Bind<Splash_SetStopKey>("splash_set_stop_key", 1, 1);
    Bind<Splash_SetStopMouse>("splash_set_stop_mouse", 1, 1);
    // These three names share one handler, IO_ResetState, and not a Splash_ function, so it cannot
    // tell which of them was called.
    Bind<IO_ResetState>("splash_show_video", 2, 1);
    Bind<IO_ResetState>("splash_show_image", 2, 1);
    Bind<IO_ResetState>("splash_show_text", 2, 1);
    // For show_image("a.png", true, 500) only the true at args[1] is read; the name and the last
    // number are passed over. show_video has the same handler and reader, so a change to either
    // affects both.
    Bind<Splash_ShowImage, Always, BoolAt<1>>("show_image", 3, 1);
    Bind<Splash_ShowImage, Always, BoolAt<1>>("show_video", 3, 1);
    // The flag comes from args[1] and the colour from args[2]; args[0] and args[3] are not read.
    Bind<Splash_ShowText, Always, BoolAt<1>, IntAt<2>>("show_text", 4, 1);
    Bind<DialogScript_ShowMessage, Always, Value>("show_message", 1, 0);
    Bind<DialogScript_ShowQuestion, Always, Value>("show_question", 1, 0);
    Bind<DialogScript_ShowMessageAsync, Always, Value>("show_message_async", 1, 0);
    Bind<DialogScript_ShowQuestionAsync, Always, Value>("show_question_async", 1, 0);
    Bind<Splash_ShowError, Always, ArgText, Bool>("show_error", 2, 0);
    Bind<Splash_ShowInfo>("show_info", 0, 0);
    Bind<Splash_LoadInfo>("load_info", 1, 0);
    Bind<HighScore_Show>("highscore_show", 1, 0);
    Bind<HighScore_SetBackground>("highscore_set_background", 1, 0);
    Bind<HighScore_SetBorder>("highscore_set_border", 1, 0);
    // A call such as highscore_set_font(-1, 12, 0) stops at the guard, since its first argument is
    // a number.
    Bind<HighScore_SetFont, NamedByText>("highscore_set_font", 3, 0);
    Bind<HighScore_SetStrings, Always, ArgText, ArgText, ArgText>("highscore_set_strings", 3, 0);
    Bind<HighScore_SetColours>("highscore_set_colors", 3, 0);
    // Seven readers for seven arguments, one each and in script order; adding or moving one shifts
    // what the later parameters receive.
    Bind<HighScore_ShowWith, Always, Real, Int, Bool, Int, Int, ArgText, Int>("highscore_show_ext", 7, 0);
    Bind<HighScore_Clear>("highscore_clear", 0, 0);
    Bind<HighScore_Add, Always, ArgText, Int>("highscore_add", 2, 0);
    Bind<HighScore_AddCurrent>("highscore_add_current", 0, 0);
    Bind<HighScore_GetScore>("highscore_value", 1, 0);
    Bind<HighScore_NameText>("highscore_name", 1, 0);
    Bind<HighScore_Draw>("draw_highscore", 4, 0);
    Bind<Splash_ShowMessageExt>("show_message_ext", 4, 0);
    // The counts are those of the script functions, though Notice itself takes nothing; the
    // arguments are accepted and dropped.
    Bind<Notice<kMessageBackground>>("message_background", 1, 0);
    Bind<Notice<kMessageButton>>("message_button", 1, 0);
    Bind<Notice<kMessageAlpha>>("message_alpha", 1, 0);
    Bind<Notice<kMessageTextFont>>("message_text_font", 4, 0);
    Bind<Notice<kMessageButtonFont>>("message_button_font", 4, 0);
    Bind<Notice<kMessageInputFont>>("message_input_font", 4, 0);
    Bind<Notice<kMessageMouseColor>>("message_mouse_color", 1, 0);
    Bind<Notice<kMessageInputColor>>("message_input_color", 1, 0);
    Bind<Notice<kMessagePosition>>("message_position", 2, 0);
    Bind<Notice<kMessageSize>>("message_size", 2, 0);
    Bind<Notice<kMessageCaption>>("message_caption", 2, 0);
    Bind<Splash_ShowMenu>("show_menu", 2, 0);
    Bind<Splash_ShowMenuPos>("show_menu_pos", 4, 0);
    Bind<DialogScript_GetInteger, Always, ArgText, Value>("get_integer", 2, 0);
    // Has the same handler and readers as get_string_async, so a change to that handler reaches
    // both builtins.
    Bind<DialogScript_GetStringAsync, Always, ArgText, Value>("get_integer_async", 2, 0);
    Bind<DialogScript_GetString, Always, ArgText, Value>("get_string", 2, 0);
    Bind<DialogScript_GetStringAsync, Always, ArgText, Value>("get_string_async", 2, 0);
    Bind<DialogScript_GetLoginAsync, Always, ArgText, ArgText>("get_login_async", 2, 0);
    Bind<Splash_GetColour>("get_color", 1, 0);
    Bind<DialogScript_GetOpenFilename, Always, ArgText, ArgText>("get_open_filename", 2, 0);
    Bind<DialogScript_GetSaveFilename, Always, ArgText, ArgText>("get_save_filename", 2, 0);
    Bind<DialogScript_GetOpenFilenameExt, Always, ArgText, ArgText, ArgText, ArgText>("get_open_filename_ext", 4, 0);
    Bind<DialogScript_GetSaveFilenameExt, Always, ArgText, ArgText, ArgText, ArgText>("get_save_filename_ext", 4, 0);
    Bind<Splash_GetDirectory>("get_directory", 1, 0);
    Bind<Splash_GetDirectoryAlt>("get_directory_alt", 2, 0);
    Bind<Host_GetNumLock>("keyboard_get_numlock", 0, 0);
    Bind<Input_SetNumLock>("keyboard_set_numlock", 1, 0);
    // Press and release share Host_PostKey: Int reads the key from the script, and Fixed supplies
    // the true or false that tells them apart.
    Bind<Host_PostKey, Always, Int, Fixed<true>>("keyboard_key_press", 1, 0);
    Bind<Host_PostKey, Always, Int, Fixed<false>>("keyboard_key_release", 1, 0);
    Bind<IO_SetKeyMap>("keyboard_set_map", 2, 0);
    Bind<IO_MapKey>("keyboard_get_map", 1, 0);
    Bind<IO_UnsetKeyMap>("keyboard_unset_map", 0, 0);
    Bind<IO_KeyDown>("keyboard_check", 1, 0);
    Bind<IO_CheckKeyPressed>("keyboard_check_pressed", 1, 0);
    Bind<IO_CheckKeyReleased>("keyboard_check_released", 1, 0);
    Bind<Host_KeyDirect>("keyboard_check_direct", 1, 0);
    // Fixed<0> fills the first parameter without using up an argument, so the script's only
    // argument lands in the second: mouse_check_button(1) becomes IO_CheckMouseButton(0, 1).
    Bind<IO_CheckMouseButton, Always, Fixed<0>, Int>("mouse_check_button", 1, 0);
    Bind<IO_CheckMouseButtonPressed, Always, Fixed<0>, Int>("mouse_check_button_pressed", 1, 0);
    Bind<IO_CheckMouseButtonReleased, Always, Fixed<0>, Int>("mouse_check_button_released", 1, 0);
    Bind<IO_WheelUp, Always, Fixed<0>>("mouse_wheel_up", 0, 0);
    Bind<IO_WheelDown, Always, Fixed<0>>("mouse_wheel_down", 0, 0);
    // The format is asked once, while registering, and not at each call, so it must be known
    // before this function runs. For the newer format none of the joystick names are registered
    // here.
    if (!Archive_NewerFormat()) {
        Bind<Joystick_Exists>("joystick_exists", 1, 0);
        Bind<Joystick_Direction>("joystick_direction", 1, 0);
        Bind<Joystick_Name>("joystick_name", 1, 0);
        Bind<Joystick_Axes>("joystick_axes", 1, 0);
        Bind<Joystick_Buttons>("joystick_buttons", 1, 0);
        Bind<Joystick_HasPov>("joystick_has_pov", 1, 0);
        Bind<Joystick_ButtonDown, ButtonInRange>("joystick_check_button", 2, 0);
        Bind<Joystick_XPos>("joystick_xpos", 1, 0);
        Bind<Joystick_YPos>("joystick_ypos", 1, 0);
        Bind<Joystick_ZPos>("joystick_zpos", 1, 0);
        Bind<Joystick_RPos>("joystick_rpos", 1, 0);
        Bind<Joystick_UPos>("joystick_upos", 1, 0);
        Bind<Joystick_VPos>("joystick_vpos", 1, 0);
        Bind<Joystick_Pov>("joystick_pov", 1, 0);
    }
    Bind<Input_ClearKey>("keyboard_clear", 1, 0);
    Bind<Input_ClearMouseButton>("mouse_clear", 1, 0);
    Bind<Input_ClearAll>("io_clear", 0, 0);
    Bind<IO_PumpMessages>("io_handle", 0, 0);
    // The registered count is 0 although the handler is meant to get a value, so Given has to
    // check the real count on each call.
    Bind<Input_SetDoubleClick, Given>("device_mouse_dbclick_enable", 0, 0);
    Bind<Input_WaitForKey>("keyboard_wait", 0, 0);
    Bind<Input_WaitForButton>("mouse_wait", 0, 0);
    // These six names stay registered with a shared handler, so a script that mentions them still
    // finds a builtin of that name.
    Bind<NoEffect>("browser_input_capture", 1, 0);
    Bind<NoEffect>("gpio_set", 2, 0);
    Bind<NoEffect>("gpio_clear", 1, 0);
    Bind<NoEffect>("gpio_get", 1, 0);
    Bind<NoEffect>("gpio_set_mode", 2, 0);
    Bind<NoEffect>("F_GPIO_Set_Function", 2, 0);
}
