#include "Option/Run_State.h"

RunState g_RunState;
