#include <string>

#include "Debug/ErrorHooks.h"
#include "Debug/Error_Report.h"

namespace {

// What the last error dialog showed, and whether it offered to ignore.
struct ErrorDialog_State {
    std::string text;
    bool allowIgnore = false;
};
ErrorDialog_State s_dialog;

// Box text: a rule, then the text with every line ended by CR LF (a CR LF or
// LF CR pair ends one line) and TABs as 7 spaces, cut at 2n + 256 bytes.
std::string BuildBoxText(const char* text)
{
    const std::string in = text ? text : "";
    const size_t limit = in.size() * 2 + 256 - 1;
    std::string out = "\r\n" + std::string(43, '_') + "\r\n";
    std::string line;
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '\r' || c == '\n') {
            out += line;
            out += "\r\n";
            line.clear();
            if (i + 1 < in.size() && (in[i + 1] == '\r' || in[i + 1] == '\n')) ++i;
        } else if (c == '\t') {
            line.append(7, ' ');
        } else {
            line += c;
        }
    }
    out += line;
    if (out.size() > limit) out.resize(limit);
    return out;
}

} // namespace

bool Error_ShowDialog(const char* text, bool allowIgnore)
{
    ErrorHook_ApplyDisplayReset();
    s_dialog.text = BuildBoxText(text);
    s_dialog.allowIgnore = allowIgnore;
    if (ErrorHook_DebuggerConnected()) {
        ErrorHook_DebuggerWaitOnError(s_dialog.text.c_str());
        return false;
    }
    return ErrorHook_ShowCodeErrorBox(s_dialog.text.c_str(), allowIgnore);
}

ErrorDialogRecord Error_GetDialogRecord()
{
    return {s_dialog.text.c_str(), s_dialog.allowIgnore};
}

void Error_ClearDialogRecord()
{
    s_dialog = ErrorDialog_State{};
}
