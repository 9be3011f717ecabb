// An instance's physics body: the world body, the offset of the instance's
// origin from it, the position before the last step, its collision category
// and its fixtures by number (counting up from 0, never reused).
#pragma once
#include <cstdint>
#include <map>

class b2Body;
class b2Fixture;
class CInstance;
class CPhysicsScene;

class CPhysicsBody {
public:
    CPhysicsBody(CPhysicsScene* scene, b2Body* body, int32_t category, float xOffset, float yOffset,
                 CInstance* instance);
    ~CPhysicsBody();
    CPhysicsBody(const CPhysicsBody&) = delete;
    CPhysicsBody& operator=(const CPhysicsBody&) = delete;

    int32_t AddFixture(b2Fixture* fixture);
    bool RemoveFixture(int32_t number);
    b2Fixture* Fixture(int32_t number) const;
    float GetFriction(int32_t number) const;
    float GetDensity(int32_t number) const;
    float GetRestitution(int32_t number) const;
    void SetFriction(int32_t number, float value);
    void SetDensity(int32_t number, float value);
    void SetRestitution(int32_t number, float value);

    // Metres, degrees and metres per second as the operations name them.
    void SetPosition(float x, float y);
    void SetAngle(float degrees);
    void SetRotation(float degrees) { SetAngle(degrees); }
    void SetLinearVelocity(float vx, float vy);
    void SetAngularVelocity(float degreesPerSecond);
    void SetMassData(float mass, float cx, float cy, float inertia);
    void ApplyForce(float px, float py, float fx, float fy);
    void ApplyImpulse(float px, float py, float ix, float iy);
    void ApplyLocalForce(float px, float py, float fx, float fy);
    void ApplyLocalImpulse(float px, float py, float ix, float iy);
    void ApplyTorque(float torque);
    void ApplyAngularImpulse(float impulse);

    // Reads of the world body (metres, radians).
    float X() const;
    float Y() const;
    float Angle() const;
    float LinearVelocityX() const;
    float LinearVelocityY() const;
    float AngularVelocity() const;
    float LinearDamping() const;
    float AngularDamping() const;
    void SetLinearDamping(float v);
    void SetAngularDamping(float v);
    bool Bullet() const;
    void SetBullet(bool on);
    bool FixedRotation() const;
    void SetFixedRotation(bool on);
    bool Active() const;
    void SetActive(bool on);
    float Mass() const;
    // Rotational inertia about the body's origin (mass × the centre of mass's squared distance included).
    float Inertia() const;
    float CentreX() const;
    float CentreY() const;
    bool Dynamic() const;
    bool Kinematic() const;
    bool Awake() const;

    // Removes the body's joints and the body from its world; the fixture
    // table is emptied. The owner deletes the object.
    void Destroy();
    // Draws the body's fixtures and joints in the current draw colour.
    void DrawDebug(float scale);

    b2Body* m_body;
    float m_xOffset, m_yOffset;
    float m_xPrevious, m_yPrevious;
    int32_t m_category;
    int32_t m_nextFixture = 0;
    std::map<int32_t, b2Fixture*> m_fixtures;
    CPhysicsScene* m_scene;
    CInstance* m_instance;
};

// The body a world body belongs to (its user data), or null.
CPhysicsBody* PhysicsBody_Of(const b2Body* body);
