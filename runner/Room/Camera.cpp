#include "Room/Camera.h"

void Camera_RegisterBuiltins() {}
