// Setters of the image and path fields of an instance.
#include "Object/Instance.h"

namespace {

// Both ends are allowed values: 1.2 becomes 1, -0.5 becomes 0, and 0 and 1 pass unchanged.
float Clamp01(float v)
{
    if (v < 0) return 0;
    if (v > 1) return 1;
    return v;
}

} // namespace

void CInstance::SetImageXScale(float v)
{
    // Writing the value already held leaves the box clean.
    if (v == m_imageXScale) return;
    m_imageXScale = v;
    MarkBoundsDirty();
}

void CInstance::SetImageYScale(float v)
{
    if (v == m_imageYScale) return;
    m_imageYScale = v;
    MarkBoundsDirty();
}

void CInstance::SetImageAngle(float v)
{
    if (v == m_imageAngle) return;
    m_imageAngle = v;
    MarkBoundsDirty();
}

void CInstance::SetPathPosition(float v)
{
    m_pathPosition = Clamp01(v);
}

void CInstance::SetPathPositionPrevious(float v)
{
    m_pathPositionPrevious = Clamp01(v);
}

void CInstance::SetPathSpeed(float v)
{
    // Not clamped, because the sign gives the direction of travel.
    m_pathSpeed = v;
}
