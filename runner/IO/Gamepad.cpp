#include "IO/Gamepad.h"

void Gamepad_PostDiscovered() {}
