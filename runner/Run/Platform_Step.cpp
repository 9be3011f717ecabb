#include "Run/Platform_Step.h"

void Platform_Step() {}
