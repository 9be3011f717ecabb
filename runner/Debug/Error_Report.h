// The runtime error report: built round a message with the current event,
// object and call trace, then shown, printed and recorded as the last error.
#pragma once
#include <cstdarg>

// Builds and shows the full report; "FATAL " in front when fatal. A fatal
// report offers no ignore and ends the game through Error_Display.
void Error_ReportRuntime(const char* message, bool fatal);

// The end of every fatal error: records and reports the formatted message,
// then ends the game when an exit game is set, else the process with the
// exit code.
void Error_RaiseFatal(const char* format, va_list args, int exitCode);

// Shows or prints a finished report, records it as the last error and, on
// abort, ends the game (pending room -400, quit posted). Ignored while
// aborting.
void Error_Display(const char* message, bool abort);

// The "Code Error" box (or the debugger when connected); true on abort.
bool Error_ShowDialog(const char* text, bool allowIgnore);

// What the last Error_ShowDialog put into the error dialog's record.
struct ErrorDialogRecord {
    const char* text; // the box text, never null
    bool allowIgnore;
};
ErrorDialogRecord Error_GetDialogRecord();
// Empties the record: no text, no ignore offered.
void Error_ClearDialogRecord();
