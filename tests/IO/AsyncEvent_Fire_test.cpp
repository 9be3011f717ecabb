/*
 * Fires a range of subtypes through AsyncEvent_Fire and counts the handler runs recorded in the
 * log.
 */
#include <gtest/gtest.h>

#include "IO/AsyncEvent_Delivery.h"
#include "Object/ObjectFixture.h"

namespace AsyncEvent_Fire_test {

namespace {

// A named array, because a string literal cannot be a template argument.
const char kAsync[] = "async";

class AsyncEventFire : public CObjectGame {};

} // namespace

TEST_F(AsyncEventFire, ReachesInstancesWithTheHandlerForDeliveredSubtypesOnly)
{
    using archive::ObjectDesc;
    // Object A answers every subtype of the table below; B answers none.
    std::vector<archive::ObjectEventDesc> events;
    for (int subtype : {60, 62, 64, 65, 66, 67, 68, 69, 75}) events.push_back({7, uint32_t(subtype), 0});
    Load({ObjectDesc{.name = "A", .events = events}, ObjectDesc{.name = "B"}}, {{"async", Entry<kAsync>}});
    Make(0);
    Make(1);
    Make(0);

    // Two instances of A exist, so a delivered subtype runs twice. 65, 66 and 68 have handlers yet
    // must give 0; 59 and 76 lie just outside the handled range.
    const struct {
        int subtype;
        size_t runs;
    } cases[] = {{60, 2}, {62, 2}, {64, 2}, {65, 0}, {66, 0}, {67, 2}, {68, 0}, {69, 2}, {75, 2}, {59, 0}, {76, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subtype);
        Log().clear();
        AsyncEvent_Fire(c.subtype);
        ASSERT_EQ(Log().size(), c.runs);
        for (const EventRun& run : Log()) {
            EXPECT_EQ(run.type, 7);
            EXPECT_EQ(run.number, c.subtype);
        }
    }
}

}  // namespace AsyncEvent_Fire_test
