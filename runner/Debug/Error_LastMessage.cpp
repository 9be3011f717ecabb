#include "Debug/Error_LastMessage.h"

#include <cstring>

namespace {

// The last message, cut to fit, and the number raised since the last clear.
struct Error_LastMessageState {
    char text[1024];
    int count;
};
Error_LastMessageState s_lastMessage;

} // namespace

void Error_RecordRuntimeMessage(const char* message)
{
    std::strncpy(s_lastMessage.text, message ? message : "", sizeof s_lastMessage.text - 1);
    s_lastMessage.text[sizeof s_lastMessage.text - 1] = '\0';
    ++s_lastMessage.count;
}

const char* Error_LastRuntimeMessage()
{
    return s_lastMessage.text;
}

int Error_RuntimeMessageCount()
{
    return s_lastMessage.count;
}

void Error_ClearLastRuntimeMessage()
{
    s_lastMessage.text[0] = '\0';
    s_lastMessage.count = 0;
}
