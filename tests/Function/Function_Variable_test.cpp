/*
 * Checks that global variables can be read, written and tested for existence by name. Ordinary
 * names live in the global script object, while a built-in name goes through its getter and
 * setter. The fixture registers such a row, test_room, backed by s_room, so a test can see from
 * outside whether the row was used.
 */
#include "BuiltinFixture.h"
#include "Code/Code_Variable.h"
#include "Code/GC.h"
#include "Code/GlobalScriptObject.h"
#include "Code/Variable_BuiltIn.h"
#include "Code/ZuObjectBase.h"
#include "Variable/Variable_Registration.h"

namespace Function_Variable_test {

using namespace vt;

namespace {

// The getter and setter below share this value.
double s_room = 3;

bool GetRoom(ZuObjectBase*, int32_t, RValue* out)
{
    RValue_SetReal(out, s_room);
    return true;
}
bool SetRoom(ZuObjectBase*, int32_t, RValue* value)
{
    s_room = value->val;
    return true;
}

class VariableBuiltins : public CBuiltinTest {
protected:
    void SetUp() override
    {
        CBuiltinTest::SetUp();
        Variable_InitBuiltins();
        // A global row of the test after the game's own rows.
        BuiltinVar_Register("test_room", GetRoom, SetRoom);
        Code_Variable_Init(4, 4, 0);
        GlobalScriptObject_Create(4);
    }
    void TearDown() override
    {
        // The object is disposed of while the global pointer still leads to it; clearing the
        // pointer first would lose it.
        ZuObjectBase_Dispose(GlobalScriptObject());
        GlobalScriptObject_Set(nullptr);
        Code_Variable_Init(0, 0, 0);
        Variable_InitBuiltins();
        CBuiltinTest::TearDown();
    }
    bool Exists(const char* name)
    {
        RValue& r = Call("variable_global_exists", {S(name)});
        EXPECT_EQ(r.kind, uint32_t(VALUE_BOOL));
        return r.val != 0;
    }
};

} // namespace

TEST_F(VariableBuiltins, GlobalsByName)
{
    EXPECT_EQ(Call("variable_global_get", {S("never_used")}).kind, uint32_t(VALUE_UNDEFINED));
    // The read above must not have created the variable.
    EXPECT_FALSE(Exists("never_used"));
    Call("variable_global_set", {S("score_total"), S("high")});
    EXPECT_TRUE(Exists("score_total"));
    EXPECT_EQ(Text("variable_global_get", {S("score_total")}), "high");

    // Instance built-ins are not globals; global built-ins go through their row.
    EXPECT_EQ(Call("variable_global_get", {S("x")}).kind, uint32_t(VALUE_UNDEFINED));
    Call("variable_global_set", {S("x"), R(5)});
    // The 3 can come from s_room alone, since nothing has set test_room.
    EXPECT_EQ(Num("variable_global_get", {S("test_room")}), 3);
    Call("variable_global_set", {S("test_room"), R(7)});
    EXPECT_EQ(s_room, 7);
    EXPECT_TRUE(Exists("test_room"));
}

}  // namespace Function_Variable_test
