/*
 * Checks calling scripts by index, looking them up by name and the handling of gaps in the script
 * table. A small archive is built whose entries point at two native functions registered through a
 * test link, and then loaded and prepared. The functions write what they receive into one shared
 * record, which the tests read after the call. The link has to be installed before the scripts are
 * prepared and stays until the archive is released.
 */
#include <gtest/gtest.h>

#include "Run/ArchiveTestUtil.h"
#include "archive/TestLink.h"

namespace Script_Table_test {

using namespace archive;

namespace {

// What the last script call saw. The counts start at -1, which no real call reports, so a script
// that never ran can be told from one called without arguments.
struct Seen {
    int count = -1;
    std::vector<double> values;
    int pointerArgs = -1;
};
Seen s_seen;

// Reads its arguments both ways a script can get them, through the current-argument state and
// through the pointers passed in. It returns ten times the first argument, or leaves the result
// alone if there is none.
RValue* Record(CInstance*, CInstance*, RValue* result, int32_t argc, RValue** args)
{
    s_seen.count = Script_CurrentArgumentCount();
    s_seen.pointerArgs = argc;
    s_seen.values.clear();
    for (int32_t i = 0; i < Script_CurrentArgumentCount(); ++i)
        s_seen.values.push_back(Script_CurrentArguments()[i].val);
    if (argc > 0) RValue_SetReal(result, args[0]->val * 10);
    return result;
}

// Calls the other script with one argument and checks its own are back.
RValue* Outer(CInstance* self, CInstance* other, RValue* result, int32_t, RValue**)
{
    RValue inner[1];
    RValue_SetReal(&inner[0], 9);
    Script_RunByIndex(Script_IndexOfName("record"), self, other, 1, result, inner);
    // Overwrites the 1 that the inner call recorded. The test therefore sees the count as it
    // stands after the nested call has returned.
    s_seen.count = Script_CurrentArgumentCount();
    return result;
}

class ScriptTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        const int rec = link.AddScript("brl_Script_record", Record);
        const int outer = link.AddScript("brl_Script_outer", Outer);
        link.Install();
        CArchiveWriter w = MinimalArchive();
        // Empties the script chunk of the minimal archive so that the list below is its whole
        // content.
        w.Chunk("SCPT").Data().clear();
        // The indexes are 0 dup, 1 record, 2 a hole, 3 dup again and 4 outer. The numbers from
        // AddScript tie each entry to its native function.
        WriteScripts(w, {ScriptDesc{"dup", uint32_t(rec)}, ScriptDesc{"record", uint32_t(rec)}, std::nullopt,
                         ScriptDesc{"dup", uint32_t(rec)}, ScriptDesc{"outer", uint32_t(outer)}});
        loaded = std::make_unique<CLoadedArchive>(w.Build());
        ASSERT_TRUE(loaded->result);
        ASSERT_TRUE(Script_Prepare());
    }
    void TearDown() override
    {
        // The archive goes first, while the link that its scripts refer to is still installed.
        loaded.reset();
        CTestLink::Uninstall();
    }
    CTestLink link;
    std::unique_ptr<CLoadedArchive> loaded;
};

} // namespace

TEST_F(ScriptTable, ThreeArgumentsAreSeenAndReleasedAfterTheCall)
{
    RValue args[3];
    RValue_SetReal(&args[0], 1);
    RValue_SetReal(&args[1], 2);
    RValue_InitString(&args[2], "three");
    RValue result;
    RValue_SetUndefined(&result);
    ASSERT_TRUE(Script_RunByIndex(Script_IndexOfName("record"), nullptr, nullptr, 3, &result, args));
    EXPECT_EQ(s_seen.count, 3);
    EXPECT_EQ(s_seen.pointerArgs, 3);
    ASSERT_EQ(s_seen.values.size(), 3u);
    EXPECT_EQ(s_seen.values[0], 1);
    EXPECT_EQ(s_seen.values[1], 2);
    EXPECT_EQ(result.val, 10);
    // The call consumes the caller's arguments: the string is released and each of the three
    // values is left undefined.
    for (RValue& v : args) EXPECT_EQ(RValue_Kind(&v), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Script_CurrentArgumentCount(), 0);
}

TEST_F(ScriptTable, NestedCallRestoresTheCallersArguments)
{
    RValue args[2];
    RValue_SetReal(&args[0], 1);
    RValue_SetReal(&args[1], 2);
    RValue result;
    RValue_SetUndefined(&result);
    ASSERT_TRUE(Script_RunByIndex(Script_IndexOfName("outer"), nullptr, nullptr, 2, &result, args));
    // 2 is the outer call's count; 1 would mean that the inner call's arguments were still
    // current.
    EXPECT_EQ(s_seen.count, 2);
    // Outer hands its own result on to the inner call, so the 9 passed there comes back as 90.
    EXPECT_EQ(result.val, 90);
}

TEST_F(ScriptTable, NamesAndHoles)
{
    // The hole counts as an entry, which keeps the indexes after it in place.
    EXPECT_EQ(Script_GetCount(), 5);
    // Of two scripts with the same name the later one is found, at 3 and not at 0.
    EXPECT_EQ(Script_IndexOfName("dup"), 3);
    EXPECT_EQ(Script_IndexOfName("missing"), -1);
    EXPECT_STREQ(Script_GetName(-1), "<undefined>");
    EXPECT_STREQ(Script_GetName(2), "<undefined>");
    EXPECT_FALSE(Script_Exists(2));
    RValue result;
    EXPECT_FALSE(Script_RunByIndex(2, nullptr, nullptr, 0, &result, nullptr));
    EXPECT_FALSE(Script_RunByIndex(99, nullptr, nullptr, 0, &result, nullptr));
}

}  // namespace Script_Table_test
