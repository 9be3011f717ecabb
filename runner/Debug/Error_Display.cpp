/*
 * Takes a finished report through its last steps: dialog, stored text, console line and, on abort,
 * the end of the game. Abort can come from the caller, a hook or the dialog's answer.
 */
#include "Debug/Console.h"
#include "Debug/ErrorHooks.h"
#include "Debug/ErrorState.h"
#include "Debug/Error_Report.h"

void Error_Display(const char* message, bool abort)
{
    if (Error_GetState().aborting) return;
    if (!message) message = "";
    if (ErrorHook_AbortOnAllErrors()) abort = true;

    if (!ErrorHook_Headless()) {
        ErrorHook_ApplyDisplayReset();
        if (ErrorHook_ShowErrors()) {
            if (abort)
                Error_ShowDialog(message, false);
            else
                abort = Error_ShowDialog(message, true);
        }
    }

    ErrorHook_ClearInput();
    Error_SetLastText(message);
    if (!Error_GetState().suppressed) Console_Output()->Output("ERROR!!! :: %s\n", message);
    Error_GetState().occurred = true;

    if (abort) {
        // From here on the test at the top drops every later error.
        Error_GetState().aborting = true;
        ErrorHook_EndGame(ErrorGameEnd::Abort);
        ErrorHook_PostQuit();
    }
}
