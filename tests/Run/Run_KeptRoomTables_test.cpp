// A kept (persistent) room's instances, deactivated or not, leave the id map
// and the object lists when the room ends and join them again, once, when
// the game comes back to it; the tables only ever list the running room's
// instances, through visits, activation changes made in Room End or in other
// rooms, persistent instances crossing rooms and a restart.
#include <map>

#include "Code/GC.h"
#include "Code/ScriptObjectMode.h"
#include "Code/ZuObjectBase.h"
#include "Platform/HashIterator.h"
#include "Run/RoomGame.h"

namespace Run_KeptRoomTables_test {

using archive::ObjectDesc;
using archive::RoomDesc;
using archive::RoomInstanceDesc;

namespace {

enum Object { OBJ_A, OBJ_C, OBJ_P, OBJECT_COUNT };
enum Code { ROOMEND_A, ROOMEND_C, STEP_C, ROOMEND_P };
constexpr int32_t kA = 100001, kC = 100002, kP = 100003, kB = 100004;

class CKeptRoomTables : public CRoomGame {
public:
    static double Do(const char* builtin, CInstance* self, std::vector<double> args)
    {
        return Call(builtin, self, std::move(args));
    }

protected:
    // r0 is kept and holds A, C and the persistent P; r1 holds another A.
    void LoadGame()
    {
        GameDesc g;
        g.codes = {"roomend_a", "roomend_c", "step_c", "roomend_p"};
        g.objects = {ObjectDesc{.name = "obj_a", .events = {{7, 5, ROOMEND_A}}},
                     ObjectDesc{.name = "obj_c", .events = {{7, 5, ROOMEND_C}, {3, 0, STEP_C}}},
                     ObjectDesc{.name = "obj_p", .persistent = true, .events = {{7, 5, ROOMEND_P}}}};
        RoomDesc r0{.name = "r0", .persistent = true};
        r0.instances = std::vector<RoomInstanceDesc>{
            {.object = OBJ_A, .id = kA}, {.object = OBJ_C, .id = kC}, {.object = OBJ_P, .id = kP}};
        RoomDesc r1{.name = "r1"};
        r1.instances = std::vector<RoomInstanceDesc>{{.object = OBJ_A, .id = kB}};
        g.rooms = {r0, r1};
        g.roomOrder = {0, 1};
        Load(g);
    }

    void Goto(int32_t room)
    {
        Call("room_goto", nullptr, {double(room)});
        Frames(1);
        ASSERT_EQ(Run_CurrentRoomIndex(), room);
    }

    // Every instance of the running room is in the id map once under its own
    // id, every active one in its object's lists once; nothing else is
    // listed anywhere.
    static void ExpectTablesListOnlyTheRunningRoom(const std::string& where)
    {
        SCOPED_TRACE(where);
        ASSERT_NE(Room_Current(), nullptr);
        std::map<CInstance*, int> inMap;
        InstanceIdMap& map = Instance_IdMap();
        HashIterator<InstanceIdMap> it(&map);
        for (CInstance* inst = it.SeekBucket(); it.node; inst = it.Next()) {
            ASSERT_NE(inst, nullptr);
            EXPECT_EQ(it.node->key, inst->m_id);
            ++inMap[inst];
        }
        int32_t members = 0;
        for (RoomInstanceList* list : {&Room_Current()->activeInstances, &Room_Current()->deactivatedInstances})
            for (CInstance* inst = list->head; inst; inst = inst->m_roomNext) {
                ++members;
                EXPECT_EQ(inMap[inst], 1) << inst->m_id;
                EXPECT_EQ(Instance_Find(inst->m_id), inst) << inst->m_id;
            }
        EXPECT_EQ(int32_t(inMap.size()), members);
        EXPECT_EQ(map.Count(), members);

        int32_t listed = 0;
        for (int32_t o = 0; o < OBJECT_COUNT; ++o) {
            CObjectType* object = ObjectType_Find(o);
            listed += object->m_instances.count;
            EXPECT_EQ(object->m_instances.count, object->m_instancesRecursive.count) << o;
            for (auto* n = object->m_instances.first; n; n = n->next) {
                EXPECT_TRUE(Room_Current()->activeInstances.Contains(n->value)) << o;
                EXPECT_EQ(n->value->m_objectIndex, o);
            }
        }
        EXPECT_EQ(listed, Room_Current()->activeInstances.count);
    }

