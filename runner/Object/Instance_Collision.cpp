// The bounding box of an instance and its collision tests: a fast test on
// the integer box first, then, when asked for precision and the sprite has
// masks, the sprite's per-pixel test. An instance whose collision sprite is
// a skeleton sprite is tested against its posed bounding polygons instead.
#include <algorithm>
#include <cmath>

#include "Animation/SkeletonInstance.h"
#include "Object/Collision_Geometry.h"
#include "Object/Collision_Tree.h"
#include "Object/Instance.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Draw.h"
#include "Sprite/Sprite_Table.h"

namespace {

// The caller reads the rounding choice once and passes it in, so the edges of a box are converted
// alike.
int32_t ToBound(double v, bool round)
{
    return round ? Collision_RoundToInt(v) : Collision_TruncToInt(v);
}

// The fraction of the image index is progress towards the next frame, so 2.9 still tests frame 2.
int32_t Frame(float imageIndex)
{
    return Collision_TruncToInt(imageIndex);
}

IntRect BoxOf(const CInstance* i)
{
    return {i->m_bboxLeft, i->m_bboxTop, i->m_bboxRight, i->m_bboxBottom};
}

bool HasFrames(const CSprite* s)
{
    return s && s->m_frameCount > 0;
}

// The rejection shared by the rectangle, ellipse and line tests.
bool OutsideRect(const CInstance* i, float lx, float ly, float hx, float hy)
{
    // Box edges are inclusive pixels, so the + 1 gives the open end. A box from 10 to 19 is missed
    // by a rectangle starting at 20 but hit by one starting at 19.5 or ending at 10. Converting to
    // float before adding keeps an edge of INT32_MAX from overflowing.
    return float(i->m_bboxRight) + 1 <= lx || float(i->m_bboxLeft) > hx || float(i->m_bboxBottom) + 1 <= ly ||
           float(i->m_bboxTop) > hy || i->m_destroyed;
}

bool IsSkeleton(const CSprite* s)
{
    return s && s->m_kind == SpriteKind_Skeleton;
}

// While a skeleton test poses the record, the instance is the one whose
// animation events run, and the record outlives any script that lets it go.
class SkeletonTest {
public:
    // The previous drawing instance is remembered before it is replaced, so nested tests unwind in
    // the right order.
    SkeletonTest(CInstance* inst, CSkeletonInstance* record) : m_record(record), m_previous(Sprite_GetDrawingInstance())
    {
        Sprite_SetDrawingInstance(inst);
        m_record->Retain();
    }
    ~SkeletonTest()
    {
        // The record may go away with this release, so it must not be used after the test object's
        // scope ends.
        CSkeletonInstance::Release(m_record);
        Sprite_SetDrawingInstance(m_previous);
    }
    // A copy would release the record a second time and restore the drawing instance twice.
    SkeletonTest(const SkeletonTest&) = delete;
    SkeletonTest& operator=(const SkeletonTest&) = delete;

private:
    CSkeletonInstance* m_record;
    CInstance* m_previous;
};

} // namespace

// The flag makes the next EnsureBoundingBox recompute, and the tree is told separately because its
// entry still describes the old box.
void CInstance::MarkBoundsDirty()
{
    m_bboxDirty = 1;
    RTree_MarkInstanceDirty(this);
}

// The sprite is used only when the mask index is negative. A mask index that names no existing
// sprite does not fall back to it.
CSprite* CInstance::GetMaskSprite() const
{
    return Sprite_Get(m_maskIndex >= 0 ? m_maskIndex : m_spriteIndex);
}

