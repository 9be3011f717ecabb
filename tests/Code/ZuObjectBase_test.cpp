/*
 * Exercises script objects through their life: allocation with either a slot array or a property
 * map, named writes, copying and disposal. The fixture clears the variable name table around each
 * test, so names start fresh. Disposed objects and map nodes go back for reuse, so several checks
 * compare addresses, reference counts and pool counts to see that nothing is carried over or left
 * held.
 */
#include <gtest/gtest.h>

#include "Code/Code_Variable.h"
#include "Code/GC.h"
#include "Code/PropertyMap.h"
#include "Code/PropertyNodePool.h"
#include "Code/ScriptObjectMode.h"
#include "Code/ZuObjectBase.h"
#include "Platform/SharedString.h"

namespace ZuObjectBase_test {

namespace {

struct ScriptObjects : ::testing::Test {
    void SetUp() override
    {
        Code_Variable_Init(0, 0, 0);
        Code_SetScriptObjectMode(false);
    }
    void TearDown() override { Code_Variable_Init(0, 0, 0); }
};

} // namespace

TEST_F(ScriptObjects, RecycledObjectsTakeTheRequestedStorage)
{
    ZuObjectBase* first = ZuObjectBase_Alloc(3, VALUE_UNSET, false);
    first->SetNamedReal("speed", 2.5, 7);
    // Left in an unusual state on purpose, so the checks after reuse show that allocation resets
    // the flags and the class kind.
    first->m_flags = 0;
    first->m_classKind = OBJECT_KIND_ACCESSOR_PAIR;
    ZuObjectBase_Dispose(first);
    // The object is kept for reuse rather than freed, so its fields can still be read here.
    EXPECT_EQ(first->m_collectorIndex, -1);

    ZuObjectBase* again = ZuObjectBase_Alloc(10, VALUE_UNSET, true);
    EXPECT_EQ(again, first);
    ASSERT_NE(again->m_slots, nullptr);
    EXPECT_EQ(again->m_capacity, 10);
    EXPECT_EQ(again->m_slotCount, 10);
    EXPECT_EQ(again->m_map, nullptr);
    EXPECT_EQ(again->m_classKind, OBJECT_KIND_ORDINARY);
    EXPECT_TRUE(again->m_flags & OBJECT_FLAG_EXTENSIBLE);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(RValue_Kind(&again->m_slots[i]), VALUE_UNSET);
    ZuObjectBase_Dispose(again);

    ZuObjectBase* mapped = ZuObjectBase_Alloc(10, VALUE_UNDEFINED, false);
    EXPECT_EQ(mapped, first);
    EXPECT_EQ(mapped->m_slots, nullptr);
    EXPECT_EQ(mapped->m_capacity, 10);
    // Without a slot array the capacity is still recorded, and a slot never written reads as the
    // kind given at allocation.
    EXPECT_EQ(RValue_Kind(mapped->GetSlot(4)), VALUE_UNDEFINED);
    ZuObjectBase_Dispose(mapped);
}

TEST_F(ScriptObjects, NamedSettersStoreKindAndFlags)
{
    ZuObjectBase* object = ZuObjectBase_Alloc(0, VALUE_UNSET, false);
    object->SetNamedBool("visible", true, 7);
    RValue* slot = object->FindProperty("visible");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(RValue_Kind(slot), VALUE_BOOL);
    EXPECT_EQ(slot->val, 1.0);
    EXPECT_EQ(slot->flags, 7u);
    EXPECT_TRUE(object->HasProperty("visible"));
    EXPECT_FALSE(object->HasProperty("never_named"));

    object->SetNamedString("title", "hello", 1);
    // Kept as a floating-point number: the check below reads 12.0 through val.
    object->SetNamedInt("count", 12, 0);
    EXPECT_STREQ(RValue_GetText(object->FindProperty("title")), "hello");
    EXPECT_EQ(object->FindProperty("count")->val, 12.0);
    // Replacing a string releases the old record.
    object->SetNamedReal("title", 3.0, 0);
    EXPECT_EQ(RValue_Kind(object->FindProperty("title")), VALUE_REAL);

    RValue text;
    text.flags = 0;
    RValue_InitString(&text, "shared");
    object->SetNamedValue("copy", &text, 5);
    // One reference is held by the local and one by the property; the string itself is not copied.
    EXPECT_EQ(text.pStr->RefCount(), 2);
    EXPECT_EQ(object->FindProperty("copy")->flags, 5u);
    RValue_Release(&text);

    // Not extensible: the old value stays.
    object->m_flags = 0;
    // The block covers existing properties too, not just new names.
    object->SetNamedBool("visible", false, 0);
    EXPECT_EQ(object->FindProperty("visible")->val, 1.0);

    // A deleted (unset) property is absent.
    object->FindProperty("count")->kind = VALUE_UNSET;
    EXPECT_FALSE(object->HasProperty("count"));
    ZuObjectBase_Dispose(object);
}

// HasProperty does not count a value kept in a slot array, although FindProperty reaches it there
// by the same name.
TEST_F(ScriptObjects, SlotArraysAreNotProperties)
{
    ZuObjectBase* object = ZuObjectBase_Alloc(4, VALUE_UNSET, true);
    object->SetNamedReal("hp", 3, 7);
    EXPECT_EQ(object->FindProperty("hp")->val, 3.0);
    EXPECT_FALSE(object->HasProperty("hp"));
    ZuObjectBase_Dispose(object);
}

TEST_F(ScriptObjects, CopyPropertiesSharesReferences)
{
    ZuObjectBase* from = ZuObjectBase_Alloc(0, VALUE_UNSET, false);
    ZuObjectBase* to = ZuObjectBase_Alloc(0, VALUE_UNSET, false);
    from->SetNamedString("name", "orc", 7);
    from->SetNamedObject("self_ref", from, 1);
    // A shallow copy: both objects share the string record, and the copied self_ref still points
    // to the source, not to the new object.
    to->CopyProperties(from);
    RValue* name = to->FindProperty("name");
    EXPECT_EQ(name->pStr, from->FindProperty("name")->pStr);
    EXPECT_EQ(name->pStr->RefCount(), 2);
    EXPECT_EQ(to->FindProperty("self_ref")->pObj, from);
    EXPECT_EQ(to->m_map->used, 2);
    ZuObjectBase_Dispose(from);
    // The name pointer leads into the copy, so it outlives the source, whose disposal gives up one
    // of the two references.
    EXPECT_EQ(name->pStr->RefCount(), 1);
    ZuObjectBase_Dispose(to);
}

TEST_F(ScriptObjects, MapNodesReturnToThePool)
{
    ZuObjectBase* object = ZuObjectBase_Alloc(0, VALUE_UNSET, false);
    // Counted after the allocation, so the difference is just the two map nodes.
    int32_t usedBefore = g_PropertyNodePool.usedCount;
    object->SetNamedReal("a", 1, 0);
    object->SetNamedReal("b", 2, 0);
    EXPECT_EQ(g_PropertyNodePool.usedCount, usedBefore + 2);
    ZuObjectBase_Dispose(object);
    EXPECT_EQ(g_PropertyNodePool.usedCount, usedBefore);
    RValue outside;
    g_PropertyNodePool.Give(&outside);  // not from a block: ignored
    EXPECT_EQ(g_PropertyNodePool.usedCount, usedBefore);
}

}  // namespace ZuObjectBase_test
