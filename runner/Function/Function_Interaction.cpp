// The high-score table, the legacy joysticks and the splash and message-box
// builtins this runner keeps as settings or stubs.
#include <string>

#include "Archive/GameHeader.h"
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Console.h"
#include "Debug/DebugLink.h"
#include "Debug/Error_Report.h"
#include "Function/Function_ArgText.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Dialog.h"
#include "Function/Function_Interaction.h"
#include "IO/HighScore.h"
#include "IO/Input_Events.h"
#include "Option/Run_State.h"

namespace {

struct SplashSettings {
    std::string caption;
    bool fullscreen = false;
    int32_t width = 0, height = 0;
    bool adapt = false, border = false, top = false, main = false, cursor = false, interrupt = false;
    bool stopKey = false, stopMouse = false;
    int32_t colour = 0;
    double scale = 0;
};

SplashSettings s_splash;

void Real(RValue* result, double v)
{
    RValue_SetReal(result, v);
}

} // namespace

FUNCTION_BUILTIN(F_SplashSetCaption)
{
    CArgText text(args, 0);
    s_splash.caption = text.Text();
}

#define SPLASH_BOOL(name, field)                                                                           \
    FUNCTION_BUILTIN(name) { s_splash.field = Arg_GetBool(args, 0); }
SPLASH_BOOL(F_SplashSetFullscreen, fullscreen)
SPLASH_BOOL(F_SplashSetBorder, border)
SPLASH_BOOL(F_SplashSetAdapt, adapt)
SPLASH_BOOL(F_SplashSetTop, top)
SPLASH_BOOL(F_SplashSetMain, main)
SPLASH_BOOL(F_SplashSetCursor, cursor)
SPLASH_BOOL(F_SplashSetInterrupt, interrupt)
SPLASH_BOOL(F_SplashSetStopKey, stopKey)
SPLASH_BOOL(F_SplashSetStopMouse, stopMouse)
#undef SPLASH_BOOL

FUNCTION_BUILTIN(F_SplashSetSize)
{
    s_splash.width = Arg_GetInt32(args, 0);
    s_splash.height = Arg_GetInt32(args, 1);
}

FUNCTION_BUILTIN(F_SplashSetColor)
{
    s_splash.colour = Arg_GetInt32(args, 0);
}

FUNCTION_BUILTIN(F_SplashSetScale)
{
    s_splash.scale = Arg_GetReal(args, 0);
}

// Splash screens show nothing here; like a shown one they end with the input
// cleared.
FUNCTION_BUILTIN(F_SplashShow)
{
    IO_ResetState();
}

FUNCTION_BUILTIN(F_ShowImage)
{
    s_splash.fullscreen = Arg_GetBool(args, 1);
    s_splash.main = !s_splash.fullscreen;
    IO_ResetState();
}

FUNCTION_BUILTIN(F_ShowText)
{
    s_splash.fullscreen = Arg_GetBool(args, 1);
    s_splash.main = !s_splash.fullscreen;
    s_splash.colour = Arg_GetInt32(args, 2);
    IO_ResetState();
}

FUNCTION_BUILTIN(F_ShowError)
{
    CArgText text(args, 0);
    const bool abort = Arg_GetBool(args, 1);
    Error_ReportRuntime(text.Text(), abort);
    if (g_NewerFormat && g_GameHeader.debuggerDisabled == 0) Debug_AddTagName("Show error", 1);
}

FUNCTION_BUILTIN(F_ShowInfo)
{
    OutputConsoleOutput("show_info(str) not supported\n");
    IO_ResetState();
}

FUNCTION_BUILTIN(F_LoadInfo)
{
    OutputConsoleOutput("load_info(str) not supported\n");
    Real(result, 0);
}

FUNCTION_BUILTIN(F_HighscoreShow)
{
    (void)Arg_GetReal(args, 0);
    IO_ResetState();
}

