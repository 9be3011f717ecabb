// Particle systems of newer-format games as elements of the running room's
// layers: where creation, moves, clearing and the room's start and end put
// them, and what they leave behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "Archive/GameHeader.h"
#include "Particle/Particle.h"
#include "Particle/Particle_System.h"
#include "Room/GameRoom.h"
#include "Room/Layer.h"
#include "Room/Layer_State.h"
#include "Room/Room_Table.h"

namespace ParticleLayers_test {

namespace {

class ParticleLayers : public ::testing::Test {
protected:
    void SetUp() override
    {
        Archive_SetNewerFormat(true);
        room = std::make_unique<CGameRoom>();
        Room_SetCurrent(room.get());
    }
    void TearDown() override
    {
        // The systems go while the room is still current and its layers exist, because their
        // elements sit on those layers. The layers are then freed through the room, so that has to
        // happen before the room itself is deleted.
        ParticleSystem_DestroyAll();
        Room_SetCurrent(nullptr);
        Layer_FreeAll(room.get());
        room.reset();
        Archive_SetNewerFormat(false);
    }
    // The layer holding the system's element; null when it has none.
    const CRoomLayer* LayerOf(int32_t system) const
    {
        // Follows the link in both directions: the system's element id is looked up in the room,
        // and the element found must name the same system. An element left behind by another
        // system would fail here instead of passing as this one's.
        const CParticleSet* s = ParticleSystem_Get(system);
        if (!s) return nullptr;
        CRoomLayer* layer = nullptr;
        const CLayerItem* e = Layer_FindElementInRoom(room.get(), s->layerElement, &layer);
        if (!e) return nullptr;
        EXPECT_EQ(e->kind, uint32_t(LayerElement_Particle));
        EXPECT_EQ(e->system, system);
        return layer;
    }
    int LayerCount() const
    {
        int n = 0;
        for (const CRoomLayer* l = room->firstLayer; l; l = l->next) ++n;
        return n;
    }

