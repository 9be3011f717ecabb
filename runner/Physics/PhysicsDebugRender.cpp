/*
 * Draws physics debug shapes with the 2D primitives, by two separate routes. In the first,
 * CPhysicsScene::DrawDebug translates the caller's flags and has the world call back into the
 * CPhysicsDebugRender methods, which set a colour and scale metres to room pixels. In the second,
 * CPhysicsBody::DrawDebug walks one body's own fixtures and joints without the library's draw
 * interface. It takes the scale from its caller and draws in whatever colour is current.
 */
#include "Physics/PhysicsDebugRender.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_pulley_joint.h>
#include <box2d/b2_world.h>

#include "Graphics/Draw_Shapes.h"
#include "Graphics/Draw_State.h"
#include "Physics/PhysicsBody.h"
#include "Physics/PhysicsScene.h"

namespace {

// A library colour as the engine's 0x00BBGGRR; components scale by 256, so
// a full 1.0 wraps to 0.
void SetColour(const b2Color& c)
{
    // Going through int32_t keeps a negative component defined before the mask. For example (0.5,
    // 0.9, 0.7) gives 128, 230 and 179, packed as 0xB3E680.
    const uint32_t r = uint32_t(int32_t(c.r * 256)) & 255, g = uint32_t(int32_t(c.g * 256)) & 255,
                   b = uint32_t(int32_t(c.b * 256)) & 255;
    Draw_SetColour(r | (g << 8) | (b << 16));
}

} // namespace

float CPhysicsDebugRender::Scale() const
{
    return m_scene->InverseRatio();
}

void CPhysicsDebugRender::DrawPolygon(const b2Vec2* v, int32 count, const b2Color& colour)
{
    SetColour(colour);
    const float s = Scale();
    for (int32 i = 0; i < count; ++i) {
        const b2Vec2& a = v[i];
        // The modulo closes the outline: with count 4 the last edge runs from v[3] back to v[0].
        const b2Vec2& b = v[(i + 1) % count];
        Draw_Line(a.x * s, a.y * s, b.x * s, b.y * s);
    }
}

void CPhysicsDebugRender::DrawSolidPolygon(const b2Vec2* v, int32 count, const b2Color& colour)
{
    SetColour(colour);
    const float s = Scale();
    // Fans triangles out from v[0], which fills convex outlines only. Four vertices give (0,1,2)
    // and (0,2,3); fewer than three draw nothing.
    for (int32 i = 0; i + 2 < count; ++i)
        Draw_Triangle(v[0].x * s, v[0].y * s, v[i + 1].x * s, v[i + 1].y * s, v[i + 2].x * s, v[i + 2].y * s, false);
}

void CPhysicsDebugRender::DrawCircle(const b2Vec2& c, float radius, const b2Color& colour)
{
    SetColour(colour);
    const float s = Scale();
    // The last argument selects an outline; DrawSolidCircle passes false to fill.
    Draw_Ellipse((c.x - radius) * s, (c.y - radius) * s, (c.x + radius) * s, (c.y + radius) * s, true);
}

void CPhysicsDebugRender::DrawSolidCircle(const b2Vec2& c, float radius, const b2Vec2&, const b2Color& colour)
{
    SetColour(colour);
    const float s = Scale();
    Draw_Ellipse((c.x - radius) * s, (c.y - radius) * s, (c.x + radius) * s, (c.y + radius) * s, false);
}

void CPhysicsDebugRender::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour)
{
    SetColour(colour);
    const float s = Scale();
    Draw_Line(p1.x * s, p1.y * s, p2.x * s, p2.y * s);
}

void CPhysicsDebugRender::DrawTransform(const b2Transform& xf)
{
    const float s = Scale();
    const b2Vec2 p = xf.p;
    // The axes are 0.4 metres long before scaling, so they grow with the scene's scale.
    const b2Vec2 ax = p + 0.4f * xf.q.GetXAxis();
    const b2Vec2 ay = p + 0.4f * xf.q.GetYAxis();
    // Colours are 0x00BBGGRR, so this is red for the x axis and the later 0xFF0000 is blue for the
    // y axis.
    Draw_SetColour(0x0000FF);
    Draw_Line(p.x * s, p.y * s, ax.x * s, ax.y * s);
    Draw_SetColour(0xFF0000);
    Draw_Line(p.x * s, p.y * s, ay.x * s, ay.y * s);
}

