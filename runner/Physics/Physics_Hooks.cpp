/*
 * Holds one program-wide hook table, copied whole; its entries start null.
 */
#include "Physics/Physics_Hooks.h"

namespace {
PhysicsHooks g_Hooks;
} // namespace

void Physics_SetHooks(const PhysicsHooks& hooks)
{
    g_Hooks = hooks;
}

const PhysicsHooks& Physics_GetHooks()
{
    return g_Hooks;
}
