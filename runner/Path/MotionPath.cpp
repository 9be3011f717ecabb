/*
 * Turns a path's control points into a polyline and answers positions along it. Edits change the
 * points, kind, closed flag or precision and then call Rebuild, which derives m_internal and both
 * lengths afresh; an edit without it would leave positions stale. Straight paths use the points as
 * corners, while smooth ones round them by repeated subdivision. GetPosition takes a fraction of
 * the length, finds the segment by binary search and interpolates within it.
 */
#include "Path/MotionPath.h"

#include <algorithm>
#include <utility>
#include <cmath>

#include "Archive/ArchiveReader.h"

namespace {

// A record's header: name, kind, closed, precision, point count.
constexpr size_t kRecordHeader = 20;
// Three 4-byte floats: x, y and speed.
constexpr size_t kPointBytes = 12;
// Curves go no deeper than this, whatever a record says: each level can
// double the points of a curve.
constexpr int32_t kMaxPrecision = 8;

PathPoint Mid(const PathPoint& a, const PathPoint& b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.speed + b.speed) / 2};
}

float DistanceSquared(const PathPoint& a, const PathPoint& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

} // namespace

// Members are written only after every check and claim has passed, so a false return leaves the
// path as it was. The Has check covers all the points, which is why the reads in the loop go
// untested.
bool CMotionPath::LoadFromChunk(const CArchiveReader& a, size_t record)
{
    uint32_t kind = 0, closed = 0, count = 0;
    int32_t precision = 0;
    if (!a.U32(record + 4, &kind) || !a.U32(record + 8, &closed) || !a.I32(record + 12, &precision) ||
        !a.U32(record + 16, &count) || !a.Has(record + kRecordHeader, size_t(count) * kPointBytes))
        return false;
    // The points, and at most 2^depth curve points for each (plus the
    // closing one), count against what the whole load may build.
    const int depth = kind == 1 ? std::clamp(precision, 0, kMaxPrecision) : 0;
    // Ten points at precision 4 claim 10 * 16 + 2 = 162 entries; a straight path has depth 0 and
    // claims 12.
    const size_t built = (size_t(count) << depth) + 2;
    if (!Archive_ClaimCopy(size_t(count) * sizeof(PathPoint)) ||
        !Archive_ClaimBuilt(built * sizeof(InternalPoint)))
        return false;
    m_kind = kind;
    m_closed = closed != 0;
    m_precision = precision;
    m_points.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = record + kRecordHeader + i * kPointBytes;
        a.F32(at, &m_points[i].x);
        a.F32(at + 4, &m_points[i].y);
        a.F32(at + 8, &m_points[i].speed);
    }
    Rebuild();
    return true;
}

void CMotionPath::Rebuild()
{
    m_internal.clear();
    if (m_kind == 1)
        BuildSmooth();
    else
        BuildStraight();
    ComputeLengths();
}

void CMotionPath::BuildStraight()
{
    for (const PathPoint& p : m_points) Push(p);
    // Repeating the first point makes the closing segment count in the length like the others.
    if (m_closed && !m_points.empty()) Push(m_points[0]);
}

// Each control point bends a curve that runs between the midpoints of its two neighbouring
// segments, so adjacent curves meet there and the path generally passes beside its inner control
// points. An open path still starts and ends exactly on its end points.
void CMotionPath::BuildSmooth()
{
    const size_t n = m_points.size();
    if (n == 0) return;
    // LoadFromChunk stores the precision unclamped, so the limit has to be applied here again.
    const int depth = m_precision < 0 ? 0 : (m_precision > kMaxPrecision ? kMaxPrecision : m_precision);
    if (!m_closed) Push(m_points[0]);
    // A closed path curves around every point, its first one last (i = n).
    const size_t end = m_closed ? n + 1 : n - 1;
    // With four points, an open path curves around 1 and 2, a closed one around 1, 2, 3 and then
    // 0.
    for (size_t i = 1; i < end; ++i) {
        const PathPoint& prev = m_points[(i - 1) % n];
        const PathPoint& cur = m_points[i % n];
        const PathPoint& next = m_points[(i + 1) % n];
        Subdivide(depth, Mid(prev, cur), cur, Mid(cur, next));
    }
    if (!m_closed) {
        Push(m_points[n - 1]);
    } else if (!m_internal.empty()) {
        m_internal.push_back(m_internal[0]);
    } else {
        // A closed curve without curve points (precision 0): it keeps its
        // control points as corners.
        BuildStraight();
    }
}

