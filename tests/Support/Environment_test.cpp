/*
 * Checks how an environment variable is read into a managed UTF-8 copy, and that a set but empty
 * variable is told apart from an unset one.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Platform/MemoryManager.h"
#include "Support/Environment.h"

namespace Environment_test {

TEST(Environment, ValueIsAManagedUtf8CopyAndUnsetIsNull)
{
    ASSERT_EQ(::setenv("BRANTLE_TEST_ENV", "caf\xC3\xA9 \xE2\x82\xAC", 1), 0);
    char* v = Support_GetEnvironmentVariableUTF8("BRANTLE_TEST_ENV");
    ASSERT_NE(v, nullptr);
    EXPECT_STREQ(v, "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_NE(MemoryManager_FindPage(v), nullptr); // a small block comes from a pool
    // The copy belongs to the caller, who releases it through the memory manager.
    MemoryManager_Free(v);

    ASSERT_EQ(::setenv("BRANTLE_TEST_ENV", "", 1), 0);
    v = Support_GetEnvironmentVariableUTF8("BRANTLE_TEST_ENV");
    ASSERT_NE(v, nullptr) << "set but empty is not unset";
    EXPECT_STREQ(v, "");
    MemoryManager_Free(v);

    ::unsetenv("BRANTLE_TEST_ENV");
    // Null means unset here, and a null name gives the same answer.
    EXPECT_EQ(Support_GetEnvironmentVariableUTF8("BRANTLE_TEST_ENV"), nullptr);
    EXPECT_EQ(Support_GetEnvironmentVariableUTF8(nullptr), nullptr);
}

}  // namespace Environment_test
