#include "Code/Builtin_DirectForm.h"

namespace {

struct DeclaredForm {
    BuiltinHandler handler;
    BuiltinDirectForm form;
};
// A handful of builtins at most declare a form.
constexpr int kMaxDirectForms = 8;
DeclaredForm s_directForms[kMaxDirectForms];
int s_directFormCount = 0;

} // namespace

void Builtin_SetDirectForm(BuiltinHandler handler, BuiltinDirectForm form)
{
    if (!handler) return;
    ++g_Code.builtinTableVersion;
    for (int i = 0; i < s_directFormCount; ++i) {
        if (s_directForms[i].handler != handler) continue;
        s_directForms[i].form = form;
        return;
    }
    if (form != BuiltinDirectForm::None && s_directFormCount < kMaxDirectForms) s_directForms[s_directFormCount++] = DeclaredForm{handler, form};
}

BuiltinDirectForm Builtin_DirectFormOfId(int32_t id)
{
    if (id < 0 || id >= FUNCTION_ID_SCRIPT_BASE) return BuiltinDirectForm::None;
    const BuiltinEntry* entry = Builtin_GetEntry(id);
    if (!entry || !entry->handler) return BuiltinDirectForm::None;
    for (int i = 0; i < s_directFormCount; ++i)
        if (s_directForms[i].handler == entry->handler) return s_directForms[i].form;
    return BuiltinDirectForm::None;
}
