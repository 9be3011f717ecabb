// Flags of the runtime error path.
#pragma once

// Flags of the error path, owned by the error module and put back by
// Error_ResetState.
struct Error_State {
    // Set while the debugger evaluates a watch: errors are only counted.
    bool suppressed = false;
    // The current run failed; cleared by the code runner and the debugger.
    bool runError = false;
    // Value of the built-in variable error_occurred.
    bool occurred = false;
    // The user aborted: no further error is shown or recorded until a game
    // change clears it.
    bool aborting = false;
};
Error_State& Error_GetState();

// A new run of code starts with no error.
void Error_ClearRunError();
void Error_SetOccurred(bool occurred);

class SharedString;

// Last error text (built-in variable error_last); never null.
const char* Error_GetLastText();
// Its record (null before the first error); a new record replaces it on
// every recorded error.
SharedString* Error_GetLastTextRecord();
void Error_SetLastText(const char* text);

// Resets every flag and the last error text (new runner state, tests).
void Error_ResetState();
