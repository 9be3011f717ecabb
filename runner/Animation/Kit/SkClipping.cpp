/*
 * Cuts textured triangles to a polygon that may be concave. Starting a clipping poses the polygon
 * in the world and splits it into counter-clockwise triangles, which stay in force until the
 * clipping ends. Each drawn triangle is then cut against each of these in turn, and the pieces are
 * appended to the output. With no clipping on there are no clip triangles and the output comes out
 * empty, so callers need to ask IsClipping first and draw directly when it is false.
 */
#include "Animation/Kit/SkClipping.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Animation/Kit/SkAttachment.h"
#include "Animation/Kit/SkSkeleton.h"

namespace {

struct Pt {
    float x, y;
};

// Twice the signed area of a, b, c: positive when c lies left of the line from a to b, with y up.
// For (0,0), (1,0), (0,1) it is 1.
float Cross(Pt a, Pt b, Pt c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Splits a simple polygon (x, y pairs) into triangles of positive area by
// cutting off ears; a polygon of no area gives none.
void Triangulate(const std::vector<float>& polygon, std::vector<float>& out)
{
    out.clear();
    const size_t n = polygon.size() / 2;
    if (n < 3) return;
    auto at = [&](int i) { return Pt{polygon[2 * size_t(i)], polygon[2 * size_t(i) + 1]}; };
    double area = 0;
    for (size_t i = 0; i < n; ++i) {
        const Pt a = at(int(i)), b = at(int((i + 1) % n));
        area += double(a.x) * b.y - double(b.x) * a.y;
    }
    // Written as a negated comparison so that an area that is not a number is turned away too.
    if (!(std::fabs(area) > 0)) return;
    std::vector<int> ring;
    // A clockwise polygon is walked backwards, so a positive Cross marks a convex corner below
    // whichever way the points were given.
    for (size_t i = 0; i < n; ++i) ring.push_back(int(area > 0 ? i : n - 1 - i));
    auto emit = [&](Pt a, Pt b, Pt c) { out.insert(out.end(), {a.x, a.y, b.x, b.y, c.x, c.y}); };
    // Each round takes one corner out of the ring or returns, so the loop ends; n corners give at
    // most n - 2 triangles.
    while (ring.size() > 3) {
        const size_t m = ring.size();
        bool cut = false;
        for (size_t i = 0; i < m && !cut; ++i) {
            const int ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
            const Pt a = at(ia), b = at(ib), c = at(ic);
            if (!(Cross(a, b, c) > 0)) continue;  // a reflex or flat corner
            bool blocked = false;
            for (int other : ring) {
                if (other == ia || other == ib || other == ic) continue;
                const Pt p = at(other);
                // A point that repeats one of the ear's corners, as where the outline touches
                // itself, does not block it; the test below counts points on the border as inside
                // and would refuse the ear.
                if ((p.x == a.x && p.y == a.y) || (p.x == b.x && p.y == b.y) || (p.x == c.x && p.y == c.y))
                    continue;
                if (Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            emit(a, b, c);
            ring.erase(ring.begin() + std::ptrdiff_t(i));
            cut = true;
        }
        if (cut) continue;
        // No ear: drop a flat corner, else the polygon is not simple and
        // what is left of it is given up.
        bool dropped = false;
        for (size_t i = 0; i < m && !dropped; ++i) {
            if (Cross(at(ring[(i + m - 1) % m]), at(ring[i]), at(ring[(i + 1) % m])) == 0) {
                ring.erase(ring.begin() + std::ptrdiff_t(i));
                dropped = true;
            }
        }
        if (!dropped) return;
    }
    // The last three corners may lie on one line; the check keeps the promise of positive area.
    if (ring.size() == 3 && Cross(at(ring[0]), at(ring[1]), at(ring[2])) > 0)
        emit(at(ring[0]), at(ring[1]), at(ring[2]));
}

}  // namespace

void SkClipping::ClipStart(const SkSlot& slot, const SkAttachment& clip)
{
    if (m_clip) return;
    // A polygon of fewer than three corners or no area lets nothing through.
    const int length = clip.worldVerticesLength > 0 ? clip.worldVerticesLength : 0;
    // The buffer must have its full length before the call, which writes through a bare pointer.
    m_polygon.resize(size_t(length));
    SkVertices_ComputeWorldVertices(clip, slot, m_polygon.data());
    Triangulate(m_polygon, m_triangles);
    // Set even when the polygon gave no triangles: the clipping is then on and everything drawn is
    // cut away.
    m_clip = &clip;
    m_endSlot = clip.endSlot;
}

void SkClipping::ClipEnd(const SkSlot& slot)
{
    // An end slot of -1 matches no slot whose index is 0 or more, so such a clipping lasts until
    // ClipEnd is called without a slot.
    if (m_clip && slot.data && slot.data->index == m_endSlot) ClipEnd();
}

void SkClipping::ClipEnd()
{
    m_clip = nullptr;
    m_endSlot = -1;
    m_triangles.clear();
}

void SkClipping::ClipTriangles(const float* xy, const float* uv, size_t vertexCount, const uint16_t* indices,
                               size_t indexCount, std::vector<float>& out)
{
    out.clear();
    for (size_t t = 0; t + 2 < indexCount; t += 3) {
        const size_t k[3] = {indices[t], indices[t + 1], indices[t + 2]};
        if (k[0] >= vertexCount || k[1] >= vertexCount || k[2] >= vertexCount) continue;
        float minX = xy[2 * k[0]], maxX = minX, minY = xy[2 * k[0] + 1], maxY = minY;
        for (size_t corner : k) {
            minX = std::min(minX, xy[2 * corner]);
            maxX = std::max(maxX, xy[2 * corner]);
            minY = std::min(minY, xy[2 * corner + 1]);
            maxY = std::max(maxY, xy[2 * corner + 1]);
        }
        // The triangles of a simple polygon share edges but do not overlap, so the pieces do not
        // cover each other and blended pixels are not drawn twice.
        for (size_t c = 0; c + 5 < m_triangles.size(); c += 6) {
            const Pt clip[3] = {{m_triangles[c], m_triangles[c + 1]},
                                {m_triangles[c + 2], m_triangles[c + 3]},
                                {m_triangles[c + 4], m_triangles[c + 5]}};
            // Clip triangles clear of the drawn one's box cut nothing.
            const auto [loX, hiX] = std::minmax({clip[0].x, clip[1].x, clip[2].x});
            const auto [loY, hiY] = std::minmax({clip[0].y, clip[1].y, clip[2].y});
            if (hiX < minX || loX > maxX || hiY < minY || loY > maxY) continue;
            m_in.clear();
            for (size_t corner : k)
                m_in.insert(m_in.end(), {xy[2 * corner], xy[2 * corner + 1], uv[2 * corner], uv[2 * corner + 1]});
            // Keep what lies left of each edge of the clip triangle.
            for (int e = 0; e < 3 && m_in.size() >= 12; ++e) {
                const Pt a = clip[e], b = clip[(e + 1) % 3];
                // A second buffer is needed because p and q point into m_in while corners are
                // being added.
                m_out.clear();
                const size_t corners = m_in.size() / 4;
                for (size_t j = 0; j < corners; ++j) {
                    const float* p = &m_in[4 * j];
                    const float* q = &m_in[4 * ((j + 1) % corners)];
                    const float dp = Cross(a, b, Pt{p[0], p[1]}), dq = Cross(a, b, Pt{q[0], q[1]});
                    if (dp >= 0) m_out.insert(m_out.end(), p, p + 4);
                    if ((dp >= 0) != (dq >= 0)) {
                        // One of dp and dq is negative and the other is not, so the divisor cannot
                        // be 0. With dp 3 and dq -1 the crossing lies at 0.75 of the way from p to
                        // q, and u, v are blended by the same share as x, y.
                        const float f = dp / (dp - dq);
                        for (int v = 0; v < 4; ++v) m_out.push_back(p[v] + (q[v] - p[v]) * f);
                    }
                }
                std::swap(m_in, m_out);
            }
            const size_t corners = m_in.size() / 4;
            // The piece is convex, so a fan from its first corner fills it: 4 corners give 0,1,2
            // and 0,2,3. Fewer than 3 corners give nothing.
            for (size_t j = 1; j + 1 < corners; ++j) {
                const float* corner = m_in.data();
                out.insert(out.end(), corner, corner + 4);
                out.insert(out.end(), corner + 4 * j, corner + 4 * j + 8);
            }
        }
    }
}
