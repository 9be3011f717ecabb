#include "Support/OS.h"

void OS_SetAllowedOrientations(int, int, int, int) {}
