/*
 * Holds what the debugger is to be told next and forwards control calls to the installed hooks.
 * Tags and console text are accepted only while s_link.connected is set, and the Take functions
 * hand them over and empty the store. The last error and the wait request are kept regardless of
 * the connection.
 */
#include "Debug/DebugLink.h"

#include <cstdio>
#include <cstring>

#include "Debug/Console.h"

namespace {

DebugLinkHooks s_hooks;

constexpr size_t kConsoleTextBytes = 32768;

// What the link keeps for the debugger between its status replies, and
// whether one is connected or the start waits for it.
struct DebugLink_State {
    bool waitRequested = false;
    bool connected = false;
    std::vector<DebugTag> tags;
    bool tagsWarned = false;
    std::string consoleText;
    std::string lastError;
};
DebugLink_State s_link;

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
    // Without a hook there is no wait, and the result reads as no step request.
    return s_hooks.waitWhilePaused ? s_hooks.waitWhilePaused() : false;
}

void Debug_StartBackgroundPoll()
{
    if (s_link.connected && s_hooks.startBackgroundPoll) s_hooks.startBackgroundPoll();
}

// Unlike the start, this does not ask for a connection, so a poll can still be stopped after the
// debugger has gone.
void Debug_StopBackgroundPoll()
{
    if (s_hooks.stopBackgroundPoll) s_hooks.stopBackgroundPoll();
}

bool Debug_WaitRequested()
{
    return s_link.waitRequested;
}

void Debug_SetWaitRequested(bool wait)
{
    s_link.waitRequested = wait;
}

bool Debug_IsConnected()
{
    return s_link.connected;
}

void Debug_SetConnectedFlag(bool connected)
{
    s_link.connected = connected;
    if (!connected) {
        // Leftovers must not reach the next debugger that connects. The last error and the wait
        // request stay; DebugLink_Reset clears those too.
        s_link.tags.clear();
        s_link.tagsWarned = false;
        s_link.consoleText.clear();
        s_link.consoleText.shrink_to_fit();
    }
}

void Debug_ResetInstructionCounter() {}

void DebugLink_Reset()
{
    s_link = DebugLink_State{};
}

void Debug_AddTagName(const char* text, int kind)
{
    if (!s_link.connected) return;
    if (int(s_link.tags.size()) >= kDebugMaxTags) {
        if (!s_link.tagsWarned) {
            // Set before the message goes out and cleared by Debug_TakeTags, so the warning
            // appears once per batch, at the 4097th tag.
            s_link.tagsWarned = true;
            DebugConsoleOutput("Tag name array exceeds max length of %i per frame (reduce calls to debug_event)\n",
                               kDebugMaxTags);
        }
        return;
    }
    // A tag's text is at most 511 characters.
    const char* t = text ? text : "";
    s_link.tags.push_back(DebugTag{uint16_t(kind), std::string(t, strnlen(t, 511))});
}

std::vector<DebugTag> Debug_TakeTags()
{
    std::vector<DebugTag> out;
    out.swap(s_link.tags);
    s_link.tagsWarned = false;
    return out;
}

void Debug_AppendConsoleText(const char* text)
{
    if (!s_link.connected || !text) return;
    const size_t n = std::strlen(text);
    // The text is kept while it stays at most 32,766 bytes; longer is dropped.
    if (s_link.consoleText.size() + n > kConsoleTextBytes - 2) return;
    if (s_link.consoleText.capacity() < kConsoleTextBytes) s_link.consoleText.reserve(kConsoleTextBytes);
    s_link.consoleText.append(text, n);
}

std::string Debug_TakeConsoleText()
{
    // Copied instead of swapped, so the reserved buffer stays for the next text.
    std::string out = s_link.consoleText;
    s_link.consoleText.clear();
    return out;
}

void Debug_SetLastError(const char* text)
{
    s_link.lastError = text ? text : "";
}

std::string Debug_TakeLastError()
{
    std::string out;
    out.swap(s_link.lastError);
    return out;
}
