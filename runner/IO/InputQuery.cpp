/*
 * Runs host dialogs in two ways. The modal calls open a dialog and loop, pumping window messages,
 * until it answers. The asynchronous calls queue a request and return its id; the dialog at the
 * front is opened and polled through the request's per-frame callback, and its answer marks the
 * request complete. The completion callback then builds the event map, drops the id and opens the
 * next dialog. When the host cannot open a dialog, both ways log a line and go on with a default
 * answer.
 */
#include "IO/InputQuery.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

#include "DataStructures/DsEntryPoints.h"
#include "Debug/Console.h"
#include "Host/Host_Dialogs.h"
#include "IO/AsyncRequest.h"
#include "IO/Input_Pump.h"
#include "Platform/Timer.h"

namespace {

enum DialogType { kInput = 0, kQuestion = 1, kMessage = 2, kLogin = 3 };

// One asynchronous dialog, made as a request so that the request list can find it by id, poll it
// through perFrame and report it through InputDone.
struct DIALOG_REQ_CONTEXT final : HTTP_REQ_CONTEXT {
    DIALOG_REQ_CONTEXT(int type_, std::string a, std::string b, std::string c, AsyncCompletion done)
        : HTTP_REQ_CONTEXT(nullptr, 0, done, nullptr, nullptr, false), type(type_), first(std::move(a)),
          second(std::move(b)), third(std::move(c))
    {
    }
    int type;
    // Input: caption, prompt, default. Question and message: caption, text.
    // Login: user name, password.
    std::string first, second, third;
    // Stays -1 while no host dialog belongs to this request; PollOpen then does nothing.
    int handle = -1;
    int32_t status = 0;
    std::string result, password;
};

// Ids of the asynchronous dialogs, oldest first; the first is the one shown.
std::deque<int32_t> s_pending;

void Log(const char* what, const std::string& text)
{
    Console_Output()->Output("%s: %s\n", what, text.c_str());
}

HostDialogRequest RequestOf(HostDialogKind kind, const std::string& caption, const std::string& text)
{
    HostDialogRequest r;
    r.kind = kind;
    r.caption = Dialog_CutText(caption, Dialog_TextLimit);
    r.text = Dialog_CutText(text, Dialog_TextLimit);
    return r;
}

// Shows a dialog and waits for it; false (answer untouched) when none can
// be shown.
bool RunModal(const HostDialogRequest& request, HostDialogAnswer& answer)
{
    IHostDialogs* dialogs = Host_Dialogs();
    const int handle = dialogs->Open(request);
    if (handle < 0) return false;
    // Blocks the caller but not the window: messages are pumped between two polls, and the sleep
    // keeps the loop from spinning.
    while (!dialogs->Poll(handle, &answer)) {
        IO_PumpMessages();
        Timer_Sleep(50000);
    }
    // The answer is cut as well as the request, so callers get at most the limit whatever the host
    // let the user type.
    answer.text = Dialog_CutText(answer.text, Dialog_TextLimit);
    answer.password = Dialog_CutText(answer.password, Dialog_TextLimit);
    return true;
}

DIALOG_REQ_CONTEXT* FindDialog(int32_t id)
{
    // The cast holds because the ids passed in come from s_pending, which only Queue fills, with
    // ids of this request type.
    return static_cast<DIALOG_REQ_CONTEXT*>(AsyncRequest_Find(id));
}

// The answer goes to the request of the dialog that gave it.
void SetAnswer(DIALOG_REQ_CONTEXT* d, const HostDialogAnswer& a)
{
    // Ends the polling and forgets the handle, since the host dialog has given its answer.
    d->perFrame = nullptr;
    d->handle = -1;
    const std::string text = Dialog_CutText(a.text, Dialog_TextLimit);
    switch (d->type) {
    case kInput:
        d->status = a.ok ? 1 : 0;
        d->result = a.ok ? text : std::string();
        break;
    case kQuestion:
        d->status = a.ok ? 1 : 0;
        // The text "1" makes InputDone report a value of 1 for yes, while the empty text gives 0
        // for no.
        d->result = a.ok ? "1" : "";
        break;
    case kMessage: d->status = 1; break;
    case kLogin:
        d->result = a.ok ? text : std::string();
        d->password = a.ok ? Dialog_CutText(a.password, Dialog_TextLimit) : std::string();
        // A login reports the length of the user name plus one, so "anna" gives 5; a cancelled
        // login or an empty name gives 0.
        d->status = d->result.empty() ? 0 : int32_t(d->result.size()) + 1;
        break;
    default: break;
    }
    // Set last, when the result fields that InputDone reads are filled.
    d->state = ASYNC_STATE_COMPLETE;
}

void PollOpen(HTTP_REQ_CONTEXT* request)
{
    auto* d = static_cast<DIALOG_REQ_CONTEXT*>(request);
    HostDialogAnswer a;
    if (d->handle >= 0 && Host_Dialogs()->Poll(d->handle, &a)) SetAnswer(d, a);
}

// Opens the dialog at the front and leaves its id there until InputDone erases it, so one dialog
// is shown at a time. Ids whose request is gone from the list are skipped.
void OpenNext()
{
    while (!s_pending.empty()) {
        DIALOG_REQ_CONTEXT* d = FindDialog(s_pending.front());
        if (!d) {
            s_pending.pop_front();
            continue;
        }
        HostDialogRequest r;
        HostDialogAnswer defaults;
        // These defaults are the answer when the host cannot open the dialog: yes for a question,
        // OK with the default text for an input, and the given name and password for a login.
        defaults.ok = true;
        switch (d->type) {
        case kInput:
            r = RequestOf(HostDialogKind::Input, d->first, d->second);
            r.defaultText = d->third;
            defaults.text = d->third;
            break;
        case kQuestion: r = RequestOf(HostDialogKind::Question, d->first, d->second); break;
        case kMessage: r = RequestOf(HostDialogKind::Message, d->first, d->second); break;
        // A login has no caption or prompt of its own: its first two strings are the user name and
        // password, which fill the entry fields instead.
        default:
            r = RequestOf(HostDialogKind::Login, "Login", "");
            r.defaultText = d->first;
            r.defaultPassword = d->second;
            defaults.text = d->first;
            defaults.password = d->second;
            break;
        }
        r.async = true;
        d->handle = Host_Dialogs()->Open(r);
        if (d->handle >= 0) {
            d->perFrame = &PollOpen;
            return;
        }
        // For a login, second holds the password, so a fixed word is logged in its place.
        Log("Dialog", d->type == kLogin ? std::string("Login") : d->second);
        // Completes the request at once but leaves it at the front. The next dialog opens only
        // when InputDone has run for this one, which keeps the answers in call order.
        SetAnswer(d, defaults);
        return;
    }
}

int InputDone(HTTP_REQ_CONTEXT* request, void*, int* mapId)
{
    auto* d = static_cast<DIALOG_REQ_CONTEXT*>(request);
    switch (d->type) {
    case kMessage:
        *mapId = DsMap_CreateFromPairs({{"id", double(d->id), nullptr}, {"status", double(d->status), nullptr}});
        break;
    case kLogin:
        *mapId = DsMap_CreateFromPairs({{"id", double(d->id), nullptr},
                                        {"username", 0, d->result.c_str()},
                                        {"password", 0, d->password.c_str()},
                                        {"status", double(d->status), nullptr}});
        break;
    default:
        *mapId = DsMap_CreateFromPairs({{"id", double(d->id), nullptr},
                                        {"result", 0, d->result.c_str()},
                                        {"value", std::atof(d->result.c_str()), nullptr},
                                        {"status", double(d->status), nullptr}});
        break;
    }
    // The id must go before OpenNext runs, which would otherwise find this finished request at the
    // front and open its dialog again.
    std::erase(s_pending, d->id);
    OpenNext();
    return ASYNC_EVENT_DIALOG;
}

int32_t Queue(int type, std::string a, std::string b, std::string c)
{
    auto* d = new DIALOG_REQ_CONTEXT(type, Dialog_CutText(a, Dialog_TextLimit), Dialog_CutText(b, Dialog_TextLimit),
                                     Dialog_CutText(c, Dialog_TextLimit), &InputDone);
    const int32_t id = d->id;
    // Requests the list dropped (a game restart) no longer wait.
    std::erase_if(s_pending, [](int32_t pending) { return AsyncRequest_Find(pending) == nullptr; });
    s_pending.push_back(id);
    // Opens the dialog now only when it is alone in the queue; behind others it waits until
    // InputDone reaches it.
    if (s_pending.size() == 1) OpenNext();
    return id;
}

} // namespace

