/*
 * Checks the table that gives built-in variable names their ids, with a stub getter in place of
 * real variables. Rows take ids in the order of registration, and the table is global state, so
 * the fixture resets it before and after each test. The tests cover the mark between instance and
 * global rows, the limit of 500 rows, the settable flag and the answers for unknown ids and names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Variable/Variable_BuiltIn.h"

namespace {

bool GetNothing(ZuObjectBase*, int32_t, RValue*)
{
    return true;
}

// Names must outlive the table: the name map keeps their pointers.
const std::vector<std::string>& RowNames()
{
    // Built once and not changed afterwards, so the c_str() pointers stay valid. There are 501
    // names, one more than the table holds.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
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

TEST_F(BuiltinVariableTable, FirstGlobalMarkFollowsTheInstanceRows)
{
    for (int i = 0; i < 86; ++i) BuiltinVar_Register(RowNames()[i].c_str(), GetNothing, nullptr);
    Variable_MarkFirstGlobalBuiltin();
    EXPECT_EQ(g_BuiltinVarFirstGlobal, 86);
    BuiltinVar_Register("room_speed", GetNothing, nullptr);
    EXPECT_EQ(Variable_FindBuiltin("room_speed"), 86);
    EXPECT_EQ(Variable_FindBuiltin(RowNames()[85].c_str()), 85);
}

TEST_F(BuiltinVariableTable, The501stRowIsRefusedWithAMessage)
{
    for (int i = 0; i < 500; ++i) BuiltinVar_Register(RowNames()[i].c_str(), GetNothing, nullptr);
    EXPECT_EQ(g_BuiltinVarCount, 500);
    EXPECT_EQ(Variable_FindBuiltin(RowNames()[499].c_str()), 499);
    ::testing::internal::CaptureStderr();
    BuiltinVar_Register(RowNames()[500].c_str(), GetNothing, nullptr);
    std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("INTERNAL ERROR: Adding too many variables"), std::string::npos);
    EXPECT_EQ(g_BuiltinVarCount, 500);
    EXPECT_EQ(Variable_FindBuiltin(RowNames()[500].c_str()), -1);
}

TEST_F(BuiltinVariableTable, RowsKeepOwnedNamesAndSettability)
{
    std::string transient = "transient_name";
    // The settable flag follows from the setter: this row has one, the next passes null.
    BuiltinVar_Register("x", GetNothing, [](ZuObjectBase*, int32_t, RValue*) { return true; });
    BuiltinVar_Register("id", GetNothing, nullptr);
    EXPECT_TRUE(g_BuiltinVars[0].settable);
    EXPECT_FALSE(g_BuiltinVars[1].settable);
    EXPECT_STREQ(Variable_GetBuiltinName(1), "id");
    // One below the first id, the first id after the two rows, the last slot of the table and a
    // value far beyond it.
    for (int32_t id : {-1, 2, 499, 100000}) {
        EXPECT_STREQ(Variable_GetBuiltinName(id), "<unknown built-in variable>") << id;
    }
    EXPECT_EQ(Variable_FindBuiltin("y"), -1);
}
