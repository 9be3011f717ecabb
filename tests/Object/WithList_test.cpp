/*
 * Checks that the with-list holds an instance once: a second append of a leaves the count at two,
 * and draining hands back b before a and empties the list.
 */
#include "Object/ObjectFixture.h"

#include "Object/WithList.h"

namespace WithList_test {

using archive::ObjectDesc;

namespace {

class WithList : public CObjectGame {
protected:
    void SetUp() override { Load({ObjectDesc{.name = "only"}}, {}); }
};

} // namespace

TEST_F(WithList, HoldsAnInstanceOnce)
{
    CInstance* a = Make(0);
    CInstance* b = Make(0);
    WithList_Append(a);
    WithList_Append(b);
    WithList_Append(a);
    EXPECT_TRUE(WithList_AppendCheck(b));
    EXPECT_EQ(WithList_Count(), 2);
    CInstance* out[2] = {};
    WithList_Drain(out);
    EXPECT_EQ(out[0], b);
    EXPECT_EQ(out[1], a);
    EXPECT_EQ(WithList_Count(), 0);
    // False means a was not on the list, as the drain took it off; b got true while still held.
    EXPECT_FALSE(WithList_AppendCheck(a));
    WithList_Clear();
}

}  // namespace WithList_test