    std::unique_ptr<CGameRoom> room;
};

TEST_F(ParticleLayers, CreationPutsTheSystemOnItsLayerOrAtDepthZero)
{
    CRoomLayer* mid = Layer_Create(room.get(), 100, "Mid");
    // Layer -1 asks for no particular layer, so the system goes onto a managed layer at depth 0.
    // The second argument says whether the system outlives the room, and is stored the other way
    // round in destroyAtRoomEnd.
    const int32_t plain = ParticleSystem_Create(-1, true);
    const CRoomLayer* at = LayerOf(plain);
    ASSERT_NE(at, nullptr);
    EXPECT_TRUE(at->managed);
    EXPECT_EQ(at->depth, 0);
    EXPECT_FALSE(ParticleSystem_Get(plain)->destroyAtRoomEnd);

    const int32_t onMid = ParticleSystem_Create(mid->id, false);
    EXPECT_EQ(LayerOf(onMid), mid);
    EXPECT_EQ(ParticleSystem_GetLayer(onMid), mid->id);
    EXPECT_EQ(ParticleSystem_Get(onMid)->depth, 100) << "the layer's depth";
    EXPECT_TRUE(ParticleSystem_Get(onMid)->destroyAtRoomEnd);

    // A layer the room lacks makes nothing.
    EXPECT_EQ(ParticleSystem_Create(mid->id + 50, true), -1);
    EXPECT_EQ(ParticleSystem_TableLength(), 2);
}

TEST_F(ParticleLayers, ALayerOfAnotherTargetRoomLeavesTheSystemAtDepthZeroHere)
{
    const int32_t other = Room_Add();
    CRoomLayer* there = Layer_Create(Room_Get(other), 40, "There");
    // While a target room is set, the layer id is looked up there, so creation succeeds. The
    // running room has no such layer, so the element goes onto a managed layer at depth 0 here,
    // and the system keeps the id but not the depth of 40.
    Layer_SetTargetRoomIndex(other);
    const int32_t s = ParticleSystem_Create(there->id, true);
    Layer_SetTargetRoomIndex(-1);
    ASSERT_NE(s, -1);
    ASSERT_NE(LayerOf(s), nullptr);
    EXPECT_EQ(LayerOf(s)->depth, 0);
    EXPECT_EQ(ParticleSystem_GetLayer(s), there->id);
    EXPECT_EQ(ParticleSystem_Get(s)->depth, 0);
}

TEST_F(ParticleLayers, MovesTakeTheElementAlongAndEmptiedManagedLayersGo)
{
    CRoomLayer* front = Layer_Create(room.get(), -50, "Front");
    const int32_t s = ParticleSystem_Create(-1, true);
    ASSERT_EQ(LayerCount(), 2);

    ParticleSystem_SetLayer(s, front->id);
    EXPECT_EQ(LayerOf(s), front);
    EXPECT_EQ(ParticleSystem_Get(s)->depth, -50);
    EXPECT_EQ(LayerCount(), 1) << "the depth-0 managed layer went with its last element";

    // A layer the room does not hold: a managed layer at the system's depth.
    ParticleSystem_SetLayer(s, 777);
    ASSERT_NE(LayerOf(s), nullptr);
    EXPECT_TRUE(LayerOf(s)->managed);
    EXPECT_EQ(LayerOf(s)->depth, -50);
    EXPECT_EQ(ParticleSystem_GetLayer(s), 777);
    EXPECT_EQ(front->elementCount, 0);

    // Depths are truncated; non-numbers and out-of-range values saturate.
    const struct {
        float depth;
        int32_t layerDepth;
    } depths[] = {{12.7f, 12},
                  {-3.9f, -3},
                  {1e30f, INT32_MAX},
                  {-1e30f, INT32_MIN},
                  {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& d : depths) {
        ParticleSystem_SetDepth(s, d.depth);
        ASSERT_NE(LayerOf(s), nullptr) << d.depth;
        EXPECT_EQ(LayerOf(s)->depth, d.layerDepth) << d.depth;
        EXPECT_EQ(ParticleSystem_GetLayer(s), -1);
        EXPECT_EQ(LayerCount(), 2) << "Front and the one managed layer";
    }
}

TEST_F(ParticleLayers, ClearedSystemsLeaveTheirLayerUntilTheRoomStartsAgain)
{
    CRoomLayer* mid = Layer_Create(room.get(), 100, "Mid");
    const int32_t s = ParticleSystem_Create(mid->id, true);
    // A reset takes the element off the layer and forgets the layer id as well, so nothing ties
    // the system to Mid any more.
    ParticleSystem_Reset(s);
    EXPECT_EQ(mid->elementCount, 0);
    EXPECT_EQ(ParticleSystem_Get(s)->layerElement, -1);
    EXPECT_EQ(ParticleSystem_GetLayer(s), -1);

    // The next room start places it at its depth; a system still naming a
    // layer the room holds goes back onto it.
    const int32_t named = ParticleSystem_Create(mid->id, true);
    ParticleSystem_RoomEnd();
    EXPECT_EQ(mid->elementCount, 0);
    Particle_RoomStart();
    ASSERT_NE(LayerOf(s), nullptr);
    EXPECT_EQ(LayerOf(s)->depth, 0);
    EXPECT_EQ(LayerOf(named), mid);
    EXPECT_EQ(mid->elementCount, 1);
}

TEST_F(ParticleLayers, RoomEndRemovesEveryElementAndTheSystemsThatGoWithTheRoom)
{
    // Both share the managed layer at depth 0. It disappears once the room's end has removed the
    // two elements, although the system kept is still alive.
    const int32_t kept = ParticleSystem_Create(-1, true), passing = ParticleSystem_Create(-1, false);
    ParticleSystem_RoomEnd();
    EXPECT_FALSE(ParticleSystem_Exists(passing));
    ASSERT_TRUE(ParticleSystem_Exists(kept));
    EXPECT_EQ(ParticleSystem_Get(kept)->layerElement, -1);
    EXPECT_EQ(LayerCount(), 0);
    // Without a running room nothing is placed and nothing fails.
    Room_SetCurrent(nullptr);
    // With no current room the depth change creates no element. A system without a layer can still
    // be made, but layer 3 cannot be found anywhere, so that call returns -1.
    ParticleSystem_SetDepth(kept, 5);
    EXPECT_EQ(ParticleSystem_Get(kept)->layerElement, -1);
    EXPECT_NE(ParticleSystem_Create(-1, true), -1);
    EXPECT_EQ(ParticleSystem_Create(3, true), -1);
}

TEST_F(ParticleLayers, OlderFormatGamesMakeNoElements)
{
    // SetUp turned the newer format on, so it is turned off before the first system is made.
    // Creation, a depth change and the room's start are the steps that place elements in the other
    // tests, and here none of them may touch the room.
    Archive_SetNewerFormat(false);
    const int32_t s = ParticleSystem_Create(-1, false);
    ParticleSystem_SetDepth(s, 10);
    Particle_RoomStart();
    EXPECT_EQ(ParticleSystem_Get(s)->layerElement, -1);
    EXPECT_EQ(room->firstLayer, nullptr);
}

} // namespace

}  // namespace ParticleLayers_test
