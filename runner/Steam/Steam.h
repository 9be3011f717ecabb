// Steam integration.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Steam_Shutdown();
// Steam's callbacks, once per step.
void Steam_RunCallbacks();
