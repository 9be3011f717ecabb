#include "Code/ScriptObjectMode.h"

bool ScriptObjectMode = false;
