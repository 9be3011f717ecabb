/*
 * Keeps the fixture templates in a table by id and builds their Box2D shapes. Choosing a shape
 * kind comes first, because AddPoint acts only on a polygon or a chain; the points then gather in
 * m_points, and ApplyPoints turns them into geometry when the template is bound. Circles, boxes
 * and edges are complete as soon as they are set. Each template owns its definition and the shape
 * inside it, and the table owns the templates.
 */
#include "Physics/FixtureTemplate.h"

#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "Debug/Error_Report.h"
#include "Debug/Error_Runtime.h"
#include "Host/Host_LazyLibrary.h"

namespace {

// Ordered by id; a template is found in logarithmic time.
std::map<int32_t, CFixtureTemplate*>& Table()
{
    static std::map<int32_t, CFixtureTemplate*> table;
    return table;
}
int32_t g_NextId = 1;

// Eight points take up 16 floats in m_points. This is a hard limit for a polygon but only the
// starting capacity for a chain.
constexpr int32_t kPolygonPoints = 8;

} // namespace

CFixtureTemplate::CFixtureTemplate(int32_t id) : m_id(id), m_def(new b2FixtureDef())
{
    // The shapes made here are deleted through their class tables, which
    // are the physics library's only once it is open (brantle opens it on
    // first use): open before any shape can be made.
    Host_OpenLazyLibraries();
    m_def->shape = nullptr;
    m_def->friction = 0.2f;
    m_def->restitution = 0;
    m_def->density = 0;
    m_def->isSensor = false;
    m_def->filter.groupIndex = 0;
}

CFixtureTemplate::~CFixtureTemplate()
{
    // The shape goes first, since the only pointer to it lives in the definition deleted next.
    ReplaceShape(nullptr);
    delete m_def;
}

// Takes ownership of the new shape and deletes the old one, so pointers to the previous shape
// dangle afterwards. Null on either side is fine.
void CFixtureTemplate::ReplaceShape(b2Shape* shape)
{
    delete m_def->shape;
    m_def->shape = shape;
}

int32_t CFixtureTemplate::ShapeKind() const
{
    return m_def->shape ? int32_t(m_def->shape->GetType()) : -1;
}

void CFixtureTemplate::SetCircleShape(float radius)
{
    auto* c = new b2CircleShape();
    c->m_p.Set(0, 0);
    c->m_radius = radius;
    ReplaceShape(c);
    m_points.clear();
    m_pointCapacity = 0;
    // Without a point buffer ApplyPoints succeeds at once and leaves the finished shape as it is.
    m_hasPointBuffer = false;
}

void CFixtureTemplate::SetBoxShape(float halfWidth, float halfHeight)
{
    auto* p = new b2PolygonShape();
    p->SetAsBox(halfWidth, halfHeight);
    ReplaceShape(p);
    m_points.clear();
    m_pointCapacity = 0;
    m_hasPointBuffer = false;
}

void CFixtureTemplate::SetEdgeShape(float x1, float y1, float x2, float y2)
{
    auto* e = new b2EdgeShape();
    e->SetTwoSided(b2Vec2(x1, y1), b2Vec2(x2, y2));
    ReplaceShape(e);
    // The edge is already built; its ends are kept so that PointCount reports 2.
    m_points = {x1, y1, x2, y2};
    m_pointCapacity = 2;
    m_hasPointBuffer = true;
}

void CFixtureTemplate::SetPolygonShape()
{
    ReplaceShape(new b2PolygonShape());
    m_points.clear();
    m_pointCapacity = kPolygonPoints;
    m_hasPointBuffer = true;
}

void CFixtureTemplate::SetChainShape(bool loop)
{
    ReplaceShape(new b2ChainShape());
    m_loop = loop;
    m_points.clear();
    m_pointCapacity = kPolygonPoints;
    m_hasPointBuffer = true;
}

bool CFixtureTemplate::AddPoint(float x, float y)
{
    switch (ShapeKind()) {
    case b2Shape::e_polygon:
        if (PointCount() >= kPolygonPoints) return false;
        m_points.push_back(x);
        m_points.push_back(y);
        return Validate();
    case b2Shape::e_chain:
        // Capacity is only a reported figure, as the vector grows by itself. It goes up by half
        // when full: 8 becomes 12, then 18.
        if (PointCount() >= m_pointCapacity) m_pointCapacity = PointCount() * 3 / 2;
        m_points.push_back(x);
        m_points.push_back(y);
        return true;
    default: return false;
    }
}

