// Per-pixel collision tests of a sprite placed at an instance's position,
// scale and rotation, against a point, a rectangle, an ellipse, a line or
// another placed sprite. Each walks only the overlap of the boxes and stops
// at the first solid pixel.
#include <cmath>
#include <cstdint>

#include "Debug/Profiler.h"
#include "Sprite/CSprite.h"

namespace {

constexpr float Pi = 3.1415927f;
constexpr float UnrotatedAngle = 0.0001f;

// Float to int conversions that give false instead of undefined behaviour
// for infinities (a scale of 0), NaN and values beyond int32.
bool FitsInt(float v)
{
    return v >= -2147483648.0f && v < 2147483648.0f;
}
bool FloorToInt(float v, int32_t* out)
{
    const float f = std::floor(v);
    if (!FitsInt(f)) return false;
    *out = static_cast<int32_t>(f);
    return true;
}
bool TruncToInt(float v, int32_t* out)
{
    const float t = std::trunc(v);
    if (!FitsInt(t)) return false;
    *out = static_cast<int32_t>(t);
    return true;
}

bool MaskAt(const CSprite& s, const CollisionMask& m, int64_t mx, int64_t my)
{
    if (mx < 0 || my < 0 || mx >= s.m_width || my >= s.m_height) return false;
    const uint64_t i = uint64_t(my) * uint64_t(s.m_width) + uint64_t(mx);
    return i < m.size && m.data[i] == 1;
}

// Room pixel to mask pixel for the point, rectangle, ellipse and line tests.
struct PixelMap {
    const CSprite& sprite;
    const CollisionMask& mask;
    float xscale, yscale;
    bool rotated;
    bool direct;  // unscaled and unrotated: integer offsets only
    float s = 0.0f, c = 1.0f;

    PixelMap(const CSprite& sp, const CollisionMask& m, float xs, float ys, float angle, bool alwaysRotate)
        : sprite(sp), mask(m), xscale(xs), yscale(ys)
    {
        rotated = alwaysRotate || !(std::fabs(angle) < UnrotatedAngle);
        direct = !rotated && xs == 1.0f && ys == 1.0f;
        if (rotated) {
            const float a = -angle * Pi / 180.0f;
            s = std::sin(a);
            c = std::cos(a);
        }
    }

