// The boundary phase: Outside Room, Intersect Boundary, Outside View and
// View Boundary.
#include <cmath>

#include "Archive/GameHeader.h"
#include "Debug/Profiler.h"
#include "Object/Event_Perform.h"
#include "Object/Instance.h"
#include "Object/Instance_Table.h"
#include "Object/ObjectType.h"
#include "Object/Object_Lists.h"
#include "Object/Object_Table.h"
#include "Room/Camera.h"
#include "Room/GameRoom.h"
#include "Run/Event_Dispatch.h"
#include "Run/Event_DispatchPass.h"
#include "Sprite/Sprite_Table.h"

namespace {

// Decides which of two tests an instance gets: with a sprite or a mask its bounding box is used,
// with neither just its position.
bool HasShape(const CInstance* inst)
{
    return Sprite_Exists(inst->m_spriteIndex) || Sprite_Exists(inst->m_maskIndex);
}

struct Point {
    double x, y;
};

// A view's area: its bounding rectangle and, for a rotated view, its four
// corners.
struct ViewArea {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    // While this is clear, c stays all zero; Cross would then give 0 for any point and
    // AllOutsideOneEdge would answer true, so the callers test this flag first.
    bool rotated = false;
    Point c[4]{};

    // Cross value of P against edge k: >= 0 is the outer side.
    double Cross(int k, Point p) const
    {
        const Point a = c[k], b = c[(k + 1) % 4];
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    }
    // All points on the outer side of one edge.
    bool AllOutsideOneEdge(const Point* p, int n) const
    {
        // A single edge has to account for all n points; points that lie beyond two different
        // edges, with none in common, give false. A point exactly on an edge counts towards true.
        for (int k = 0; k < 4; ++k) {
            bool all = true;
            for (int i = 0; i < n && all; ++i) all = Cross(k, p[i]) >= 0;
            if (all) return true;
        }
        return false;
    }
};

ViewArea AreaOf(const RoomView& v)
{
    ViewArea a;
    if (Archive_NewerFormat()) {
        int32_t r[4];
        CCameraManager::GetVisibleRect(v.cameraId, r);
        a.left = r[0];
        a.top = r[1];
        a.right = r[2];
        a.bottom = r[3];
        a.rotated = true;
        a.c[0] = {double(a.left), double(a.top)};
        a.c[1] = {double(a.right), double(a.top)};
        a.c[2] = {double(a.right), double(a.bottom)};
        a.c[3] = {double(a.left), double(a.bottom)};
        return a;
    }
    // Here the rectangle alone is the view. lrint rounds to nearest, so a viewX of 10.6 gives 11,
    // while the rotated path below truncates.
    if (v.angle <= 0.0001f) {
        a.left = int32_t(std::lrint(v.viewX));
        a.top = int32_t(std::lrint(v.viewY));
        a.right = int32_t(std::lrint(v.viewX + v.viewW));
        a.bottom = int32_t(std::lrint(v.viewY + v.viewH));
        return a;
    }
    const double rad = -double(v.angle) * 3.14159265358979323846 / 180.0;
    const double s = std::sin(rad), co = std::cos(rad);
    const double w = v.viewW / 2.0, h = v.viewH / 2.0;
    const double cx = v.viewX + w, cy = v.viewY + h;
    // The corners turn about the view's centre. Near angle 0 they run bottom left, bottom right,
    // top right, top left, and that order makes Cross positive outside: for the first edge it is
    // 2w * (p.y - bottom), above 0 only below the view. Reversing the order would flip the test.
    a.c[0] = {cx + (-w * co + h * s), cy + (h * co + w * s)};
    a.c[1] = {cx + (w * co + h * s), cy + (h * co - w * s)};
    a.c[2] = {cx + (w * co - h * s), cy + (-h * co - w * s)};
    a.c[3] = {cx + (-w * co - h * s), cy + (w * s - h * co)};
    // The rectangle around the corners rejects distant instances before the edges are tried. A 200
    // by 100 view at (0, 0) turned by 90 degrees spans about 50 to 150 across and -50 to 150 down.
    double minX = a.c[0].x, maxX = minX, minY = a.c[0].y, maxY = minY;
    for (const Point& p : a.c) {
        minX = std::fmin(minX, p.x);
        maxX = std::fmax(maxX, p.x);
        minY = std::fmin(minY, p.y);
        maxY = std::fmax(maxY, p.y);
    }
    a.left = int32_t(minX);
    a.top = int32_t(minY);
    a.right = int32_t(maxX);
    a.bottom = int32_t(maxY);
    a.rotated = true;
    return a;
}

bool BoxOverlaps(const CInstance* i, const ViewArea& a)
{
    return i->m_bboxRight >= a.left && i->m_bboxLeft <= a.right && i->m_bboxBottom >= a.top &&
           i->m_bboxTop <= a.bottom;
}

void BoxCorners(const CInstance* i, Point out[4])
{
    out[0] = {double(i->m_bboxLeft), double(i->m_bboxTop)};
    out[1] = {double(i->m_bboxRight), double(i->m_bboxTop)};
    out[2] = {double(i->m_bboxRight), double(i->m_bboxBottom)};
    out[3] = {double(i->m_bboxLeft), double(i->m_bboxBottom)};
}

bool OutsideView(const CInstance* inst, const ViewArea& a)
{
    if (HasShape(inst)) {
        if (!BoxOverlaps(inst, a)) return true;
        if (!a.rotated) return false;
        Point corners[4];
        BoxCorners(inst, corners);
        return a.AllOutsideOneEdge(corners, 4);
    }
    const double x = inst->m_x, y = inst->m_y;
    if (x < a.left || x > a.right || y < a.top || y > a.bottom) return true;
    if (!a.rotated) return false;
    const Point p{x, y};
    return a.AllOutsideOneEdge(&p, 1);
}

bool OnViewBoundary(const CInstance* inst, const ViewArea& a)
{
    if (!BoxOverlaps(inst, a)) return false;
    // Overlapping without being strictly within is enough, so a box that touches an edge from
    // inside is on the boundary. The rotated path below needs a corner with Cross above 0; exactly
    // 0 does not count there.
    if (!a.rotated)
        return !(inst->m_bboxLeft > a.left && inst->m_bboxRight < a.right && inst->m_bboxTop > a.top &&
                 inst->m_bboxBottom < a.bottom);
    Point corners[4];
    BoxCorners(inst, corners);
    if (a.AllOutsideOneEdge(corners, 4)) return false;
    for (const Point& p : corners)
        for (int k = 0; k < 4; ++k)
            if (a.Cross(k, p) > 0) return true;
    return false;
}

} // namespace