// Points must run clockwise as seen on screen (y down) and stay convex.
bool CFixtureTemplate::Validate() const
{
    const int32_t n = PointCount();
    // Two points or fewer have no turn to judge, so a polygon's first points pass.
    if (n <= 2) return true;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t i1 = (i + 1) % n;
        const float ex = m_points[2 * i1] - m_points[2 * i], ey = m_points[2 * i1 + 1] - m_points[2 * i + 1];
        for (int32_t j = 0; j < n; ++j) {
            if (j == i || j == i1) continue;
            const float wx = m_points[2 * j] - m_points[2 * i], wy = m_points[2 * j + 1] - m_points[2 * i + 1];
            // Positive when point j lies on the inner side of the edge. For the edge (0,0) to
            // (1,0), the point (1,1) gives 1 and passes, while (1,-1) gives -1 and fails. The
            // small tolerance below lets points in line with the edge through.
            const float cross = ex * wy - ey * wx;
            if (cross <= -0.00001f) {
                Error_Runtime("ERROR: The polygon shape for fixture %d is concave or ordered anti-clockwise", m_id);
                return false;
            }
        }
    }
    return true;
}

bool CFixtureTemplate::ApplyPoints(const char* objectName)
{
    // Templates whose shape needs no points, or that have no shape yet, count as ready.
    if (!m_hasPointBuffer) return true;
    const int32_t n = PointCount();
    std::vector<b2Vec2> v(size_t(n > 0 ? n : 0));
    for (int32_t i = 0; i < n; ++i) v[size_t(i)].Set(m_points[2 * i], m_points[2 * i + 1]);
    switch (ShapeKind()) {
    case b2Shape::e_polygon: {
        if (n < 3) {
            char message[512];
            std::snprintf(message, sizeof message, "Too few vertices in polygon shape fixture for %s", objectName);
            Error_ReportRuntime(message, true);
            return false;
        }
        // The definition holds its shape as const, but this template created it, so the polygon is
        // filled in place and the pointer stays the same.
        auto* p = static_cast<b2PolygonShape*>(const_cast<b2Shape*>(m_def->shape));
        // The library builds the hull; points that enclose no area make a
        // tiny box instead, so the library never meets a degenerate hull.
        float area = 0;
        // The cross products add up to twice the signed area: a unit square gives 2 or -2
        // depending on its order, hence the absolute value and the half below.
        for (int32_t i = 0; i < n; ++i) area += b2Cross(v[size_t(i)], v[size_t((i + 1) % n)]);
        if (std::fabs(area) * 0.5f > b2_linearSlop * b2_linearSlop) p->Set(v.data(), n);
        else p->SetAsBox(0.01f, 0.01f);
        return true;
    }
    case b2Shape::e_chain: {
        // A chain can be created only once per shape object, so each binding starts with a fresh
        // one and replaces the old.
        auto* fresh = new b2ChainShape();
        // The library refuses chains of too few points; such a template makes
        // no usable fixture.
        if (m_loop ? n >= 3 : n >= 2) {
            if (m_loop) fresh->CreateLoop(v.data(), n);
            else fresh->CreateChain(v.data(), n, v[0], v[size_t(n - 1)]);
        }
        ReplaceShape(fresh);
        // The count stays 0 when there were too few points, which makes the binding fail.
        return fresh->m_count > 0;
    }
    default: return true;
    }
}

CFixtureTemplate* FixtureTemplate_Create()
{
    auto* t = new CFixtureTemplate(g_NextId++);
    Table()[t->m_id] = t;
    return t;
}

CFixtureTemplate* FixtureTemplate_Get(int32_t id)
{
    auto it = Table().find(id);
    return it == Table().end() ? nullptr : it->second;
}

bool FixtureTemplate_Delete(int32_t id)
{
    auto it = Table().find(id);
    if (it == Table().end()) return false;
    // Pointers from FixtureTemplate_Get are invalid after this.
    delete it->second;
    Table().erase(it);
    return true;
}

void FixtureTemplate_FreeAll()
{
    for (auto& [id, t] : Table()) delete t;
    Table().clear();
}

void FixtureTemplate_SetDensity(CFixtureTemplate* t, float v)
{
    t->m_def->density = v;
}
void FixtureTemplate_SetFriction(CFixtureTemplate* t, float v)
{
    t->m_def->friction = v;
}
void FixtureTemplate_SetRestitution(CFixtureTemplate* t, float v)
{
    t->m_def->restitution = v;
}
void FixtureTemplate_SetGroup(CFixtureTemplate* t, int32_t group)
{
    // Keeps the low 16 bits and reads them as signed: -1 stays -1, and 65537 becomes 1.
    t->m_def->filter.groupIndex = int16_t(uint16_t(uint32_t(group) & 0xFFFF));
}
void FixtureTemplate_SetSensor(CFixtureTemplate* t, bool sensor)
{
    t->m_def->isSensor = sensor;
}
