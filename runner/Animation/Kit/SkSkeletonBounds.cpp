/*
 * Collects the world outlines of the bounding boxes a skeleton shows and answers point and segment
 * queries on them. Update must run after the skeleton's world transform and again after each pose
 * change, since the queries read only the stored copy. Polygons and attachments share an index,
 * which is how a hit on a polygon becomes the attachment returned. Both lists follow the draw
 * order, so among overlapping boxes the one furthest back wins.
 */
#include "Animation/Kit/SkSkeletonBounds.h"

#include <algorithm>

#include "Animation/Kit/SkSkeleton.h"

void SkSkeletonBounds::Update(const SkSkeleton& skeleton, bool updateAabb)
{
    // Polygons are reused from update to update, so a steady pose does not
    // allocate.
    size_t count = 0;
    boundingBoxes.clear();
    for (const SkSlot* slot : skeleton.drawOrder) {
        const SkAttachment* attachment = slot->attachment;
        if (!attachment || attachment->kind != SK_ATTACHMENT_BOUNDING_BOX) continue;
        if (polygons.size() <= count) polygons.emplace_back();
        // Taken after the list has grown, since growing could move the polygons and leave the
        // reference dangling.
        SkPolygon& polygon = polygons[count++];
        polygon.vertices.resize(size_t(attachment->worldVerticesLength));
        SkVertices_ComputeWorldVertices(*attachment, *slot, polygon.vertices.data());
        boundingBoxes.push_back(attachment);
    }
    // Drops polygons left over from an update that had more boxes.
    polygons.resize(count);
    // Without updateAabb the box keeps its earlier values, so AabbContainsPoint needs an update
    // that asked for it.
    if (!updateAabb) return;
    minX = minY = maxX = maxY = 0;
    bool first = true;
    for (const SkPolygon& polygon : polygons) {
        for (size_t i = 0; i + 1 < polygon.vertices.size(); i += 2) {
            const float x = polygon.vertices[i], y = polygon.vertices[i + 1];
            // The first vertex seeds the box; starting from the zeros would stretch it to the
            // origin.
            if (first) {
                minX = maxX = x;
                minY = maxY = y;
                first = false;
                continue;
            }
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
    }
}

bool SkSkeletonBounds::AabbContainsPoint(float x, float y) const
{
    // Edges count as inside. The empty test keeps the all-zero box from matching the origin.
    return !polygons.empty() && x >= minX && x <= maxX && y >= minY && y <= maxY;
}

const SkAttachment* SkSkeletonBounds::ContainsPoint(float x, float y) const
{
    for (size_t i = 0; i < polygons.size(); ++i)
        if (SkPolygon_ContainsPoint(polygons[i], x, y)) return boundingBoxes[i];
    return nullptr;
}

const SkAttachment* SkSkeletonBounds::IntersectsSegment(float x1, float y1, float x2,
                                                        float y2) const
{
    for (size_t i = 0; i < polygons.size(); ++i)
        if (SkPolygon_IntersectsSegment(polygons[i], x1, y1, x2, y2)) return boundingBoxes[i];
    return nullptr;
}

bool SkPolygon_ContainsPoint(const SkPolygon& polygon, float x, float y)
{
    // Even-odd rule: count the edges a ray to the right of the point crosses.
    const std::vector<float>& v = polygon.vertices;
    const size_t n = v.size() / 2;
    bool inside = false;
    for (size_t i = 0, j = n ? n - 1 : 0; i < n; j = i++) {
        const double xi = v[2 * i], yi = v[2 * i + 1], xj = v[2 * j], yj = v[2 * j + 1];
        // Counting an end as above only when strictly greater makes a shared vertex count once,
        // and skips level edges, so the division below never meets zero.
        if ((yi > y) != (yj > y)) {
            const double crossX = xi + (double(y) - yi) * (xj - xi) / (yj - yi);
            // In a square from (0, 0) to (4, 4), the point (1, 2) has only the edge at x = 4 to
            // its right: one toggle, so inside.
            if (double(x) < crossX) inside = !inside;
        }
    }
    return inside;
}

bool SkPolygon_IntersectsSegment(const SkPolygon& polygon, float x1, float y1, float x2, float y2)
{
    const std::vector<float>& v = polygon.vertices;
    const size_t n = v.size() / 2;
    if (n < 2) return false;
    const double ax = x1, ay = y1, dx1 = double(x2) - x1, dy1 = double(y2) - y1;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const double bx = v[2 * j], by = v[2 * j + 1];
        const double dx2 = double(v[2 * i]) - bx, dy2 = double(v[2 * i + 1]) - by;
        const double denom = dx1 * dy2 - dy1 * dx2;
        if (denom == 0) continue;  // parallel edges do not cross
        // Solves a + t * d1 = b + u * d2 by cross products. For (0, 2)-(4, 2) against an edge (2,
        // 0)-(2, 4), denom is 16 and t = u = 0.5.
        const double t = ((bx - ax) * dy2 - (by - ay) * dx2) / denom;
        const double u = ((bx - ax) * dy1 - (by - ay) * dx1) / denom;
        // Touching at an end counts, but a segment wholly inside the polygon meets no edge and
        // gives false.
        if (t >= 0 && t <= 1 && u >= 0 && u <= 1) return true;
    }
    return false;
}