// Chooses between three sources: the posed skeleton, the bare position when there is no sprite,
// and the sprite's own box scaled and rotated about its origin. A skeleton sprite without a record
// or a posed box falls through to the last. Each way stores inclusive edges and refreshes
// m_preciseCollisions, which the shape tests read later.
void CInstance::ComputeBoundingBox(bool updateTree)
{
    // Taken before the fields change, because the tree update at the end needs the rectangle the
    // instance had until now.
    const RTreeRect old = RTree_InstanceRect(this);
    const CSprite* s = GetMaskSprite();
    IntRect posed;
    CSkeletonInstance* record = IsSkeleton(s) ? GetSkeleton() : nullptr;
    bool skeletonBox = false;
    if (record) {
        SkeletonTest use(this, record);
        skeletonBox = record->GetBoundingBox(&posed, Frame(m_imageIndex), m_x, m_y, m_imageXScale, m_imageYScale,
                                             m_imageAngle);
    }
    if (skeletonBox) {
        m_bboxLeft = posed.left;
        m_bboxTop = posed.top;
        m_bboxRight = posed.right;
        m_bboxBottom = posed.bottom;
        m_preciseCollisions = s->m_precise ? 1 : 0;
    } else if (!s) {
        // With inclusive edges, equal left and right still cover one pixel, so an instance without
        // a sprite can be hit by a rectangle at its position.
        m_bboxLeft = m_bboxRight = Collision_TruncToInt(m_x);
        m_bboxTop = m_bboxBottom = Collision_TruncToInt(m_y);
        m_preciseCollisions = 0;
    } else {
        const bool round = Collision_RoundsBounds();
        const double bl = s->m_bboxLeft, bt = s->m_bboxTop, br = s->m_bboxRight, bb = s->m_bboxBottom;
        const double ox = s->m_xOrigin, oy = s->m_yOrigin;
        if (m_imageAngle == 0) {
            int32_t left = ToBound((bl - ox) * double(m_imageXScale) + double(m_x), round);
            // The right edge is built from the already converted left one, so the width does not
            // vary with the fraction of the position. For a sprite box 0 to 31 with origin 16 at x
            // 100, left is 84 and right 116, stored as 115. At scale -1 they come out as 116 and
            // 84 and are swapped, giving the same 84 to 115.
            int32_t right = ToBound((br - bl + 1) * double(m_imageXScale) + double(left), round);
            if (right < left) std::swap(left, right);
            int32_t top = ToBound((bt - oy) * double(m_imageYScale) + double(m_y), round);
            int32_t bottom = ToBound((bb - bt + 1) * double(m_imageYScale) + double(top), round);
            if (bottom < top) std::swap(top, bottom);
            m_bboxLeft = left;
            m_bboxTop = top;
            // The computed right edge is exclusive and the stored one inclusive. The test keeps
            // the subtraction from overflowing at the smallest integer.
            m_bboxRight = right == INT32_MIN ? right : right - 1;
            m_bboxBottom = bottom == INT32_MIN ? bottom : bottom - 1;
        } else {
            const float x1 = (float(std::min(bl, br)) - float(ox)) * m_imageXScale;
            // The + 1 takes in the full width of the last pixel before scaling, so the rotated
            // corners enclose whole pixels.
            const float x2 = (float(std::max(bl, br)) - float(ox) + 1) * m_imageXScale;
            const float y1 = (float(std::min(bt, bb)) - float(oy)) * m_imageYScale;
            const float y2 = (float(std::max(bt, bb)) - float(oy) + 1) * m_imageYScale;
            const float a = m_imageAngle * 3.1415927f / 180.0f;
            const float c = std::cos(a), sn = std::sin(a);
            // Picking the smaller or larger product per axis gives the extremes of the four turned
            // corners without computing them one by one. The sine terms are subtracted for top and
            // bottom because y grows downwards. At 90 degrees, a box 10 wide and 4 high with its
            // corner on the origin, placed at (100, 100), becomes 100 to 103 across and 90 to 99
            // down.
            m_bboxLeft = ToBound(m_x + std::min(c * x1, c * x2) + std::min(sn * y1, sn * y2), round);
            const int32_t right = ToBound(m_x + std::max(c * x1, c * x2) + std::max(sn * y1, sn * y2), round);
            m_bboxRight = right == INT32_MIN ? right : right - 1;
            m_bboxTop = ToBound(m_y + std::min(c * y1, c * y2) - std::max(sn * x1, sn * x2), round);
            const int32_t bottom = ToBound(m_y + std::max(c * y1, c * y2) - std::min(sn * x1, sn * x2), round);
            m_bboxBottom = bottom == INT32_MIN ? bottom : bottom - 1;
        }
        m_preciseCollisions = s->m_precise ? 1 : 0;
    }
    m_bboxDirty = 0;
    if (updateTree) RTree_UpdateInstance(this, old);
}

