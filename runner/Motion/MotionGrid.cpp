#include "Motion/MotionGrid.h"

void MotionGrid_FreeAll() {}
