// The bounding polygons of a posed skeleton record: its box, the polygons
// themselves, and the collision tests against points, lines, rectangles,
// ellipses, sprite masks and other skeletons.
#include <algorithm>
#include <cmath>

#include "Animation/SkeletonInstance.h"
#include "Animation/SkeletonKitState.h"
#include "Sprite/CSprite.h"

namespace {

// Answers hit tests and box queries from the polygons held in the kit's bounds. The Collide
// methods pose the record first, which brings the bounds up to date, then test segments, points or
// single pixels against them. GetMinMax, GetNumBounds and GetBounds take no position and work on
// the pose as it stands. Pose delivers waiting animation events even without an instance, and
// their scripts may clear the record, so the Collide methods check HasSkeleton again afterwards.
int32_t RoundHalfUp(float v)
{
    return int32_t(v + 0.5f);
}

// Inclusive integer ranges of the overlap of the skeleton's box and a
// rectangle; empty when first > last.
struct Scan {
    int64_t left, top, right, bottom;
};

// Box edges lose their fraction: a box from 10.7 to 20.9 against a rectangle from 15 to 40 gives
// 15 to 20. The 64-bit range lets a loop step past a right edge at the 32-bit limit without
// overflow.
Scan Overlap(const SkSkeletonBounds& b, const IntRect& r)
{
    return {std::max<int64_t>(int64_t(b.minX), r.left), std::max<int64_t>(int64_t(b.minY), r.top),
            std::min<int64_t>(int64_t(b.maxX), r.right), std::min<int64_t>(int64_t(b.maxY), r.bottom)};
}

} // namespace

bool CSkeletonInstance::GetBoundingBox(IntRect* box, int32_t frame, float x, float y, float xscale, float yscale,
                                       float angle)
{
    // The count is read before posing, so it reflects the previous update, while the box returned
    // comes from the new pose. On false the caller's box is not written.
    if (!HasSkeleton() || m_kit->bounds->Count() == 0) return false;
    Pose(frame, x, y, xscale, yscale, angle, nullptr);
    const SkSkeletonBounds& b = *m_kit->bounds;
    *box = IntRect{RoundHalfUp(b.minX), RoundHalfUp(b.minY), RoundHalfUp(b.maxX), RoundHalfUp(b.maxY)};
    return true;
}

// The order matters: the bounds are built from the skeleton's bones, so the world transforms must
// be current first.
void CSkeletonInstance::UpdateBounds()
{
    m_kit->skeleton->UpdateWorldTransform();
    m_kit->bounds->Update(*m_kit->skeleton, true);
}

bool CSkeletonInstance::GetMinMax(float* minX, float* minY, float* maxX, float* maxY)
{
    if (!HasSkeleton() || m_kit->bounds->Count() == 0) return false;
    UpdateBounds();
    const SkSkeletonBounds& b = *m_kit->bounds;
    *minX = b.minX;
    *minY = b.minY;
    *maxX = b.maxX;
    *maxY = b.maxY;
    return true;
}

int32_t CSkeletonInstance::GetNumBounds()
{
    if (!HasSkeleton()) return 0;
    // Rebuilds the polygons from the world transforms as they are, without recomputing them.
    m_kit->bounds->Update(*m_kit->skeleton, true);
    return m_kit->bounds->Count();
}

bool CSkeletonInstance::GetBounds(int32_t index, const char** name, int32_t* count, const float** points)
{
    if (!HasSkeleton() || index < 0 || index >= m_kit->bounds->Count()) return false;
    UpdateBounds();
    const SkSkeletonBounds& b = *m_kit->bounds;
    // The update may have changed the number of polygons, so the index that passed above is tested
    // again.
    if (index >= b.Count()) return false;
    const SkAttachment* a = size_t(index) < b.boundingBoxes.size() ? b.boundingBoxes[size_t(index)] : nullptr;
    *name = a ? a->name.c_str() : "";
    *count = b.polygons[size_t(index)].Count();
    *points = b.polygons[size_t(index)].vertices.data();
    return true;
}

// Reads the bounds without refreshing them, so callers pose first. It looks for crossed edges: a
// segment lying wholly inside a polygon is no hit.
bool CSkeletonInstance::PolygonsHit(float x1, float y1, float x2, float y2)
{
    return m_kit->bounds->IntersectsSegment(x1, y1, x2, y2) != nullptr;
}

