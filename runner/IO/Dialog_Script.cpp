/*
 * Puts the script's dialog calls on top of the message, input and file dialogs. Each modal
 * message, question or text box runs in an inner block that holds a CModalDebugPoll, so the
 * debugger thread has stopped before the input state is reset and the answer returned. File
 * dialogs are modal too but run without that poll. The asynchronous calls only start a dialog and
 * return its id at once.
 */
#include "IO/Dialog_Script.h"

#include <cstdlib>

#include "Archive/GameHeader.h"
#include "Code/Value_ToNewText.h"
#include "Debug/DebugLink.h"
#include "Graphics/Window.h"
#include "IO/FileDialog.h"
#include "IO/InputQuery.h"
#include "IO/Input_State.h"
#include "Platform/MemoryManager.h"
#include "Support/LegacyLineBreaks.h"

namespace {

// While a modal box holds the main thread, a connected debugger is still
// answered from a thread of its own.
class CModalDebugPoll {
public:
    // Polling lasts as long as the object lives, so the object must stay in scope around the
    // blocking call. With tag set, the debug tag is added before the polling starts, and only for
    // the newer format with the debugger not disabled.
    explicit CModalDebugPoll(bool tag)
    {
        if (tag && Archive_NewerFormat() && GameHeader_Get().debuggerDisabled == 0) Debug_AddTagName("Show modal dialog", 1);
        Debug_StartBackgroundPoll();
    }
    ~CModalDebugPoll() { Debug_StopBackgroundPoll(); }
    // A copy would stop the poll a second time when destroyed, possibly while the original still
    // needs it.
    CModalDebugPoll(const CModalDebugPoll&) = delete;
    CModalDebugPoll& operator=(const CModalDebugPoll&) = delete;
};

// A value's text with the older games' "#" line breaks turned into real ones.
std::string MessageText(const RValue* value)
{
    char* text = Value_ToNewText(value);
    if (!text) return {};
    // The text is changed in place, then copied, because the block belongs to this function and
    // must be freed before returning.
    String_HashToNewline(text, Archive_NewerFormat());
    std::string out = text;
    MemoryManager_Free(text);
    return out;
}

std::string Caption()
{
    return Window_GetCaption();
}

// The text typed in a modal input box; false when cancelled.
bool Input(const char* prompt, const RValue* defaultValue, std::string& text)
{
    // Declared outside the block so that the answer outlives the poll object.
    bool ok;
    {
        CModalDebugPoll poll(false);
        ok = InputQuery_Input(Caption(), prompt, MessageText(defaultValue), text);
    }
    // Runs after a cancel as well as after an answer, as in the other modal calls.
    IO_ResetState();
    return ok;
}

std::string FileName(bool save, const char* filter, const char* name, const char* folder, const char* title)
{
    std::string path;
    // Blocks until the user has answered. The path counts only when chosen is true; a cancel
    // becomes the empty text.
    const bool chosen = FileDialog_Run(save, filter, name, folder, title, path);
    IO_ResetState();
    return chosen ? path : std::string();
}

} // namespace

void DialogScript_ShowMessage(const RValue* message)
{
    {
        CModalDebugPoll poll(true);
        InputQuery_Message(Caption(), MessageText(message));
    }
    IO_ResetState();
}

bool DialogScript_ShowQuestion(const RValue* message)
{
    bool yes;
    {
        CModalDebugPoll poll(true);
        yes = InputQuery_Question(Caption(), MessageText(message));
    }
    IO_ResetState();
    return yes;
}

int32_t DialogScript_ShowMessageAsync(const RValue* message)
{
    // No debugger poll is needed, as the call does not wait for the answer.
    const int32_t id = Dialog_MessageAsync(Caption(), MessageText(message));
    IO_ResetState();
    return id;
}

int32_t DialogScript_ShowQuestionAsync(const RValue* message)
{
    const int32_t id = Dialog_QuestionAsync(Caption(), MessageText(message));
    IO_ResetState();
    return id;
}

std::string DialogScript_GetString(const char* prompt, const RValue* defaultValue)
{
    std::string text;
    // A cancel and an empty entry both come back as ""; DialogScript_GetInteger keeps the two
    // apart.
    return Input(prompt, defaultValue, text) ? text : std::string();
}

std::optional<double> DialogScript_GetInteger(const char* prompt, const RValue* defaultValue)
{
    std::string text;
    if (!Input(prompt, defaultValue, text)) return std::nullopt;
    // Fractions are kept despite the function's name: "12.5 km" gives 12.5, and "km" gives 0.
    return std::atof(text.c_str());
}

int32_t DialogScript_GetStringAsync(const char* prompt, const RValue* defaultValue)
{
    // Unlike the asynchronous message and question, this call and the login leave the input state
    // as it is.
    return Dialog_InputAsync(Caption(), prompt, MessageText(defaultValue));
}

int32_t DialogScript_GetLoginAsync(const char* userName, const char* password)
{
    return Dialog_LoginAsync(userName, password);
}

std::string DialogScript_GetOpenFilename(const char* filter, const char* name)
{
    return FileName(false, filter, name, "", "");
}

std::string DialogScript_GetSaveFilename(const char* filter, const char* name)
{
    return FileName(true, filter, name, "", "");
}

std::string DialogScript_GetOpenFilenameExt(const char* filter, const char* name, const char* folder, const char* title)
{
    return FileName(false, filter, name, folder, title);
}

std::string DialogScript_GetSaveFilenameExt(const char* filter, const char* name, const char* folder, const char* title)
{
    return FileName(true, filter, name, folder, title);
}
