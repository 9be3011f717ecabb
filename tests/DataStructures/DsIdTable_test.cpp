#include "DataStructures/DsTestUtil.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsMapDirect.h"
#include "Host/Host_Process.h"

#include <thread>
#include <vector>

namespace DsIdTable_test {

using namespace dst;

class DsIds : public DsFixture {};

TEST_F(DsIds, LowestFreeIdIsReusedAndCountNeverShrinks)
{
    EXPECT_EQ(Num("ds_list_create"), 0);
    EXPECT_EQ(Num("ds_list_create"), 1);
    Call("ds_list_destroy", {0});
    EXPECT_EQ(Ds_ListTable().count, 2);
    EXPECT_EQ(Num("ds_list_create"), 0);
    EXPECT_EQ(Ds_ListTable().count, 2);
    // Each kind has its own numbers.
    EXPECT_EQ(Num("ds_map_create"), 0);
}

TEST_F(DsIds, TableStartsAtSixteenAndDoubles)
{
    for (int i = 0; i < 16; ++i) Call("ds_stack_create");
    EXPECT_EQ(Ds_StackTable().capacity, 16);
    EXPECT_EQ(Num("ds_stack_create"), 16);
    EXPECT_EQ(Ds_StackTable().capacity, 32);
    for (int i = 17; i < 33; ++i) Call("ds_stack_create");
    EXPECT_EQ(Ds_StackTable().capacity, 64);
}

// The search for the lowest free id starts past the ids known to be in use;
// freeing anywhere below moves it back.
TEST_F(DsIds, LowestFreeIdAfterFreesInAnyOrder)
{
    for (int i = 0; i < 40; ++i) Call("ds_list_create");
    Call("ds_list_destroy", {30});
    Call("ds_list_destroy", {7});
    Call("ds_list_destroy", {19});
    EXPECT_EQ(Num("ds_list_create"), 7);
    EXPECT_EQ(Num("ds_list_create"), 19);
    EXPECT_EQ(Num("ds_list_create"), 30);
    EXPECT_EQ(Num("ds_list_create"), 40);
    Call("ds_list_destroy", {0});
    EXPECT_EQ(Num("ds_list_create"), 0);
    EXPECT_EQ(Num("ds_list_create"), 41);
    DataStructures_FreeAll();
    EXPECT_EQ(Num("ds_list_create"), 0);
    EXPECT_EQ(Num("ds_list_create"), 1);
}

TEST_F(DsIds, IdsAreTruncatedAndBadIdsReported)
{
    for (int i = 0; i < 3; ++i) Call("ds_stack_create");
    Call("ds_stack_push", {2, 7});
    EXPECT_EQ(Num("ds_stack_size", {2.9}), 1);
    EXPECT_TRUE(Call("ds_stack_pop", {99}).IsUndefined());
    EXPECT_EQ(LastError(), kBadId);
}

TEST_F(DsIds, ExistsByKindCode)
{
    Call("ds_map_create");
    Call("ds_list_create");
    struct Case {
        double id, kind, expected;
    } cases[] = {{0, 1, 1}, {0, 2, 1}, {0, 3, 0}, {0, 7, 0}, {-1, 1, 0}, {1, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Num("ds_exists", {c.id, c.kind}), c.expected) << c.id << " " << c.kind;
    Error_ClearLastRuntimeMessage();
    Num("ds_exists", {5, 6});
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
}

TEST_F(DsIds, FreeAllEmptiesEveryTable)
{
    Call("ds_map_create");
    Call("ds_grid_create", {2, 2});
    Call("ds_priority_create");
    DataStructures_FreeAll();
    EXPECT_EQ(Num("ds_exists", {0, 1}), 0);
    EXPECT_EQ(Num("ds_exists", {0, 5}), 0);
    EXPECT_EQ(Num("ds_exists", {0, 6}), 0);
}

TEST_F(DsIds, PrecisionIsStoredAsAbsoluteValue)
{
    Call("ds_set_precision", {-0.5});
    EXPECT_EQ(DsPrecision_Get(), 0.5);
}

// Threads entering the lock, once directly and once nested, each see the
// count they change alone: none is let in while another holds it, and one
// that waited is woken when the holder leaves (else the test never ends).
// The test's own thread, the one that started the process and so takes the
// lock the fast way where the system allows it, takes part against four
// threads of the full way.
TEST(DsMutex, HeldByOneThreadAtATimeAndNestedEntriesOnlyCount)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    int64_t count = 0;
    const auto rounds = [&count] {
        for (int r = 0; r < kRounds; ++r) {
            DsScopedLock outer;
            const int64_t seen = count;
            {
                DsScopedLock nested;
                count = seen + 1;
            }
            // Still held after the nested entry left.
            count += 1;
        }
    };
    if (Host_ProcessBarrierReady()) {
        EXPECT_EQ(t_dsLock.way, DS_WAY_FAST);
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) threads.emplace_back(rounds);
    rounds();
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(count, int64_t(2) * (kThreads + 1) * kRounds);
}

// The direct forms keep the map they found last by its id's bits: a map
// destroyed is not found through it, a new map under the same id is, and
// so is the map under another real that truncates to its id.
TEST_F(DsIds, DirectFormsFollowTheMapUnderAnIdThroughDestroysAndReuse)
{
    const auto real = [](double d) {
        RValue v;
        RValue_SetReal(&v, d);
        return v;
    };
    const auto call = [&real](bool (*form)(RValue*, const RValue*), double id, double key, double value,
                              RValue* result) {
        const RValue args[3] = {real(id), real(key), real(value)};
        *result = real(0);
        return form(result, args);
    };
    RValue r;
    const int32_t first = DsMap_CreateEmpty();
    ASSERT_TRUE(call(&DsMapDirect_Add, first, 1, 10, &r));
    ASSERT_TRUE(call(&DsMapDirect_FindValue, first, 1, 0, &r));
    EXPECT_EQ(r.val, 10);
    // Destroyed: the table keeps no pointer to it, and the forms decline
    // (the handler reports it).
    const CDS_KeyMap* const destroyed = DsMap_Get(first);
    DsMap_Destroy(first);
    EXPECT_NE(Ds_MapTable().lastEntry, destroyed);
    EXPECT_FALSE(call(&DsMapDirect_FindValue, first, 1, 0, &r));
    EXPECT_FALSE(call(&DsMapDirect_Replace, first, 1, 5, &r));
    EXPECT_FALSE(call(&DsMapDirect_Add, first, 2, 5, &r));
    // The id again, a new empty map.
    const int32_t second = DsMap_CreateEmpty();
    ASSERT_EQ(second, first);
    ASSERT_TRUE(call(&DsMapDirect_FindValue, second, 1, 0, &r));
    EXPECT_EQ(RValue_Kind(&r), VALUE_UNDEFINED);
    ASSERT_TRUE(call(&DsMapDirect_Add, second, 1, 20, &r));
    // Through another real of the same id, then the id itself.
    ASSERT_TRUE(call(&DsMapDirect_FindValue, second + 0.75, 1, 0, &r));
    EXPECT_EQ(r.val, 20);
    ASSERT_TRUE(call(&DsMapDirect_Replace, second, 1, 21, &r));
    ASSERT_TRUE(call(&DsMapDirect_FindValue, second, 1, 0, &r));
    EXPECT_EQ(r.val, 21);
    // Another map destroyed (a release of any id) leaves this one found.
    const int32_t other = DsMap_CreateEmpty();
    DsMap_Destroy(other);
    ASSERT_TRUE(call(&DsMapDirect_FindValue, second, 1, 0, &r));
    EXPECT_EQ(r.val, 21);
    DsMap_Destroy(second);
    EXPECT_FALSE(call(&DsMapDirect_FindValue, second, 1, 0, &r));
    EXPECT_FALSE(call(&DsMapDirect_FindValue, second + 0.75, 1, 0, &r));
    // Two maps destroyed and two made, the second (likely at the memory of
    // the one found last) filled without the forms: the first id's new map
    // is empty.
    const int32_t a = DsMap_CreateEmpty(), b = DsMap_CreateEmpty();
    ASSERT_TRUE(call(&DsMapDirect_FindValue, a, 1, 0, &r));
    const CDS_KeyMap* const found = DsMap_Get(a);
    DsMap_Destroy(b);
    DsMap_Destroy(a);
    EXPECT_NE(Ds_MapTable().lastEntry, found);
    const int32_t c = DsMap_CreateEmpty(), d = DsMap_CreateEmpty();
    ASSERT_EQ(c, a);
    const RValue one = real(1), forty = real(40);
    DsMap_Add(d, &one, &forty);
    ASSERT_TRUE(call(&DsMapDirect_FindValue, c, 1, 0, &r));
    EXPECT_EQ(RValue_Kind(&r), VALUE_UNDEFINED);
    ASSERT_TRUE(call(&DsMapDirect_FindValue, d, 1, 0, &r));
    EXPECT_EQ(r.val, 40);
    DsMap_Destroy(c);
    DsMap_Destroy(d);
}

// ds_map's direct forms take the lock in line on the fast thread (no call
// on their common path) and the full way on the others. The test's thread
// adds, finds and replaces whole-number keys of its own while four threads
// add theirs through the same forms into the same map and replace the test
// thread's keys: no add is lost (the map's count and held entries would be
// torn by two at once), every key answers its last value, and the test's
// thread sees every replace of the others whole.
TEST(DsMutex, DirectFormsOnTheFastThreadExcludeTheOtherThreads)
{
    constexpr int kThreads = 4;
    constexpr int kKeys = 20000;
    const int32_t id = DsMap_CreateEmpty();
    const auto real = [](double d) {
        RValue v;
        RValue_SetReal(&v, d);
        return v;
    };
    const RValue map = real(id);
    const auto call = [&map, &real](bool (*form)(RValue*, const RValue*), double key, double value) {
        const RValue args[3] = {map, real(key), real(value)};
        RValue result = real(0);
        EXPECT_TRUE(form(&result, args));
        return result;
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&call, t] {
            for (int i = 0; i < kKeys; ++i) {
                call(&DsMapDirect_Add, kKeys * (t + 1) + i, t);
                // The test thread's key i, there already or not yet.
                call(&DsMapDirect_Replace, i, -1);
            }
        });
    }
    int torn = 0;
    for (int i = 0; i < kKeys; ++i) {
        call(&DsMapDirect_Add, i, i);
        const RValue found = call(&DsMapDirect_FindValue, i, 0);
        torn += RValue_Kind(&found) != VALUE_REAL || (found.val != i && found.val != -1);
        if (found.val == i) call(&DsMapDirect_Replace, i, i + 0.5);
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(torn, 0);
    ASSERT_NE(DsMap_Get(id), nullptr);
    EXPECT_EQ(DsMap_Get(id)->Size(), (kThreads + 1) * kKeys);
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kKeys; i += 97) {
            const RValue v = call(&DsMapDirect_FindValue, kKeys * (t + 1) + i, 0);
            ASSERT_EQ(v.val, t) << kKeys * (t + 1) + i;
        }
    // Each of the test thread's keys was last replaced by another thread or
    // by this one after a find (an add after another thread's replace made
    // the key finds it there).
    for (int i = 0; i < kKeys; ++i) {
        const RValue v = call(&DsMapDirect_FindValue, i, 0);
        ASSERT_TRUE(v.val == -1 || v.val == i + 0.5) << i;
    }
    DsMap_Destroy(id);
}

