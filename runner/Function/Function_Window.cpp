#include "Function/Function_Window.h"

#include <string>

#include "Code/ArgReaders.h"
#include "Function/Function_ArgText.h"
#include "Graphics/Window.h"
#include "Host/Host_Clipboard.h"
#include "Host/Host_ProgramPriority.h"

namespace {

void SetPointer(RValue* result, void* pointer)
{
    RValue_Release(result);
    result->ptr = pointer;
    result->flags = 0;
    result->kind = VALUE_PTR;
}

} // namespace

// Scripts only hand these pointers back to the runner: both stand for the
// host's video surface, which is the window and its drawing device at once
// (null when there is none).
FUNCTION_BUILTIN(F_WindowHandle)
{
    SetPointer(result, Window_GetHandle());
}

FUNCTION_BUILTIN(F_WindowDevice)
{
    SetPointer(result, Window_GetHandle());
}

FUNCTION_BUILTIN(F_SetProgramPriority)
{
    Result_SetUndefined(result);
    Host_ProgramPriority_Set(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_SetApplicationTitle)
{
    Result_SetUndefined(result);
    CArgText title(args, 0);
    Window_SetCaption(title.Text());
}

FUNCTION_BUILTIN(F_ClipboardHasText)
{
    RValue_SetReal(result, Host_Clipboard_HasText() ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_ClipboardSetText)
{
    // An argument without a text (the wrong kind, reported by the reader, or
    // a string without a record) leaves the clipboard alone and answers 0.
    const uint32_t kind = RValue_Kind(&args[0]);
    const bool hasText = kind == VALUE_STRING ? RValue_GetText(&args[0]) != nullptr
                                              : kind == VALUE_REAL || kind == VALUE_BOOL || kind == VALUE_INT32 ||
                                                    kind == VALUE_INT64 || kind == VALUE_OBJECT;
    CArgText text(args, 0);
    if (!hasText) {
        RValue_SetReal(result, 0.0);
        return;
    }
    Result_SetUndefined(result);
    Host_Clipboard_SetText(text.Text());
}

FUNCTION_BUILTIN(F_ClipboardGetText)
{
    std::string text;
    Host_Clipboard_GetText(&text);
    RValue_SetString(result, text.c_str());
}
