#include "IO/Gesture.h"

void Gesture_ResetAll() {}