// The box fields may be stale until this has run, so the tests call it before reading them.
void CInstance::EnsureBoundingBox()
{
    if (m_bboxDirty) ComputeBoundingBox(true);
}

// The point must lie in the half-open box: with edges 10 and 19, 10 and 19.9 are inside and 20 is
// not. Unlike the rectangle test, this one needs a sprite with frames even when precision is not
// asked for.
bool CInstance::CollidePoint(float px, float py, bool precise)
{
    EnsureBoundingBox();
    if (px >= float(m_bboxRight) + 1 || px < float(m_bboxLeft) || py >= float(m_bboxBottom) + 1 ||
        py < float(m_bboxTop) || m_destroyed)
        return false;
    CSprite* s = GetMaskSprite();
    if (!HasFrames(s)) return false;
    if (IsSkeleton(s)) {
        CSkeletonInstance* r = GetSkeleton();
        if (!r) return false;
        SkeletonTest use(this, r);
        return r->CollidePoint(Frame(m_imageIndex), m_x, m_y, m_imageXScale, m_imageYScale, m_imageAngle, px, py);
    }
    // The box is enough unless both the caller and the sprite ask for precision.
    if (!precise || !s->m_precise) return true;
    return s->CollidePoint(Frame(m_imageIndex), BoxOf(this), Collision_RoundToInt(m_x), Collision_RoundToInt(m_y),
                           m_imageXScale, m_imageYScale, m_imageAngle, Collision_RoundToInt(px),
                           Collision_RoundToInt(py));
}

// The corners may come in any order. Without precision an overlap with the box decides, so even an
// instance with no sprite can be hit.
bool CInstance::CollideRectangle(float x1, float y1, float x2, float y2, bool precise)
{
    EnsureBoundingBox();
    const float lx = std::min(x1, x2), hx = std::max(x1, x2), ly = std::min(y1, y2), hy = std::max(y1, y2);
    if (OutsideRect(this, lx, ly, hx, hy)) return false;
    if (CSprite* k = GetMaskSprite(); IsSkeleton(k)) {
        CSkeletonInstance* r = GetSkeleton();
        if (!r) return false;
        SkeletonTest use(this, r);
        // The posed polygons are tested against the unrounded corners, while the bitmap test below
        // works on whole pixels.
        return r->CollideRectangle(Frame(m_imageIndex), m_x, m_y, m_imageXScale, m_imageYScale, m_imageAngle, x1, y1,
                                   x2, y2);
    }
    // Uses the flag that ComputeBoundingBox stored, which is current because the box was ensured
    // above.
    if (!precise || !m_preciseCollisions) return true;
    CSprite* s = GetMaskSprite();
    if (!HasFrames(s)) return false;
    const IntRect r{Collision_RoundToInt(lx), Collision_RoundToInt(ly), Collision_RoundToInt(hx),
                    Collision_RoundToInt(hy)};
    return s->CollideRectangle(Frame(m_imageIndex), BoxOf(this), Collision_RoundToInt(m_x),
                               Collision_RoundToInt(m_y), m_imageXScale, m_imageYScale, m_imageAngle, r);
}

