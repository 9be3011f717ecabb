/*
 * Exercises the table of builtin functions through its public calls: rows are registered under a
 * name, found again by name, read back by index, replaced and called by id. Sum and Other act as
 * the builtins; Sum writes what it was given into g_seen, and the tests read that after the call.
 * The table and the script names are shared by the whole process, so the fixture empties both
 * around each test and ids can be counted from 0. The last test needs no table and checks string
 * hashing and comparison.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Code/Builtin_Table.h"
#include "Code/CurrentBuiltin.h"
#include "Code/Hash_String.h"
#include "Debug/Error_LastMessage.h"
#include "Main/Runner.h"
#include "Script/Script_TableStub.h"

namespace Builtin_Table_test {

namespace {

// Records what the handler saw.
struct SeenCall {
    // No call can have -1 arguments, so argc still at -1 afterwards shows that Sum did not run.
    int32_t argc = -1;
    double sum = 0;
    bool contiguous = false;
    std::string currentName;
    uint32_t resultKindOnEntry = 0xFFFF;
};
// Keeps its contents from one call to the next, so a test assigns a fresh SeenCall before the call
// it wants to observe.
SeenCall g_seen;

void Sum(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    g_seen.argc = argc;
    // Has to be read before RValue_SetReal below overwrites the result.
    g_seen.resultKindOnEntry = RValue_Kind(result);
    // Copied into a string here, because the current name is empty again once the call has
    // returned.
    g_seen.currentName = CurrentBuiltin_Name();
    double s = 0;
    for (int32_t i = 0; i < argc; ++i) s += args[i].val;
    g_seen.sum = s;
    // The block is contiguous 16-byte values.
    g_seen.contiguous = argc < 2 || reinterpret_cast<char*>(&args[1]) - reinterpret_cast<char*>(&args[0]) == 16;
    RValue_SetReal(result, s);
}

// Differs from Sum in address and in result, so a test can tell which of the two a row holds.
void Other(RValue* result, CInstance*, CInstance*, int32_t, RValue*)
{
    RValue_SetReal(result, -1);
}

class BuiltinTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        Code_Function_Free();
        ScriptStub_SetNames({});
    }
    void TearDown() override
    {
        Code_Function_Free();
        ScriptStub_SetNames({});
    }
};

TEST_F(BuiltinTable, The501stRowGrowsTheTableTo1000AndKeepsEarlierRows)
{
    // One buffer is rewritten for each row, so the name checks further down also need the table to
    // hold its own copies.
    char name[32];
    for (int i = 0; i < 500; ++i) {
        std::snprintf(name, sizeof(name), "fn_%d", i);
        // The counts run from -1 to 5 and the flag alternates, which makes neighbouring rows
        // differ. Row 499 gets 499 % 7 - 1 = 1 and flag 1.
        Builtin_Register(name, Sum, i % 7 - 1, static_cast<uint8_t>(i & 1));
    }
    EXPECT_EQ(Builtin_GetCapacity(), 500);
    Builtin_Register("fn_500", Other, 2, 1);
    EXPECT_EQ(Builtin_GetCapacity(), 1000);
    EXPECT_EQ(Builtin_GetCount(), 501);

    for (int i = 0; i <= 500; ++i) {
        std::snprintf(name, sizeof(name), "fn_%d", i);
        const BuiltinEntry* row = Builtin_GetEntry(i);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->name, name);
        EXPECT_EQ(row->slot, -1);
        // -2 is neither a row id nor the -1 of a failed lookup, so the check also proves that the
        // call wrote the id.
        int32_t id = -2;
        ASSERT_TRUE(Builtin_FindByName(name, &id));
        EXPECT_EQ(id, i);
    }
    const char* n = nullptr;
    BuiltinHandler h = nullptr;
    int32_t argc = 0;
    uint8_t flag = 0;
    Code_Function_GetInfo(499, &n, &h, &argc, &flag);
    EXPECT_STREQ(n, "fn_499");
    EXPECT_EQ(h, &Sum);
    EXPECT_EQ(argc, 499 % 7 - 1);
    EXPECT_EQ(flag, 1);
}

// With one row, index 1 is the first past the end and -1 lies before the start. The outputs begin
// with values that row 0 does not hold, so a stray write would show.
TEST_F(BuiltinTable, GetInfoOutsideTheTableLeavesOutputsUnchanged)
{
    Builtin_Register("a", Sum, 1, 0);
    const char* n = "keep";
    BuiltinHandler h = &Other;
    int32_t argc = 42;
    uint8_t flag = 7;
    for (int32_t index : {1, -1}) {
        Code_Function_GetInfo(index, &n, &h, &argc, &flag);
        EXPECT_STREQ(n, "keep");
        EXPECT_EQ(h, &Other);
        EXPECT_EQ(argc, 42);
        EXPECT_EQ(flag, 7);
    }
}

TEST_F(BuiltinTable, LongNamesAreCutTo63Characters)
{
    std::string longName(80, 'x');
    Builtin_Register(longName.c_str(), Sum, 0, 0);
    EXPECT_EQ(std::strlen(Builtin_GetEntry(0)->name), 63u);
    int32_t id = -2;
    EXPECT_TRUE(Builtin_FindByName(std::string(63, 'x').c_str(), &id));
    EXPECT_EQ(id, 0);
}

TEST_F(BuiltinTable, ANameFromABufferIsCopiedALiteralKept)
{
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "from_buffer");
    Builtin_Register(buffer, Sum, 0, 0);
    Builtin_Register("from_literal", Other, 0, 0);
    // Rewritten after registration: row 0 still has to answer to the old text, and no row to the
    // new one.
    std::snprintf(buffer, sizeof(buffer), "overwritten");
    EXPECT_STREQ(Builtin_GetEntry(0)->name, "from_buffer");
    EXPECT_STREQ(Builtin_GetEntry(1)->name, "from_literal");
    int32_t id = -2;
    EXPECT_TRUE(Builtin_FindByName("from_buffer", &id));
    EXPECT_EQ(id, 0);
    EXPECT_FALSE(Builtin_FindByName("overwritten", &id));
}

TEST_F(BuiltinTable, LookupOrderScriptsThenBuiltins)
{
    Builtin_Register("abs", Sum, 1, 0);
    Builtin_Register("draw_self", Sum, 0, 0);
    Builtin_Register("abs", Other, 1, 0); // a second row of a name is never found
    // Scripts hide builtins; the later of two scripts of one name wins.
    ScriptStub_SetNames({"scr_a", "draw_self", "", "draw_self", "scr_b"});

    struct Case {
        const char* name;
        bool found;
        int32_t id;
    };
    // A script's id is 100000 plus its position, and the empty name takes a position too. So
    // draw_self, at 1 and 3, gives 100003, and scr_b at 4 gives 100004.
    const Case cases[] = {
        {"abs", true, 0},
        {"draw_self", true, 100000 + 3},
        {"scr_a", true, 100000},
        {"scr_b", true, 100004},
        {"ABS", false, -1},
        {"", false, -1},
        {nullptr, false, -1},
        {"missing", false, -1},
    };
    for (const Case& c : cases) {
        // A failed lookup must replace this with -1, also for an empty or null name.
        int32_t id = 12345;
        EXPECT_EQ(Builtin_FindByName(c.name, &id), c.found) << (c.name ? c.name : "(null)");
        EXPECT_EQ(id, c.id) << (c.name ? c.name : "(null)");
    }
}

// Both rows start with Sum, so the unchanged second row shows that replacing stops at the first
// match. A name without a row changes neither.
TEST_F(BuiltinTable, ReplaceChangesOnlyTheFirstRowOfTheName)
{
    Builtin_Register("ds_grid_set", Sum, 4, 0);
    Builtin_Register("ds_grid_set", Sum, 4, 0);
    Function_Replace("ds_grid_set", Other);
    Function_Replace("no_such_builtin", Other);
    EXPECT_EQ(Builtin_GetEntry(0)->handler, &Other);
    EXPECT_EQ(Builtin_GetEntry(1)->handler, &Sum);
}

int g_registrarRuns = 0;

void RegisterOne()
{
    ++g_registrarRuns;
    Builtin_Register("one", Other, 0, 0);
}

TEST_F(BuiltinTable, EnsureRegisteredFillsOnlyAnEmptyTable)
{
    g_registrarRuns = 0;
    Builtin_SetRegistrar(RegisterOne);
    Builtin_EnsureRegistered();
    // Finds the row made by the first call and must not run the registrar again.
    Builtin_EnsureRegistered();
    EXPECT_EQ(g_registrarRuns, 1);
    EXPECT_EQ(Builtin_GetCount(), 1);

    // Without a registrar an empty table stays empty.
    Code_Function_Free();
    Builtin_SetRegistrar(nullptr);
    Builtin_EnsureRegistered();
    EXPECT_EQ(Builtin_GetCount(), 0);
    EXPECT_EQ(g_registrarRuns, 1);
    // The registrar was changed above and the fixture does not restore it, so the runner's hooks
    // are installed again for later tests.
    Runner_InstallHooks();
}

TEST_F(BuiltinTable, CallByIdCopiesArgumentsAndSetsTheCurrentBuiltin)
{
    // Takes id 0, so that sum gets id 1, the id called below.
    Builtin_Register("other", Other, 0, 0);
    Builtin_Register("sum", Sum, -1, 0);

    for (int32_t argc : {0, 3, 40}) {
        RValue values[40];
        // Arguments are passed as pointers, while the handler reads one block of values. With argc
        // 3 the values are 1, 2 and 3 and the sum is 6; with 40 it is 820.
        RValue* pointers[40];
        double expected = 0;
        for (int32_t i = 0; i < argc; ++i) {
            RValue_SetReal(&values[i], i + 1);
            pointers[i] = &values[i];
            expected += i + 1;
        }
        RValue result;
        // The result starts as a string, so the undefined kind that Sum sees on entry must come
        // from the call itself.
        RValue_InitString(&result, "old result is released");
        g_seen = SeenCall{};
        RValue* back = Builtin_CallById(nullptr, nullptr, &result, argc, 1, pointers);
        EXPECT_EQ(back, &result);
        EXPECT_EQ(g_seen.argc, argc);
        EXPECT_EQ(g_seen.sum, expected);
        EXPECT_TRUE(g_seen.contiguous);
        EXPECT_EQ(g_seen.resultKindOnEntry, VALUE_UNDEFINED);
        EXPECT_EQ(g_seen.currentName, "sum");
        EXPECT_EQ(RValue_Kind(&result), VALUE_REAL);
        EXPECT_EQ(result.val, expected);
    }
    EXPECT_STREQ(CurrentBuiltin_Name(), "");
}

TEST_F(BuiltinTable, CallByIdOutsideTheTableReportsAndLeavesResultUndefined)
{
    Builtin_Register("sum", Sum, -1, 0);
    // Only id 0 has a row: -1 lies before it, 1 just past it, and 100000 is where script ids
    // begin.
    for (int32_t id : {-1, 1, 100000, 500000}) {
        RValue result;
        RValue_SetReal(&result, 5);
        g_seen = SeenCall{};
        Error_ClearLastRuntimeMessage();
        Builtin_CallById(nullptr, nullptr, &result, 0, id, nullptr);
        EXPECT_EQ(Error_LastRuntimeMessage(), "Unknown builtin function id " + std::to_string(id));
        EXPECT_EQ(g_seen.argc, -1) << "no handler may run";
        EXPECT_EQ(RValue_Kind(&result), VALUE_UNDEFINED);
    }
}

TEST_F(BuiltinTable, FreeEmptiesTheTable)
{
    Builtin_Register("sum", Sum, -1, 0);
    Code_Function_Free();
    EXPECT_EQ(Builtin_GetCount(), 0);
    EXPECT_EQ(Builtin_GetCapacity(), 0);
    // Starts as the id sum had, so the -1 below must have been written by the failed lookup.
    int32_t id = 0;
    EXPECT_FALSE(Builtin_FindByName("sum", &id));
    EXPECT_EQ(id, -1);
}

TEST(HashString, MurmurKnownValuesAndStringHash)
{
    // Reference values of MurmurHash3 x86_32.
    EXPECT_EQ(Hash_Murmur3("", 0, 0), 0u);
    EXPECT_EQ(Hash_Murmur3("", 0, 1), 0x514E28B7u);
    EXPECT_EQ(Hash_Murmur3("test", 4, 0), 0xBA6BD213u);
    EXPECT_EQ(Hash_Murmur3("Hello, world!", 13, 1234), 0xFAF6CDB3u);
    EXPECT_EQ(Hash_Murmur3("The quick brown fox jumps over the lazy dog", 43, 0), 0x2E4FF723u);
    // Equal to the four-byte hash with seed 0 above, so the terminating zero is not hashed.
    EXPECT_EQ(Hash_String("test"), 0xBA6BD213u);
    EXPECT_TRUE(String_Equal("abc", "abc"));
    EXPECT_FALSE(String_Equal("abc", "abd"));
    EXPECT_FALSE(String_Equal("abc", "ab"));
}

} // namespace

}  // namespace Builtin_Table_test
