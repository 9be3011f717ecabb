/*
 * Shows a modal message box through SDL, and falls back to a line on stderr plus the default
 * answer when the run is headless, has no display or SDL fails. One table describes each button
 * set with the indexes of its default and Escape answers, and both the visible box and the unseen
 * one answer from it. The headless flag starts out true, so no box appears until
 * Host_SetDialogsHeadless(false) is called.
 */
#include "Host/Host_Dialog.h"

#include "Host/Host_Process.h"
#include "Host/Host_Video.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <vector>

namespace {
// Atomic, so one thread may set it while another asks for a box.
std::atomic<bool> g_headless{true};

struct BoxButton {
    HostBoxResult result;
    const char* text;
};

// Both keys are indexes into buttons and must stay below its size: DefaultAnswer and ShowSdlBox
// index with them unchecked.
struct BoxKind {
    std::vector<BoxButton> buttons;   // in screen order, left to right
    size_t returnKey;                 // the default answer
    size_t escapeKey;                 // the answer of Escape or of closing the box
};

BoxKind KindOf(HostBoxButtons buttons)
{
    switch (buttons) {
    case HostBoxButtons::Ok: return {{{HostBoxResult::Ok, "OK"}}, 0, 0};
    case HostBoxButtons::OkCancel:
        return {{{HostBoxResult::Ok, "OK"}, {HostBoxResult::Cancel, "Cancel"}}, 0, 1};
    case HostBoxButtons::YesNo:
        return {{{HostBoxResult::Yes, "Yes"}, {HostBoxResult::No, "No"}}, 0, 1};
    case HostBoxButtons::AbortRetryIgnore:
        // No cancel button here: Escape goes on, as the default does.
        return {{{HostBoxResult::Abort, "Abort"},
                 {HostBoxResult::Retry, "Retry"},
                 {HostBoxResult::Ignore, "Ignore"}},
                2, 2};
    case HostBoxButtons::CodeError:
        return {{{HostBoxResult::Abort, "Abort"},
                 {HostBoxResult::Ignore, "Ignore"},
                 {HostBoxResult::Copy, "Copy"},
                 {HostBoxResult::Clear, "Clear"}},
                1, 1};
    // With Ignore gone, both keys fall back to Abort at index 0; CodeError has them on Ignore at
    // index 1.
    case HostBoxButtons::CodeErrorNoIgnore:
        return {{{HostBoxResult::Abort, "Abort"}, {HostBoxResult::Copy, "Copy"}, {HostBoxResult::Clear, "Clear"}},
                0, 0};
    }
    // Reached only by a value outside the enum; a lone OK keeps the list from being empty.
    return {{{HostBoxResult::Ok, "OK"}}, 0, 0};
}

// The answer of a box nobody can see.
HostBoxResult DefaultAnswer(HostBoxButtons buttons)
{
    BoxKind kind = KindOf(buttons);
    return kind.buttons[kind.returnKey].result;
}

// Shows the box; false when SDL cannot.
bool ShowSdlBox(const std::string& caption, const std::string& text, HostBoxButtons buttons,
                HostBoxResult& result)
{
    BoxKind kind = KindOf(buttons);
    const std::vector<BoxButton>& list = kind.buttons;
    // The SDL box only points into this vector and the two strings, so they must live until
    // SDL_ShowMessageBox returns.
    std::vector<SDL_MessageBoxButtonData> data(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        data[i].flags = 0;
        if (i == kind.returnKey) data[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (i == kind.escapeKey) data[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        // The id is the index in the list, so the hit leads straight back to a result: in a YesNo
        // box, hit 1 is No.
        data[i].buttonid = int(i);
        data[i].text = list[i].text;
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    box.window = nullptr;
    box.title = caption.c_str();
    box.message = text.c_str();
    box.numbuttons = int(data.size());
    box.buttons = data.data();
    int hit = -1;
    if (SDL_ShowMessageBox(&box, &hit) != 0) return false;
    // Closing the box without a button counts as Escape.
    result = (hit >= 0 && size_t(hit) < list.size()) ? list[size_t(hit)].result
                                                      : list[kind.escapeKey].result;
    return true;
}
} // namespace

void Host_SetDialogsHeadless(bool headless)
{
    g_headless = headless;
}

bool Host_DialogsAreHeadless()
{
    return g_headless;
}

void Host_PrintError(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    Host_NoteErrorLine();
}

HostBoxResult Host_ShowMessageBox(const std::string& caption, const std::string& text,
                                  HostBoxButtons buttons)
{
    if (!g_headless && Host_HasDisplay()) {
        HostBoxResult result = HostBoxResult::Ok;
        // A box that SDL fails to show falls through to the stderr path, so the text is not lost.
        if (ShowSdlBox(caption, text, buttons, result)) return result;
    }
    if (caption.empty()) std::fprintf(stderr, "%s\n", text.c_str());
    else std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    Host_NoteErrorLine();
    return DefaultAnswer(buttons);
}
