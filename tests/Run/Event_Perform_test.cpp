/*
 * Checks which event handlers run, in what order and for which instance. Each test loads object
 * descriptions whose events name a type, a number and the index of a code entry, then makes
 * instances and performs, creates or destroys on them. The entries write themselves to a log, and
 * a test's hook runs inside a handler after its log line, which is how nested events are started.
 * The checks then compare the log with the dispatcher's depth, error and destroyed-instance state.
 */
#include "Object/ObjectFixture.h"

#include "Code/Builtin_Table.h"
#include "Function/Function_Groups.h"
#include "Run/Run_Command.h"

namespace Event_Perform_test {

using archive::ObjectDesc;

namespace {

// These are arrays with static storage because they serve as template arguments of Entry, which a
// string literal cannot do.
constexpr char kUser3[] = "user3";
constexpr char kRecurse[] = "recurse";
constexpr char kCall[] = "call";
constexpr char kParentCreate[] = "parent_create";
constexpr char kGrandCreate[] = "grand_create";
constexpr char kChildCreate[] = "child_create";
constexpr char kStep[] = "step";
constexpr char kDestroy[] = "destroy";
constexpr char kCleanUp[] = "cleanup";
constexpr char kAlarm[] = "alarm";

// Calls a builtin by name with real arguments, and drops its result. A failed lookup returns from
// this helper only, so the calling hook carries on after the failure is recorded.
void CallBuiltin(const char* name, CInstance* self, CInstance* other, std::vector<double> args)
{
    int32_t id = -1;
    ASSERT_TRUE(Builtin_FindByName(name, &id)) << name;
    // Sized once before the loop, since the pointers taken below would dangle if the vector grew
    // and moved its elements.
    std::vector<RValue> values(args.size());
    std::vector<RValue*> pointers;
    for (size_t i = 0; i < args.size(); ++i) {
        RValue_SetReal(&values[i], args[i]);
        pointers.push_back(&values[i]);
    }
    RValue result;
    RValue_SetUndefined(&result);
    Builtin_CallById(self, other, &result, int32_t(args.size()), id, pointers.data());
    RValue_Release(&result);
}

class EventDispatch : public CObjectGame {
protected:
    void SetUp() override
    {
        // Clears functions left from an earlier test before registering, so each test starts from
        // the same table.
        Code_Function_Free();
        Function_Misc_Register();
    }
    void TearDown() override
    {
        // The base takes the game down first, while the function table it was loaded with still
        // exists.
        CObjectGame::TearDown();
        Code_Function_Free();
    }
};

} // namespace

TEST_F(EventDispatch, EventUserRunsTheOtherEventTenPlaces)
{
    Load({ObjectDesc{.name = "A", .events = {{7, 13, 0}, {3, 0, 1}}}},
         {{"user3", Entry<kUser3>}, {"call", Entry<kCall>}});
    Hook() = [](CInstance* self, CInstance* other) {
        // The hook also runs inside the user3 handler. Without the type check that handler would
        // call event_user again and nest up to the depth limit.
        if (Event_GetState().current.type == 3) CallBuiltin("event_user", self, other, {3});
    };
    CInstance* inst = Make(0);
    Event_PerformSelf(inst, inst, 3, 0);
    ASSERT_EQ(Codes(), (std::vector<std::string>{"call", "user3"}));
    EXPECT_EQ(Log()[1].type, 7);
    // The argument 3 becomes event number 10 + 3 = 13 of type 7, the event that entry 0 is bound
    // to.
    EXPECT_EQ(Log()[1].number, 13);
    // The outer handler sees its own event again afterwards.
    EXPECT_EQ(Event_GetState().current.type, 0);
    EXPECT_EQ(Event_GetState().depth, 0);
}

TEST_F(EventDispatch, TheThirtyThirdNestedHandlerIsRefused)
{
    Load({ObjectDesc{.name = "A", .events = {{7, 10, 0}}}}, {{"recurse", Entry<kRecurse>}});
    // Each handler performs its own event again, so only the depth limit ends the chain.
    Hook() = [](CInstance* self, CInstance* other) { Event_PerformSelf(self, other, 7, 10); };
    CInstance* inst = Make(0);
    Event_PerformSelf(inst, inst, 7, 10);
    // The first 32 handlers each log once and the next is refused before its code runs. The error
    // is reported a single time while the levels unwind, and the depth must return to 0.
    EXPECT_EQ(Log().size(), 32u);
    EXPECT_STREQ(Error_LastRuntimeMessage(),
                 "PerformEvent recursion depth failure - check for infinite loops, check objects for parenting");
    EXPECT_EQ(Error_RuntimeMessageCount(), 1);
    EXPECT_EQ(Event_GetState().depth, 0);
}

TEST_F(EventDispatch, EventInheritedClimbsThroughTheAncestors)
{
    // 0 grand (Create), 1 parent of 2 (Create, calls inherited), 2 child
    // (Create, calls inherited).
    Load({ObjectDesc{.name = "grand", .events = {{0, 0, 0}}},
          ObjectDesc{.name = "parent", .parent = 0, .events = {{0, 0, 1}}},
          ObjectDesc{.name = "child", .parent = 1, .events = {{0, 0, 2}}}},
         {{"grand_create", Entry<kGrandCreate>}, {"parent_create", Entry<kParentCreate>},
          {"child_create", Entry<kChildCreate>}});
    // The same hook runs in all three handlers. In the topmost one event_inherited finds no
    // ancestor and so adds nothing to the log.
    Hook() = [](CInstance* self, CInstance* other) { CallBuiltin("event_inherited", self, other, {}); };
    CInstance* inst = Make(2);
    Event_PerformSelf(inst, inst, 0, 0);
    ASSERT_EQ(Codes(), (std::vector<std::string>{"child_create", "parent_create", "grand_create"}));
    EXPECT_EQ(Log()[0].object, 2);
    EXPECT_EQ(Log()[1].object, 1);
    EXPECT_EQ(Log()[2].object, 0);
    // Only the object that owns the handler changes on the way up; self stays the child instance
    // throughout.
    for (const EventRun& r : Log()) EXPECT_EQ(r.self, inst->m_id);
}

TEST_F(EventDispatch, APendingRoomChangeOrAnErrorHoldsEventsBack)
{
    Load({ObjectDesc{.name = "A", .events = {{3, 0, 0}, {1, 0, 1}, {12, 0, 2}, {2, 0, 3}}}},
         {{"step", Entry<kStep>}, {"destroy", Entry<kDestroy>}, {"cleanup", Entry<kCleanUp>},
          {"alarm", Entry<kAlarm>}});
    CInstance* plain = Make(0);
    CInstance* kept = Make(0);
    kept->m_persistent = 1;
    // Each row sets a pending room, where -1 means none, and the error flag, then performs one
    // event on one instance. The last column says whether its handler may run.
    struct Case {
        int32_t pending;
        bool errorOccurred;
        CInstance* self;
        int32_t type;
        bool runs;
    } cases[] = {
        {-1, false, plain, 3, true},
        {5, false, plain, 3, false},   // Step never runs during a room change
        {5, false, kept, 3, false},
        {5, false, plain, 1, false},   // Destroy only for persistent instances
        {5, false, kept, 1, true},
        {5, false, kept, 2, true},
        {5, false, plain, 12, true},   // Clean Up runs for any instance
        {-1, true, plain, 12, false},  // but not after a runtime error
        {-1, true, plain, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pending " << c.pending << " type " << c.type);
        Log().clear();
        Room_SetPending(c.pending);
        Error_GetState().occurred = c.errorOccurred;
        Event_PerformSelf(c.self, c.self, c.type, 0);
        EXPECT_EQ(Log().size(), c.runs ? 1u : 0u);
    }
    // Both settings are global, so they are cleared before the checks below, which rely on events
    // running again.
    Room_SetPending(RoomRequest::None);
    Error_GetState().occurred = false;

    // Nothing for all while a change is pending; otherwise every live instance.
    Log().clear();
    // A deactivated instance is not live, so of the two instances only the plain one may log
    // below.
    kept->m_deactivated = 1;
    // Index 0 is a real room and must count as a pending change, just as 5 did above.
    Room_SetPending(0);
    Event_PerformAll(3, 0);
    EXPECT_TRUE(Log().empty());
    Room_SetPending(RoomRequest::None);
    Event_PerformAll(3, 0);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].self, plain->m_id);
}

