/*
 * Keeps the switch in the shared Event_State, where CEvent::Execute clears and restores it around
 * each handler.
 */
#include "Object/Action_Relative.h"

#include "Object/Event_Current.h"

bool Action_IsRelative()
{
    return Event_GetState().actionRelative;
}

void Action_SetRelative(bool on)
{
    Event_GetState().actionRelative = on;
}

double Action_Relative(double value, double current)
{
    return Action_IsRelative() ? value + current : value;
}
