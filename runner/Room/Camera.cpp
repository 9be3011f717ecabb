#include "Room/Camera.h"

void Camera_RegisterBuiltins() {}

void CameraManager_Clear()
{
}

void Camera_CreateDefault()
{
}