FUNCTION_BUILTIN(F_HighscoreSetBackground)
{
    HighScore_EditSettings().background = Arg_GetInt32(args, 0);
}

FUNCTION_BUILTIN(F_HighscoreSetBorder)
{
    HighScore_EditSettings().border = Arg_GetBool(args, 0);
}

FUNCTION_BUILTIN(F_HighscoreSetFont)
{
    if (RValue_Kind(&args[0]) != VALUE_STRING || !RValue_GetText(&args[0])) return;
    HighScore_EditSettings().fontName = RValue_GetText(&args[0]);
    HighScore_EditSettings().fontSize = Arg_GetInt32(args, 1);
}

FUNCTION_BUILTIN(F_HighscoreSetStrings)
{
    CArgText caption(args, 0), nobody(args, 1), escape(args, 2);
    HighScoreSettings& s = HighScore_EditSettings();
    s.caption = caption.Text();
    s.nobody = nobody.Text();
    s.escape = escape.Text();
}

FUNCTION_BUILTIN(F_HighscoreSetColors)
{
    HighScoreSettings& s = HighScore_EditSettings();
    s.backColour = Arg_GetInt32(args, 0);
    s.newColour = Arg_GetInt32(args, 1);
    s.otherColour = Arg_GetInt32(args, 2);
}

FUNCTION_BUILTIN(F_HighscoreShowExt)
{
    HighScoreSettings& s = HighScore_EditSettings();
    (void)Arg_GetReal(args, 0);
    s.background = Arg_GetInt32(args, 1);
    s.border = Arg_GetBool(args, 2);
    s.newColour = Arg_GetInt32(args, 3);
    s.otherColour = Arg_GetInt32(args, 4);
    CArgText font(args, 5);
    s.fontName = font.Text();
    s.fontSize = Arg_GetInt32(args, 6);
    IO_ResetState();
}

FUNCTION_BUILTIN(F_HighscoreClear)
{
    HighScore_Clear();
}

FUNCTION_BUILTIN(F_HighscoreAdd)
{
    CArgText name(args, 0);
    HighScore_Add(name.Text(), Arg_GetInt32(args, 1));
}

FUNCTION_BUILTIN(F_HighscoreAddCurrent)
{
    HighScore_Add("DEFAULT", int32_t(g_RunState.score));
    IO_ResetState();
}

FUNCTION_BUILTIN(F_HighscoreValue)
{
    Real(result, HighScore_GetScore(Arg_GetInt32(args, 0)));
}

FUNCTION_BUILTIN(F_HighscoreName)
{
    // An entry without a name gives a string without text; a position
    // outside the table an empty one.
    const int32_t position = Arg_GetInt32(args, 0);
    const bool nameless = position >= 1 && position <= HighScore_Entries && !HighScore_HasName(position);
    RValue_SetString(result, nameless ? nullptr : HighScore_GetName(position).c_str());
}

FUNCTION_BUILTIN(F_DrawHighscore)
{
    HighScore_Draw(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3));
}

FUNCTION_BUILTIN(F_ShowMessageExt)
{
    OutputConsoleOutput("show_message_ext(str,but1,but2,but3) not impleneted\n");
    Real(result, 1);
    IO_ResetState();
}

#define PRINT_STUB(name, line)                                                                             \
    FUNCTION_BUILTIN(name) { OutputConsoleOutput(line); }
PRINT_STUB(F_MessageBackground, "message_background(back) not impleneted\n")
PRINT_STUB(F_MessageButton, "message_button(spr) not impleneted\n")
PRINT_STUB(F_MessageAlpha, "message_alpha(alpha) not impleneted\n")
PRINT_STUB(F_MessageTextFont, "message_text_font(name,size,color,style) not impleneted\n")
PRINT_STUB(F_MessageButtonFont, "message_button_font(name,size,color,style) not impleneted\n")
PRINT_STUB(F_MessageInputFont, "message_input_font(name,size,color,style) not impleneted\n")
PRINT_STUB(F_MessageMouseColor, "message_mouse_color(col) not impleneted\n")
PRINT_STUB(F_MessageInputColor, "message_input_color(col) not impleneted\n")
PRINT_STUB(F_MessagePosition, "message_position(x,y) not impleneted\n")
PRINT_STUB(F_MessageSize, "message_size(w,h)not impleneted\n")
PRINT_STUB(F_MessageCaption, "message_caption(show,str) not impleneted\n")
#undef PRINT_STUB

