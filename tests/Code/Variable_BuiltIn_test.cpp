/*
 * Covers the table of built-in variables: ids given in order of registration, the limit of 500
 * rows, and lookup by name or id. Each test starts from a freshly initialised table and counts on
 * from BuiltinVar_Count, so the cases do not depend on how many rows the game itself adds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Code/Variable_BuiltIn.h"
#include "Variable/Variable_Registration.h"

namespace Variable_BuiltIn_test {

namespace {

bool GetNothing(ZuObjectBase*, int32_t, RValue*)
{
    return true;
}

// Names must outlive the table: the name map keeps their pointers.
const std::vector<std::string>& RowNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        // One name more than the table holds, so the last is still unused when the table is full.
        // The strings are built once and never change, which keeps their pointers valid across
        // tests.
        for (int i = 0; i < 501; ++i) v.push_back("builtin_" + std::to_string(i));
        return v;
    }();
    return names;
}

struct BuiltinVariableTable : ::testing::Test {
    void SetUp() override { Variable_InitBuiltins(); }
    void TearDown() override { Variable_InitBuiltins(); }
};

} // namespace

TEST_F(BuiltinVariableTable, RowsAddedAfterTheGameRowsTakeTheNextIds)
{
    const int32_t first = BuiltinVar_Count();
    BuiltinVar_Register(RowNames()[0].c_str(), GetNothing, nullptr);
    BuiltinVar_Register(RowNames()[1].c_str(), GetNothing, nullptr);
    EXPECT_EQ(Variable_FindBuiltin(RowNames()[0].c_str()), first);
    EXPECT_EQ(Variable_FindBuiltin(RowNames()[1].c_str()), first + 1);
    Variable_MarkFirstGlobalBuiltin();
    EXPECT_EQ(BuiltinVar_FirstGlobal(), first + 2);
}

TEST_F(BuiltinVariableTable, The501stRowIsRefusedWithAMessage)
{
    int next = 0;
    while (BuiltinVar_Count() < 500) BuiltinVar_Register(RowNames()[size_t(next++)].c_str(), GetNothing, nullptr);
    // Ids start at 0, so the last row that fits has id 499 however many rows came first.
    EXPECT_EQ(Variable_FindBuiltin(RowNames()[size_t(next - 1)].c_str()), 499);
    ::testing::internal::CaptureStderr();
    BuiltinVar_Register(RowNames()[500].c_str(), GetNothing, nullptr);
    std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("INTERNAL ERROR: Adding too many variables"), std::string::npos);
    EXPECT_EQ(BuiltinVar_Count(), 500);
    EXPECT_EQ(Variable_FindBuiltin(RowNames()[500].c_str()), -1);
}

TEST_F(BuiltinVariableTable, RowsKeepOwnedNamesAndSettability)
{
    const int32_t first = BuiltinVar_Count();
    BuiltinVar_Register("test_settable", GetNothing, [](ZuObjectBase*, int32_t, RValue*) { return true; });
    BuiltinVar_Register("test_read_only", GetNothing, nullptr);
    EXPECT_TRUE(BuiltinVar_Row(first).settable);
    EXPECT_FALSE(BuiltinVar_Row(first + 1).settable);
    EXPECT_STREQ(Variable_GetBuiltinName(first + 1), "test_read_only");
    // Ids just outside the rows, a free row inside the limit and a slot id all get the same
    // placeholder name instead of a null pointer.
    for (int32_t id : {-1, first + 2, 499, 100000}) {
        EXPECT_STREQ(Variable_GetBuiltinName(id), "<unknown built-in variable>") << id;
    }
    EXPECT_EQ(Variable_FindBuiltin("test_missing"), -1);
}

}  // namespace Variable_BuiltIn_test
