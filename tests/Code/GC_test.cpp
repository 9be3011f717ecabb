/*
 * Builds small object graphs, runs GC_Collect and reads g_ObjectTable to see what survived. The
 * fixture turns object mode on, disposes leftovers and creates a fresh global object, whose slots
 * are the roots that the tests hang objects on. An object counts as alive while its own index
 * still leads back to it in the table. Tests that switch object mode off switch it on again before
 * they end, since disposal in the fixture depends on it.
 */
#include <gtest/gtest.h>

#include "Code/Code_Variable.h"
#include "Code/ContextStack.h"
#include "Code/GC.h"
#include "Code/GlobalScriptObject.h"
#include "Code/ScriptObjectMode.h"
#include "Code/ValueArray.h"
#include "Code/ZuObjectBase.h"

namespace GC_test {

namespace {

// Collections run only in script object mode.
struct Collector : ::testing::Test {
    void SetUp() override
    {
        // The mode comes first: Object_DisposeAll leaves objects registered while it is off, so
        // leftovers would stay in the table.
        Code_SetScriptObjectMode(true);
        Object_DisposeAll();
        Code_Variable_Init(0, 0, 0);
        GlobalScriptObject_Create(4);
    }
    void TearDown() override
    {
        Object_DisposeAll();
        // Runs after the disposal, which puts ordinary objects on the free list instead of
        // deleting them.
        ObjectFreeList_DeleteAll();
        Code_SetScriptObjectMode(false);
        Code_Variable_Init(0, 0, 0);
    }
    static bool Registered(ZuObjectBase* object)
    {
        int32_t index = object->m_collectorIndex;
        // The range test must come first so that a negative index never reaches the table.
        return index >= 0 && g_ObjectTable.entries[index] == object;
    }
    static RValue ObjectValue(ZuObjectBase* object)
    {
        RValue v;
        v.pObj = object;
        v.flags = 0;
        v.kind = VALUE_OBJECT;
        return v;
    }
};

} // namespace

TEST_F(Collector, FreesTheUnreachableAndKeepsObjectsHeldInArrays)
{
    ZuObjectBase* lost = ZuObjectBase_Alloc(0, VALUE_UNSET, false);
    ZuObjectBase* inArray = ZuObjectBase_Alloc(0, VALUE_UNSET, false);
    ZuObjectBase* inNested = ZuObjectBase_Alloc(0, VALUE_UNSET, false);
    ZuObjectBase* direct = ZuObjectBase_Alloc(0, VALUE_UNSET, false);
    // global slot 0 = [ 1, inArray ], element [1][0] = [ inNested ]
    RValue* slot = GlobalScriptObject()->GetSlot(0);
    RValue held = ObjectValue(inArray);
    RValue one;
    RValue_SetReal(&one, 1);
    RValue_SetIndexed(slot, &one, 0);
    RValue_SetIndexed(slot, &held, 1);
    RValue inner;
    inner.v64 = 0;
    inner.flags = 0;
    inner.kind = VALUE_UNDEFINED;
    RValue nested = ObjectValue(inNested);
    RValue_SetIndexed(&inner, &nested, 0);
    RValue_SetIndexed(slot, &inner, ARRAY_ROW_STRIDE);
    // Gives up the local reference, so the nested array has to live on through the slot's array
    // alone.
    RValue_Release(&inner);
    // The object held by an object is kept through its map.
    GlobalScriptObject()->GetSlot(1)->pObj = direct;
    GlobalScriptObject()->GetSlot(1)->kind = VALUE_OBJECT;
    // A property on the survivor lets the last check show that its map came through intact, not
    // just its table entry.
    direct->SetNamedReal("v", 1, 0);

    GC_Collect();
    EXPECT_FALSE(Registered(lost));
    EXPECT_EQ(g_ObjectTable.freeList, lost);
    EXPECT_TRUE(Registered(inArray));
    EXPECT_TRUE(Registered(inNested));
    EXPECT_TRUE(Registered(direct));
    EXPECT_TRUE(Registered(GlobalScriptObject()));
    EXPECT_EQ(direct->FindProperty("v")->val, 1.0);
}

TEST_F(Collector, CyclesWithoutRootsAreDisposedAndFunctionsDeleted)
{
    ZuObjectBase* a = ZuObjectBase_Alloc(0, VALUE_UNSET, false);
    ZuObjectBase* b = ZuObjectBase_Alloc(0, VALUE_UNSET, false);
    // The two refer to each other, so reference counts alone would never drop to zero; no root
    // reaches either.
    a->SetNamedObject("peer", b, 0);
    b->SetNamedObject("peer", a, 0);
    RValue functionValue;
    CScriptRef* function = RValue_NewScriptRef(&functionValue);
    // Read before collecting, because the function object is deleted and must not be touched
    // afterwards.
    int32_t functionIndex = function->m_collectorIndex;
    int32_t liveBefore = g_ObjectTable.liveCount;

    GC_Collect();
    EXPECT_FALSE(Registered(a));
    EXPECT_FALSE(Registered(b));
    EXPECT_EQ(g_ObjectTable.entries[functionIndex], nullptr);
    EXPECT_EQ(g_ObjectTable.liveCount, liveBefore - 3);
    // Ordinary objects are recycled, most recently disposed first.
    ZuObjectBase* next = ZuObjectBase_Alloc(0, VALUE_UNSET, false);
    // Either is accepted, as the test does not fix which of the two is disposed last.
    EXPECT_TRUE(next == a || next == b);
}

TEST_F(Collector, FunctionObjectsKeepTheirScopeAndPrototypesAreFollowed)
{
    ZuObjectBase* scope = ZuObjectBase_Alloc(0, VALUE_UNSET, false);
    ZuObjectBase* proto = ZuObjectBase_Alloc(0, VALUE_UNSET, false);
    RValue functionValue;
    CScriptRef* function = RValue_NewScriptRef(&functionValue);
    function->m_scope = ObjectValue(scope);
    function->m_prototype = proto;
    // The slot is the only root here; scope and proto are reachable just through the function.
    GlobalScriptObject()->GetSlot(2)->pObj = function;
    GlobalScriptObject()->GetSlot(2)->kind = VALUE_OBJECT;
    GC_Collect();
    EXPECT_TRUE(Registered(function));
    EXPECT_TRUE(Registered(scope));
    EXPECT_TRUE(Registered(proto));
}

TEST_F(Collector, OutsideObjectModeNothingIsCollected)
{
    ZuObjectBase* lost = ZuObjectBase_Alloc(0, VALUE_UNSET, false);
    Code_SetScriptObjectMode(false);
    EXPECT_FALSE(GC_Collect());
    Object_DisposeAll();
    EXPECT_TRUE(Registered(lost));
    // Back on for TearDown, whose disposal would otherwise leave the object in the table.
    Code_SetScriptObjectMode(true);
}

TEST_F(Collector, TableGrowsByHalfWhenFull)
{
    int32_t capacity = g_ObjectTable.capacity;
    while (g_ObjectTable.liveCount < capacity) ZuObjectBase_Alloc(0, VALUE_UNSET, false);
    EXPECT_EQ(g_ObjectTable.capacity, capacity);
    ZuObjectBase* extra = ZuObjectBase_Alloc(0, VALUE_UNSET, false);
    // Filling the table exactly does not grow it; the next allocation does. A capacity of 100
    // would become 150, and the extra object would take index 100, the first new entry.
    EXPECT_EQ(g_ObjectTable.capacity, capacity * 3 / 2);
    EXPECT_EQ(extra->m_collectorIndex, capacity);
    GC_Collect();
    EXPECT_EQ(g_ObjectTable.liveCount, 1);  // the global object
}

TEST_F(Collector, ContextStackPushesOnlyInObjectMode)
{
    // A pop on an empty stack has to be harmless and leave the top null.
    ContextStack_Pop();
    EXPECT_EQ(ContextStack_Top(), nullptr);
    int32_t depth = ContextStack_Count();
    {
        ContextStack_Push(GlobalScriptObject());
        // Its destructor pops at the closing brace, which brings the count back to depth.
        ContextStack_ScopeEnd pop;
        EXPECT_EQ(ContextStack_Top(), GlobalScriptObject());
    }
    EXPECT_EQ(ContextStack_Count(), depth);
    Code_SetScriptObjectMode(false);
    ContextStack_Push(GlobalScriptObject());
    EXPECT_EQ(ContextStack_Count(), depth);
    Code_SetScriptObjectMode(true);
}

}  // namespace GC_test