FUNCTION_BUILTIN(F_ShowMenu)
{
    OutputConsoleOutput("show_menu(str,default) not implemented.\n");
    Real(result, 0);
    IO_ResetState();
}

FUNCTION_BUILTIN(F_ShowMenuPos)
{
    OutputConsoleOutput("show_menu_pos(X,Y,str,default) not implemented.\n");
    Real(result, 0);
    IO_ResetState();
}

FUNCTION_BUILTIN(F_GetColor)
{
    OutputConsoleOutput("get_color(def) is not implemented\n");
    Real(result, 0);
    IO_ResetState();
}

FUNCTION_BUILTIN(F_GetDirectory)
{
    OutputConsoleOutput("get_directory(dname) not implemented.\n");
    RValue_SetString(result, "");
    IO_ResetState();
}

FUNCTION_BUILTIN(F_GetDirectoryAlt)
{
    OutputConsoleOutput("get_directory_alt(capt,root) not implemented.\n");
    RValue_SetString(result, "");
    IO_ResetState();
}

namespace {

// Joystick 2 is the second; every other number the first.
int JoystickIndex(const RValue* args)
{
    return Arg_GetInt32(args, 0) == 2 ? 1 : 0;
}

bool ReadJoystick(const RValue* args, JoystickReading& r)
{
    return Joystick_Read(JoystickIndex(args), &r);
}

// An axis position as -1 .. about 1.
void AxisResult(RValue* result, const RValue* args, uint32_t JoystickReading::* axis)
{
    JoystickReading r{};
    Real(result, ReadJoystick(args, r) ? double(r.*axis) / 32767.0 - 1.0 : 0.0);
}

} // namespace

FUNCTION_BUILTIN(F_JoystickExists)
{
    JoystickReading r{};
    Real(result, ReadJoystick(args, r) ? 1 : 0);
}

// The keypad key of the stick's direction; centre when it cannot be read.
FUNCTION_BUILTIN(F_JoystickDirection)
{
    JoystickReading r{};
    if (!ReadJoystick(args, r)) {
        Real(result, 101);
        return;
    }
    const int row = r.y <= 19999 ? 6 : r.y < 44001 ? 3 : 0;
    const int column = r.x < 20000 ? 97 : r.x < 44001 ? 98 : 99;
    Real(result, column + row);
}

FUNCTION_BUILTIN(F_JoystickName)
{
    JoystickCaps caps{};
    RValue_SetString(result, Joystick_Describe(JoystickIndex(args), &caps) ? caps.name : "");
}

FUNCTION_BUILTIN(F_JoystickAxes)
{
    JoystickCaps caps{};
    Real(result, Joystick_Describe(JoystickIndex(args), &caps) ? caps.axes : 0);
}

FUNCTION_BUILTIN(F_JoystickButtons)
{
    JoystickCaps caps{};
    Real(result, Joystick_Describe(JoystickIndex(args), &caps) ? caps.buttons : 0);
}

FUNCTION_BUILTIN(F_JoystickHasPov)
{
    JoystickCaps caps{};
    Real(result, Joystick_Describe(JoystickIndex(args), &caps) && caps.hasPov ? 1 : 0);
}

FUNCTION_BUILTIN(F_JoystickCheckButton)
{
    const int32_t button = Arg_GetInt32(args, 1);
    JoystickReading r{};
    if (button < 1 || button > 32 || !ReadJoystick(args, r)) {
        Real(result, 0);
        return;
    }
    Real(result, (r.buttons >> (button - 1)) & 1u);
}