void Event_DispatchBoundaries()
{
    // Begin and End are paired by hand here, so a return added in between would leave the profiler
    // section open.
    if (g_Profiler.profilingFrame) g_Profiler.Begin(6, 10);
    CGameRoom* room = Room_Current();
    if (room) {
        const float w = float(room->width), h = float(room->height);
        uint64_t stamp = Run_BeginDispatchPass();
        Event_ForEachEligible(7, 0, stamp, [&](CInstance* inst) {
            inst->EnsureBoundingBox();
            bool inside;
            if (HasShape(inst))
                inside = inst->m_bboxRight >= 0 && float(inst->m_bboxLeft) <= w && inst->m_bboxBottom >= 0 &&
                         float(inst->m_bboxTop) <= h;
            else
                inside = inst->m_x >= 0 && inst->m_x <= w && inst->m_y >= 0 && inst->m_y <= h;
            if (inside) {
                // m_outsideRoom makes the event fire once per exit: it is set after the handler
                // and cleared on a visit that finds the instance inside. In a 640 wide room a box
                // starting at 640 is still inside, at 641 it is out.
                inst->m_outsideRoom = 0;
            } else if (!inst->m_outsideRoom) {
                Event_PerformSelf(inst, inst, 7, 0);
                inst->m_outsideRoom = 1;
            }
        });

        stamp = Run_BeginDispatchPass();
        Event_ForEachEligible(7, 1, stamp, [&](CInstance* inst) {
            inst->EnsureBoundingBox();
            bool quiet;
            if (HasShape(inst))
                quiet = inst->m_bboxLeft >= 0 && float(inst->m_bboxRight) <= w && inst->m_bboxTop >= 0 &&
                        float(inst->m_bboxBottom) <= h;
            else
                quiet = inst->m_x >= 0 && inst->m_x <= w && inst->m_y >= 0 && inst->m_y <= h;
            // No flag is kept, so the event repeats each step while the box reaches past an edge,
            // and also while it is wholly outside.
            if (!quiet) Event_PerformSelf(inst, inst, 7, 1);
        });

        if (room->viewsEnabled) {
            // The areas are taken before the first view handler runs, so a handler that moves a
            // view does not change what this phase tests against.
            ViewArea areas[ROOM_VIEW_COUNT];
            for (int n = 0; n < ROOM_VIEW_COUNT; ++n)
                if (room->views[n].visible) areas[n] = AreaOf(room->views[n]);
            // One stamp covers all views: an instance made by view 0's handler is skipped for the
            // later views too. View 3 fires subtype 43 here and 53 in the next pass.
            stamp = Run_BeginDispatchPass();
            for (int n = 0; n < ROOM_VIEW_COUNT; ++n) {
                if (!room->views[n].visible) continue;
                Event_ForEachEligible(7, 40 + n, stamp, [&](CInstance* inst) {
                    inst->EnsureBoundingBox();
                    if (OutsideView(inst, areas[n])) Event_PerformSelf(inst, inst, 7, 40 + n);
                });
            }
            stamp = Run_BeginDispatchPass();
            for (int n = 0; n < ROOM_VIEW_COUNT; ++n) {
                if (!room->views[n].visible) continue;
                Event_ForEachEligible(7, 50 + n, stamp, [&](CInstance* inst) {
                    inst->EnsureBoundingBox();
                    if (HasShape(inst) && OnViewBoundary(inst, areas[n])) Event_PerformSelf(inst, inst, 7, 50 + n);
                });
            }
        }
    }
    if (g_Profiler.profilingFrame) g_Profiler.End();
}
