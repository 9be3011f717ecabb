// Flags of the runtime error path.
#pragma once

// Set while the debugger evaluates a watch: errors are only counted.
extern bool g_ErrorSuppressed;
// The current run failed; cleared by the code runner and the debugger.
extern bool g_RunError;
// A new run of code starts with no error.
void Error_ClearRunError();
// Value of the built-in variable error_occurred.
extern bool g_ErrorOccurred;
void Error_SetOccurred(bool occurred);
// The user aborted: no further error is shown or recorded until a game change
// clears it.
extern bool g_ErrorAborting;

class SharedString;

// Last error text (built-in variable error_last); never null.
const char* Error_GetLastText();
// Its record (null before the first error); a new record replaces it on
// every recorded error.
SharedString* Error_GetLastTextRecord();
void Error_SetLastText(const char* text);

// Resets every flag and the last error text (new runner state, tests).
void Error_ResetState();
