// The builtins of the main window's handles, the program's priority and
// title, and the clipboard. They register among the miscellaneous builtins,
// each group at its place in the order of ids.
#include <cstdint>

#include "Code/ArgReaders.h"
#include "Function/Bind.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Window.h"
#include "Graphics/Display_Script.h"
#include "Graphics/Window.h"
#include "Platform/Clipboard.h"
#include "Platform/ProgramPriority.h"

using namespace binding;

namespace {

// Stays hand-written: what it answers depends on the kind of its argument. An
// argument without a text (the wrong kind, reported by the reader, or a string
// without a record) leaves the clipboard alone and answers 0.
FUNCTION_BUILTIN(F_ClipboardSetText)
{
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
    Clipboard_SetText(text.Text());
}

} // namespace

void Function_WindowHandles_Register()
{
    // The host's video surface stands for the window and its drawing device at
    // once (null when there is none); scripts only hand it back.
    Bind<As<Pointer, Window_GetHandle>::Call>("window_handle", 0, 0);
    Bind<As<Pointer, Window_GetHandle>::Call>("window_device", 0, 0);
}

void Function_ProgramSettings_Register()
{
    Bind<Program_SetPriority, AnswersUndefined>("set_program_priority", 1, 0);
    Bind<Window_SetCaptionText, AnswersUndefined, ArgText>("set_application_title", 1, 0);
}

void Function_Clipboard_Register()
{
    Bind<Clipboard_HasText>("clipboard_has_text", 0, 0);
    Builtin_Register("clipboard_set_text", &F_ClipboardSetText, 1, 0);
    Bind<Clipboard_GetText>("clipboard_get_text", 0, 0);
}
