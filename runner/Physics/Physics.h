// The physics engine hooks.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Physics_InstallAssertHandler();
