#include "Object/Action_Relative.h"

bool actionRelative = false;

void Action_SetRelative(bool on)
{
    actionRelative = on;
}

double Action_Relative(double value, double current)
{
    return actionRelative ? value + current : value;
}
