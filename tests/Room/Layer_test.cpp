// Room layers: the id maps, depth order, managed layers and instances on
// layers.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "Archive/GameHeader.h"
#include "Object/Instance.h"
#include "Room/GameRoom.h"
#include "Room/Layer.h"
#include "Room/Layer_Draw.h"
#include "Room/Layer_Pool.h"
#include "Room/Legacy_Draw.h"
#include "Room/Layer_State.h"
#include "Room/RoomIdMap.h"

namespace Layer_test {

namespace {

// Gives each test an empty room with the newer archive format switched on, and puts the earlier
// setting back afterwards. Instances made through the fixture belong to it, not to the room.
class Layers : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = Archive_NewerFormat();
        Archive_SetNewerFormat(true);
        room = std::make_unique<CGameRoom>();
    }
    void TearDown() override
    {
        // Each instance leaves its layer before it is deleted, and the room must still exist for
        // that. Some tests have already removed an instance or never got it onto a layer, so the
        // call also receives instances that are on none.
        for (CInstance* inst : instances) {
            Layer_RemoveInstance(room.get(), inst);
            delete inst;
        }
        room.reset();
        Archive_SetNewerFormat(saved);
    }
    // Only sets the depth; the instance is on no layer until the test places or adds it. The
    // pointer stays valid until TearDown deletes it.
    CInstance* Instance(int32_t id, float depth)
    {
        auto* inst = new CInstance(0, 0, id, -1, false);
        inst->m_depth = depth;
        instances.push_back(inst);
        return inst;
    }
    std::vector<int32_t> Depths() const
    {
        std::vector<int32_t> out;
        for (const CRoomLayer* l = room->firstLayer; l; l = l->next) out.push_back(l->depth);
        return out;
    }
    // Compares layers by address, because depths alone cannot tell apart two layers of equal
    // depth.
    std::vector<const CRoomLayer*> Order() const
    {
        std::vector<const CRoomLayer*> out;
        for (const CRoomLayer* l = room->firstLayer; l; l = l->next) out.push_back(l);
        return out;
    }

    bool saved = false;
    std::unique_ptr<CGameRoom> room;
    std::vector<CInstance*> instances;
};

// Returns the ids from first to last. A broken backward link is reported as a non-fatal failure,
// so the caller's own comparison still runs.
std::vector<int32_t> InstanceIdsOn(const CRoomLayer* layer)
{
    std::vector<int32_t> out;
    for (const CLayerItem* e = layer->first; e; e = e->next) out.push_back(e->instanceId);
    // Walked back, the list must give the same elements.
    std::vector<int32_t> back;
    for (const CLayerItem* e = layer->last; e; e = e->prev) back.insert(back.begin(), e->instanceId);
    EXPECT_EQ(out, back);
    return out;
}

} // namespace

// Each value is the address of a different local, so a lookup that lands on a neighbour's entry
// shows up as the wrong pointer.
TEST(RoomIdMapTest, KeysThatShareAHashOrOverflowStayApart)
{
    RoomIdMap map;
    map.Init(128);
    int a = 0, b = 0, c = 0, d = 0;
    // 5 and -2147483643 differ only in bit 31; INT_MAX + 1 overflows and
    // -1 + 1 is 0, the empty mark.
    map.Insert(5, &a);
    map.Insert(-2147483643, &b);
    map.Insert(INT_MAX, &c);
    map.Insert(-1, &d);
    EXPECT_EQ(map.Find(5), &a);
    EXPECT_EQ(map.Find(-2147483643), &b);
    EXPECT_EQ(map.Find(INT_MAX), &c);
    EXPECT_EQ(map.Find(-1), &d);
    EXPECT_EQ(map.Find(6), nullptr);
    EXPECT_EQ(map.count, 4);
    // Taking out one of two keys that share a hash must leave the other reachable.
    map.Remove(5);
    EXPECT_EQ(map.Find(5), nullptr);
    EXPECT_EQ(map.Find(-2147483643), &b);
    map.Insert(INT_MAX, &a);  // replaces
    EXPECT_EQ(map.Find(INT_MAX), &a);
    // Four inserts less one removal leave three; replacing the value of INT_MAX adds no entry.
    EXPECT_EQ(map.count, 3);
    map.Free();
}

