#include "Debug/Breakpoint.h"

void Breakpoint_Reset() {}
