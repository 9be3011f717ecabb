// Records the world's contacts into the scene's contact stack while it steps:
// sensors when they begin touching, solid contacts each time they are solved.
#pragma once
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world_callbacks.h>

#include "Physics/PhysicsScene.h"

class CRunnerContactListener final : public b2ContactListener {
public:
    explicit CRunnerContactListener(CPhysicsScene* scene) : m_scene(scene) {}
    void BeginContact(b2Contact* contact) override
    {
        if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) m_scene->RecordContact(contact);
    }
    void EndContact(b2Contact*) override {}
    void PreSolve(b2Contact*, const b2Manifold*) override {}
    void PostSolve(b2Contact* contact, const b2ContactImpulse*) override { m_scene->RecordContact(contact); }

private:
    CPhysicsScene* m_scene;
};
