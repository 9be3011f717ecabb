/*
 * Pairs handlers with the value their call gives, and answers for an id through the handler its
 * row holds at that moment.
 */
#include "Code/Builtin_DirectForm.h"

namespace {

struct DeclaredForm {
    BuiltinHandler handler;
    BuiltinDirectForm form;
};
// A handful of builtins at most declare a form.
constexpr int kMaxDirectForms = 8;
struct DirectForm_Declared {
    DeclaredForm forms[kMaxDirectForms] = {};
    int count = 0;
};
DirectForm_Declared s_directForms;

} // namespace

void Builtin_SetDirectForm(BuiltinHandler handler, BuiltinDirectForm form)
{
    if (!handler) return;
    ++g_Code.builtinTableVersion;
    for (int i = 0; i < s_directForms.count; ++i) {
        if (s_directForms.forms[i].handler != handler) continue;
        // Taking a declaration back stores None here and keeps the slot, so the same handler can
        // declare a form again even when the list is full.
        s_directForms.forms[i].form = form;
        return;
    }
    if (form != BuiltinDirectForm::None && s_directForms.count < kMaxDirectForms)
        s_directForms.forms[s_directForms.count++] = DeclaredForm{handler, form};
}

BuiltinDirectForm Builtin_DirectFormOfId(int32_t id)
{
    // The fixed id of script_execute falls outside this range too, so it has no direct form.
    if (id < 0 || id >= FUNCTION_ID_SCRIPT_BASE) return BuiltinDirectForm::None;
    const BuiltinEntry* entry = Builtin_GetEntry(id);
    if (!entry || !entry->handler) return BuiltinDirectForm::None;
    for (int i = 0; i < s_directForms.count; ++i)
        if (s_directForms.forms[i].handler == entry->handler) return s_directForms.forms[i].form;
    return BuiltinDirectForm::None;
}
