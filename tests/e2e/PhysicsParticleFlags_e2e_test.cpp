// A game in a physics room, run headless, that makes particles with flags in
// its instance's Create event and prints what became of them when its alarm
// goes off: a rigid group has turned and travelled as one body, two
// colour-mixing particles have mixed their colours while two plain ones kept
// theirs, and a tensile strip has drawn itself together.
#include "e2e/BuiltinCalls.h"
#include "e2e/GameRun.h"
#include "e2e/InputEvents.h"

namespace PhysicsParticleFlags_e2e_test {

using namespace archive;

namespace {

constexpr double kColourMixing = 1 << 8, kTensile = 1 << 7, kRigid = 1 << 1;
constexpr double kBufferU32 = 5;

CBuiltinCalls& GroupBox(CBuiltinCalls& c, double flags, double groupFlags, double x, double y, double hw, double hh,
                        double vx, double spin)
{
    c.Nums({flags, groupFlags, x, y, 0, vx, 0, spin, 0xFFFFFF, 1, 1, 0}).Call("physics_particle_group_begin", 12).Drop();
    c.Nums({hw, hh, 0}).Call("physics_particle_group_box", 3).Drop();
    return c.Call("physics_particle_group_end", 0).Drop();
}

// Prints the colour of one particle, read back through a buffer (buffer 0).
void PrintColour(CBuiltinCalls& c, double index)
{
    c.Nums({index, 0, 8}).Call("physics_particle_get_data_particle", 3).Drop();
    c.Nums({0, kBufferU32}).Call("buffer_read", 2).Print();
}

} // namespace

TEST(PhysicsParticleFlagsGameRun, FlaggedParticlesBehaveInARunningGame)
{
    CEventGame game;
    game.room.physics = true;
    game.room.pixelsToMetres = 0.1f;
    game.room.instances = std::vector<RoomInstanceDesc>{{.x = 0, .y = 0, .object = 0, .id = 100000}};
    CBuiltinCalls& create = game.On(0, 0);
    create.Num(3).Call("physics_particle_set_radius", 1).Drop();
    create.Nums({0, 0}).Call("physics_world_gravity", 2).Drop();
    // Particles 0 and 1 mix, 2 and 3 do not; each pair overlaps by half.
    create.Nums({kColourMixing, 400, 100, 0, 0, 0xFF0000, 1, 0}).Call("physics_particle_create", 8).Drop();
    create.Nums({kColourMixing, 403, 100, 0, 0, 0x0000FF, 1, 0}).Call("physics_particle_create", 8).Drop();
    create.Nums({0, 600, 100, 0, 0, 0xFF0000, 1, 0}).Call("physics_particle_create", 8).Drop();
    create.Nums({0, 603, 100, 0, 0, 0x0000FF, 1, 0}).Call("physics_particle_create", 8).Drop();
    // Group 0: rigid, thrown right at 60 pixels a second, turning 90 degrees a second.
    GroupBox(create, 0, kRigid, 100, 100, 20, 10, 60, 90);
    // Group 1: a tensile strip 120 pixels long; its inertia is printed now.
    GroupBox(create, kTensile, 0, 300, 300, 60, 5, 0, 0);
    create.Num(1).Call("physics_particle_group_get_inertia", 1).Print();
    create.Nums({64, 1, 1}).Call("buffer_create", 3).Drop();
    create.Nums({0, 90}).Call("alarm_set", 2).Drop();

    CBuiltinCalls& alarm = game.On(2, 0);
    alarm.Num(0).Call("physics_particle_group_get_angle", 1).Print();
    alarm.Num(0).Call("physics_particle_group_get_x", 1).Print();
    PrintColour(alarm, 0);
    PrintColour(alarm, 2);
    alarm.Num(1).Call("physics_particle_group_get_inertia", 1).Print();
    alarm.Call("game_end", 0).Drop();

    HeaderDesc h;
    h.majorVersion = 2;
    h.windowWidth = 64;
    h.windowHeight = 48;
    CGameRun run;
    const CGameRun::Result r = run.Run(game.Game(h), 60);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    const std::vector<double> v = PrintedNumbers(r.output);
    ASSERT_EQ(v.size(), 6u) << r.output;
    const double inertiaBefore = v[0], angle = v[1], x = v[2], inertiaAfter = v[5];
    const uint32_t mixed = uint32_t(v[3]), plain = uint32_t(v[4]);
    // Turned and travelled together: 90 degrees for every 60 pixels.
    EXPECT_GT(angle, 30) << r.output;
    EXPECT_NEAR((x - 100) / angle, 60.0 / 90.0, 0.01) << r.output;
    // a, r, g, b: the red and the blue particle meet half way.
    EXPECT_EQ(mixed >> 24, 255u);
    EXPECT_NEAR(double((mixed >> 16) & 255), 127.5, 1) << std::hex << mixed;
    EXPECT_NEAR(double(mixed & 255), 127.5, 1) << std::hex << mixed;
    EXPECT_EQ(plain, 0xFF0000FFu) << std::hex << plain;
    // Drawn together, the strip holds its mass closer to its centre.
    EXPECT_LT(inertiaAfter, 0.5 * inertiaBefore) << r.output;
}

}  // namespace PhysicsParticleFlags_e2e_test
