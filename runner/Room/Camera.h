// Cameras and the camera manager.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Camera_RegisterBuiltins();