bool CInstance::CollideEllipse(float x1, float y1, float x2, float y2, bool precise)
{
    EnsureBoundingBox();
    const float lx = std::min(x1, x2), hx = std::max(x1, x2), ly = std::min(y1, y2), hy = std::max(y1, y2);
    if (OutsideRect(this, lx, ly, hx, hy)) return false;
    const IntRect e{Collision_RoundToInt(lx), Collision_RoundToInt(ly), Collision_RoundToInt(hx),
                    Collision_RoundToInt(hy)};
    if (CSprite* k = GetMaskSprite(); IsSkeleton(k)) {
        CSkeletonInstance* r = GetSkeleton();
        if (!r) return false;
        SkeletonTest use(this, r);
        return r->CollideEllipse(Frame(m_imageIndex), m_x, m_y, m_imageXScale, m_imageYScale, m_imageAngle, e);
    }
    // An ellipse that rounds to no width or no height is tested as a rectangle, as with x from
    // 10.2 to 10.4, where both round to 10.
    if (Collision_RoundToInt(x1) == Collision_RoundToInt(x2) || Collision_RoundToInt(y1) == Collision_RoundToInt(y2))
        return CollideRectangle(x1, y1, x2, y2, precise);
    const double cx = (double(x1) + double(x2)) / 2, cy = (double(y1) + double(y2)) / 2;
    // If the centre is level with the box on either axis, the overlap of the rectangles already
    // means contact. Otherwise a corner must lie inside: a circle of radius 10 around (0, 0)
    // overlaps a box starting at (8, 8) by rectangle, yet 64 + 64 exceeds 100, so it misses.
    if ((cx < m_bboxLeft || cx > m_bboxRight) && (cy < m_bboxTop || cy > m_bboxBottom)) {
        // The ellipse reaches the box only through one of its corners.
        if (!Geometry_EllipseContainsPoint(e, m_bboxLeft, m_bboxTop) &&
            !Geometry_EllipseContainsPoint(e, m_bboxLeft, m_bboxBottom) &&
            !Geometry_EllipseContainsPoint(e, m_bboxRight, m_bboxTop) &&
            !Geometry_EllipseContainsPoint(e, m_bboxRight, m_bboxBottom))
            return false;
    }
    if (!precise || !m_preciseCollisions) return true;
    CSprite* s = GetMaskSprite();
    if (!HasFrames(s)) return false;
    return s->CollideEllipse(Frame(m_imageIndex), BoxOf(this), Collision_RoundToInt(m_x), Collision_RoundToInt(m_y),
                             m_imageXScale, m_imageYScale, m_imageAngle, e);
}

// After the quick rejection, the line is clipped to the left and right of the box, and the heights
// at the clipped ends show whether it passes above or below.
bool CInstance::CollideLine(float x1, float y1, float x2, float y2, bool precise)
{
    EnsureBoundingBox();
    if (OutsideRect(this, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2))) return false;
    if (CSprite* k = GetMaskSprite(); IsSkeleton(k)) {
        CSkeletonInstance* r = GetSkeleton();
        if (!r) return false;
        SkeletonTest use(this, r);
        return r->CollideLine(Frame(m_imageIndex), m_x, m_y, m_imageXScale, m_imageYScale, m_imageAngle, x1, y1, x2,
                              y2);
    }
    // The clipping takes the first point as the left one. Both coordinates are swapped together so
    // that the line stays the same.
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const float left = float(m_bboxLeft), right1 = float(m_bboxRight) + 1;
    if (left > x1) {
        // The division cannot be by zero: the rejection above ensured that x2 reaches the box's
        // left edge, and x1 lies before it. For a box 10 to 19 wide, a line from (0, 0) to (40,
        // 40) is cut to (10, 10) here.
        y1 = (left - x1) * (y2 - y1) / (x2 - x1) + y1;
        x1 = left;
    }
    if (right1 < x2) {
        // The same line is cut at 20, the open right edge, which gives (20, 20).
        y2 = (right1 - x2) * (y2 - y1) / (x2 - x1) + y2;
        x2 = right1;
    }
    const float top = float(m_bboxTop), bottom1 = float(m_bboxBottom) + 1;
    // Both clipped ends on the same side mean a miss. A box whose top is 30 is missed by the line
    // above, although their rectangles overlap.
    if ((top > y1 && top > y2) || (bottom1 <= y1 && bottom1 <= y2)) return false;
    if (!precise || !m_preciseCollisions) return true;
    CSprite* s = GetMaskSprite();
    if (!HasFrames(s)) return false;
    // The sprite test receives the clipped ends, so it looks at the stretch within the box's
    // width.
    return s->CollideLine(Frame(m_imageIndex), BoxOf(this), Collision_RoundToInt(m_x), Collision_RoundToInt(m_y),
                          m_imageXScale, m_imageYScale, m_imageAngle, Collision_RoundToInt(x1),
                          Collision_RoundToInt(y1), Collision_RoundToInt(x2), Collision_RoundToInt(y2));
}

