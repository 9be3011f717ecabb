#include "Debug/ErrorState.h"

#include "Platform/SharedString.h"

bool g_ErrorSuppressed = false;
bool g_RunError = false;
bool g_ErrorOccurred = false;
bool g_ErrorAborting = false;

namespace {
SharedString* s_lastErrorText = nullptr;
}

const char* Error_GetLastText()
{
    const char* text = s_lastErrorText ? s_lastErrorText->Text() : nullptr;
    return text ? text : "";
}

void Error_SetLastText(const char* text)
{
    SharedString* record = new SharedString(text ? text : "");
    SharedString_Release(s_lastErrorText);
    s_lastErrorText = record;
}

SharedString* Error_GetLastTextRecord()
{
    return s_lastErrorText;
}

void Error_SetOccurred(bool occurred)
{
    g_ErrorOccurred = occurred;
}

void Error_ResetState()
{
    g_ErrorSuppressed = false;
    g_RunError = false;
    g_ErrorOccurred = false;
    g_ErrorAborting = false;
    s_lastErrorText = SharedString_Release(s_lastErrorText);
}

void Error_ClearRunError()
{
    g_RunError = false;
}
