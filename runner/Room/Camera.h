// Cameras and the camera manager.
// Start-up and shutdown steps; empty until the module is built.
#pragma once
#include <cstddef>
#include <cstdint>

void Camera_RegisterBuiltins();

// Main-pass reset of newer-format games: the camera manager is cleared and
// the default camera made.
void CameraManager_Clear();
void Camera_CreateDefault();
