#include "Path/MotionPath.h"

// No path holds points yet: every path is empty.
float CMotionPath::GetLength() const
{
    return 0.0f;
}

void CMotionPath::GetPosition(float, float* x, float* y, float* speed) const
{
    *x = 0.0f;
    *y = 0.0f;
    *speed = 1.0f;
}