// Splits the quadratic curve from s to e with control point c at its middle m, pushing points in
// order from s to e but never the ends themselves. For s (0, 0), c (8, 0) and e (8, 8), m is (6,
// 2). A half is split further only while c lies more than 4 units from its end, so short curves
// get fewer points than the depth allows.
void CMotionPath::Subdivide(int depth, const PathPoint& s, const PathPoint& c, const PathPoint& e)
{
    if (depth <= 0) return;
    const PathPoint m{(s.x + 2 * c.x + e.x) / 4, (s.y + 2 * c.y + e.y) / 4, (s.speed + 2 * c.speed + e.speed) / 4};
    if (DistanceSquared(c, s) > 16) Subdivide(depth - 1, s, Mid(s, c), m);
    Push(m);
    if (DistanceSquared(c, e) > 16) Subdivide(depth - 1, m, Mid(c, e), e);
}

// Each point's length is the running distance from the start, which GetPosition searches.
// m_timeLength divides every segment by its mean speed as a percentage: 100 units at speed 200
// count as 50.
void CMotionPath::ComputeLengths()
{
    m_length = 0;
    m_timeLength = 0;
    for (size_t i = 0; i < m_internal.size(); ++i) {
        InternalPoint& p = m_internal[i];
        if (i == 0) {
            p.length = 0;
            continue;
        }
        const InternalPoint& q = m_internal[i - 1];
        const float seg = std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y));
        p.length = q.length + seg;
        m_length += seg;
        m_timeLength += seg / ((q.speed + p.speed) / 2 / 100);
    }
}

// A t of 0 or less gives the first point and 1 or more the last. An empty path gives (0, 0) at
// speed 100, and a path of length 0 gives its first point for every t.
void CMotionPath::GetPosition(float t, float* x, float* y, float* speed) const
{
    *x = 0;
    *y = 0;
    *speed = 100;
    const size_t n = m_internal.size();
    if (n == 0) return;
    const InternalPoint* p = &m_internal[0];
    if (n > 1 && m_length != 0 && t > 0) {
        if (t >= 1) {
            p = &m_internal[n - 1];
        } else {
            // With lengths 0, 10 and 30, t = 0.5 gives l = 15; the search finds the point at 30,
            // so i = 1 and f = (15 - 10) / 20 = 0.25.
            const float l = m_length * t;
            // The segment whose end lies beyond l (the lengths only grow).
            const auto end = std::upper_bound(m_internal.begin() + 1, m_internal.end(), l,
                                              [](float v, const InternalPoint& q) { return v < q.length; });
            // Rounding can bring l up to the full length even for t below 1; the last segment is
            // used then.
            const size_t i = end == m_internal.end() ? n - 2 : size_t(end - m_internal.begin()) - 1;
            const InternalPoint& a = m_internal[i];
            const InternalPoint& b = m_internal[i + 1];
            const float d = b.length - a.length;
            // Can be 0 only in that fallback, when the last two points coincide; the segment's
            // start is then the answer.
            if (d != 0) {
                const float f = (l - a.length) / d;
                *x = a.x + (b.x - a.x) * f;
                *y = a.y + (b.y - a.y) * f;
                *speed = a.speed + (b.speed - a.speed) * f;
                return;
            }
            p = &a;
        }
    }
    *x = p->x;
    *y = p->y;
    *speed = p->speed;
}

float CMotionPath::XAt(float t) const
{
    float x, y, speed;
    GetPosition(t, &x, &y, &speed);
    return x;
}

float CMotionPath::YAt(float t) const
{
    float x, y, speed;
    GetPosition(t, &x, &y, &speed);
    return y;
}

float CMotionPath::SpeedAt(float t) const
{
    float x, y, speed;
    GetPosition(t, &x, &y, &speed);
    return speed;
}

// An index out of range gives a shared point at (0, 0) with speed 1. A reference to a real point
// holds only until the points are next edited.
const PathPoint& CMotionPath::GetPoint(int32_t n) const
{
    static const PathPoint kEmpty{0, 0, 1};
    if (n < 0 || n >= GetPointCount()) return kEmpty;
    return m_points[size_t(n)];
}

