// Particles of the physics scene: water poured into a box stays in it,
// particle data lands in buffers in its documented layout, and groups keep
// their slots.
#include <cstring>
#include <string>

#include "Buffer/Buffer_Table.h"
#include "Buffer/IBuffer.h"
#include "Debug/ErrorState.h"
#include "Physics/PhysicsRoomGame.h"

namespace PhysicsParticles_test {

using archive::ObjectDesc;
using archive::RoomDesc;
using archive::RoomInstanceDesc;

namespace {

// Runs the physics particle functions by their script names in a small room and checks what they
// return and what they write to buffers. SetUp starts a room holding three wall instances, which
// have no fixtures from this class until BuildBox binds them, so only the water test has a solid
// box. Particle state is read back through buffers: NewBuffer makes one with a known fill, a data
// call writes into it, and the test copies the bytes out as floats or records. The ids collect in
// one list that TearDown empties into Buffer_Delete.
class PhysicsParticles : public CPhysicsRoomGame {
protected:
    void SetUp() override
    {
        CPhysicsRoomGame::SetUp();
        GameDesc g;
        g.objects = {ObjectDesc{.name = "wall", .sprite = 0}};
        RoomDesc room{.name = "r", .speed = 30};
        room.physics = true;
        room.pixelsToMetres = 0.1f;
        // A box open at the top: floor from x 100 to 300 at y 300, walls
        // from y 140 down to it.
        room.instances = std::vector<RoomInstanceDesc>{{.x = 200, .y = 308, .object = 0, .id = 100001},
                                                       {.x = 100, .y = 220, .object = 0, .id = 100002},
                                                       {.x = 300, .y = 220, .object = 0, .id = 100003}};
        g.rooms = {room};
        g.roomOrder = {0};
        Start(g);
    }
    void TearDown() override
    {
        for (int id : buffers) Buffer_Delete(id);
        CPhysicsRoomGame::TearDown();
    }
    void BuildBox()
    {
        // Sizes are half extents about the instance's position. The floor at (200, 308) with 100
        // by 8 covers x 100 to 300 and y 300 to 316. The left wall at x 100 with half width 8 has
        // its inner face at 108.
        auto wall = [&](int id, double hw, double hh) {
            const int f = int(Call("physics_fixture_create", nullptr));
            Call("physics_fixture_set_box_shape", nullptr, {double(f), hw, hh});
            Call("physics_fixture_bind", nullptr, {double(f), double(id)});
        };
        wall(100001, 100, 8);
        wall(100002, 8, 80);
        wall(100003, 8, 80);
    }
    int NewBuffer()
    {
        // 64 bytes is only the starting size. Positions of more than 200 particles take over 1600
        // bytes, so the buffer has to grow, and callers fetch GetData again after the write.
        const int id = Buffer_Create(64, BUFFER_GROW, 1);
        buffers.push_back(id);
        std::memset(Buffer_Get(id)->GetData(), 0xEE, 64);
        return id;
    }
    // Bytes from the start up to the last one written (untouched bytes keep 0xEE).
    static int Written(int id)
    {
        // Looks at the first 64 bytes only, and a last written byte that happened to be 0xEE would
        // not be counted.
        const uint8_t* d = Buffer_Get(id)->GetData();
        int n = 0;
        for (int i = 0; i < 64; ++i)
            if (d[i] != 0xEE) n = i + 1;
        return n;
    }
    // Positions in pixels, read through physics_particle_get_data.
    std::vector<std::pair<float, float>> Positions()
    {
        const int id = NewBuffer();
        // Flag 2 selects the position alone, two floats or 8 bytes a particle.
        Call("physics_particle_get_data", nullptr, {double(id), 2});
        const int n = int(Call("physics_particle_count", nullptr));
        std::vector<float> xy(2 * static_cast<size_t>(n));
        std::memcpy(xy.data(), Buffer_Get(id)->GetData(), xy.size() * 4);
        std::vector<std::pair<float, float>> out;
        for (size_t i = 0; i < xy.size(); i += 2) out.emplace_back(xy[i], xy[i + 1]);
        return out;
    }
    std::vector<int> buffers;
};

} // namespace

TEST_F(PhysicsParticles, WaterPouredIntoABoxSettlesInside)
{
    BuildBox();
    Call("physics_particle_set_radius", nullptr, {3});
    // The block is centred at (200, 190). Begin sets the group's properties, the shape call gives
    // its outline, and end returns the slot, so the three must run in this order.
    Call("physics_particle_group_begin", nullptr, {0, 0, 200, 190, 0, 0, 0, 0, 0xFF8000, 1, 1, 0});
    Call("physics_particle_group_box", nullptr, {40, 40});
    const int slot = int(Call("physics_particle_group_end", nullptr));
    EXPECT_EQ(slot, 0);
    const int count = int(Call("physics_particle_count", nullptr));
    ASSERT_GT(count, 200);
    EXPECT_EQ(Call("physics_particle_group_count", nullptr, {double(slot)}), count);
    for (int second = 1; second <= 10; ++second) {
        // The room's speed is 30, so 30 frames make one second of game time.
        Frames(30);
        SCOPED_TRACE(second);
        ASSERT_EQ(Call("physics_particle_count", nullptr), count);
        for (auto [x, y] : Positions()) {
            // The limits are the inner faces, 100 + 8 and 300 - 8, and the floor's top at 300,
            // each with one particle radius of slack. There is no upper limit on height because
            // the box is open.
            ASSERT_GT(x, 108 - 3);
            ASSERT_LT(x, 292 + 3);
            ASSERT_LT(y, 300 + 3);
        }
    }
    // Settled: the water lies on the floor, spread across the box.
    float lowest = 0, left = 1e9f, right = -1e9f;
    for (auto [x, y] : Positions()) {
        // y grows downwards, so the lowest particle has the largest y.
        lowest = std::max(lowest, y);
        left = std::min(left, x);
        right = std::max(right, x);
    }
    EXPECT_GT(lowest, 290);
    // The poured block is about 80 pixels wide and the box 184 inside, so a width over 120 shows
    // that the water has spread.
    EXPECT_GT(right - left, 120);
    EXPECT_LT(std::fabs(Call("physics_particle_group_get_vel_y", nullptr, {double(slot)})), 5);
}

TEST_F(PhysicsParticles, DataLandsInTheBufferInItsLayout)
{
    Call("physics_world_gravity", nullptr, {0, 0});
    EXPECT_EQ(Call("physics_particle_create", nullptr, {0, 10, 20, 30, 40, 0x112233, 1, 7}), 0);
    EXPECT_EQ(Call("physics_particle_create", nullptr, {4, 50, 60, 0, 0, 0x0000FF, 0.5, 9}), 1);
    const int id = NewBuffer();
    IBuffer* b = Buffer_Get(id);
    // Starting at 4 shows that records are written from the seek position, and the check below
    // that writing leaves the position alone.
    b->Seek(BUFFER_SEEK_START, 4);
    // 31 sets all five field bits, giving 28 bytes a particle. Two records from offset 4 end at
    // byte 60.
    Call("physics_particle_get_data", nullptr, {double(id), 31});
    EXPECT_EQ(b->Position(), 4);
    struct Record {
        uint32_t flags;
        float x, y, vx, vy;
        uint32_t colour;
        int32_t category;
    } r[2];
    static_assert(sizeof(Record) == 28);
    std::memcpy(r, b->GetData() + 4, sizeof r);
    EXPECT_EQ(r[0].flags, 0u);
    EXPECT_FLOAT_EQ(r[0].x, 10);
    EXPECT_FLOAT_EQ(r[0].y, 20);
    EXPECT_FLOAT_EQ(r[0].vx, 30);
    EXPECT_FLOAT_EQ(r[0].vy, 40);
    // The stored colour has alpha in the top byte and red and blue swapped: 0x112233 becomes
    // 0x332211 under 0xFF.
    EXPECT_EQ(r[0].colour, 0xFF332211u);
    EXPECT_EQ(r[0].category, 7);
    EXPECT_EQ(r[1].flags, 4u);
    // Alpha 0.5 gives 127.5, cut to 0x7F.
    EXPECT_EQ(r[1].colour, 0x7FFF0000u);
    EXPECT_EQ(r[1].category, 9);

    // Flags 3: 12 bytes a particle. One particle alone; past the end nothing.
    const int small = NewBuffer();
    Call("physics_particle_get_data", nullptr, {double(small), 3});
    EXPECT_EQ(Written(small), 24);
    const int one = NewBuffer();
    Call("physics_particle_get_data_particle", nullptr, {1, double(one), 16});
    EXPECT_EQ(Written(one), 4);
    const int none = NewBuffer();
    // Two particles exist, so index 2 is the first one past the end.
    Call("physics_particle_get_data_particle", nullptr, {2, double(none), 31});
    EXPECT_EQ(Written(none), 0);
    Call("physics_particle_get_data", nullptr, {9999, 1});
    EXPECT_NE(std::string(Error_GetLastText()).find("Illegal Buffer Index"), std::string::npos);
}

TEST_F(PhysicsParticles, JoiningFreesTheSecondSlotForTheNextGroup)
{
    Call("physics_world_gravity", nullptr, {0, 0});
    Call("physics_particle_set_radius", nullptr, {4});
    auto group = [&](double x) {
        Call("physics_particle_group_begin", nullptr, {0, 0, x, 100, 0, 0, 0, 0, 0xFFFFFF, 1, 1, 0});
        Call("physics_particle_group_circle", nullptr, {20});
        return int(Call("physics_particle_group_end", nullptr));
    };
    // Separate declarators are initialised left to right, so the slots come out in a known order.
    const int a = group(100), b = group(300), c = group(500);
    EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({0, 1, 2}));
    const double na = Call("physics_particle_group_count", nullptr, {0});
    const double nb = Call("physics_particle_group_count", nullptr, {1});
    Call("physics_particle_group_join", nullptr, {0, 1});
    EXPECT_EQ(Call("physics_particle_group_count", nullptr, {0}), na + nb);
    EXPECT_EQ(Call("physics_particle_group_count", nullptr, {1}), 0);
    // Slot 2 is still taken, so getting 1 shows that the emptied slot is reused before a new one
    // is added.
    EXPECT_EQ(group(700), 1);
    // The joined group is one run: its data are its particles, left then right.
    const int id = NewBuffer();
    Call("physics_particle_group_get_data", nullptr, {0, double(id), 2});
    std::vector<float> xy(size_t(2 * (na + nb)));
    std::memcpy(xy.data(), Buffer_Get(id)->GetData(), xy.size() * 4);
    // The joined circles reach x 320 at most and the third starts at 480, so 350 separates them.
    for (size_t i = 0; i < xy.size(); i += 2) EXPECT_LT(xy[i], 350) << i;
    // Deleting a group removes its particles at the next step.
    const double before = Call("physics_particle_count", nullptr);
    Call("physics_particle_group_delete", nullptr, {2});
    Frames(1);
    EXPECT_LT(Call("physics_particle_count", nullptr), before);
    EXPECT_EQ(Call("physics_particle_group_count", nullptr, {2}), 0);
}

}  // namespace PhysicsParticles_test
