#include "Debug/DebugLink.h"

#include <cstdio>
#include <cstring>

#include "Debug/Console.h"

namespace {

DebugLinkHooks s_hooks;
bool s_waitRequested = false;
bool s_connected = false;

std::vector<DebugTag> s_tags;
bool s_tagsWarned = false;

constexpr size_t kConsoleTextBytes = 32768;
std::string s_consoleText;

std::string s_lastError;

} // namespace

void DebugLink_Install(const DebugLinkHooks& hooks)
{
    s_hooks = hooks;
}

void Debug_Update()
{
    if (s_hooks.update) s_hooks.update();
}

bool Debug_WaitWhilePaused()
{
    return s_hooks.waitWhilePaused ? s_hooks.waitWhilePaused() : false;
}

void Debug_StartBackgroundPoll()
{
    if (s_connected && s_hooks.startBackgroundPoll) s_hooks.startBackgroundPoll();
}

void Debug_StopBackgroundPoll()
{
    if (s_hooks.stopBackgroundPoll) s_hooks.stopBackgroundPoll();
}

bool Debug_WaitRequested()
{
    return s_waitRequested;
}

void Debug_SetWaitRequested(bool wait)
{
    s_waitRequested = wait;
}

bool Debug_IsConnected()
{
    return s_connected;
}

void Debug_SetConnectedFlag(bool connected)
{
    s_connected = connected;
    if (!connected) {
        s_tags.clear();
        s_tagsWarned = false;
        s_consoleText.clear();
        s_consoleText.shrink_to_fit();
    }
}

void Debug_ResetInstructionCounter() {}

void Debug_AddTagName(const char* text, int kind)
{
    if (!s_connected) return;
    if (int(s_tags.size()) >= kDebugMaxTags) {
        if (!s_tagsWarned) {
            s_tagsWarned = true;
            DebugConsoleOutput("Tag name array exceeds max length of %i per frame (reduce calls to debug_event)\n",
                               kDebugMaxTags);
        }
        return;
    }
    // A tag's text is at most 511 characters.
    const char* t = text ? text : "";
    s_tags.push_back(DebugTag{uint16_t(kind), std::string(t, strnlen(t, 511))});
}

std::vector<DebugTag> Debug_TakeTags()
{
    std::vector<DebugTag> out;
    out.swap(s_tags);
    s_tagsWarned = false;
    return out;
}

void Debug_AppendConsoleText(const char* text)
{
    if (!s_connected || !text) return;
    const size_t n = std::strlen(text);
    // The text is kept while it stays at most 32,766 bytes; longer is dropped.
    if (s_consoleText.size() + n > kConsoleTextBytes - 2) return;
    if (s_consoleText.capacity() < kConsoleTextBytes) s_consoleText.reserve(kConsoleTextBytes);
    s_consoleText.append(text, n);
}

std::string Debug_TakeConsoleText()
{
    std::string out = s_consoleText;
    s_consoleText.clear();
    return out;
}

void Debug_SetLastError(const char* text)
{
    s_lastError = text ? text : "";
}

std::string Debug_TakeLastError()
{
    std::string out;
    out.swap(s_lastError);
    return out;
}
