// Where point and path attachments put their positions and directions in
// the world.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Animation/Kit/SkAttachment.h"
#include "Animation/Kit/SkSkeleton.h"

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

}  // namespace

void SkPoint_ComputeWorldPosition(const SkAttachment& point, const SkBone& bone, float& x, float& y)
{
    x = bone.a * point.x + bone.b * point.y + bone.worldX;
    y = bone.c * point.x + bone.d * point.y + bone.worldY;
}

float SkPoint_ComputeWorldRotation(const SkAttachment& point, const SkBone& bone)
{
    // Sends the point's own direction, a unit vector, through the bone's matrix and reads the
    // angle back, so shear, uneven scale and mirroring all count. With a = -1, d = 1 and b = c =
    // 0, a rotation of 0 comes out as 180 degrees.
    const float cosR = std::cos(point.rotation * kDegToRad), sinR = std::sin(point.rotation * kDegToRad);
    return std::atan2(bone.c * cosR + bone.d * sinR, bone.a * cosR + bone.b * sinR) * kRadToDeg;
}

bool SkPath_ComputeWorldPoint(const SkAttachment& path, const SkSlot& slot, float position, float& x, float& y,
                              float& degrees)
{
    const int vertexCount = path.worldVerticesLength / 2;
    const int knots = vertexCount / 3;
    // A closed path has one more curve, from the last knot back to the first: 18 floats are 9
    // vertices and 3 knots, so 2 curves open or 3 closed.
    const int curves = path.closed ? knots : knots - 1;
    if (knots < 1 || curves < 1) return false;
    std::vector<float> world(size_t(path.worldVerticesLength));
    SkVertices_ComputeWorldVertices(path, slot, world.data());
    // std::clamp lets NaN through, and converting NaN to int below would be undefined.
    position = std::isnan(position) ? 0.0f : std::clamp(position, 0.0f, 1.0f);
    int curve = 0;
    float t = 0;
    const size_t used = size_t(curves);
    // The lengths are running totals at each curve's end. With {10, 30} and position 0.5 the
    // target is 15, so curve 1 is chosen and t = (15 - 10) / 20 = 0.25.
    if (path.constantSpeed && path.lengths.size() >= used && path.lengths[used - 1] > 0) {
        const float target = position * path.lengths[used - 1];
        while (curve < curves - 1 && path.lengths[size_t(curve)] < target) ++curve;
        const float before = curve > 0 ? path.lengths[size_t(curve) - 1] : 0.0f;
        const float span = path.lengths[size_t(curve)] - before;
        t = span > 0 ? (target - before) / span : 0.0f;
    } else {
        const float along = position * float(curves);
        // Position 1 would give an index one past the last curve; held back, it leaves t = 1, the
        // end of the last curve.
        curve = std::min(int(along), curves - 1);
        t = along - float(curve);
    }
    t = std::clamp(t, 0.0f, 1.0f);
    // The knot, its handle out, the next knot's handle in, the next knot.
    const int i0 = 3 * curve + 1;
    // The wrap serves the closing curve: with 9 vertices, curve 2 uses 7, 8, 0 and 1.
    const int i1 = i0 + 1, i2 = (i0 + 2) % vertexCount, i3 = (i0 + 3) % vertexCount;
    const float x0 = world[2 * size_t(i0)], y0 = world[2 * size_t(i0) + 1];
    const float x1 = world[2 * size_t(i1)], y1 = world[2 * size_t(i1) + 1];
    const float x2 = world[2 * size_t(i2)], y2 = world[2 * size_t(i2) + 1];
    const float x3 = world[2 * size_t(i3)], y3 = world[2 * size_t(i3) + 1];
    const float u = 1 - t;
    x = u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3;
    y = u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3;
    // The derivative of the cubic above gives the tangent.
    float dx = 3 * u * u * (x1 - x0) + 6 * u * t * (x2 - x1) + 3 * t * t * (x3 - x2);
    float dy = 3 * u * u * (y1 - y0) + 6 * u * t * (y2 - y1) + 3 * t * t * (y3 - y2);
    if (dx == 0 && dy == 0) {
        // Handles on their knots at an end: the chord's direction.
        dx = x3 - x0;
        dy = y3 - y0;
    }
    degrees = std::atan2(dy, dx) * kRadToDeg;
    return true;
}
