/*
 * Checks how variable ids are resolved for reads and writes. An id below the built-in row count
 * goes to that row's getter or setter; 100000 plus a slot number reaches a variable held by the
 * object, or by the global object in the global calls; ids between are refused. The fixture
 * rebuilds the built-in table and the slot names before each test, so the ids used here hold only
 * after SetUp. The storage cases run once on slot arrays and once on property maps.
 */
#include <gtest/gtest.h>

#include <string>

#include "Code/Code_Variable.h"
#include "Code/GC.h"
#include "Code/GlobalScriptObject.h"
#include "Code/ScriptObjectMode.h"
#include "Code/ValueArray.h"
#include "Code/Variable_Access.h"
#include "Code/Variable_BuiltIn.h"
#include "Code/ZuObjectBase.h"
#include "Variable/Variable_Registration.h"

namespace Variable_Access_test {

namespace {

// Written by the callbacks below, which are plain functions and have no other way to hand back
// what they saw.
double s_lastSet;
ZuObjectBase* s_lastSelf;
int32_t s_settableRow;

bool GetFortyTwo(ZuObjectBase* self, int32_t, RValue* out)
{
    s_lastSelf = self;
    RValue_SetReal(out, 42.0);
    return true;
}

bool SetRecord(ZuObjectBase*, int32_t, RValue* value)
{
    s_lastSet = value->val;
    return true;
}

RValue Real(double v)
{
    RValue r;
    RValue_SetReal(&r, v);
    return r;
}

struct VariableAccess : ::testing::Test {
    void SetUp() override
    {
        Variable_InitBuiltins();
        // Two rows of test variables after the game's own rows.
        s_settableRow = BuiltinVar_Count();
        BuiltinVar_Register("test_settable_row", GetFortyTwo, SetRecord);
        BuiltinVar_Register("test_read_only_row", GetFortyTwo, nullptr);
        Code_Variable_Init(10, 10, 0);
        // slot0 to slot9 take slots 0 to 9 under both -1 and -5, so ids 100000 to 100009 are known
        // for instances and for the global object.
        for (int i = 0; i < 10; ++i) {
            std::string name = "slot" + std::to_string(i);
            Code_Variable_SetSlot(name.c_str(), -1, i);
            Code_Variable_SetSlot(name.c_str(), -5, i);
        }
        s_lastSet = 0;
    }
    void TearDown() override
    {
        if (GlobalScriptObject()) ZuObjectBase_Dispose(GlobalScriptObject());
        GlobalScriptObject_Set(nullptr);
        Code_Variable_Init(0, 0, 0);
        Variable_InitBuiltins();
    }
};

} // namespace

TEST_F(VariableAccess, BuiltinRowsGoThroughGetterAndSetter)
{
    ZuObjectBase* self = ZuObjectBase_Alloc(4, VALUE_UNSET, true);
    RValue out = Real(0);
    EXPECT_TRUE(Variable_Get(self, s_settableRow, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.val, 42.0);
    EXPECT_EQ(s_lastSelf, self);
    RValue seven = Real(7);
    EXPECT_TRUE(Variable_Set(self, s_settableRow, ARRAY_INDEX_NONE, &seven));
    EXPECT_EQ(s_lastSet, 7.0);
    // Read-only: refused without a call.
    EXPECT_FALSE(Variable_Set(self, s_settableRow + 1, ARRAY_INDEX_NONE, &seven));
    ZuObjectBase_Dispose(self);
}

TEST_F(VariableAccess, IdsOutsideBothRangesAreRefused)
{
    ZuObjectBase* self = ZuObjectBase_Alloc(10, VALUE_UNSET, true);
    RValue five = Real(5);
    // The edges matter here: the count is one past the last row, 99999 is one below the first slot
    // id, and INT32_MIN would overflow if 100000 were subtracted before a range check.
    for (int32_t id : {-1, -100000, BuiltinVar_Count(), 9999, 10000, 50000, 99999, INT32_MIN}) {
        // A marker value: a refused read must leave the output as it was.
        RValue out = Real(-3);
        EXPECT_FALSE(Variable_Get(self, id, ARRAY_INDEX_NONE, &out)) << id;
        EXPECT_EQ(out.val, -3.0) << id;
        EXPECT_FALSE(Variable_Set(self, id, ARRAY_INDEX_NONE, &five)) << id;
    }
    for (int i = 0; i < 10; ++i) EXPECT_EQ(RValue_Kind(&self->m_slots[i]), VALUE_UNSET);
    // A slot past the array and every known name.
    RValue out = Real(0);
    EXPECT_FALSE(Variable_Get(self, 100000 + 5000, ARRAY_INDEX_NONE, &out));
    EXPECT_FALSE(Variable_Set(self, 100000 + 5000, ARRAY_INDEX_NONE, &five));
    ZuObjectBase_Dispose(self);
}

// Slot arrays and property maps must give the same variable behaviour.
class VariableStorage : public VariableAccess, public ::testing::WithParamInterface<bool> {};

TEST_P(VariableStorage, SlotsReadBackWhatWasWritten)
{
    ZuObjectBase* self = ZuObjectBase_Alloc(8, VALUE_UNSET, GetParam());
    ASSERT_EQ(self->m_slots != nullptr, GetParam());
    RValue out = Real(0);
    // An unwritten slot inside the object reads successfully as unset, unlike a refused id, which
    // returns false.
    EXPECT_TRUE(Variable_Get(self, 100003, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(RValue_Kind(&out), VALUE_UNSET);

    RValue five = Real(5);
    EXPECT_TRUE(Variable_Set(self, 100003, ARRAY_INDEX_NONE, &five));
    EXPECT_TRUE(Variable_Get(self, 100003, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.val, 5.0);

    // Element [1][2] of an array variable.
    const int32_t index = 1 * ARRAY_ROW_STRIDE + 2;
    RValue nine = Real(9);
    EXPECT_TRUE(Variable_Set(self, 100001, index, &nine));
    RValue element = Real(0);
    EXPECT_TRUE(Variable_Get(self, 100001, index, &element));
    EXPECT_EQ(element.val, 9.0);
    RValue whole = Real(0);
    EXPECT_TRUE(Variable_Get(self, 100001, ARRAY_INDEX_NONE, &whole));
    EXPECT_EQ(RValue_Kind(&whole), VALUE_ARRAY);
    // Reading the whole array gave this value its own reference.
    RValue_Release(&whole);

    // A name added while running lies past the eight slots.
    int32_t added = Code_Variable_FindOrAdd(self, "added_late");
    EXPECT_EQ(added, 10);
    RValue eleven = Real(11);
    EXPECT_TRUE(Variable_Set(self, 100000 + added, ARRAY_INDEX_NONE, &eleven));
    EXPECT_TRUE(Variable_Get(self, 100000 + added, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.val, 11.0);
    // Earlier slots survive the growth.
    EXPECT_TRUE(Variable_Get(self, 100001, index, &element));
    EXPECT_EQ(element.val, 9.0);
    ZuObjectBase_Dispose(self);
}

// With no slots a read is refused, while a write returns true and still creates no map.
TEST_P(VariableStorage, ObjectWithoutSlotsReadsNothing)
{
    ZuObjectBase* self = ZuObjectBase_Alloc(0, VALUE_UNSET, GetParam());
    RValue out = Real(-1);
    RValue five = Real(5);
    EXPECT_FALSE(Variable_Get(self, 100000, ARRAY_INDEX_NONE, &out));
    EXPECT_TRUE(Variable_Set(self, 100000, ARRAY_INDEX_NONE, &five));
    EXPECT_EQ(self->m_map, nullptr);
    ZuObjectBase_Dispose(self);
}

INSTANTIATE_TEST_SUITE_P(SlotArrayAndMap, VariableStorage, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "SlotArray" : "PropertyMap"; });

TEST_F(VariableAccess, GlobalsGetFullFlagsOnFirstWriteOnly)
{
    RValue out = Real(0);
    RValue one = Real(1);
    EXPECT_FALSE(Variable_GetGlobal(100000, ARRAY_INDEX_NONE, &out));
    GlobalScriptObject_Create(10);
    EXPECT_TRUE(Variable_SetGlobal(100002, ARRAY_INDEX_NONE, &one));
    EXPECT_EQ(GlobalScriptObject()->m_slots[2].flags, 7u);
    // Narrowed by hand, and the next source carries 7, so the check after the write tells kept
    // flags from both reset and copied ones.
    GlobalScriptObject()->m_slots[2].flags = RVALUE_FLAG_ENUMERABLE;
    RValue two = Real(2);
    two.flags = 7;
    EXPECT_TRUE(Variable_SetGlobal(100002, ARRAY_INDEX_NONE, &two));
    EXPECT_EQ(GlobalScriptObject()->m_slots[2].flags, RVALUE_FLAG_ENUMERABLE);
    EXPECT_TRUE(Variable_GetGlobal(100002, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.val, 2.0);
    EXPECT_FALSE(Variable_GetGlobal(9999, ARRAY_INDEX_NONE, &out));
    EXPECT_FALSE(Variable_SetGlobal(50000, ARRAY_INDEX_NONE, &two));
}

// A store whose value cannot be kept reports failure, so the caller can say
// so instead of a later read finding the variable never set.
TEST_F(VariableAccess, GlobalStoreWithNowhereToKeepTheValueFails)
{
    RValue one = Real(1);
    RValue out = Real(0);
    EXPECT_FALSE(Variable_SetGlobal(100002, ARRAY_INDEX_NONE, &one));  // no global object
    // The object exists now but has no slots, which fails just like having no object.
    GlobalScriptObject_Create(0);
    EXPECT_FALSE(Variable_SetGlobal(100002, ARRAY_INDEX_NONE, &one));
    EXPECT_FALSE(Variable_GetGlobal(100002, ARRAY_INDEX_NONE, &out));
}

// The value is passed as a pointer into the slot array, while slot 9 forces that array, made for
// two, to grow. The store has to take hold of the value before the old storage goes away, or it
// would read freed memory.
TEST_F(VariableAccess, GlobalWriteOfItsOwnSlotWhileGrowing)
{
    GlobalScriptObject_Create(2);
    RValue text;
    text.flags = 0;
    RValue_InitString(&text, "kept");
    ASSERT_TRUE(Variable_SetGlobal(100001, ARRAY_INDEX_NONE, &text));
    RValue_Release(&text);
    // The source is a slot of the array that the write must grow.
    ASSERT_TRUE(Variable_SetGlobal(100009, ARRAY_INDEX_NONE, &GlobalScriptObject()->m_slots[1]));
    EXPECT_STREQ(RValue_GetText(&GlobalScriptObject()->m_slots[9]), "kept");
    EXPECT_STREQ(RValue_GetText(&GlobalScriptObject()->m_slots[1]), "kept");
}

}  // namespace Variable_Access_test