    // The instance of that id in the running room: right object, and
    // deactivated or not as expected.
    static void ExpectInstance(int32_t id, int32_t object, bool deactivated)
    {
        CInstance* inst = Instance_Find(id);
        ASSERT_NE(inst, nullptr) << id;
        EXPECT_EQ(inst->m_objectIndex, object) << id;
        EXPECT_EQ(bool(inst->m_deactivated), deactivated) << id;
        EXPECT_TRUE((deactivated ? Room_Current()->deactivatedInstances : Room_Current()->activeInstances).Contains(inst)) << id;
    }
};

// C deactivates itself in r0's Room End; r0 is visited three times, then the
// game restarts and ends.
TEST_F(CKeptRoomTables, SelfDeactivationInRoomEndOfAKeptRoom)
{
    LoadGame();
    Hooks()[ROOMEND_C] = [](CInstance* self, CInstance*) { Call("instance_deactivate_object", self, {-1}); };
    Run_StartGame();
    CGameRoom* kept = Room_Current();
    ExpectTablesListOnlyTheRunningRoom("first visit");

    for (int visit = 2; visit <= 3; ++visit) {
        Goto(1);
        ExpectTablesListOnlyTheRunningRoom("away " + std::to_string(visit));
        EXPECT_EQ(Instance_Find(kC), nullptr);
        EXPECT_EQ(Call("instance_number", nullptr, {OBJ_C}), 0);
        EXPECT_EQ(Call("instance_number", nullptr, {OBJ_A}), 1);
        ExpectInstance(kP, OBJ_P, false);  // carried

        Goto(0);
        ASSERT_EQ(Room_Current(), kept);
        ExpectTablesListOnlyTheRunningRoom("visit " + std::to_string(visit));
        ExpectInstance(kC, OBJ_C, true);
        ExpectInstance(kA, OBJ_A, false);
        ExpectInstance(kP, OBJ_P, false);
        EXPECT_EQ(Call("instance_number", nullptr, {OBJ_A}), 1);
        EXPECT_EQ(Call("instance_number", nullptr, {OBJ_C}), 0);
    }
    const int steps = Count("step_c");
    Frames(2);
    EXPECT_EQ(Count("step_c"), steps);  // it stays deactivated

    Call("game_restart", nullptr);
    Frames(1);
    ASSERT_EQ(Run_CurrentRoomIndex(), 0);
    ExpectTablesListOnlyTheRunningRoom("after restart");
    ExpectInstance(kA, OBJ_A, false);
    ExpectInstance(kC, OBJ_C, false);
    EXPECT_EQ(Call("instance_number", nullptr, {OBJ_A}), 1);
    EXPECT_EQ(Call("instance_number", nullptr, {OBJ_C}), 1);
    Frames(1);
    EXPECT_EQ(Count("step_c"), steps + 1);

    Run_FinishGame();
    EXPECT_EQ(Instance_IdMap().Count(), 0);
    for (int32_t o = 0; o < OBJECT_COUNT; ++o) EXPECT_EQ(ObjectType_Find(o)->m_instances.count, 0) << o;
}

// Other orders of activation changes around a kept room.
struct OrderCase {
    const char* name;
    // Run in r0 before it is first left.
    std::function<void()> beforeLeaving;
    CRoomGame::Hook roomEndC, roomEndA, roomEndP;
    // Run in r1 on the first visit.
    std::function<void()> away;
    bool cDeactivated, aDeactivated, pDeactivated;
};

void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << c.name;
}

void DeactivateCInAStep()
{
    CKeptRoomTables::Do("instance_deactivate_object", nullptr, {OBJ_C});
}

class CKeptRoomOrders : public CKeptRoomTables, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(CKeptRoomOrders, EachInstanceIsListedOnceWhereverTheGameIs)
{
    const OrderCase& c = GetParam();
    LoadGame();
    Hooks()[ROOMEND_C] = c.roomEndC;
    Hooks()[ROOMEND_A] = c.roomEndA;
    Hooks()[ROOMEND_P] = c.roomEndP;
    Run_StartGame();
    CGameRoom* kept = Room_Current();
    if (c.beforeLeaving) {
        c.beforeLeaving();
        Frames(1);
    }
    Goto(1);
    ExpectTablesListOnlyTheRunningRoom("away");
    if (c.away) {
        c.away();
        Frames(1);
        ExpectTablesListOnlyTheRunningRoom("away, after the change");
    }
    // Only P crossed, unless it stayed behind deactivated.
    EXPECT_EQ(Instance_Find(kP) != nullptr, !c.pDeactivated);
    EXPECT_EQ(Instance_Find(kC), nullptr);
    EXPECT_EQ(Instance_Find(kA), nullptr);

