// Touch-gesture recognisers.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Gesture_ResetAll();
