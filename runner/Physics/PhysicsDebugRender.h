// Draws the world's debug data in room pixels through the 2D primitives.
#pragma once
#include <box2d/b2_draw.h>

class CPhysicsScene;

// Receives the drawing callbacks of b2World::DebugDraw; the flags set on the b2Draw base decide
// which kinds of data arrive. Coordinates come in metres and are scaled here.
class CPhysicsDebugRender final : public b2Draw {
public:
    explicit CPhysicsDebugRender(CPhysicsScene* scene) : m_scene(scene) {}
    void DrawPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& colour) override;
    void DrawCircle(const b2Vec2& centre, float radius, const b2Color& colour) override;
    void DrawSolidCircle(const b2Vec2& centre, float radius, const b2Vec2& axis, const b2Color& colour) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& colour) override;

private:
    // Read from the scene on every call, so a changed ratio takes effect at once.
    float Scale() const;
    // Borrowed; must stay valid while drawing.
    CPhysicsScene* m_scene;
};
