// The path a script asks to draw.
#pragma once
#include <cstdint>

class CMotionPath;

// The path at that index; null, after a runtime error report, when there is none.
const CMotionPath* Path_GetToDraw(int32_t index);