bool CSkeletonInstance::CollidePoint(int32_t frame, float x, float y, float xscale, float yscale, float angle,
                                     float px, float py)
{
    if (!HasSkeleton()) return false;
    Pose(frame, x, y, xscale, yscale, angle, nullptr);
    return HasSkeleton() && m_kit->bounds->ContainsPoint(px, py) != nullptr;
}

bool CSkeletonInstance::CollideLine(int32_t frame, float x, float y, float xscale, float yscale, float angle,
                                    float x1, float y1, float x2, float y2)
{
    if (!HasSkeleton()) return false;
    Pose(frame, x, y, xscale, yscale, angle, nullptr);
    return HasSkeleton() && PolygonsHit(x1, y1, x2, y2);
}

bool CSkeletonInstance::CollideRectangle(int32_t frame, float x, float y, float xscale, float yscale, float angle,
                                         float x1, float y1, float x2, float y2)
{
    if (!HasSkeleton()) return false;
    Pose(frame, x, y, xscale, yscale, angle, nullptr);
    if (!HasSkeleton()) return false;
    // Edges and one diagonal only: a rectangle wholly inside a polygon
    // crosses none of them and does not count.
    return PolygonsHit(x1, y1, x2, y2) || PolygonsHit(x1, y1, x2, y1) || PolygonsHit(x2, y1, x2, y2) ||
           PolygonsHit(x2, y2, x1, y2) || PolygonsHit(x1, y2, x1, y1);
}

// Tests each edge of the other's polygons against this record's polygons, so a polygon lying
// wholly inside another is not reported.
bool CSkeletonInstance::CollideSkeleton(int32_t frame, float x, float y, float xscale, float yscale, float angle,
                                        CSkeletonInstance* other, int32_t otherFrame, float ox, float oy,
                                        float oxscale, float oyscale, float oangle)
{
    if (!HasSkeleton() || !other || !other->HasSkeleton()) return false;
    Pose(frame, x, y, xscale, yscale, angle, nullptr);
    other->Pose(otherFrame, ox, oy, oxscale, oyscale, oangle, nullptr);
    // Checked only after both poses, because events run by the second may also clear the first
    // record.
    if (!HasSkeleton() || !other->HasSkeleton()) return false;
    for (const SkPolygon& p : other->m_kit->bounds->polygons) {
        const int n = p.Count();
        for (int j = 0; j < n; ++j) {
            // Closes the polygon: with 4 points, the edge from point 3 leads back to point 0.
            const int k = j + 1 < n ? j + 1 : 0;
            const float* v = p.vertices.data();
            if (PolygonsHit(v[2 * j], v[2 * j + 1], v[2 * k], v[2 * k + 1])) return true;
        }
    }
    return false;
}

