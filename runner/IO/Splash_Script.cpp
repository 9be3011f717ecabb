/*
 * Keeps the script's splash settings in one static record and answers its screen and dialog calls
 * without drawing anything. Plain setters only store a value, while the image and text calls also
 * derive two settings from their argument and then reset the input state. Calls for dialogs this
 * runner lacks print a notice and return a fixed answer, so a script carries on at once. Error
 * reports take their own path, through the runtime error reporter.
 */
#include "IO/Splash_Script.h"

#include <string>

#include "Archive/GameHeader.h"
#include "Debug/Console.h"
#include "Debug/DebugLink.h"
#include "Debug/Error_Report.h"
#include "IO/Input_Events.h"

namespace {

// Starts with the flags off and the numbers at 0; a value lasts until a later setter or show call
// overwrites it.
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

} // namespace

void Splash_SetCaption(const char* caption)
{
    // The text is copied into the record, so the caller's buffer may go away afterwards; caption
    // must not be null.
    s_splash.caption = caption;
}

void Splash_SetFullscreen(bool on) { s_splash.fullscreen = on; }
void Splash_SetBorder(bool on) { s_splash.border = on; }
void Splash_SetAdapt(bool on) { s_splash.adapt = on; }
void Splash_SetTop(bool on) { s_splash.top = on; }
void Splash_SetMain(bool on) { s_splash.main = on; }
void Splash_SetCursor(bool on) { s_splash.cursor = on; }
void Splash_SetInterrupt(bool on) { s_splash.interrupt = on; }
void Splash_SetStopKey(bool on) { s_splash.stopKey = on; }
void Splash_SetStopMouse(bool on) { s_splash.stopMouse = on; }

void Splash_SetSize(int32_t width, int32_t height)
{
    s_splash.width = width;
    s_splash.height = height;
}

void Splash_SetColour(int32_t colour)
{
    s_splash.colour = colour;
}

void Splash_SetScale(double scale)
{
    s_splash.scale = scale;
}

void Splash_ShowImage(bool fullscreen)
{
    s_splash.fullscreen = fullscreen;
    // The two flags are kept as opposites here, replacing what Splash_SetFullscreen and
    // Splash_SetMain stored before.
    s_splash.main = !fullscreen;
    IO_ResetState();
}

void Splash_ShowText(bool fullscreen, int32_t colour)
{
    s_splash.fullscreen = fullscreen;
    s_splash.main = !fullscreen;
    s_splash.colour = colour;
    IO_ResetState();
}

void Splash_ShowError(const char* message, bool abort)
{
    Error_ReportRuntime(message, abort);
    // The tag is added after the report, and only when both conditions hold.
    if (Archive_NewerFormat() && GameHeader_Get().debuggerDisabled == 0) Debug_AddTagName("Show error", 1);
}

void Splash_ShowInfo()
{
    OutputConsoleOutput("show_info(str) not supported\n");
    IO_ResetState();
}

double Splash_LoadInfo()
{
    OutputConsoleOutput("load_info(str) not supported\n");
    return 0;
}

double Splash_ShowMessageExt()
{
    OutputConsoleOutput("show_message_ext(str,but1,but2,but3) not impleneted\n");
    IO_ResetState();
    return 1;
}

double Splash_ShowMenu()
{
    OutputConsoleOutput("show_menu(str,default) not implemented.\n");
    IO_ResetState();
    return 0;
}

double Splash_ShowMenuPos()
{
    OutputConsoleOutput("show_menu_pos(X,Y,str,default) not implemented.\n");
    IO_ResetState();
    return 0;
}

double Splash_GetColour()
{
    OutputConsoleOutput("get_color(def) is not implemented\n");
    IO_ResetState();
    return 0;
}

const char* Splash_GetDirectory()
{
    OutputConsoleOutput("get_directory(dname) not implemented.\n");
    IO_ResetState();
    // A literal lasts for the whole run: the caller may keep the pointer but must not free it.
    return "";
}

const char* Splash_GetDirectoryAlt()
{
    OutputConsoleOutput("get_directory_alt(capt,root) not implemented.\n");
    IO_ResetState();
    return "";
}