void CMotionPath::SetKind(int32_t kind)
{
    m_kind = kind == 1 ? 1 : 0;
    Rebuild();
}

void CMotionPath::SetClosed(bool closed)
{
    m_closed = closed;
    Rebuild();
}

void CMotionPath::SetPrecision(int32_t precision)
{
    m_precision = std::clamp(precision, 0, kMaxPrecision);
    Rebuild();
}

int32_t CMotionPath::AddPoint(float x, float y, float speed)
{
    m_points.push_back({x, y, speed});
    Rebuild();
    return GetPointCount() - 1;
}

void CMotionPath::InsertPoint(int32_t n, float x, float y, float speed)
{
    // n equal to the point count is allowed and appends, unlike in ChangePoint and DeletePoint,
    // which need an existing point.
    if (n < 0 || n > GetPointCount()) return;
    m_points.insert(m_points.begin() + n, PathPoint{x, y, speed});
    Rebuild();
}

void CMotionPath::ChangePoint(int32_t n, float x, float y, float speed)
{
    if (n < 0 || n >= GetPointCount()) return;
    m_points[size_t(n)] = {x, y, speed};
    Rebuild();
}

void CMotionPath::DeletePoint(int32_t n)
{
    if (n < 0 || n >= GetPointCount()) return;
    m_points.erase(m_points.begin() + n);
    Rebuild();
}

void CMotionPath::Clear()
{
    m_points.clear();
    Rebuild();
}

// Rebuilds once for the whole list, where AddPoint rebuilds the full path for every point.
void CMotionPath::SetPoints(std::vector<PathPoint> points)
{
    m_points = std::move(points);
    Rebuild();
}

void CMotionPath::Reverse()
{
    std::reverse(m_points.begin(), m_points.end());
    Rebuild();
}

// The middle of the control points' bounding box, not their mean: x values 0, 0 and 10 give 5.
void CMotionPath::Centre(float* cx, float* cy) const
{
    *cx = 0;
    *cy = 0;
    if (m_points.empty()) return;
    float left = m_points[0].x, right = left, top = m_points[0].y, bottom = top;
    for (const PathPoint& p : m_points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    *cx = (left + right) / 2;
    *cy = (top + bottom) / 2;
}

void CMotionPath::Mirror()
{
    float cx, cy;
    Centre(&cx, &cy);
    // Reflects about the centre: with cx = 5, an x of 2 becomes 8.
    for (PathPoint& p : m_points) p.x = 2 * cx - p.x;
    Rebuild();
}

void CMotionPath::Flip()
{
    float cx, cy;
    Centre(&cx, &cy);
    for (PathPoint& p : m_points) p.y = 2 * cy - p.y;
    Rebuild();
}

void CMotionPath::Rotate(float degrees)
{
    float cx, cy;
    Centre(&cx, &cy);
    const double a = double(degrees) * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    for (PathPoint& p : m_points) {
        // Both offsets are taken before either coordinate is written, as each new one needs both
        // old ones. At 90 degrees a point 10 to the right of the centre ends 10 above it.
        const double dx = p.x - cx, dy = p.y - cy;
        // y grows downwards, so a counter-clockwise turn subtracts the sine.
        p.x = float(cx + dx * c + dy * s);
        p.y = float(cy - dx * s + dy * c);
    }
    Rebuild();
}

void CMotionPath::Rescale(float xscale, float yscale)
{
    float cx, cy;
    Centre(&cx, &cy);
    for (PathPoint& p : m_points) {
        p.x = cx + (p.x - cx) * xscale;
        p.y = cy + (p.y - cy) * yscale;
    }
    Rebuild();
}

void CMotionPath::Shift(float dx, float dy)
{
    for (PathPoint& p : m_points) {
        p.x += dx;
        p.y += dy;
    }
    Rebuild();
}

// Takes only the other path's points; its kind, closed flag and precision are ignored.
void CMotionPath::Append(const CMotionPath* other)
{
    if (!other || other->m_points.empty()) return;
    // A copy first: a path may be appended to itself.
    const std::vector<PathPoint> points = other->m_points;
    m_points.insert(m_points.end(), points.begin(), points.end());
    Rebuild();
}
