/*
 * Joins pairs of C strings, null ones included, and checks both the text and that the result is a
 * separate managed block the caller frees.
 */
#include <gtest/gtest.h>

#include "Code/VM_ConcatStrings.h"
#include "Platform/MemoryManager.h"

namespace VM_ConcatStrings_test {

TEST(VM_ConcatStrings, JoinsOrCopies)
{
    struct Case {
        const char* a;
        const char* b;
        const char* want;
    };
    const Case cases[] = {
        {"foo", "bar", "foobar"},
        {"", "bar", "bar"},
        {"foo", "", "foo"},
        {nullptr, "bar", "bar"},
        {"foo", nullptr, "foo"},
    };
    for (const Case& c : cases) {
        char* joined = VM_ConcatStrings(c.a, c.b);
        // A null result ends the whole test here, so the remaining cases do not run.
        ASSERT_NE(nullptr, joined);
        EXPECT_STREQ(c.want, joined);
        // Always a new block, even when one side is absent.
        EXPECT_NE(c.a, joined);
        EXPECT_NE(c.b, joined);
        // Either lookup recognising the block is enough.
        EXPECT_TRUE(MemoryManager_IsManagedBlock(joined) || MemoryManager_FindPage(joined) != nullptr);
        MemoryManager_Free(joined);
    }
    // Two absent sides give null rather than an empty string, so nothing is left to free.
    EXPECT_EQ(nullptr, VM_ConcatStrings(nullptr, nullptr));
}

}  // namespace VM_ConcatStrings_test
