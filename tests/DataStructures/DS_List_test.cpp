/*
 * Checks a growable list of variant values in two ways: through script-style calls such as
 * ds_list_add, issued by a fixture's helpers, and directly on CDS_List where capacity or stored
 * elements must be inspected. The calls name structures by numeric id, so literal ids like 0 and 1
 * rely on ids being handed out from 0 in each test. Marked entries tie lists and maps into
 * ownership chains that the destruction tests follow. Sorting is compared element by element with
 * a simple insertion sort, under the same comparison precision.
 */
#include "DataStructures/DS_List.h"
#include "DataStructures/DsTestUtil.h"

#include <cmath>

#include "Code/Value_Compare.h"

namespace DS_List_test {

using namespace dst;

class DsList : public DsFixture {};

// Growth is the larger of 16 and an eighth of the capacity, rounded down: 128 / 8 = 16 gives 144,
// then 144 / 8 = 18 gives 162, and 162 / 8 = 20 gives 182. The 182 adds fill the last block
// exactly, so one more would add another entry.
TEST(DsListClass, CapacityGrowsBySixteenThenAnEighth)
{
    CDS_List list;
    RValue v;
    RValue_SetReal(&v, 1);
    std::vector<int> capacities;
    for (int i = 0; i < 182; ++i) {
        list.Add(&v);
        if (capacities.empty() || capacities.back() != list.m_capacity) capacities.push_back(list.m_capacity);
    }
    EXPECT_EQ(capacities, (std::vector<int>{16, 32, 48, 64, 80, 96, 112, 128, 144, 162, 182}));
}

TEST_F(DsList, InsertSetAndPositionsOutOfRange)
{
    Call("ds_list_create");
    Call("ds_list_add", {0, "a", "b"});
    Call("ds_list_insert", {0, 2, "c"}); // at count: appends
    Call("ds_list_insert", {0, 4, "x"}); // count + 1: nothing
    Call("ds_list_insert", {0, -1, "x"});
    EXPECT_EQ(Num("ds_list_size", {0}), 3);
    EXPECT_EQ(Str("ds_list_find_value", {0, 2}), "c");
    EXPECT_TRUE(Call("ds_list_find_value", {0, 3}).IsUndefined());

    // Setting past the end extends the list: with 3 items, position 6 makes the size 7 and the gap
    // at 3 to 5 reads as 0.
    Call("ds_list_set", {0, 6, 7});
    EXPECT_EQ(Num("ds_list_size", {0}), 7);
    EXPECT_EQ(Num("ds_list_find_value", {0, 4}), 0);
    EXPECT_EQ(Num("ds_list_find_value", {0, 6}), 7);

    // The post form returns the value that was replaced, the pre form the one just stored.
    EXPECT_EQ(Str("ds_list_set_post", {0, 0, "z"}), "a");
    EXPECT_EQ(Str("ds_list_set_pre", {0, 0, "y"}), "y");
    EXPECT_TRUE(Call("ds_list_set_post", {0, -1, "q"}).IsUndefined());
}

TEST_F(DsList, SortAndFindWithinPrecision)
{
    Call("ds_list_create");
    Call("ds_list_add", {0, 3, "a", 1, 2});
    Call("ds_list_sort", {0, 1});
    EXPECT_EQ(Num("ds_list_find_value", {0, 0}), 1);
    EXPECT_EQ(Num("ds_list_find_value", {0, 2}), 3);
    EXPECT_EQ(Str("ds_list_find_value", {0, 3}), "a");

    Call("ds_list_create");
    Call("ds_list_add", {1, 1, 1.000000001, 2});
    Call("ds_list_sort", {1, 0});
    EXPECT_EQ(Num("ds_list_find_value", {1, 0}), 2);
    // Equal within the epsilon: descending reverses them.
    EXPECT_EQ(Num("ds_list_find_value", {1, 1}), 1.000000001);

    Call("ds_list_clear", {1});
    Call("ds_list_add", {1, 0.50000000001});
    EXPECT_EQ(Num("ds_list_find_index", {1, 0.5}), 0);
    // The stored value differs from 0.5 by 1e-11, so it is found only while the precision is wider
    // than that; at 0 the match must be exact.
    Call("ds_set_precision", {0});
    EXPECT_EQ(Num("ds_list_find_index", {1, 0.5}), -1);
}

TEST_F(DsList, ClearDestroysMarkedMapButDeleteDoesNot)
{
    Call("ds_list_create");
    double m0 = Num("ds_map_create");
    double m1 = Num("ds_map_create");
    Call("ds_list_add", {0, m0, m1});
    Value marked = Call("ds_list_mark_as_map", {0, 0});
    EXPECT_EQ(marked.Kind(), (uint32_t)VALUE_REAL); // the result carries no mark
    Call("ds_list_mark_as_map", {0, 1});
    EXPECT_EQ(Call("ds_list_find_value", {0, 0}).Kind(), (uint32_t)VALUE_REAL);
    // Deleting one entry leaves its map alive even though the entry is marked, whereas clearing
    // destroys the maps of the marked entries still in the list.
    Call("ds_list_delete", {0, 1});
    EXPECT_EQ(Num("ds_exists", {m1, 1}), 1);
    Call("ds_list_clear", {0});
    EXPECT_EQ(Num("ds_exists", {m0, 1}), 0);
    EXPECT_TRUE(Call("ds_list_mark_as_list", {0, 10}).IsUndefined());
}

TEST_F(DsList, DestroyingTwiceIsSilent)
{
    Call("ds_list_create");
    Call("ds_list_destroy", {0});
    Call("ds_list_destroy", {0});
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
    // Id 0 was issued once, so destroying it again is quiet; id 5 was never issued and reports an
    // error.
    Call("ds_list_destroy", {5});
    EXPECT_EQ(LastError(), kBadId);
}

// Cycles of nested structures: each structure is destroyed once.
TEST_F(DsList, NestedCyclesAreDestroyedOnce)
{
    double l = Num("ds_list_create");
    double m = Num("ds_map_create");
    Call("ds_map_add_list", {m, "l", l});
    Call("ds_list_add", {l, m});
    Call("ds_list_mark_as_map", {l, 0});
    Call("ds_map_add_map", {m, "self", m});
    // The destruction goes from the map to the list and back to the map, which also contains
    // itself, so it must end although both paths return to a structure already being destroyed.
    Call("ds_map_destroy", {m});
    EXPECT_EQ(Num("ds_exists", {m, 1}), 0);
    EXPECT_EQ(Num("ds_exists", {l, 2}), 0);
}

// A copy of a marked id outlives the structure; once a new structure takes
// the id, clearing the copy leaves the newcomer alone.
TEST_F(DsList, StaleMarkedIdDoesNotDestroyANewStructure)
{
    Call("ds_list_create");
    Call("ds_list_create");
    double m = Num("ds_map_create");
    Call("ds_list_add", {0, m});
    Call("ds_list_mark_as_map", {0, 0});
    Call("ds_list_copy", {1, 0});
    Call("ds_list_clear", {0});
    EXPECT_EQ(Num("ds_exists", {m, 1}), 0);
    // The new map must get the freed id, or the check below would not exercise a stale mark.
    EXPECT_EQ(Num("ds_map_create"), m);
    Call("ds_list_clear", {1});
    EXPECT_EQ(Num("ds_exists", {m, 1}), 1);
}

namespace {

// The list sort's defining algorithm, kept here as the reference its faster
// path must agree with.
void ReferenceSort(std::vector<RValue>& v, uint8_t ascending)
{
    // Ascending must be 0 or 1, since it is compared with the result of the test. With 1, an
    // element moves left only past greater ones, so equals keep their order. With 0, it also moves
    // past equals: 2, 1, 2' becomes 2', 2, 1. Comparing neighbours only matters because equality
    // within an epsilon is not transitive, so another sequence of comparisons could give another
    // order.
    for (size_t i = 1; i < v.size(); ++i)
        for (size_t j = i; j >= 1; --j) {
            bool greater = Value_Compare(&v[j - 1], &v[j], DsPrecision_Get()) > 0;
            if (uint8_t(greater) != ascending) break;
            std::swap(v[j - 1], v[j]);
        }
}

RValue Tagged(const Value& v, uint32_t tag)
{
    RValue r = v.v;
    r.flags = tag; // comparisons ignore it; it tells equal values apart
    return r;
}

} // namespace

TEST_F(DsList, SortAgreesWithTheInsertionSortOnATableOfLists)
{
    std::vector<Value> keep; // holds the strings for the test's length
    auto list = [&](std::initializer_list<Value> values) {
        std::vector<RValue> out;
        for (const Value& v : values) {
            keep.push_back(v);
            // The tag is the element's starting position, so it identifies the element after
            // sorting.
            out.push_back(Tagged(keep.back(), uint32_t(out.size())));
        }
        return out;
    };
    Value undefined;
    Value boolean;
    boolean.v.kind = VALUE_BOOL;
    boolean.v.val = 1;
    Value int32;
    int32.v.kind = VALUE_INT32;
    int32.v.v32 = 2;

    std::vector<std::vector<RValue>> cases = {
        list({3, "a", 1, 2}),
        list({2, 1, 2, 1, 2, 3, 1}),                       // exact equals, both directions
        list({1, 1.000000001, 2, 0.9999999995, 1}),        // neighbours within the epsilon
        list({"b", "a", 0.5, "b", "", 0.5, -1}),            // strings after reals
        list({1, boolean, 0, boolean, 2}),                 // bools compare as reals
        list({"x", boolean, 1}),                           // bool against string: inconsistent
        list({undefined, 1, "s", undefined, int32, 2.0}),  // mixed kinds
        list({std::nan(""), 1, 0}),
        list({}),
        list({5}),
    };
    // Longer lists: many duplicates, a chain of near neighbours, and clusters
    // of near and identical values among strings.
    std::vector<Value> many, chain, clusters;
    // 7919 leaves 1 when divided by 37, so the values run 0 to 36 over and over, each appearing
    // eight or nine times.
    for (int i = 0; i < 300; ++i) many.push_back(double((i * 7919) % 37));
    for (int i = 0; i < 50; ++i) chain.push_back(1.0 + i * 0.6e-8);
    for (int i = 0; i < 400; ++i) {
        // The product is unsigned and wraps, which keeps the sequence defined and repeatable. For
        // example, r = 11 gives 4 + 3 * 0.4e-8, while r = 5 gives "s".
        const int r = (i * 2654435761u) % 97;
        if (r % 5 == 0)
            clusters.push_back(r % 3 ? "s" : "t");
        else
            clusters.push_back(double(r % 7) + double(r % 4) * 0.4e-8);
    }
    for (auto* source : {&many, &chain, &clusters}) {
        std::vector<RValue> c;
        for (const Value& v : *source) c.push_back(Tagged(v, uint32_t(c.size())));
        cases.push_back(c);
    }

    for (size_t k = 0; k < cases.size(); ++k)
        for (uint8_t ascending : {uint8_t(1), uint8_t(0)}) {
            SCOPED_TRACE("case " + std::to_string(k) + (ascending ? " ascending" : " descending"));
            CDS_List l;
            for (const RValue& v : cases[k]) {
                l.Add(&v);
                // Written into the stored element directly, so the tag is there whatever Add does
                // with flags.
                l.m_storage[l.m_count - 1].flags = v.flags;
            }
            std::vector<RValue> expected = cases[k];
            ReferenceSort(expected, ascending);
            l.Sort(ascending);
            // Stops the test on a size mismatch, before the loop could index past the stored
            // elements.
            ASSERT_EQ(size_t(l.m_count), expected.size());
            // Comparing tags instead of values also catches equal elements in the wrong order, and
            // works for NaN, which never equals itself.
            for (size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ(l.m_storage[i].flags, expected[i].flags) << "position " << i;
        }
}

}  // namespace DS_List_test
