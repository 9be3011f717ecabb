#include "Animation/Kit/SkSkeletonBounds.h"

void SkSkeletonBounds::Update(const SkSkeleton&, bool) {}
bool SkSkeletonBounds::AabbContainsPoint(float, float) const { return false; }
const SkAttachment* SkSkeletonBounds::ContainsPoint(float, float) const { return nullptr; }
const SkAttachment* SkSkeletonBounds::IntersectsSegment(float, float, float, float) const
{
    return nullptr;
}
bool SkPolygon_ContainsPoint(const SkPolygon&, float, float) { return false; }
bool SkPolygon_IntersectsSegment(const SkPolygon&, float, float, float, float) { return false; }
