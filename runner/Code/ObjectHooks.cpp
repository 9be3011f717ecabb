#include "Code/ObjectHooks.h"

namespace {
CodeObjectHooks s_hooks{};
}

void Code_SetObjectHooks(const CodeObjectHooks* hooks)
{
    s_hooks = hooks ? *hooks : CodeObjectHooks{};
}

const CodeObjectHooks& Code_GetObjectHooks()
{
    return s_hooks;
}
