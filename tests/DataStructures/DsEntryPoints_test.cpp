/*
 * Exercises the C++ functions that create, fill and destroy structures without a script call, and
 * reads many results back through the builtins, which work on the same tables. Maps, lists and
 * queues are covered, along with the grid store handed to the CSV code. Nested containers belong
 * to the one they were added to and are destroyed with it. Failures are judged by return value,
 * message count and last error text.
 */
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsGrid.h"
#include "DataStructures/DsTestUtil.h"
#include "Support/CSV.h"

namespace DsEntryPoints_test {

using namespace dst;

class DsEntryPoints : public DsFixture {};

TEST_F(DsEntryPoints, ResultMapFromPairsKeepsTheFirstOfTwoKeys)
{
    // A pair with null text stores its number, otherwise its text. The second "id" is dropped, so
    // four pairs give three entries and 3 is kept over 9.
    int32_t id = DsMap_CreateFromPairs({{"id", 3, nullptr}, {"status", 0, nullptr}, {"result", 0, "ok"},
                                        {"id", 9, nullptr}});
    EXPECT_EQ(Num("ds_map_size", {id}), 3);
    EXPECT_EQ(Num("ds_map_find_value", {id, "id"}), 3);
    EXPECT_EQ(Str("ds_map_find_value", {id, "result"}), "ok");
    EXPECT_EQ(DsMap_CreateFromPairs({}), id + 1);
    // True here means that the map exists, not that the value was stored: "id" stays 3.
    EXPECT_TRUE(DsMap_AddRealIfExists(id, "id", 5));
    EXPECT_EQ(Num("ds_map_find_value", {id, "id"}), 3);
    DsMap_Destroy(id);
    EXPECT_FALSE(DsMap_AddRealIfExists(id, "x", 1));
    EXPECT_EQ(DsMap_Get(id), nullptr);
}

TEST_F(DsEntryPoints, QueuesKeepValuesAndPointersInOrder)
{
    // Size of -1 is 0 without a message, unlike other dead ids such as 7, which are reported.
    EXPECT_EQ(DsQueue_Size(-1), 0);
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
    int32_t q = DsQueue_Create();
    int marker = 0;
    DsQueueEntry entries[] = {{1.5, nullptr}, {0, &marker}};
    DsQueue_EnqueueValues(q, entries, 2);
    EXPECT_EQ(DsQueue_Size(q), 2);
    Value out;
    DsQueue_Dequeue(q, &out.v);
    EXPECT_EQ(out.Real(), 1.5);
    DsQueue_Dequeue(q, &out.v);
    EXPECT_EQ(out.Kind(), (uint32_t)VALUE_PTR);
    EXPECT_EQ(out.v.ptr, &marker);
    DsQueue_Clear(q);
    EXPECT_EQ(DsQueue_Size(q), 0);
}

TEST_F(DsEntryPoints, TreeOfMapsAndListsGoesWithTheOuterMap)
{
    int32_t outer = DsMap_CreateEmpty();
    int32_t list = DsList_CreateEmpty();
    int32_t inner = DsMap_CreateEmpty();
    DsMap_AddString(inner, "name", "sword");
    // The two 32-bit halves, both 1, join into 0x100000001, which is 4294967297.
    DsMap_AddInt64(inner, "big", 1, 1);
    DsList_AddMapId(list, inner);
    DsMap_AddListId(outer, "items", list);
    DsMap_AddInt(outer, "count", 1);
    Value big("big");
    EXPECT_EQ(Ds_MapTable().entries[inner]->Find(&big.v)->value.v64, (int64_t)0x100000001);
    DsMap_Destroy(outer);
    EXPECT_EQ(Num("ds_exists", {list, 2}), 0);
    EXPECT_EQ(Num("ds_exists", {inner, 1}), 0);

    // The list went with the outer map, so adding to it is reported, and only once.
    DsList_AddMapId(list, 0);
    EXPECT_EQ(Error_RuntimeMessageCount(), 1);
    EXPECT_EQ(LastError(), kBadId);
}

TEST_F(DsEntryPoints, BadIdsAreReportedAsTheBuiltinsReportThem)
{
    const int32_t none = 7;
    DsQueue_Size(none);
    DsQueue_Clear(none);
    // Starts as 5 so that the undefined seen afterwards must have been written by the failed
    // dequeue.
    Value out(5);
    DsQueue_Dequeue(none, &out.v);
    EXPECT_TRUE(out.IsUndefined());
    DsQueueEntry entries[] = {{1, nullptr}, {2, nullptr}};
    DsQueue_EnqueueValues(none, entries, 2); // once for each value
    DsMap_Clear(none);
    DsMap_Destroy(none);
    DsMap_AddInt(none, "a", 1);
    DsMap_AddListId(none, "l", 0);
    // Nine reports: three from the single queue calls, two from the enqueue and four from the map
    // calls.
    EXPECT_EQ(Error_RuntimeMessageCount(), 9);
    EXPECT_EQ(LastError(), kBadId);

    int32_t map = DsMap_CreateEmpty();
    // The map is valid but the list is not: the message differs from a bad map id, and no key is
    // left behind.
    DsMap_AddListId(map, "l", none);
    EXPECT_EQ(LastError(), "Invalid list index for value");
    EXPECT_EQ(Num("ds_map_size", {map}), 0);
}

TEST_F(DsEntryPoints, UncheckedAddersIgnoreADeadIndex)
{
    int32_t m = DsMap_CreateEmpty();
    EXPECT_TRUE(DsMap_AddRealUnchecked(m, "a", 1));
    EXPECT_TRUE(DsMap_AddStringUnchecked(m, "b", "x"));
    // False for a key already present, where DsMap_AddRealIfExists answers true.
    EXPECT_FALSE(DsMap_AddRealUnchecked(m, "a", 2));
    EXPECT_FALSE(DsMap_AddRealUnchecked(m + 5, "a", 2));
}

TEST_F(DsEntryPoints, CsvStoreMakesGridsOfStrings)
{
    ICSVGridStore& store = DsGrid_CSVStore();
    int grid = store.NewGrid(2, 1);
    store.SetCellText(grid, 1, 0, "cell");
    // A cell outside the 2 by 1 grid is skipped, and the size read below is unaffected.
    store.SetCellText(grid, 5, 5, "outside");
    int w = 0, h = 0;
    EXPECT_TRUE(store.GridSize(grid, w, h));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(Str("ds_grid_get", {grid, 1, 0}), "cell");
    store.DeleteGrid(grid);
    EXPECT_FALSE(store.GridSize(grid, w, h));
}

}  // namespace DsEntryPoints_test
