/*
 * Keeps the object model's entries and publishes in g_Code the one that property access reads in
 * line.
 */
#include "Code/ObjectHooks.h"

namespace {

CodeObjectHooks s_hooks{};

} // namespace

void Code_SetObjectHooks(const CodeObjectHooks* hooks)
{
    // The struct is copied, so the caller's own need not outlive the call.
    s_hooks = hooks ? *hooks : CodeObjectHooks{};
    g_Code.plainGetOwnProperty = s_hooks.plainGetOwnProperty ? s_hooks.plainGetOwnProperty : &Code_NoOrdinaryObjects;
}

const CodeObjectHooks& Code_GetObjectHooks()
{
    return s_hooks;
}