// b2Draw declares this pure virtual, so it must exist for the class to be created; points are
// simply dropped.
void CPhysicsDebugRender::DrawPoint(const b2Vec2&, float, const b2Color&) {}

void CPhysicsScene::DrawDebug(uint32_t flags)
{
    // The two low bits match the library's shape and joint bits and pass straight through. The
    // others are remapped one by one: 13 (8 + 4 + 1) becomes shapes, boxes and centres of mass.
    uint32_t bits = flags & 3;
    if (flags & 8) bits |= b2Draw::e_aabbBit;
    if (flags & 64) bits |= b2Draw::e_pairBit;
    if (flags & 4) bits |= b2Draw::e_centerOfMassBit;
    m_debugRender->SetFlags(bits);
    m_world->DebugDraw();
    // Clearing the flags means a later DebugDraw on this world draws nothing unless they are set
    // again.
    m_debugRender->SetFlags(0);
}

void CPhysicsBody::DrawDebug(float scale)
{
    if (!m_body) return;
    const b2Vec2 pos = m_body->GetPosition();
    const float angle = m_body->GetAngle();
    const b2Rot q(angle);
    for (b2Fixture* f = m_body->GetFixtureList(); f; f = f->GetNext()) {
        const b2Shape* s = f->GetShape();
        if (s->GetType() == b2Shape::e_circle) {
            const float r = s->m_radius;
            Draw_Ellipse((pos.x - r) * scale, (pos.y - r) * scale, (pos.x + r) * scale, (pos.y + r) * scale, true);
        } else if (s->GetType() == b2Shape::e_polygon) {
            const auto* p = static_cast<const b2PolygonShape*>(s);
            for (int32 i = 0; i < p->m_count; ++i) {
                // Polygon vertices are local to the body, so each is rotated by its angle and then
                // moved to its position.
                const b2Vec2 a = pos + b2Mul(q, p->m_vertices[i]);
                const b2Vec2 b = pos + b2Mul(q, p->m_vertices[(i + 1) % p->m_count]);
                Draw_Line(a.x * scale, a.y * scale, b.x * scale, b.y * scale);
            }
        }
    }
    // A joint is in the edge list of both its bodies, so drawing both bodies visits it twice.
    for (b2JointEdge* e = m_body->GetJointList(); e; e = e->next) {
        b2Joint* j = e->joint;
        const b2Vec2 a = j->GetAnchorA(), b = j->GetAnchorB();
        switch (j->GetType()) {
        case e_revoluteJoint: {
            const float x = a.x * scale, y = a.y * scale;
            // The cross is 4 pixels wide whatever the scale, as the offsets are added after
            // scaling.
            Draw_Line(x - 2, y - 2, x + 2, y + 2);
            Draw_Line(x - 2, y + 2, x + 2, y - 2);
            break;
        }
        case e_prismaticJoint: Draw_Line(a.x * scale, a.y * scale, pos.x * scale, pos.y * scale); break;
        case e_distanceJoint: Draw_Line(a.x * scale, a.y * scale, b.x * scale, b.y * scale); break;
        case e_pulleyJoint: {
            auto* p = static_cast<b2PulleyJoint*>(j);
            // Only this body's rope is drawn, from its anchor to its ground anchor; the other rope
            // appears when the other body is drawn. The line joining the two ground anchors is
            // drawn from either side.
            const bool isA = j->GetBodyA() == m_body;
            const b2Vec2 anchor = isA ? a : b;
            const b2Vec2 ground = isA ? p->GetGroundAnchorA() : p->GetGroundAnchorB();
            Draw_Line(anchor.x * scale, anchor.y * scale, ground.x * scale, ground.y * scale);
            const b2Vec2 ga = p->GetGroundAnchorA(), gb = p->GetGroundAnchorB();
            Draw_Line(ga.x * scale, ga.y * scale, gb.x * scale, gb.y * scale);
            break;
        }
        default: break;
        }
    }
}
