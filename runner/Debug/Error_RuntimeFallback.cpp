/*
 * Formats each runtime error into a static buffer, counts it, prints it if there is an output
 * console, and returns to the caller.
 */
#include "Debug/Error_RuntimeFallback.h"

#include <cstdarg>
#include <cstdio>

#include "Debug/Console.h"
#include "Debug/Error_Runtime.h"

namespace {
char s_lastMessage[1024];
int s_messageCount;
} // namespace

// Weak, so a normal definition of Error_Runtime in the same link takes its place.
__attribute__((weak)) void Error_Runtime(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(s_lastMessage, sizeof(s_lastMessage), format, args);
    va_end(args);
    ++s_messageCount;
    if (g_OutputConsole) g_OutputConsole->Output("ERROR!!! :: %s\n", s_lastMessage);
}

const char* Error_LastRuntimeMessage()
{
    return s_lastMessage;
}

int Error_RuntimeMessageCount()
{
    return s_messageCount;
}

void Error_ClearLastRuntimeMessage()
{
    s_lastMessage[0] = '\0';
    s_messageCount = 0;
}