    // dx, dy: room pixel minus instance position.
    bool Solid(float dx, float dy) const
    {
        float u, v;
        if (rotated) {
            u = (dy * s + dx * c) / xscale + float(sprite.m_xOrigin);
            v = (dy * c - dx * s) / yscale + float(sprite.m_yOrigin);
        } else {
            u = dx / xscale + float(sprite.m_xOrigin);
            v = dy / yscale + float(sprite.m_yOrigin);
        }
        int32_t mx, my;
        return FloorToInt(u, &mx) && FloorToInt(v, &my) && MaskAt(sprite, mask, mx, my);
    }
    // A room pixel of the walks (instance at x, y).
    bool SolidPixel(int64_t i, int64_t j, int32_t x, int32_t y) const
    {
        if (direct) return MaskAt(sprite, mask, sprite.m_xOrigin + i - x, sprite.m_yOrigin + j - y);
        return Solid(float(i - x), float(j - y));
    }
};

struct Overlap {
    int64_t left, top, right, bottom;
};
Overlap OverlapOf(const IntRect& a, const IntRect& b)
{
    return Overlap{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                   a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
}

// Times a sprite-against-sprite test while the profiler runs.
struct ProfileMarker {
    bool on;
    ProfileMarker() : on(g_Profiler.profilingFrame)
    {
        if (on) g_Profiler.Begin(6, 3);
    }
    ~ProfileMarker()
    {
        if (on) g_Profiler.End();
    }
};

} // namespace

// The common start of the point, rectangle, ellipse and line tests: no
// frames answer false; a precise sprite without masks leaves the box test's
// answer standing (*answer true).
static const CollisionMask* PrepareTest(CSprite& s, int32_t frame, bool* answer)
{
    s.UnpackMasks(frame);
    if (s.m_frameCount <= 0) {
        *answer = false;
        return nullptr;
    }
    const CollisionMask* mask = s.MaskForFrame(frame);
    if (!mask) *answer = true;
    return mask;
}

bool CSprite::CollidePoint(int32_t frame, const IntRect&, int32_t x, int32_t y, float xscale, float yscale,
                           float angle, int32_t px, int32_t py)
{
    bool answer = false;
    const CollisionMask* mask = PrepareTest(*this, frame, &answer);
    if (!mask) return answer;
    const PixelMap map(*this, *mask, xscale, yscale, angle, false);
    return map.Solid(float(int64_t(px) - x), float(int64_t(py) - y));
}

bool CSprite::CollideRectangle(int32_t frame, const IntRect& box, int32_t x, int32_t y, float xscale,
                               float yscale, float angle, const IntRect& rect)
{
    bool answer = false;
    const CollisionMask* mask = PrepareTest(*this, frame, &answer);
    if (!mask) return answer;
    const PixelMap map(*this, *mask, xscale, yscale, angle, false);
    const Overlap o = OverlapOf(box, rect);
    for (int64_t i = o.left; i <= o.right; ++i)
        for (int64_t j = o.top; j <= o.bottom; ++j)
            if (map.SolidPixel(i, j, x, y)) return true;
    return false;
}

bool CSprite::CollideEllipse(int32_t frame, const IntRect& box, int32_t x, int32_t y, float xscale,
                             float yscale, float angle, const IntRect& rect)
{
    bool answer = false;
    const CollisionMask* mask = PrepareTest(*this, frame, &answer);
    if (!mask) return answer;
    const PixelMap map(*this, *mask, xscale, yscale, angle, false);
    const int64_t cx = (int64_t(rect.left) + rect.right) / 2, cy = (int64_t(rect.top) + rect.bottom) / 2;
    // A zero semi-axis leaves every pixel off the centre line outside (an
    // infinite ratio) and tests the centre line itself (0 / 0 is no number).
    const double rx = double((int64_t(rect.right) - rect.left) / 2);
    const double ry = double((int64_t(rect.bottom) - rect.top) / 2);
    const Overlap o = OverlapOf(box, rect);
    for (int64_t i = o.left; i <= o.right; ++i)
        for (int64_t j = o.top; j <= o.bottom; ++j) {
            const double u = double(i - cx) / rx, v = double(j - cy) / ry;
            if (u * u + v * v > 1.0) continue;
            if (map.SolidPixel(i, j, x, y)) return true;
        }
    return false;
}

bool CSprite::CollideLine(int32_t frame, const IntRect& box, int32_t x, int32_t y, float xscale, float yscale,
                          float angle, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (x1 == x2 || y1 == y2) {
        const IntRect r{x1, y1 < y2 ? y1 : y2, x2, y1 < y2 ? y2 : y1};
        return CollideRectangle(frame, box, x, y, xscale, yscale, angle, r);
    }
    bool answer = false;
    const CollisionMask* mask = PrepareTest(*this, frame, &answer);
    if (!mask) return answer;
    const PixelMap map(*this, *mask, xscale, yscale, angle, true);
    const int64_t ddx = int64_t(x2) - x1, ddy = int64_t(y2) - y1;
    if ((ddx < 0 ? -ddx : ddx) < (ddy < 0 ? -ddy : ddy)) {
        // Steep: one test per row, from the upper end down.
        const int64_t ux = y1 < y2 ? x1 : x2, uy = y1 < y2 ? y1 : y2, ly = y1 < y2 ? y2 : y1;
        const int64_t from = uy > box.top ? uy : box.top, to = ly < box.bottom ? ly : box.bottom;
        for (int64_t row = from; row <= to; ++row) {
            const float lx = float(ux) + float(row - uy) * float(ddx) / float(ddy);
            if (map.Solid(lx - float(x), float(row - y))) return true;
        }
        return false;
    }
    // Shallow: one test per column, left to right.
    int64_t ax = x1, ay = y1, bx = x2, by = y2;
    if (bx < ax) {
        ax = x2, ay = y2, bx = x1, by = y1;
    }
    const int64_t from = ax > box.left ? ax : box.left, to = bx < box.right ? bx : box.right;
    for (int64_t col = from; col <= to; ++col) {
        const float ly = float(ay) + float(col - ax) * float(by - ay) / float(bx - ax);
        if (map.Solid(float(col - x), ly - float(y))) return true;
    }
    return false;
}

namespace {

enum class SpriteMapMode { Direct, Scaled, Rotated };

// One sprite's side of a sprite-against-sprite test.
struct PlacedSprite {
    const CSprite& sprite;
    const CollisionMask* mask;  // null: solid over the whole frame
    int32_t x, y;
    float rxs, rys;  // reciprocal scales
    float s = 0.0f, c = 1.0f;

