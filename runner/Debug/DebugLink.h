// The debugger link as the lower layers see it: the per-frame update, the
// held start, the wait of the error path, tags and console text for the
// next status reply. The link itself (server, requests) lives above; it
// installs its entries here at start-up. Until then the link is absent:
// nothing is connected and the calls do nothing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct DebugLinkHooks {
    void (*update)() = nullptr;
    // Waits until the game is resumed; true when a step request ended it.
    bool (*waitWhilePaused)() = nullptr;
    void (*startBackgroundPoll)() = nullptr;
    void (*stopBackgroundPoll)() = nullptr;
};
void DebugLink_Install(const DebugLinkHooks& hooks);

void Debug_Update();
bool Debug_WaitWhilePaused();
// Brackets of a modal dialog: the link is polled on a thread meanwhile.
void Debug_StartBackgroundPoll();
void Debug_StopBackgroundPoll();

// Whether the game's start waits for the debugger (set by the link before
// the game starts, cleared when the debugger lets it go).
bool Debug_WaitRequested();
void Debug_SetWaitRequested(bool wait);

bool Debug_IsConnected();
void Debug_SetConnectedFlag(bool connected);
// Not connected, no wait, no tags, text or error kept; the installed entries
// stay.
void DebugLink_Reset();

void Debug_ResetInstructionCounter();

// Adds a tag to the debugger status (kind 1 messages, 2 game events such as
// a room switch or a restart, 4 surfaces); nothing without a debugger link.
void Debug_AddTagName(const char* text, int kind);
struct DebugTag {
    uint16_t kind;
    std::string text;
};
// The tags since the last status reply (taken: the list is emptied).
std::vector<DebugTag> Debug_TakeTags();
constexpr int kDebugMaxTags = 4096;

// Console text echoed to the debugger while it is connected.
void Debug_AppendConsoleText(const char* text);
std::string Debug_TakeConsoleText();

// The last runtime error's report, shown by the debugger (taken: cleared).
void Debug_SetLastError(const char* text);
std::string Debug_TakeLastError();