// Fills the map up to its growth point with colliding keys, then well past it, and checks that
// neither growing nor removing loses an entry.
TEST(RoomIdMapTest, GrowsOnThe78thEntryAndKeepsEveryEntry)
{
    RoomIdMap map;
    map.Init(128);
    std::vector<int> values(300);
    for (int i = 0; i < 77; ++i) map.Insert(i * 128, &values[size_t(i)]);  // all share one home slot
    EXPECT_EQ(map.capacity, 128);
    map.Insert(77 * 128, &values[77]);
    EXPECT_EQ(map.capacity, 256);
    // The new threshold is three fifths of the capacity, rounded down: 256 * 0.6 = 153.6, so 153.
    EXPECT_EQ(map.threshold, 153);
    // These keys run from 100546 to 102093, clear of the earlier ones, which end at 77 * 128 =
    // 9856. With 300 entries in all, the map has to grow past the threshold of 153 as well.
    for (int i = 78; i < 300; ++i) map.Insert(i * 7 + 100000, &values[size_t(i)]);
    for (int i = 0; i < 78; ++i) ASSERT_EQ(map.Find(i * 128), &values[size_t(i)]) << i;
    for (int i = 78; i < 300; ++i) ASSERT_EQ(map.Find(i * 7 + 100000), &values[size_t(i)]) << i;
    // Removes every other key of the colliding group; the odd ones must still be found across the
    // gaps.
    for (int i = 0; i < 78; i += 2) map.Remove(i * 128);
    for (int i = 0; i < 78; ++i) ASSERT_EQ(map.Find(i * 128), i % 2 ? &values[size_t(i)] : nullptr) << i;
    map.Free();
}

TEST_F(Layers, EqualDepthsListInInsertionOrderAndMovesGoBeforeOrAfter)
{
    CRoomLayer* first = Layer_Create(room.get(), 100, "first");
    CRoomLayer* second = Layer_Create(room.get(), 100, "second");
    CRoomLayer* fifty = Layer_Create(room.get(), 50, nullptr);
    // Layers are listed by ascending depth, so the one made last comes first here, while the two
    // at 100 keep the order they were made in.
    EXPECT_EQ(Order(), (std::vector<const CRoomLayer*>{fifty, first, second}));
    EXPECT_EQ(Layer_FindById(room.get(), first->id), first);
    // The lookup by name ignores case.
    EXPECT_EQ(Layer_FindByName(room.get(), "SECOND"), second);
    EXPECT_EQ(Layer_FindByName(room.get(), "5"), nullptr);
    EXPECT_GT(second->id, first->id);

    // 50 -> 100 goes after the layers of depth 100 ...
    Layer_SetDepth(room.get(), fifty, 100, false);
    EXPECT_EQ(Order(), (std::vector<const CRoomLayer*>{first, second, fifty}));
    // ... 200 -> 100 before them.
    Layer_SetDepth(room.get(), fifty, 200, false);
    Layer_SetDepth(room.get(), fifty, 100, false);
    EXPECT_EQ(Order(), (std::vector<const CRoomLayer*>{fifty, first, second}));
    Layer_SetDepth(room.get(), second, -5, false);
    EXPECT_EQ(Depths(), (std::vector<int32_t>{-5, 100, 100}));
    EXPECT_EQ(room->firstLayer, second);
    // The move down from 200 put fifty ahead of first, so first is now the tail.
    EXPECT_EQ(room->lastLayer, first);

    Layer_Destroy(room.get(), fifty->id);
    EXPECT_EQ(Depths(), (std::vector<int32_t>{-5, 100}));
    EXPECT_EQ(room->layerCount, 2);
}

