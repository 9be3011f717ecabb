// Message, question, input, login and file-name dialogs from scripts.
#include "Function/Function_Dialog.h"

#include <cstdlib>
#include <string>

#include "Archive/GameHeader.h"
#include "Code/Value_ToNewText.h"
#include "Debug/DebugLink.h"
#include "Function/Function_ArgText.h"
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
    // Polling starts with the object and stops when its scope ends, so callers keep it in a block
    // around the box alone. The tag is added only if asked for, with a newer-format game whose
    // header does not disable the debugger.
    explicit CModalDebugPoll(bool tag)
    {
        if (tag && Archive_NewerFormat() && GameHeader_Get().debuggerDisabled == 0) Debug_AddTagName("Show modal dialog", 1);
        Debug_StartBackgroundPoll();
    }
    ~CModalDebugPoll() { Debug_StopBackgroundPoll(); }
    // A copy would run the destructor a second time and stop the polling while the first object
    // still needs it.
    CModalDebugPoll(const CModalDebugPoll&) = delete;
    CModalDebugPoll& operator=(const CModalDebugPoll&) = delete;
};

// A value's text with the older games' "#" line breaks turned into real ones.
std::string MessageText(const RValue* value)
{
    // The converted text belongs to this function: it is edited in place, copied into a string and
    // then freed. A null text gives an empty string, with nothing to free.
    char* text = Value_ToNewText(value);
    if (!text) return {};
    String_HashToNewline(text, Archive_NewerFormat());
    std::string out = text;
    MemoryManager_Free(text);
    return out;
}

std::string Caption()
{
    return Window_GetCaption();
}

void Real(RValue* result, double v)
{
    RValue_SetReal(result, v);
}

// Shared by the four file-name builtins. Arguments 2 and 3 are read only for the extended forms,
// since the plain forms use just a filter and a name.
bool FileDialog(const RValue* args, bool save, bool extended, RValue* result)
{
    CArgText filter(args, 0), name(args, 1);
    std::string folder, title;
    if (extended) {
        // These two readers end with this block, so their texts are copied into strings that last
        // until the dialog has run.
        CArgText f(args, 2), t(args, 3);
        folder = f.Text();
        title = t.Text();
    }
    std::string path;
    const bool chosen = FileDialog_Run(save, filter.Text(), name.Text(), folder, title, path);
    // A cancelled dialog answers an empty string, which is how a script tells it from a chosen
    // path.
    RValue_SetString(result, chosen ? path.c_str() : "");
    IO_ResetState();
    return chosen;
}

} // namespace

FUNCTION_BUILTIN(F_ShowMessage)
{
    {
        CModalDebugPoll poll(true);
        InputQuery_Message(Caption(), MessageText(&args[0]));
    }
    // The block above has ended, so background polling has stopped before the input state is
    // reset.
    IO_ResetState();
}

FUNCTION_BUILTIN(F_ShowQuestion)
{
    // Declared outside the block because the answer is needed after the polling object is gone.
    bool yes;
    {
        CModalDebugPoll poll(true);
        yes = InputQuery_Question(Caption(), MessageText(&args[0]));
    }
    IO_ResetState();
    Real(result, yes ? 1 : 0);
}

FUNCTION_BUILTIN(F_ShowMessageAsync)
{
    // The number comes from starting the dialog, not from the player's response; no polling object
    // is needed around a call that does not wait.
    Real(result, Dialog_MessageAsync(Caption(), MessageText(&args[0])));
    IO_ResetState();
}

FUNCTION_BUILTIN(F_ShowQuestionAsync)
{
    Real(result, Dialog_QuestionAsync(Caption(), MessageText(&args[0])));
    IO_ResetState();
}

FUNCTION_BUILTIN(F_GetString)
{
    CArgText prompt(args, 0);
    std::string text;
    bool ok;
    {
        CModalDebugPoll poll(false);
        ok = InputQuery_Input(Caption(), prompt.Text(), MessageText(&args[1]), text);
    }
    // Cancelling gives an empty string, not the default text that was offered.
    RValue_SetString(result, ok ? text.c_str() : "");
    IO_ResetState();
}

FUNCTION_BUILTIN(F_GetInteger)
{
    CArgText prompt(args, 0);
    std::string text;
    bool ok;
    {
        CModalDebugPoll poll(false);
        ok = InputQuery_Input(Caption(), prompt.Text(), MessageText(&args[1]), text);
    }
    // The number keeps its fraction: "3.5" gives 3.5, "12abc" gives 12 and text that starts with
    // no number gives 0. On cancel the result is left as it was on entry.
    if (ok) Real(result, std::atof(text.c_str()));
    IO_ResetState();
}

FUNCTION_BUILTIN(F_GetStringAsync)
{
    CArgText prompt(args, 0);
    Real(result, Dialog_InputAsync(Caption(), prompt.Text(), MessageText(&args[1])));
}

FUNCTION_BUILTIN(F_GetIntegerAsync)
{
    CArgText prompt(args, 0);
    Real(result, Dialog_InputAsync(Caption(), prompt.Text(), MessageText(&args[1])));
}

FUNCTION_BUILTIN(F_GetLoginAsync)
{
    CArgText user(args, 0), password(args, 1);
    // Unlike the other boxes, this one is given no window caption.
    Real(result, Dialog_LoginAsync(user.Text(), password.Text()));
}

FUNCTION_BUILTIN(F_GetOpenFilename)
{
    FileDialog(args, false, false, result);
}

FUNCTION_BUILTIN(F_GetSaveFilename)
{
    FileDialog(args, true, false, result);
}

FUNCTION_BUILTIN(F_GetOpenFilenameExt)
{
    FileDialog(args, false, true, result);
}

FUNCTION_BUILTIN(F_GetSaveFilenameExt)
{
    FileDialog(args, true, true, result);
}
