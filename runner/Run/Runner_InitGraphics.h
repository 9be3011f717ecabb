// The "Init Graphics" step: display mode, the device and resource textures.
#pragma once

// False when the device could not start.
bool Runner_InitGraphics();