    Hooks()[ROOMEND_C] = Hooks()[ROOMEND_A] = Hooks()[ROOMEND_P] = nullptr;
    for (int visit = 2; visit <= 3; ++visit) {
        if (visit == 3) Goto(1);
        Goto(0);
        ASSERT_EQ(Room_Current(), kept);
        ExpectTablesListOnlyTheRunningRoom("visit " + std::to_string(visit));
        ExpectInstance(kC, OBJ_C, c.cDeactivated);
        ExpectInstance(kA, OBJ_A, c.aDeactivated);
        ExpectInstance(kP, OBJ_P, c.pDeactivated);
    }
    Call("game_restart", nullptr);
    Frames(1);
    ExpectTablesListOnlyTheRunningRoom("after restart");
    ExpectInstance(kC, OBJ_C, false);
    ExpectInstance(kA, OBJ_A, false);
    ExpectInstance(kP, OBJ_P, false);
    EXPECT_EQ(Room_Current()->activeInstances.count, 3);
}

void DeactivateSelf(CInstance* self, CInstance*)
{
    CKeptRoomTables::Do("instance_deactivate_object", self, {-1});
}

INSTANTIATE_TEST_SUITE_P(
    Orders, CKeptRoomOrders,
    ::testing::Values(
        OrderCase{"DeactivatedInAStepThenEverythingActivatedInAnotherRoom", DeactivateCInAStep, nullptr, nullptr,
                  nullptr, [] { CKeptRoomTables::Do("instance_activate_all", nullptr, {}); }, true, false, false},
        OrderCase{"DeactivateAllInRoomEnd", nullptr,
                  [](CInstance* self, CInstance*) { CKeptRoomTables::Do("instance_deactivate_all", self, {0}); }, nullptr,
                  nullptr, nullptr, true, true, true},
        OrderCase{"DeactivatedInAStepThenActivatedInRoomEnd", DeactivateCInAStep, nullptr,
                  [](CInstance* self, CInstance*) { CKeptRoomTables::Do("instance_activate_all", self, {}); }, nullptr,
                  nullptr, false, false, false},
        OrderCase{"DeactivatedAndActivatedAgainInOneRoomEnd", nullptr,
                  [](CInstance* self, CInstance*) {
                      CKeptRoomTables::Do("instance_deactivate_object", self, {-1});
                      CKeptRoomTables::Do("instance_activate_object", self, {-1});
                  },
                  nullptr, nullptr, nullptr, false, false, false},
        OrderCase{"PersistentInstanceDeactivatesItselfInRoomEndAndStaysBehind", nullptr, nullptr, nullptr,
                  DeactivateSelf, nullptr, false, false, true}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

} // namespace

// What a kept room's instances hold lives on while the game is elsewhere,
// whether they are active or deactivated.
TEST_F(CKeptRoomTables, TheCollectorKeepsWhatAKeptRoomsInstancesHold)
{
    LoadGame();
    Run_StartGame();
    Call("instance_deactivate_object", nullptr, {OBJ_C});
    Frames(1);
    const bool savedMode = ScriptObjectMode();
    Code_SetScriptObjectMode(true);
    ZuObjectBase* heldByA = ZuObjectBase_Alloc(0, VALUE_UNSET, false);
    ZuObjectBase* heldByC = ZuObjectBase_Alloc(0, VALUE_UNSET, false);
    CInstance* a = Instance_Find(kA);
    CInstance* c = Instance_Find(kC);
    ASSERT_TRUE(a && c);
    a->SetNamedObject("held", heldByA, 0);
    c->SetNamedObject("held", heldByC, 0);
    ASSERT_TRUE(a->HasProperty("held") && c->HasProperty("held"));
    auto alive = [](ZuObjectBase* o) {
        return o->m_collectorIndex >= 0 && g_ObjectTable.entries[o->m_collectorIndex] == o;
    };
    Code_SetScriptObjectMode(false);
    Goto(1);
    Code_SetScriptObjectMode(true);
    GC_Collect();
    EXPECT_TRUE(alive(heldByA));
    EXPECT_TRUE(alive(heldByC));
    EXPECT_TRUE(alive(a));
    EXPECT_TRUE(alive(c));
    Code_SetScriptObjectMode(false);
    Goto(0);
    Code_SetScriptObjectMode(true);
    GC_Collect();
    EXPECT_TRUE(alive(heldByA));
    EXPECT_TRUE(alive(heldByC));
    Code_SetScriptObjectMode(savedMode);
    // The rooms go first, then what their instances held.
    Run_FinishGame();
    ZuObjectBase_Dispose(heldByA);
    ZuObjectBase_Dispose(heldByC);
    ObjectFreeList_DeleteAll();
}

}  // namespace Run_KeptRoomTables_test