TEST_F(Layers, InstancesGoToManagedLayersThatMergeAndVanish)
{
    // A depth of -0.7 belongs to layer depth 0: the fraction is cut toward zero, where rounding or
    // flooring would give -1.
    CInstance* a = Instance(1, -0.7f);
    Layer_PlaceInstance(room.get(), a);
    ASSERT_TRUE(a->m_onLayer);
    CRoomLayer* zero = Layer_FindById(room.get(), a->m_layerId);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->depth, 0);
    EXPECT_TRUE(zero->managed);

    CInstance* b = Instance(2, 10);
    Layer_PlaceInstance(room.get(), b);
    const int32_t tenId = b->m_layerId;
    ASSERT_NE(tenId, zero->id);

    // The one-instance layer at 0 moves to 10 and merges into that layer.
    const int32_t zeroId = zero->id;
    a->m_depth = 10;
    Layer_UpdateInstanceDepth(room.get(), a);
    EXPECT_EQ(Layer_FindById(room.get(), zeroId), nullptr);
    EXPECT_EQ(room->layerIdMap.Find(zeroId), nullptr);
    EXPECT_EQ(a->m_layerId, tenId);
    CRoomLayer* ten = Layer_FindById(room.get(), tenId);
    // The merged instance goes behind the one already there, so 2 comes before 1.
    EXPECT_EQ(InstanceIdsOn(ten), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(room->layerCount, 1);

    // Falling to another managed layer's depth does not merge.
    CInstance* c = Instance(3, 5);
    Layer_PlaceInstance(room.get(), c);
    c->m_depth = 10;
    CInstance* d = Instance(4, 3);
    Layer_PlaceInstance(room.get(), d);
    Layer_UpdateInstanceDepth(room.get(), d);  // unchanged depth: nothing
    // The three are the merged layer at 10, the one made for c at 5 and the one made for d at 3.
    EXPECT_EQ(room->layerCount, 3);

    // Removing the last instance of a managed layer destroys it; an
    // unmanaged layer stays.
    Layer_RemoveInstance(room.get(), d);
    EXPECT_EQ(room->layerCount, 2);
    CRoomLayer* own = Layer_Create(room.get(), 7, "own");
    CInstance* e = Instance(5, 0);
    Layer_AddInstance(room.get(), own, e);
    // Adding to a given layer makes the instance take the layer's depth, here 0 becoming 7.
    // Placing works the other way round and picks the layer from the instance's depth.
    EXPECT_EQ(e->m_depth, 7);
    Layer_RemoveInstance(room.get(), e);
    EXPECT_EQ(Layer_FindById(room.get(), own->id), own);
    EXPECT_EQ(own->elementCount, 0);
}

TEST_F(Layers, AMergeKeepsDeactivatedInstancesAtTheEnd)
{
    CInstance* a = Instance(1, 10);
    CInstance* off = Instance(2, 10);
    Layer_PlaceInstance(room.get(), a);
    Layer_PlaceInstance(room.get(), off);
    off->m_deactivated = 1;
    // Setting the flag does not touch the layer's list; this call brings the list into line with
    // it. Here 2 is already last, so the order stays.
    Layer_UpdateInstanceActivation(room.get(), off);
    const CRoomLayer* ten = Layer_FindById(room.get(), a->m_layerId);
    EXPECT_EQ(InstanceIdsOn(ten), (std::vector<int32_t>{1, 2}));

    // A managed layer emptied by moving its element away still takes a merge.
    CInstance* b = Instance(3, 0);
    Layer_PlaceInstance(room.get(), b);
    CRoomLayer* zero = Layer_FindById(room.get(), b->m_layerId);
    CInstance* c = Instance(4, 0);
    Layer_PlaceInstance(room.get(), c);
    CRoomLayer* other = Layer_Create(room.get(), 50, "other");
    // The element map is keyed by instance id, so 4 finds the element of c. Once it has moved, the
    // layer at 0 holds a single instance and can merge when that instance changes depth.
    Layer_MoveElement(room.get(), static_cast<CLayerItem*>(room->instanceElementMap.Find(4)), other);
    EXPECT_EQ(InstanceIdsOn(zero), (std::vector<int32_t>{3}));

    b->m_depth = 10;
    Layer_UpdateInstanceDepth(room.get(), b);
    // Instance 3 goes behind the active 1 but ahead of the deactivated 2, rather than simply to
    // the end.
    EXPECT_EQ(InstanceIdsOn(ten), (std::vector<int32_t>{1, 3, 2}));
}

TEST_F(Layers, AddingAnInstanceTwiceChangesNothing)
{
    CRoomLayer* layer = Layer_Create(room.get(), 0, "l");
    CInstance* a = Instance(1, 0);
    Layer_AddInstance(room.get(), layer, a);
    Layer_AddInstance(room.get(), layer, a);  // on a layer already
    EXPECT_EQ(layer->elementCount, 1);
    // A second instance object with the same id while the first is listed.
    CInstance* twin = Instance(1, 0);
    CRoomLayer* other = Layer_Create(room.get(), 5, "o");
    Layer_AddInstance(room.get(), other, twin);
    EXPECT_EQ(other->elementCount, 0);
    EXPECT_FALSE(twin->m_onLayer);
    EXPECT_EQ(Layer_GetInstanceLayerId(room.get(), 1), layer->id);
}