// Walks the whole pixels shared by the skeleton's box and the given box, maps each back into the
// unrotated, unscaled sprite, and reports a hit at the first one that is solid there and inside a
// polygon.
bool CSkeletonInstance::CollideSprite(int32_t frame, float x, float y, float xscale, float yscale, float angle,
                                      CSprite* sprite, const IntRect& box, int32_t subimage, float sx, float sy,
                                      float sxscale, float syscale, float sangle)
{
    if (!HasSkeleton() || !sprite || sprite->m_frameCount <= 0) return false;
    Pose(frame, x, y, xscale, yscale, angle, nullptr);
    if (!HasSkeleton()) return false;
    // Comes before MaskForFrame, so that the mask data is unpacked when it is read.
    sprite->UnpackMasks(subimage);
    const CollisionMask* mask = nullptr;
    // A sprite without masks counts as solid over its full width and height; one that has masks
    // but no data for this frame never hits.
    if (sprite->m_maskCount > 0) {
        mask = sprite->MaskForFrame(subimage);
        if (!mask || !mask->data) return false;
    }
    const SkSkeletonBounds& b = *m_kit->bounds;
    const Scan s = Overlap(b, box);
    // Degrees to radians, negated to undo the sprite's rotation. At 90 degrees c is 0 and sn is
    // -1, so a pixel 10 above the position (dy -10) maps to 10 right of the origin, or 5 at an
    // xscale of 2.
    const float a = -sangle * 0.0174532924f;
    const float c = std::cos(a), sn = std::sin(a);
    const float ix = 1.0f / sxscale, iy = 1.0f / syscale;
    const int64_t w = sprite->m_width, h = sprite->m_height;
    for (int64_t i = s.left; i <= s.right; ++i)
        for (int64_t j = s.top; j <= s.bottom; ++j) {
            const float dx = float(i) - sx, dy = float(j) - sy;
            const float fx = (sn * dy + c * dx) * ix + float(sprite->m_xOrigin);
            const float fy = (c * dy - sn * dx) * iy + float(sprite->m_yOrigin);
            // Written as a negated range so that the infinities and NaN of a zero scale are
            // skipped too, and tested before the casts, which are undefined for such values.
            // Anything between -1 and 0 truncates to pixel 0.
            if (!(fx > -1.0f && fx < float(w)) || !(fy > -1.0f && fy < float(h))) continue;
            const int64_t px = int64_t(fx), py = int64_t(fy);
            if (px < 0 || px >= w || py < 0 || py >= h) continue;
            if (mask) {
                // One byte per pixel, row by row: in a mask 16 wide, column 3 of row 2 is byte 35.
                // Positions past the end of the data count as empty.
                const uint64_t at = uint64_t(py) * uint64_t(w) + uint64_t(px);
                if (at >= mask->size || !mask->data[at]) continue;
            }
            if (b.ContainsPoint(float(i), float(j))) return true;
        }
    return false;
}

// Visits the whole pixels shared by the skeleton's box and the rectangle, and needs one that is
// inside the ellipse, passes the local box test and lies in a polygon.
bool CSkeletonInstance::CollideEllipse(int32_t frame, float x, float y, float xscale, float yscale, float angle,
                                       const IntRect& rect)
{
    if (!HasSkeleton()) return false;
    Pose(frame, x, y, xscale, yscale, angle, nullptr);
    if (!HasSkeleton()) return false;
    const SkSkeletonBounds& b = *m_kit->bounds;
    // Summed in 64 bits so that large coordinates cannot overflow. Halves are dropped here and in
    // the radii: from 10 to 21 the centre is 15 and the radius 5.
    const int64_t cx = (int64_t(rect.left) + rect.right) / 2, cy = (int64_t(rect.top) + rect.bottom) / 2;
    // Radii in floating point: a zero radius leaves every point off the
    // centre line outside (an infinite ratio) and keeps the line itself
    // (0 / 0 is no number and compares false).
    const double rx = double((int64_t(rect.right) - rect.left) / 2);
    const double ry = double((int64_t(rect.bottom) - rect.top) / 2);
    const float ox = x - b.minX, oy = y - b.minY, bw = b.maxX - b.minX, bh = b.maxY - b.minY;
    const bool plain = xscale == 1 && yscale == 1 && std::fabs(angle) < 0.0001f;
    const float a = -angle * 3.14159265f / 180.0f;
    const float c = std::cos(a), sn = std::sin(a);
    const int64_t shiftX = int64_t(x - ox - 0.5f), shiftY = int64_t(y - oy - 0.5f);
    const Scan s = Overlap(b, rect);
    for (int64_t i = s.left; i <= s.right; ++i)
        for (int64_t j = s.top; j <= s.bottom; ++j) {
            const double u = double(i - cx) / rx, v = double(j - cy) / ry;
            // With centre 15 and radius 5, pixel 19 has u 0.8; a v of 0.8 as well makes 1.28,
            // which is outside.
            if (u * u + v * v > 1.0) continue;
            float lx, ly;
            if (plain) {
                lx = float(i - shiftX);
                ly = float(j - shiftY);
            } else {
                const float dx = float(i) - x, dy = float(j) - y;
                lx = std::floor(float((c * dx + sn * dy) / xscale + ox));
                ly = std::floor(float((c * dy - sn * dx) / yscale + oy));
            }
            // The negated form also drops the infinite or NaN coordinates that a zero scale
            // produces above.
            if (!(lx >= 0 && lx < bw && ly >= 0 && ly < bh)) continue;
            if (b.ContainsPoint(float(i), float(j))) return true;
        }
    return false;
}
