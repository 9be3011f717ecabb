#include "Debug/ErrorState.h"

#include <string>

bool g_ErrorSuppressed = false;
bool g_RunError = false;
bool g_ErrorOccurred = false;
bool g_ErrorAborting = false;

namespace {
std::string s_lastErrorText;
}

const char* Error_GetLastText()
{
    return s_lastErrorText.c_str();
}

void Error_SetLastText(const char* text)
{
    s_lastErrorText = text ? text : "";
}

void Error_ResetState()
{
    g_ErrorSuppressed = false;
    g_RunError = false;
    g_ErrorOccurred = false;
    g_ErrorAborting = false;
    s_lastErrorText.clear();
}
