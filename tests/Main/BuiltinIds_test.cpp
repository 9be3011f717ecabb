// Builtin ids and built-in variable ids are the row order of their tables,
// and scripts, saved games and compiled code can observe that order. These
// lists were taken from the runner before its sources were rearranged; any
// change to them must be a deliberate one (run this test with
// BRANTLE_UPDATE_ID_LISTS=1 to rewrite them, and review the diff).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Code/Builtin_Table.h"
#include "Code/Variable_BuiltIn.h"
#include "Debug/Console.h"
#include "Main/Builtin_RegisterAll.h"
#include "Variable/Variable_Registration.h"
#include "TestPaths.h"

namespace BuiltinIds_test {

namespace {

std::string ReadList(const char* name)
{
    std::ifstream f(std::string(BRANTLE_TEST_DATA) + "/" + name);
    EXPECT_TRUE(f.good()) << name;
    std::stringstream text;
    text << f.rdbuf();
    return text.str();
}

// With BRANTLE_UPDATE_ID_LISTS set, a deliberate change rewrites the list.
void UpdateListIfAsked(const char* name, const std::string& rows)
{
    if (!std::getenv("BRANTLE_UPDATE_ID_LISTS")) return;
    std::ofstream(std::string(BRANTLE_TEST_DATA) + "/" + name) << rows;
}

} // namespace

TEST(BuiltinIds, BuiltinNamesArgumentCountsAndFlagsKeepTheirIds)
{
    Console_SetHeadless(true);
    Code_Function_Free();
    Builtin_RegisterAll();
    Console_SetHeadless(false);
    std::string rows;
    for (int32_t id = 0; id < Builtin_GetCount(); ++id) {
        const BuiltinEntry* row = Builtin_GetEntry(id);
        rows += std::string(row->name) + " " + std::to_string(row->argumentCount) + " " +
                std::to_string(int(row->flag)) + "\n";
    }
    Code_Function_Free();
    UpdateListIfAsked("builtin_ids.txt", rows);
    EXPECT_EQ(rows, ReadList("builtin_ids.txt"));
}

TEST(BuiltinIds, BuiltinVariableRowsKeepTheirIds)
{
    Variable_InitBuiltins();
    std::string rows;
    for (int32_t id = 0; id < BuiltinVar_Count(); ++id) {
        rows += BuiltinVar_Row(id).name;
        if (!BuiltinVar_Row(id).settable) rows += " readonly";
        if (id == BuiltinVar_FirstGlobal()) rows += " first-global";
        rows += "\n";
    }
    UpdateListIfAsked("builtin_variable_ids.txt", rows);
    EXPECT_EQ(rows, ReadList("builtin_variable_ids.txt"));
}

}  // namespace BuiltinIds_test