FUNCTION_BUILTIN(F_JoystickXpos) { AxisResult(result, args, &JoystickReading::x); }
FUNCTION_BUILTIN(F_JoystickYpos) { AxisResult(result, args, &JoystickReading::y); }
FUNCTION_BUILTIN(F_JoystickZpos) { AxisResult(result, args, &JoystickReading::z); }
FUNCTION_BUILTIN(F_JoystickRpos) { AxisResult(result, args, &JoystickReading::r); }
FUNCTION_BUILTIN(F_JoystickUpos) { AxisResult(result, args, &JoystickReading::u); }
FUNCTION_BUILTIN(F_JoystickVpos) { AxisResult(result, args, &JoystickReading::v); }

FUNCTION_BUILTIN(F_JoystickPov)
{
    JoystickReading r{};
    const double degrees = ReadJoystick(args, r) ? double(r.pov) / 100.0 : 1000.0;
    Real(result, degrees > 360 ? -1 : degrees);
}

void Interaction_RegisterSplashDialogsScores()
{
    Builtin_Register("splash_set_caption", F_SplashSetCaption, 1, 1);
    Builtin_Register("splash_set_fullscreen", F_SplashSetFullscreen, 1, 1);
    Builtin_Register("splash_set_border", F_SplashSetBorder, 1, 1);
    Builtin_Register("splash_set_size", F_SplashSetSize, 2, 1);
    Builtin_Register("splash_set_adapt", F_SplashSetAdapt, 1, 1);
    Builtin_Register("splash_set_top", F_SplashSetTop, 1, 1);
    Builtin_Register("splash_set_color", F_SplashSetColor, 1, 1);
    Builtin_Register("splash_set_main", F_SplashSetMain, 1, 1);
    Builtin_Register("splash_set_scale", F_SplashSetScale, 1, 1);
    Builtin_Register("splash_set_cursor", F_SplashSetCursor, 1, 1);
    Builtin_Register("splash_set_interrupt", F_SplashSetInterrupt, 1, 1);
    Builtin_Register("splash_set_stop_key", F_SplashSetStopKey, 1, 1);
    Builtin_Register("splash_set_stop_mouse", F_SplashSetStopMouse, 1, 1);
    Builtin_Register("splash_show_video", F_SplashShow, 2, 1);
    Builtin_Register("splash_show_image", F_SplashShow, 2, 1);
    Builtin_Register("splash_show_text", F_SplashShow, 2, 1);
    Builtin_Register("show_image", F_ShowImage, 3, 1);
    Builtin_Register("show_video", F_ShowImage, 3, 1);
    Builtin_Register("show_text", F_ShowText, 4, 1);
    Builtin_Register("show_message", F_ShowMessage, 1, 0);
    Builtin_Register("show_question", F_ShowQuestion, 1, 0);
    Builtin_Register("show_message_async", F_ShowMessageAsync, 1, 0);
    Builtin_Register("show_question_async", F_ShowQuestionAsync, 1, 0);
    Builtin_Register("show_error", F_ShowError, 2, 0);
    Builtin_Register("show_info", F_ShowInfo, 0, 0);
    Builtin_Register("load_info", F_LoadInfo, 1, 0);
    Builtin_Register("highscore_show", F_HighscoreShow, 1, 0);
    Builtin_Register("highscore_set_background", F_HighscoreSetBackground, 1, 0);
    Builtin_Register("highscore_set_border", F_HighscoreSetBorder, 1, 0);
    Builtin_Register("highscore_set_font", F_HighscoreSetFont, 3, 0);
    Builtin_Register("highscore_set_strings", F_HighscoreSetStrings, 3, 0);
    Builtin_Register("highscore_set_colors", F_HighscoreSetColors, 3, 0);
    Builtin_Register("highscore_show_ext", F_HighscoreShowExt, 7, 0);
    Builtin_Register("highscore_clear", F_HighscoreClear, 0, 0);
    Builtin_Register("highscore_add", F_HighscoreAdd, 2, 0);
    Builtin_Register("highscore_add_current", F_HighscoreAddCurrent, 0, 0);
    Builtin_Register("highscore_value", F_HighscoreValue, 1, 0);
    Builtin_Register("highscore_name", F_HighscoreName, 1, 0);
    Builtin_Register("draw_highscore", F_DrawHighscore, 4, 0);
    Builtin_Register("show_message_ext", F_ShowMessageExt, 4, 0);
    Builtin_Register("message_background", F_MessageBackground, 1, 0);
    Builtin_Register("message_button", F_MessageButton, 1, 0);
    Builtin_Register("message_alpha", F_MessageAlpha, 1, 0);
    Builtin_Register("message_text_font", F_MessageTextFont, 4, 0);
    Builtin_Register("message_button_font", F_MessageButtonFont, 4, 0);
    Builtin_Register("message_input_font", F_MessageInputFont, 4, 0);
    Builtin_Register("message_mouse_color", F_MessageMouseColor, 1, 0);
    Builtin_Register("message_input_color", F_MessageInputColor, 1, 0);
    Builtin_Register("message_position", F_MessagePosition, 2, 0);
    Builtin_Register("message_size", F_MessageSize, 2, 0);
    Builtin_Register("message_caption", F_MessageCaption, 2, 0);
    Builtin_Register("show_menu", F_ShowMenu, 2, 0);
    Builtin_Register("show_menu_pos", F_ShowMenuPos, 4, 0);
    Builtin_Register("get_integer", F_GetInteger, 2, 0);
    Builtin_Register("get_integer_async", F_GetIntegerAsync, 2, 0);
    Builtin_Register("get_string", F_GetString, 2, 0);
    Builtin_Register("get_string_async", F_GetStringAsync, 2, 0);
    Builtin_Register("get_login_async", F_GetLoginAsync, 2, 0);
    Builtin_Register("get_color", F_GetColor, 1, 0);
    Builtin_Register("get_open_filename", F_GetOpenFilename, 2, 0);
    Builtin_Register("get_save_filename", F_GetSaveFilename, 2, 0);
    Builtin_Register("get_open_filename_ext", F_GetOpenFilenameExt, 4, 0);
    Builtin_Register("get_save_filename_ext", F_GetSaveFilenameExt, 4, 0);
    Builtin_Register("get_directory", F_GetDirectory, 1, 0);
    Builtin_Register("get_directory_alt", F_GetDirectoryAlt, 2, 0);
}

void Interaction_RegisterJoysticks()
{
    Builtin_Register("joystick_exists", F_JoystickExists, 1, 0);
    Builtin_Register("joystick_direction", F_JoystickDirection, 1, 0);
    Builtin_Register("joystick_name", F_JoystickName, 1, 0);
    Builtin_Register("joystick_axes", F_JoystickAxes, 1, 0);
    Builtin_Register("joystick_buttons", F_JoystickButtons, 1, 0);
    Builtin_Register("joystick_has_pov", F_JoystickHasPov, 1, 0);
    Builtin_Register("joystick_check_button", F_JoystickCheckButton, 2, 0);
    Builtin_Register("joystick_xpos", F_JoystickXpos, 1, 0);
    Builtin_Register("joystick_ypos", F_JoystickYpos, 1, 0);
    Builtin_Register("joystick_zpos", F_JoystickZpos, 1, 0);
    Builtin_Register("joystick_rpos", F_JoystickRpos, 1, 0);
    Builtin_Register("joystick_upos", F_JoystickUpos, 1, 0);
    Builtin_Register("joystick_vpos", F_JoystickVpos, 1, 0);
    Builtin_Register("joystick_pov", F_JoystickPov, 1, 0);
}