    bool Inside(int64_t mx, int64_t my) const
    {
        if (mx < 0 || my < 0 || mx >= sprite.m_width || my >= sprite.m_height) return false;
        if (!mask) return true;
        const uint64_t k = uint64_t(my) * uint64_t(sprite.m_width) + uint64_t(mx);
        return k < mask->size && mask->data[k] != 0;
    }

    bool Solid(SpriteMapMode mode, int64_t i, int64_t j) const
    {
        const float xo = float(sprite.m_xOrigin), yo = float(sprite.m_yOrigin);
        int32_t mx, my;
        switch (mode) {
        case SpriteMapMode::Direct: return Inside(sprite.m_xOrigin + i - x, sprite.m_yOrigin + j - y);
        case SpriteMapMode::Scaled:
            return TruncToInt(float(i - x) * rxs + xo, &mx) && TruncToInt(float(j - y) * rys + yo, &my) &&
                   Inside(mx, my);
        case SpriteMapMode::Rotated: {
            const float dx = float(i - x), dy = float(j - y);
            const float u = (dy * s + dx * c) * rxs + xo;
            const float v = (dy * c - dx * s) * rys + yo;
            if (!(u >= 0.0f && u < float(sprite.m_width) && v >= 0.0f && v < float(sprite.m_height))) return false;
            return TruncToInt(u, &mx) && TruncToInt(v, &my) && Inside(mx, my);
        }
        }
        return false;
    }
};

PlacedSprite Place(CSprite& s, int32_t frame, int32_t x, int32_t y, float xscale, float yscale, float angle)
{
    PlacedSprite p{s, s.MaskForFrame(frame), x, y, 1.0f / xscale, 1.0f / yscale};
    const float a = -angle * Pi / 180.0f;
    p.s = std::sin(a);
    p.c = std::cos(a);
    return p;
}

} // namespace

bool CSprite::CollideSprite(int32_t frame, const IntRect& box, int32_t x, int32_t y, float xscale, float yscale,
                            float angle, CSprite* other, int32_t otherFrame, const IntRect& otherBox, int32_t otherX,
                            int32_t otherY, float otherXScale, float otherYScale, float otherAngle)
{
    const ProfileMarker marker;
    if (!other || m_frameCount <= 0 || other->m_frameCount <= 0) return false;
    UnpackMasks(frame);
    other->UnpackMasks(otherFrame);
    const PlacedSprite a = Place(*this, frame, x, y, xscale, yscale, angle);
    const PlacedSprite b = Place(*other, otherFrame, otherX, otherY, otherXScale, otherYScale, otherAngle);

    SpriteMapMode mode = SpriteMapMode::Rotated;
    if (angle == 0.0f && otherAngle == 0.0f) {
        const bool unit = a.rxs == 1.0f && a.rys == 1.0f && b.rxs == 1.0f && b.rys == 1.0f;
        mode = unit ? SpriteMapMode::Direct : SpriteMapMode::Scaled;
    }
    const Overlap o = OverlapOf(box, otherBox);
    for (int64_t i = o.left; i <= o.right; ++i)
        for (int64_t j = o.top; j <= o.bottom; ++j)
            if (a.Solid(mode, i, j) && b.Solid(mode, i, j)) return true;
    return false;
}