std::string Dialog_CutText(const std::string& text, size_t max)
{
    if (text.size() <= max) return text;
    // Here text[end] is the first byte left out. With max 2, the bytes 61 C3 A9 would be cut
    // before A9, a continuation byte, so end moves to 1 and only 61 is kept rather than half a
    // character.
    size_t end = max;
    // Step back over continuation bytes to the start of the cut character.
    while (end > 0 && (uint8_t(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

void InputQuery_Message(const std::string& caption, const std::string& text)
{
    HostDialogAnswer a;
    // A message has no choice to report, so the answer is ignored and only a failure to show it
    // matters.
    if (!RunModal(RequestOf(HostDialogKind::Message, caption, text), a)) Log("Message", text);
}

bool InputQuery_Question(const std::string& caption, const std::string& prompt)
{
    HostDialogAnswer a;
    if (RunModal(RequestOf(HostDialogKind::Question, caption, prompt), a)) return a.ok;
    Log("Question", prompt);
    return true;
}

bool InputQuery_Input(const std::string& caption, const std::string& prompt, const std::string& defaultText,
                      std::string& out)
{
    HostDialogRequest r = RequestOf(HostDialogKind::Input, caption, prompt);
    // RequestOf does not set the default text, so it is cut here; the fallback below returns this
    // same cut text.
    r.defaultText = Dialog_CutText(defaultText, Dialog_TextLimit);
    HostDialogAnswer a;
    if (!RunModal(r, a)) {
        Log("Input", prompt + " [" + r.defaultText + "]");
        out = r.defaultText;
        return true;
    }
    if (!a.ok) return false;
    out = a.text;
    return true;
}

int32_t Dialog_InputAsync(const std::string& caption, const std::string& prompt, const std::string& defaultText)
{
    return Queue(kInput, caption, prompt, defaultText);
}

int32_t Dialog_QuestionAsync(const std::string& caption, const std::string& text)
{
    return Queue(kQuestion, caption, text, "");
}

int32_t Dialog_MessageAsync(const std::string& caption, const std::string& text)
{
    return Queue(kMessage, caption, text, "");
}

int32_t Dialog_LoginAsync(const std::string& userName, const std::string& password)
{
    return Queue(kLogin, userName, password, "");
}

size_t Dialog_PendingCount()
{
    return s_pending.size();
}

void Dialog_ResetAll()
{
    s_pending.clear();
}
