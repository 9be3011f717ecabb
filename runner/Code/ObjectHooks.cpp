#include "Code/ObjectHooks.h"

namespace {

CodeObjectHooks s_hooks{};

// Stands for "no ordinary objects": no object has it as its hook.
void NoOrdinaryObjects(ZuObjectBase*, RValue*, const char*) {}

} // namespace

void (*g_CodePlainGetOwnProperty)(ZuObjectBase* object, RValue* out, const char* name) = &NoOrdinaryObjects;

void Code_SetObjectHooks(const CodeObjectHooks* hooks)
{
    s_hooks = hooks ? *hooks : CodeObjectHooks{};
    g_CodePlainGetOwnProperty = s_hooks.plainGetOwnProperty ? s_hooks.plainGetOwnProperty : &NoOrdinaryObjects;
}

const CodeObjectHooks& Code_GetObjectHooks()
{
    return s_hooks;
}
