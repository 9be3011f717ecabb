// One physics step of 1,000 boxes piled on a floor, through the room's scene
// and in a bare world built the same way (the limit the scene can reach),
// and one step of 10,000 water particles resting in a box.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "Physics/FixtureTemplate.h"
#include "Physics/ParticleSystem.h"
#include "Physics/PhysicsBody.h"
#include "Physics/PhysicsParticleGroupDef.h"
#include "Physics/PhysicsScene.h"

namespace {

constexpr float kRatio = 0.1f;

// 1,000 boxes of 10 x 10 pixels in columns of 25 above a floor.
void FillScene(CPhysicsScene& scene, std::vector<CPhysicsBody*>& bodies)
{
    CFixtureTemplate* floor = FixtureTemplate_Create();
    floor->SetBoxShape(100, 1);
    // Bodies without objects have no collision category: one positive group
    // makes every pair collide, as in the bare world.
    FixtureTemplate_SetGroup(floor, 1);
    CPhysicsBody* floorBody = nullptr;
    scene.BindFixture(floor, PhysicsInstanceRef{nullptr, -1, "floor", 500, 1000, 0, &floorBody}, 0, 0);
    bodies.push_back(floorBody);
    CFixtureTemplate* box = FixtureTemplate_Create();
    box->SetBoxShape(0.5f, 0.5f);
    FixtureTemplate_SetDensity(box, 1);
    FixtureTemplate_SetGroup(box, 1);
    for (int i = 0; i < 1000; ++i) {
        CPhysicsBody* b = nullptr;
        scene.BindFixture(box, PhysicsInstanceRef{nullptr, -1, "box", float(100 + (i / 25) * 20), float(980 - (i % 25) * 11), 0, &b}, 0, 0);
        bodies.push_back(b);
    }
    FixtureTemplate_Delete(floor->m_id);
    FixtureTemplate_Delete(box->m_id);
}

void BM_SceneStep1000Bodies(benchmark::State& state)
{
    CPhysicsScene scene(kRatio, 60);
    std::vector<CPhysicsBody*> bodies;
    FillScene(scene, bodies);
    for (int i = 0; i < 30; ++i) scene.Step(60, false);
    for (auto _ : state) scene.Step(60, false);
    for (CPhysicsBody* b : bodies) delete b;
}
BENCHMARK(BM_SceneStep1000Bodies)->Unit(benchmark::kMicrosecond);

void BM_BareWorldStep1000Bodies(benchmark::State& state)
{
    b2World world(b2Vec2(0, 10));
    b2BodyDef fd;
    fd.position.Set(50, 100);
    b2PolygonShape floor;
    floor.SetAsBox(100, 1);
    world.CreateBody(&fd)->CreateFixture(&floor, 0);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    for (int i = 0; i < 1000; ++i) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(float(100 + (i / 25) * 20) * kRatio, float(980 - (i % 25) * 11) * kRatio);
        world.CreateBody(&bd)->CreateFixture(&box, 1);
    }
    for (int i = 0; i < 30; ++i) {
        world.Step(1.0f / 60, 10, 10);
        world.ClearForces();
    }
    for (auto _ : state) {
        world.Step(1.0f / 60, 10, 10);
        world.ClearForces();
    }
}
BENCHMARK(BM_BareWorldStep1000Bodies)->Unit(benchmark::kMicrosecond);

void BM_ParticleStep10000(benchmark::State& state)
{
    b2World world(b2Vec2(0, 10));
    b2BodyDef bd;
    b2Body* ground = world.CreateBody(&bd);
    b2EdgeShape edge;
    for (auto [a, b] : {std::pair{b2Vec2(0, 40), b2Vec2(40, 40)}, std::pair{b2Vec2(0, 0), b2Vec2(0, 40)},
                        std::pair{b2Vec2(40, 0), b2Vec2(40, 40)}}) {
        edge.SetTwoSided(a, b);
        ground->CreateFixture(&edge, 0);
    }
    CParticleSystem ps(&world);
    ps.m_radius = 0.15f;
    PhysicsParticleGroupDef def;
    def.x = 20;
    def.y = 30;
    def.shape = GROUP_SHAPE_POLYGON;
    def.vertices = {-14, -9, 14, -9, 14, 9, -14, 9};
    def.flags = uint32_t(state.range(0));
    def.groupFlags = uint32_t(state.range(1));
    ps.CreateGroup(def);
    ps.m_maxCount = 0;
    state.counters["particles"] = ps.Count();
    for (int i = 0; i < 10; ++i) ps.Step(1.0f / 60, 0, 10);
    for (auto _ : state) ps.Step(1.0f / 60, 0, 10);
}
// Water; then particles with every flag that works between neighbours in a
// solid group (springs, shape, tension, colours, static pressure, barrier
// lines, repulsion); then a rigid group.
BENCHMARK(BM_ParticleStep10000)
    ->Args({0, 0})
    ->Args({PARTICLE_SPRING | PARTICLE_ELASTIC | PARTICLE_TENSILE | PARTICLE_COLOUR_MIXING | PARTICLE_STATIC_PRESSURE |
                PARTICLE_BARRIER | PARTICLE_REPULSIVE,
            PARTICLE_GROUP_SOLID})
    ->Args({0, PARTICLE_GROUP_RIGID})
    ->Unit(benchmark::kMicrosecond);

} // namespace
