// What each particle flag and group flag does, as a game sees it through the
// particle builtins. Every row builds the same little scene twice in one
// world, far apart: once with the flag and once without it, runs the frames
// and reads positions and colours back; the flagged scene must show the
// behaviour the flag names and the plain one must not.
#include <cmath>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "Buffer/Buffer_Table.h"
#include "Buffer/IBuffer.h"
#include "Physics/PhysicsRoomGame.h"

namespace PhysicsParticleFlags_test {

using archive::RoomDesc;

namespace {

constexpr uint32_t kWall = 1u << 2, kSpring = 1u << 3, kElastic = 1u << 4, kPowder = 1u << 6,
                   kTensile = 1u << 7, kColourMixing = 1u << 8, kBarrier = 1u << 10, kStaticPressure = 1u << 11,
                   kReactive = 1u << 12, kRepulsive = 1u << 13;
constexpr uint32_t kSolid = 1u << 0, kRigid = 1u << 1;
// Particle radius in pixels (the room's ratio is 0.1 metres a pixel).
constexpr double kRadius = 3, kDiameter = 2 * kRadius;
// The plain scene stands this far to the right of the flagged one.
constexpr double kApart = 2000;

struct Particle {
    uint32_t flags;
    float x, y;
    uint32_t colour;  // a, r, g, b from the high byte down
};

class Scene;

struct FlagCase {
    const char* name;
    // The flags of the scene's special particles or group, with and without
    // the behaviour.
    uint32_t flags, groupFlags;
    uint32_t plainFlags, plainGroupFlags;
    double gravity;
    int frames;
    // Builds the scene with its left edge at ox; answers the groups it made.
    std::function<std::vector<int>(Scene&, double ox, uint32_t flags, uint32_t groupFlags)> build;
    // A number from the particles of one scene (positions relative to its ox)
    // and its groups.
    std::function<double(Scene&, const std::vector<Particle>&, const std::vector<int>&)> measure;
    // The flagged scene's figure lies below the limit and the plain one's
    // above it, or the other way round.
    double limit;
    bool flaggedBelow;
};

void PrintTo(const FlagCase& row, std::ostream* os)
{
    *os << row.name;
}

class Scene : public CPhysicsRoomGame {
public:
    void SetUp() override
    {
        CPhysicsRoomGame::SetUp();
        GameDesc g;
        g.objects = {archive::ObjectDesc{.name = "thing", .sprite = 0}};
        RoomDesc room{.name = "r", .speed = 30};
        room.physics = true;
        room.pixelsToMetres = 0.1f;
        // Two cups, one for each scene; they collide only once a row binds
        // fixtures to them (Cup).
        room.instances = std::vector<archive::RoomInstanceDesc>{};
        for (int k = 0; k < 2; ++k) {
            const int ox = k * int(kApart);
            const int id = 100001 + 3 * k;
            room.instances->push_back({.x = ox + 100, .y = 308, .object = 0, .id = id});
            room.instances->push_back({.x = ox + 50, .y = 220, .object = 0, .id = id + 1});
            room.instances->push_back({.x = ox + 150, .y = 220, .object = 0, .id = id + 2});
        }
        g.rooms = {room};
        g.roomOrder = {0};
        Start(g);
        Call("physics_particle_set_radius", nullptr, {kRadius});
    }
    void TearDown() override
    {
        for (int id : buffers) Buffer_Delete(id);
        CPhysicsRoomGame::TearDown();
    }
    int Group(uint32_t flags, uint32_t groupFlags, double x, double y, double hw, double hh, double vx = 0,
              double vy = 0, double spin = 0, double colour = 0xFFFFFF)
    {
        Call("physics_particle_group_begin", nullptr,
             {double(flags), double(groupFlags), x, y, 0, vx, vy, spin, colour, 1, 1, 0});
        if (hh < 0) Call("physics_particle_group_circle", nullptr, {hw});
        else Call("physics_particle_group_box", nullptr, {hw, hh});
        return int(Call("physics_particle_group_end", nullptr));
    }
    // A cup open at the top: floor at y 300 from x 58 to 142 past ox, walls
    // up to y 140.
    void Cup(double ox)
    {
        const int id = 100001 + (ox > 0 ? 3 : 0);
        auto wall = [&](int inst, double hw, double hh) {
            const int f = int(Call("physics_fixture_create", nullptr));
            Call("physics_fixture_set_box_shape", nullptr, {double(f), hw, hh});
            Call("physics_fixture_bind", nullptr, {double(f), double(inst)});
        };
        wall(id, 50, 8);
        wall(id + 1, 8, 80);
        wall(id + 2, 8, 80);
    }
    void Single(uint32_t flags, double x, double y, double vx = 0, double vy = 0, double colour = 0xFFFFFF)
    {
        Call("physics_particle_create", nullptr, {double(flags), x, y, vx, vy, colour, 1, 0});
    }
    // Every particle, read through physics_particle_get_data.
    std::vector<Particle> All()
    {
        const int id = Buffer_Create(64, BUFFER_GROW, 1);
        buffers.push_back(id);
        Call("physics_particle_get_data", nullptr, {double(id), 1 | 2 | 8});
        const int n = int(Call("physics_particle_count", nullptr));
        std::vector<Particle> out(static_cast<size_t>(n));
        static_assert(sizeof(Particle) == 16);
        if (n > 0) std::memcpy(out.data(), Buffer_Get(id)->GetData(), out.size() * sizeof(Particle));
        return out;
    }
    using CRoomGame::Frames;

private:
    std::vector<int> buffers;
};

// Distance of each particle from the scene's mean.
std::vector<double> Spread(const std::vector<Particle>& ps)
{
    double cx = 0, cy = 0;
    for (const Particle& p : ps) cx += p.x, cy += p.y;
    cx /= double(ps.size()), cy /= double(ps.size());
    std::vector<double> r;
    for (const Particle& p : ps) r.push_back(std::hypot(p.x - cx, p.y - cy));
    return r;
}

double Widest(const std::vector<Particle>& ps)
{
    double m = 0;
    for (double r : Spread(ps)) m = std::max(m, r);
    return m;
}

int Channel(uint32_t colour, int shift)
{
    return int((colour >> shift) & 255);
}

// A circle of particles spun at two turns a second (half a turn for
// springs, which stretch as springs do): without something that holds its
// shape it flies apart. The figure: its widest radius, in pixels (30 when it
// keeps its shape).
std::vector<int> Spinning(Scene& s, double ox, uint32_t flags, uint32_t groupFlags)
{
    return {s.Group(flags, groupFlags, ox + 100, 100, 30, -1, 0, 0, 720)};
}
std::vector<int> SpinningSlowly(Scene& s, double ox, uint32_t flags, uint32_t groupFlags)
{
    return {s.Group(flags, groupFlags, ox + 100, 100, 30, -1, 0, 0, 180)};
}

const FlagCase kCases[] = {
    {"ElasticGroupKeepsItsShape", kElastic, 0, 0, 0, 0, 60, Spinning,
     [](Scene&, const std::vector<Particle>& ps, const std::vector<int>&) { return Widest(ps); }, 36, true},
    {"SpringPairsKeepTheirDistance", kSpring, 0, 0, 0, 0, 60, SpinningSlowly,
     [](Scene&, const std::vector<Particle>& ps, const std::vector<int>&) { return Widest(ps); }, 36, true},
    // A rigid group spins as one body, so it is no wider than when made
    // (PhysicsParticleGroups below checks its motion closely).
    {"RigidGroupMovesAsOneBody", 0, kRigid, 0, 0, 0, 60, Spinning,
     [](Scene&, const std::vector<Particle>& ps, const std::vector<int>&) { return Widest(ps); }, 30.5, true},
    // Two grains pushed into each other part; two water drops stay as they
    // are. The figure: their distance in diameters.
    {"PowderDoesNotStick", kPowder, 0, 0, 0, 0, 30,
     [](Scene& s, double ox, uint32_t flags, uint32_t) {
         s.Single(flags, ox + 100, 100);
         s.Single(flags, ox + 100 + 0.3 * kDiameter, 100);
         return std::vector<int>{};
     },
     [](Scene&, const std::vector<Particle>& ps, const std::vector<int>&) {
         return std::fabs(ps[1].x - ps[0].x) / kDiameter;
     },
     0.6, false},
    // A long thin strip draws itself together into a drop. The figure: its
    // width over its height.
    {"TensileLiquidFormsDrops", kTensile, 0, 0, 0, 0, 150,
     [](Scene& s, double ox, uint32_t flags, uint32_t groupFlags) {
         return std::vector<int>{s.Group(flags, groupFlags, ox + 100, 100, 60, 5)};
     },
     [](Scene&, const std::vector<Particle>& ps, const std::vector<int>&) {
         float l = 1e9f, r = -1e9f, t = 1e9f, b = -1e9f;
         for (const Particle& p : ps) l = std::min(l, p.x), r = std::max(r, p.x), t = std::min(t, p.y), b = std::max(b, p.y);
         return double(r - l) / std::max(double(b - t), 1.0);
     },
     5, true},
    // A red and a blue particle that touch become one purple. The figure:
    // the smaller of the two channels of the red one.
    {"ColourMixingMixes", kColourMixing, 0, 0, 0, 0, 5,
     [](Scene& s, double ox, uint32_t flags, uint32_t) {
         s.Single(flags, ox + 100, 100, 0, 0, 0x0000FF);
         s.Single(flags, ox + 100 + 0.5 * kDiameter, 100, 0, 0, 0xFF0000);
         return std::vector<int>{};
     },
     [](Scene&, const std::vector<Particle>& ps, const std::vector<int>&) {
         return double(std::min(Channel(ps[0].colour, 16), Channel(ps[0].colour, 0)));
     },
     100, false},
    // A line of wall particles: particles shot at the gaps between them pass
    // unless the wall is a barrier. The figure: how many got through.
    {"BarrierStopsWhatWouldCrossIt", kWall | kBarrier, 0, kWall, 0, 0, 30,
     [](Scene& s, double ox, uint32_t flags, uint32_t) {
         s.Group(flags, 0, ox + 100, 200, 60, 1);
         for (int j = 0; j < 9; ++j) s.Single(0, ox + 100 - 20.25 + 4.5 * j, 180, 0, 200);
         return std::vector<int>{};
     },
     [](Scene&, const std::vector<Particle>& ps, const std::vector<int>&) {
         int through = 0;
         for (const Particle& p : ps)
             if (!(p.flags & kWall) && p.y > 200) ++through;
         return double(through);
     },
     0.5, true},
    // Liquid poured into a cup: with static pressure the depth of the
    // liquid carries its weight and the column is squeezed less. The figure:
    // the column's height in pixels.
    {"StaticPressureHoldsUpTheColumn", kStaticPressure, 0, 0, 0, 10, 120,
     [](Scene& s, double ox, uint32_t flags, uint32_t) {
         s.Cup(ox);
         s.Group(flags, 0, ox + 100, 250, 30, 40);
         return std::vector<int>{};
     },
     [](Scene&, const std::vector<Particle>& ps, const std::vector<int>&) {
         float top = 1e9f, bottom = -1e9f;
         for (const Particle& p : ps) {
             if (p.flags & kWall) continue;
             top = std::min(top, p.y);
             bottom = std::max(bottom, p.y);
         }
         return double(bottom - top);
     },
     46, false},
    // A spring particle under a reactive wall particle it touches bonds to it
    // and hangs there; without the reactive flag it falls away. The figure:
    // how far below the wall particle it is, in pixels.
    {"ReactiveParticleBondsWithWhatItTouches", kWall | kSpring | kReactive, 0, kWall | kSpring, 0, 10, 30,
     [](Scene& s, double ox, uint32_t flags, uint32_t) {
         s.Single(flags, ox + 100, 100);
         s.Single(kSpring, ox + 100, 100 + 0.8 * kDiameter);
         return std::vector<int>{};
     },
     [](Scene&, const std::vector<Particle>& ps, const std::vector<int>&) {
         // The reactive flag is spent once the bond is made.
         if (ps[0].flags & kReactive) return 1e9;
         return double(ps[1].y - ps[0].y);
     },
     10, true},
    // Two one-particle groups overlapping: repulsive ones push each other
    // off, plain ones stay. The figure: their distance in diameters.
    {"RepulsiveGroupsPushEachOtherAway", kRepulsive, 0, 0, 0, 0, 30,
     [](Scene& s, double ox, uint32_t flags, uint32_t) {
         s.Group(flags, 0, ox + 100, 100, 1, -1);
         s.Group(flags, 0, ox + 100 + 0.5 * kDiameter, 100, 1, -1);
         return std::vector<int>{};
     },
     [](Scene&, const std::vector<Particle>& ps, const std::vector<int>&) {
         return std::hypot(ps[1].x - ps[0].x, ps[1].y - ps[0].y) / kDiameter;
     },
     0.9, false},
    // Red particles shot into a block: a solid block keeps them at its edge.
    // The figure: how deep the deepest got past the block's left edge.
    {"SolidGroupIsNotPenetrated", 0, kSolid, 0, 0, 0, 60,
     [](Scene& s, double ox, uint32_t flags, uint32_t groupFlags) {
         s.Group(flags, groupFlags, ox + 100, 100, 15, 15);
         for (int j = 0; j < 5; ++j) s.Single(0, ox + 60, 91 + 4.5 * j, 150, 0, 0x0000FF);
         return std::vector<int>{};
     },
     [](Scene&, const std::vector<Particle>& ps, const std::vector<int>&) {
         float edge = 1e9f, deepest = -1e9f;
         for (const Particle& p : ps) {
             if ((p.colour & 0xFFFFFF) == 0xFF0000) deepest = std::max(deepest, p.x);
             else edge = std::min(edge, p.x);
         }
         return double(deepest - edge);
     },
     8, true},
};

class PhysicsParticleFlags : public Scene, public ::testing::WithParamInterface<FlagCase> {};
using PhysicsParticleGroups = Scene;

// Each particle's distance from every other: unchanged for a rigid body.
double LargestChangeOfShape(const std::vector<Particle>& before, const std::vector<Particle>& after)
{
    double worst = 0;
    for (size_t i = 0; i < before.size(); ++i)
        for (size_t j = i + 1; j < before.size(); ++j) {
            const double d0 = std::hypot(before[j].x - before[i].x, before[j].y - before[i].y);
            const double d1 = std::hypot(after[j].x - after[i].x, after[j].y - after[i].y);
            worst = std::max(worst, std::fabs(d1 - d0));
        }
    return worst;
}

} // namespace

TEST_P(PhysicsParticleFlags, TheFlagDoesWhatItsNameSays)
{
    const FlagCase& row = GetParam();
    Scene& s = *this;
    Call("physics_world_gravity", nullptr, {0, row.gravity});
    const std::vector<int> flaggedGroups = row.build(s, 0, row.flags, row.groupFlags);
    const std::vector<int> plainGroups = row.build(s, kApart, row.plainFlags, row.plainGroupFlags);
    s.Frames(row.frames);
    std::vector<Particle> flagged, plain;
    for (Particle p : s.All()) {
        if (p.x < kApart / 2) {
            flagged.push_back(p);
        } else {
            p.x -= float(kApart);
            plain.push_back(p);
        }
    }
    ASSERT_FALSE(flagged.empty());
    ASSERT_EQ(flagged.size(), plain.size());
    const double a = row.measure(s, flagged, flaggedGroups), b = row.measure(s, plain, plainGroups);
    RecordProperty("flagged", std::to_string(a));
    RecordProperty("plain", std::to_string(b));
    if (row.flaggedBelow) {
        EXPECT_LT(a, row.limit) << "plain " << b;
        EXPECT_GT(b, row.limit) << "flagged " << a;
    } else {
        EXPECT_GT(a, row.limit) << "plain " << b;
        EXPECT_LT(b, row.limit) << "flagged " << a;
    }
}

// Thrown spinning through empty space, a rigid group turns and travels as
// its group velocity and turn rate say, and its particles keep their places
// in it; landing in a cup, it comes to rest on the floor in one piece.
TEST_F(PhysicsParticleGroups, RigidGroupTurnsTravelsAndLandsAsOneBody)
{
    Call("physics_world_gravity", nullptr, {0, 0});
    const int slot = Group(0, kRigid, 100, 100, 20, 10, 60, 0, 90);
    const std::vector<Particle> start = All();
    Frames(30);
    EXPECT_LT(LargestChangeOfShape(start, All()), 0.05);
    EXPECT_NEAR(Call("physics_particle_group_get_angle", nullptr, {double(slot)}), 90, 1);
    EXPECT_NEAR(Call("physics_particle_group_get_ang_vel", nullptr, {double(slot)}), 90, 1);
    EXPECT_NEAR(Call("physics_particle_group_get_x", nullptr, {double(slot)}), 160, 0.5);
    EXPECT_NEAR(Call("physics_particle_group_get_centre_x", nullptr, {double(slot)}), 160, 0.5);
    EXPECT_NEAR(Call("physics_particle_group_get_y", nullptr, {double(slot)}), 100, 0.5);
    Call("physics_particle_group_delete", nullptr, {double(slot)});

    Call("physics_world_gravity", nullptr, {0, 10});
    Cup(0);
    const int box = Group(0, kRigid, 100, 200, 20, 10);
    Frames(1);
    const std::vector<Particle> falling = All();
    Frames(90);
    const std::vector<Particle> landed = All();
    ASSERT_EQ(landed.size(), falling.size());
    EXPECT_LT(LargestChangeOfShape(falling, landed), 0.1);
    float bottom = 0;
    for (const Particle& p : landed) bottom = std::max(bottom, p.y);
    EXPECT_GT(bottom, 300 - 2 * kRadius);
    EXPECT_LT(bottom, 300);
    EXPECT_LT(std::fabs(Call("physics_particle_group_get_vel_y", nullptr, {double(box)})), 2);
}

// A spring block just under a fixed spring block: joining the two groups
// bonds the particles that touch across them, so the lower block hangs
// there; the same pair left unjoined comes apart.
TEST_F(PhysicsParticleGroups, JoinedSpringGroupsBondWhereTheyTouch)
{
    Call("physics_world_gravity", nullptr, {0, 10});
    int hanging[2] = {0, 0};
    for (int joined = 0; joined < 2; ++joined) {
        const double x = 100 + 300 * joined;
        const int top = Group(kWall | kSpring, 0, x, 100, 20, 5);
        hanging[joined] = Group(kSpring, 0, x, 113.5, 20, 5);
        if (joined) Call("physics_particle_group_join", nullptr, {double(top), double(hanging[joined])});
    }
    Frames(60);
    float lowestJoined = 0, lowestApart = 0;
    for (const Particle& p : All()) {
        if (p.x < 250) lowestApart = std::max(lowestApart, p.y);
        else lowestJoined = std::max(lowestJoined, p.y);
    }
    EXPECT_LT(lowestJoined, 125);
    EXPECT_GT(lowestApart, 200);
    // The lower block's particles are in the upper block's group now.
    EXPECT_EQ(Call("physics_particle_group_count", nullptr, {double(hanging[1])}), 0);
}

// Whatever its flags, a block poured into a cup stays in it and comes to
// rest there: no flag's push blows the particles apart or through the floor.
class PhysicsParticleFlagsInACup : public Scene, public ::testing::WithParamInterface<std::pair<uint32_t, uint32_t>> {};

TEST_P(PhysicsParticleFlagsInACup, StaysInTheCupAndSettles)
{
    const auto [flags, groupFlags] = GetParam();
    Cup(0);
    const int slot = Group(flags, groupFlags, 100, 220, 30, 30);
    const size_t count = All().size();
    for (int second = 1; second <= 6; ++second) {
        Frames(30);
        SCOPED_TRACE(second);
        const std::vector<Particle> ps = All();
        ASSERT_EQ(ps.size(), count);
        for (const Particle& p : ps) {
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            ASSERT_GT(p.x, 58 - kRadius) << p.y;
            ASSERT_LT(p.x, 142 + kRadius) << p.y;
            ASSERT_LT(p.y, 300 + kRadius);
        }
    }
    EXPECT_LT(std::fabs(Call("physics_particle_group_get_vel_y", nullptr, {double(slot)})), 5);
}

INSTANTIATE_TEST_SUITE_P(Flags, PhysicsParticleFlagsInACup,
                         ::testing::Values(std::pair{0u, 0u}, std::pair{kSpring, 0u}, std::pair{kElastic, 0u},
                                           std::pair{kPowder, 0u}, std::pair{kTensile, 0u},
                                           std::pair{kColourMixing, 0u}, std::pair{kBarrier, 0u},
                                           std::pair{kStaticPressure, 0u}, std::pair{kReactive | kSpring, 0u},
                                           std::pair{kRepulsive, 0u}, std::pair{0u, kSolid}, std::pair{0u, kRigid},
                                           std::pair{kSpring | kElastic | kTensile | kStaticPressure, kSolid}));

INSTANTIATE_TEST_SUITE_P(Flags, PhysicsParticleFlags, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

}  // namespace PhysicsParticleFlags_test
