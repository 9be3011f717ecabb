// The relative switch of the legacy actions (action_set_relative): actions
// marked relative add the instance's own values to their arguments while it
// is set. Event handlers start with it clear and give it back afterwards.
#pragma once

bool Action_IsRelative();
void Action_SetRelative(bool on);
// The value, plus the current one while the switch is set.
double Action_Relative(double value, double current);
