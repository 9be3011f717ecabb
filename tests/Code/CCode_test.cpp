/*
 * Checks how code entries are listed, fetched by index and run. A CCode built as listed becomes
 * the head of a global list and leaves it when destroyed. CCode_Run calls a compiled body, here
 * CountRun, or copies a constant into the result, and it returns true for a null entry as well.
 */
#include <gtest/gtest.h>

#include "Option/Switches.h"
#include "Run/ArchiveTestUtil.h"
#include "archive/TestLink.h"

namespace CCode_test {

using namespace archive;

namespace {
int s_runs = 0;
void CountRun(CInstance*, CInstance*)
{
    ++s_runs;
}
} // namespace

TEST(CCode, UnlistedIdLeavesTheCodeListAlone)
{
    // Other entries may already be listed, so the test compares with this count and not with 0.
    const int32_t before = Code_ListCount();
    {
        CCode none(-1, false);
        EXPECT_EQ(Code_ListCount(), before);
        EXPECT_NE(Code_ListHead(), &none);
    }
    EXPECT_EQ(Code_ListCount(), before);
    {
        CCode listed(0, true);
        EXPECT_EQ(Code_ListCount(), before + 1);
        EXPECT_EQ(Code_ListHead(), &listed);
        EXPECT_EQ(listed.m_kind, 2);
    }
    EXPECT_EQ(Code_ListCount(), before);
}

TEST(CCode, CompiledEntriesRunUnlessCodeExecutionIsOff)
{
    CTestLink link;
    const int id = link.AddCode("brl_RoomCC_r0_1_Create", CountRun);
    link.Install();
    {
        // The inner block destroys the archive before the link that supplied its code is
        // uninstalled.
        CLoadedArchive a(MinimalArchive().Build());
        // An id of -1 gives a null entry; running it below succeeds without calling a body.
        const int32_t none = Code_AddCode(-1, false);
        const int32_t some = Code_AddCode(id, false);
        EXPECT_EQ(Code_GetByIndex(none), nullptr);
        ASSERT_NE(Code_GetByIndex(some), nullptr);
        EXPECT_STREQ(Code_GetByIndex(some)->m_name, "brl_RoomCC_r0_1_Create");
        EXPECT_EQ(Code_GetByIndex(some + 1), nullptr);

        RValue result{};
        s_runs = 0;
        EXPECT_TRUE(CCode_Run(nullptr, nullptr, Code_GetByIndex(some), &result, 0));
        EXPECT_TRUE(CCode_Run(nullptr, nullptr, Code_GetByIndex(none), &result, 0));
        EXPECT_EQ(s_runs, 1);
        // The run still returns true but skips the body, so the count stays at 1. The switch is
        // global and has to be turned on again for later tests.
        Switches_Get().codeExecution = false;  // "-oldexec"
        EXPECT_TRUE(CCode_Run(nullptr, nullptr, Code_GetByIndex(some), &result, 0));
        Switches_Get().codeExecution = true;
        EXPECT_EQ(s_runs, 1);
    }
    CTestLink::Uninstall();
}

TEST(CCode, ConstantEntryCopiesItsValueIntoTheResult)
{
    CCode code(-1, false);
    // Kind 3 makes the run copy m_constant over the real 5 that the result holds.
    code.m_kind = 3;
    RValue_InitString(&code.m_constant, "kept");
    RValue result;
    RValue_SetReal(&result, 5);
    EXPECT_TRUE(CCode_Run(nullptr, nullptr, &code, &result, 0));
    EXPECT_STREQ(RValue_GetText(&result), "kept");
    RValue_Release(&result);
}

TEST(CCode, GamesWithoutCodeStoreNullEntries)
{
    // No link is installed here, so even id 0 has no code behind it.
    CLoadedArchive a(MinimalArchive().Build());
    EXPECT_EQ(Code_GetByIndex(Code_AddCode(0, false)), nullptr);
}

}  // namespace CCode_test