// The pool is shared by the whole process rather than owned by the room, so the test measures
// growth relative to whatever earlier tests left behind.
TEST_F(Layers, TheLayerPoolGrowsByDoublingSteps)
{
    // Use up what is free, then each empty pool adds its growth step.
    std::vector<CRoomLayer*> taken;
    while (LayerPool_LayersFree() > 0) taken.push_back(LayerPool_NewLayer());
    // Taken while nothing is free, so the next request has to grow the pool and the difference is
    // exactly one step.
    const size_t before = LayerPool_LayersAllocated();
    taken.push_back(LayerPool_NewLayer());
    const size_t step = LayerPool_LayersAllocated() - before;
    // Only a lower bound, because earlier growth may already have raised the step.
    EXPECT_GE(step, 32u);
    while (LayerPool_LayersFree() > 0) taken.push_back(LayerPool_NewLayer());
    const size_t again = LayerPool_LayersAllocated();
    taken.push_back(LayerPool_NewLayer());
    // The pool was drained again first, so this is the very next growth: after a step of 32 it
    // would be 64.
    EXPECT_EQ(LayerPool_LayersAllocated() - again, step * 2);
    // Hands every layer back, so that later tests find them free.
    for (CRoomLayer* l : taken) LayerPool_FreeLayer(l);
}

TEST(LayerPool, ThousandsOfInstanceElementsStayApartAndComeBackReset)
{
    // Enough to need the pool's large blocks several times over.
    std::vector<CLayerItem*> taken;
    for (int i = 0; i < 12000; ++i) {
        CLayerItem* e = LayerPool_NewElement(LayerElement_Instance);
        ASSERT_EQ(e->id, -1) << i;
        ASSERT_EQ(e->instance, nullptr) << i;
        ASSERT_EQ(e->xscale, 1.0f) << i;
        // Gives every element values of its own, such as id 5, instanceId 100005 and left -6. They
        // are read back only once all 12000 exist, so two elements sharing memory would be caught.
        e->id = i;
        e->instanceId = i + 100000;
        e->left = ~i;
        taken.push_back(e);
    }
    for (int i = 0; i < 12000; ++i) {
        ASSERT_EQ(taken[size_t(i)]->id, i);
        ASSERT_EQ(taken[size_t(i)]->instanceId, i + 100000);
        ASSERT_EQ(taken[size_t(i)]->left, ~i);
        ASSERT_EQ(taken[size_t(i)]->kind, uint32_t(LayerElement_Instance));
    }
    for (CLayerItem* e : taken) LayerPool_FreeElement(e);
    // Every element just returned carries changed fields, yet a new one must start with its ids at
    // -1 again.
    CLayerItem* again = LayerPool_NewElement(LayerElement_Instance);
    EXPECT_EQ(again->id, -1);
    EXPECT_EQ(again->instanceId, -1);
    LayerPool_FreeElement(again);
}

// Checks the range of cells a view covers. In the first case 70 / 32 gives column 2, and 710 / 32
// gives 22, so the end is 23; 480 / 32 is exactly 15, so the end row is 16.
TEST(TilemapCulling, OnlyTheCellsUnderTheViewAreVisited)
{
    struct Case {
        RoomDrawRect rect;
        float x, y;
        int32_t tileW, tileH, width, height;
        // The ends are exclusive: {0, 4, 0, 3} covers all of a map 4 wide and 3 high, and equal
        // first and end columns mean no column at all.
        TilemapCells want;
    } cases[] = {
        // A view whose left edge is at 70 over 32-pixel tiles starts at column 2.
        {{70, 0, 710, 480}, 0, 0, 32, 32, 100, 100, {2, 23, 0, 16}},
        // The map's own size bounds the range.
        {{0, 0, 640, 480}, 0, 0, 32, 32, 4, 3, {0, 4, 0, 3}},
        // A map moved right of the view: nothing.
        {{0, 0, 640, 480}, 700, 0, 32, 32, 10, 10, {0, 0, 0, 10}},
        // Tile sizes of 0 visit nothing (and divide by nothing).
        {{0, 0, 640, 480}, 0, 0, 0, 32, 10, 10, {0, 0, 0, 0}},
        {{0, 0, 640, 480}, 0, 0, 32, 0, 10, 10, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const TilemapCells got = Tilemap_VisibleCells(c.rect, c.x, c.y, c.tileW, c.tileH, c.width, c.height);
        EXPECT_EQ(got.firstCol, c.want.firstCol) << c.rect.left << " " << c.x;
        EXPECT_EQ(got.endCol, c.want.endCol) << c.rect.left << " " << c.x;
        EXPECT_EQ(got.firstRow, c.want.firstRow) << c.rect.left << " " << c.x;
        EXPECT_EQ(got.endRow, c.want.endRow) << c.rect.left << " " << c.x;
        if (c.tileW < 1 || c.tileH < 1) {
            EXPECT_TRUE(got.Empty());
        }
    }
}

}  // namespace Layer_test