TEST_F(EventDispatch, DestroyingTwiceRunsTheEventsOnce)
{
    Load({ObjectDesc{.name = "A", .events = {{1, 0, 0}, {12, 0, 1}}}},
         {{"destroy", Entry<kDestroy>}, {"cleanup", Entry<kCleanUp>}});
    CInstance* a = Make(0);
    CInstance* b = Make(0);
    // The count is global and may hold destructions from earlier tests.
    Instance_ResetDestroyedCount();
    Instance_Destroy(a);
    // The instance is only marked by the first call and stays in memory until the purge, so this
    // second call can still look at it and do nothing.
    Instance_Destroy(a);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"destroy", "cleanup"}));
    EXPECT_TRUE(a->m_destroyed);
    EXPECT_EQ(Instance_DestroyedCount(), 1);

    // Without its Destroy event only Clean Up runs.
    Log().clear();
    Instance_Destroy(b, false);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"cleanup"}));
    EXPECT_EQ(Instance_DestroyedCount(), 2);

    // The purge deletes both and forgets them.
    const int32_t idA = a->m_id;
    // Both pointers dangle after this call, which is why the id was read beforehand for the lookup
    // below.
    room->PurgeDestroyedInstances();
    EXPECT_EQ(room->activeInstances.count, 0);
    EXPECT_EQ(Instance_Find(idA), nullptr);
    EXPECT_EQ(ObjectType_Find(0)->m_instances.count, 0);
    EXPECT_EQ(Instance_DestroyedCount(), 0);
}

TEST_F(EventDispatch, CreatingRunsPreCreateThenCreateAndRefusesMissingObjects)
{
    // The entry names are only borrowed here: grand_create is bound to event type 14 and
    // child_create to the Create event, type 0.
    Load({ObjectDesc{.name = "A", .events = {{14, 0, 0}, {0, 0, 1}}, .eventTypes = 15}},
         {{"grand_create", Entry<kGrandCreate>}, {"child_create", Entry<kChildCreate>}});
    CInstance* inst = Instance_Create(3, 4, 0);
    ASSERT_NE(inst, nullptr);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"grand_create", "child_create"}));
    EXPECT_EQ(Log()[0].type, 14);
    EXPECT_EQ(Log()[1].other, inst->m_id);
    // Only object 0 is loaded, so 9 yields null and an error text that names the index.
    EXPECT_EQ(Instance_Create(0, 0, 9), nullptr);
    EXPECT_NE(std::string(Error_GetLastText()).find("Creating instance for non-existing object: 9"),
              std::string::npos);
}

}  // namespace Event_Perform_test
