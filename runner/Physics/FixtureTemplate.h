// Fixture templates: a shape with density, friction, restitution, group,
// sensor, damping, awake and kinematic flags that scripts fill and bind to
// instances. A process-wide table by id; ids count up from 1, never reused.
#pragma once
#include <cstdint>
#include <vector>

struct b2FixtureDef;
class b2Shape;

class CFixtureTemplate {
public:
    explicit CFixtureTemplate(int32_t id);
    ~CFixtureTemplate();
    CFixtureTemplate(const CFixtureTemplate&) = delete;
    CFixtureTemplate& operator=(const CFixtureTemplate&) = delete;

    void SetCircleShape(float radius);
    void SetBoxShape(float halfWidth, float halfHeight);
    void SetEdgeShape(float x1, float y1, float x2, float y2);
    void SetPolygonShape();
    void SetChainShape(bool loop);
    bool AddPoint(float x, float y);
    // Builds the polygon or chain from the points at binding; false when a
    // polygon has too few points (reported with the object's name).
    bool ApplyPoints(const char* objectName);
    // 0 circle, 1 edge, 2 polygon, 3 chain, -1 no shape.
    int32_t ShapeKind() const;
    int32_t PointCount() const { return int32_t(m_points.size() / 2); }
    int32_t PointCapacity() const { return m_pointCapacity; }

    float m_linearDamping = 0;
    float m_angularDamping = 0;
    bool m_awake = true;
    bool m_kinematic = false;
    bool m_loop = false;
    int32_t m_id;
    b2FixtureDef* m_def;

    // Definition fields, kept apart from the library's narrower filter.
    uint32_t m_categoryBits = 1, m_maskBits = 0xFFFF;

private:
    bool Validate() const;
    void ReplaceShape(b2Shape* shape);
    std::vector<float> m_points;  // x, y pairs in metres
    int32_t m_pointCapacity = 0;
    bool m_hasPointBuffer = false;
};

CFixtureTemplate* FixtureTemplate_Create();
CFixtureTemplate* FixtureTemplate_Get(int32_t id);
bool FixtureTemplate_Delete(int32_t id);
// Every template, at process exit.
void FixtureTemplate_FreeAll();

// Fixture definition fields that builtins set.
void FixtureTemplate_SetDensity(CFixtureTemplate* t, float v);
void FixtureTemplate_SetFriction(CFixtureTemplate* t, float v);
void FixtureTemplate_SetRestitution(CFixtureTemplate* t, float v);
void FixtureTemplate_SetGroup(CFixtureTemplate* t, int32_t group);
void FixtureTemplate_SetSensor(CFixtureTemplate* t, bool sensor);
