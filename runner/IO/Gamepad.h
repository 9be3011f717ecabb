// Gamepads.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Gamepad_PostDiscovered();
