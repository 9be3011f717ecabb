/*
 * Keeps one on/off flag, off at start, that its setter overwrites.
 */
#include "Code/ScriptObjectMode.h"

bool ScriptObjectMode = false;

void Code_SetScriptObjectMode(bool on)
{
    ScriptObjectMode = on;
}