// The in-line way leaves the lock uncounted while it calls nothing, and
// counts it where it goes on out of line: each way of the direct forms (a
// hit, a miss, a fraction and a string key, a string value, a destroyed id,
// a key past the whole-number part, a new and an existing key's add, each
// also under a lock the thread holds already) leaves the thread's depth as
// it found it, and the lock held only where it was.
TEST(DsMutex, DirectFormsLeaveTheLockAsTheyFoundIt)
{
    const int32_t id = DsMap_CreateEmpty();
    const int32_t gone = DsMap_CreateEmpty();
    DsMap_Destroy(gone);
    const auto real = [](double d) {
        RValue v;
        RValue_SetReal(&v, d);
        return v;
    };
    const Value textValue("seven"), keyValue("key");
    const RValue text = textValue.v, key = keyValue.v;
    const RValue map = real(id);
    {
        const RValue args[3] = {map, real(7), text};
        RValue result = real(0);
        ASSERT_TRUE(DsMapDirect_Add(&result, args));
        const RValue second[3] = {map, real(1), real(2)};
        ASSERT_TRUE(DsMapDirect_Add(&result, second));
    }
    using Form = bool (*)(RValue*, const RValue*);
    struct Step {
        Form form;
        RValue id, key, value;
    };
    const std::vector<Step> steps = {
        {&DsMapDirect_FindValue, map, real(1), real(0)},
        {&DsMapDirect_FindValue, map, real(2), real(0)},
        {&DsMapDirect_FindValue, map, real(1.5), real(0)},
        {&DsMapDirect_FindValue, map, real(7), real(0)},
        {&DsMapDirect_FindValue, map, key, real(0)},
        {&DsMapDirect_FindValue, map, real(1e12), real(0)},
        {&DsMapDirect_FindValue, real(gone), real(1), real(0)},
        {&DsMapDirect_Replace, map, real(1), real(3)},
        {&DsMapDirect_Replace, map, real(7), real(3)},
        {&DsMapDirect_Replace, map, real(2), real(3)},
        {&DsMapDirect_Replace, real(gone), real(1), real(3)},
        {&DsMapDirect_Add, map, real(3), real(4)},
        {&DsMapDirect_Add, map, real(3), real(4)},
        {&DsMapDirect_Add, map, real(-3), text},
        {&DsMapDirect_Add, map, real(1e12), real(4)},
        {&DsMapDirect_Add, real(gone), real(5), real(4)},
    };
    const bool fast = t_dsLock.way == DS_WAY_FAST;
    for (const bool nested : {false, true}) {
        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "step " << i << (nested ? " under a lock held" : ""));
            if (nested) DsMutex_Lock();
            const int32_t depth = t_dsLock.depth;
            const RValue args[3] = {steps[i].id, steps[i].key, steps[i].value};
            RValue result = real(0);
            // (A form that declines leaves the call to the handler.)
            steps[i].form(&result, args);
            RValue_Release(&result);
            EXPECT_EQ(t_dsLock.depth, depth);
            if (fast) EXPECT_EQ(g_dsFastHeld.load(), nested ? 1u : 0u);
            if (nested) DsMutex_Unlock();
            EXPECT_EQ(t_dsLock.depth, 0);
        }
    }
    DsMap_Destroy(id);
}

}  // namespace DsIdTable_test
