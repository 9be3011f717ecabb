#include "Debug/Error_LastMessage.h"

#include <cstring>

namespace {
char s_lastMessage[1024];
int s_messageCount;
} // namespace

void Error_RecordRuntimeMessage(const char* message)
{
    std::strncpy(s_lastMessage, message ? message : "", sizeof s_lastMessage - 1);
    s_lastMessage[sizeof s_lastMessage - 1] = '\0';
    ++s_messageCount;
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