// Tests boxes first, then hands over to the skeleton test if either side needs it, or to the
// masks. An instance does not collide with itself, and both sides need a sprite with frames even
// for a box hit.
bool CInstance::CollideInstance(CInstance* other, bool precise)
{
    if (!other || other == this || m_destroyed || other->m_destroyed) return false;
    // Both boxes are read below, so both have to be current, not just this instance's.
    other->EnsureBoundingBox();
    EnsureBoundingBox();
    // Touching boxes do not collide: 0 to 9 and 10 to 19 fail because 10 is not less than 10,
    // while a shared pixel column passes. The 64-bit sum keeps the + 1 from overflowing at the
    // largest integer.
    if (!(other->m_bboxLeft < m_bboxRight + int64_t(1) && m_bboxLeft < other->m_bboxRight + int64_t(1) &&
          other->m_bboxTop < m_bboxBottom + int64_t(1) && m_bboxTop < other->m_bboxBottom + int64_t(1)))
        return false;
    CSprite* s = GetMaskSprite();
    CSprite* o = other->GetMaskSprite();
    if (!HasFrames(s) || !HasFrames(o)) return false;
    if (IsSkeleton(s) || IsSkeleton(o)) return CollideSkeletonWith(other);
    // One precise side is enough to require the mask test.
    if (!precise || (!s->m_precise && !o->m_precise)) return true;
    // One conversion is chosen for both instances, since mixing the two could shift one mask a
    // pixel against the other.
    auto pos = Collision_TreeEnabled() ? Collision_TruncToInt : Collision_RoundToInt;
    return s->CollideSprite(Frame(m_imageIndex), BoxOf(this), pos(m_x), pos(m_y), m_imageXScale, m_imageYScale,
                            m_imageAngle, o, Frame(other->m_imageIndex), BoxOf(other), pos(other->m_x),
                            pos(other->m_y), other->m_imageXScale, other->m_imageYScale, other->m_imageAngle);
}

// Expects at least one side to be a skeleton, as CollideInstance checks before calling. A skeleton
// side without a record counts as no hit.
bool CInstance::CollideSkeletonWith(CInstance* other)
{
    // The skeleton side tests; a bitmap side offers its mask and box.
    CInstance* a = this;
    CInstance* b = other;
    // Puts a skeleton on side a. When both are skeletons the order stays, and this instance does
    // the testing.
    if (!IsSkeleton(a->GetMaskSprite())) std::swap(a, b);
    CSkeletonInstance* r = a->GetSkeleton();
    if (!r) return false;
    SkeletonTest use(a, r);
    CSprite* bs = b->GetMaskSprite();
    if (IsSkeleton(bs)) {
        CSkeletonInstance* q = b->GetSkeleton();
        if (!q) return false;
        // Retained by hand rather than through a second SkeletonTest, which would make b the
        // drawing instance in place of a.
        q->Retain();
        const bool hit = r->CollideSkeleton(Frame(a->m_imageIndex), a->m_x, a->m_y, a->m_imageXScale,
                                            a->m_imageYScale, a->m_imageAngle, q, Frame(b->m_imageIndex), b->m_x,
                                            b->m_y, b->m_imageXScale, b->m_imageYScale, b->m_imageAngle);
        // The result is held in a local because the record has to be released before returning.
        CSkeletonInstance::Release(q);
        return hit;
    }
    return r->CollideSprite(Frame(a->m_imageIndex), a->m_x, a->m_y, a->m_imageXScale, a->m_imageYScale,
                            a->m_imageAngle, bs, BoxOf(b), Frame(b->m_imageIndex), b->m_x, b->m_y,
                            b->m_imageXScale, b->m_imageYScale, b->m_imageAngle);
}
