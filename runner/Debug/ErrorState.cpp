/*
 * Keeps one static record for the whole error path: flags that callers change in place through a
 * reference, and the last error's text in a released-and-replaced SharedString.
 */
#include "Debug/ErrorState.h"

#include "Platform/SharedString.h"

namespace {

// The error path's state: the flags and the last error's text.
struct Error_Record {
    Error_State flags;
    SharedString* lastText = nullptr;
};
Error_Record s_error;

} // namespace

Error_State& Error_GetState()
{
    return s_error.flags;
}

const char* Error_GetLastText()
{
    const char* text = s_error.lastText ? s_error.lastText->Text() : nullptr;
    return text ? text : "";
}

void Error_SetLastText(const char* text)
{
    // The new record is built before the old one is released, so text that came from
    // Error_GetLastText is still valid here.
    SharedString* record = new SharedString(text ? text : "");
    SharedString_Release(s_error.lastText);
    s_error.lastText = record;
}

SharedString* Error_GetLastTextRecord()
{
    return s_error.lastText;
}

void Error_SetOccurred(bool occurred)
{
    s_error.flags.occurred = occurred;
}

void Error_ResetState()
{
    s_error.flags = Error_State{};
    s_error.lastText = SharedString_Release(s_error.lastText);
}

void Error_ClearRunError()
{
    s_error.flags.runError = false;
}
