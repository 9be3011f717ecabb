// The collector over many steps of object allocation: cycles of objects that
// nothing reaches any more are freed each step, so the object world stays
// flat over a million allocations.
#include <gtest/gtest.h>

#include "Code/Code_Variable.h"
#include "Code/GC.h"
#include "Code/GlobalScriptObject.h"
#include "Code/ScriptObjectMode.h"
#include "Code/ZuObjectBase.h"
#include "Javascript/JS_Environment.h"
#include "Javascript/JS_Object.h"
#include "Javascript/JS_Property.h"

namespace ObjectCollector_test {

namespace {

struct ObjectWorld : ::testing::Test {
    void SetUp() override
    {
        Code_SetScriptObjectMode(true);
        Object_DisposeAll();
        Code_Variable_Init(0, 4, 0);
        GlobalScriptObject_Create(4);
        JS_InitEnvironment();
    }
    void TearDown() override
    {
        Object_DisposeAll();
        JS_FreeEnvironment();
        ObjectFreeList_DeleteAll();
        Code_SetScriptObjectMode(false);
        Code_Variable_Init(0, 0, 0);
    }
};

} // namespace

TEST_F(ObjectWorld, AMillionObjectsInCyclesOverManyStepsKeepTheWorldFlat)
{
    // One step: 10,000 objects in pairs that point at each other, one pair
    // kept on the global object until the next step replaces it.
    constexpr int kSteps = 100, kPerStep = 10000;
    GC_Collect();
    const int32_t before = g_ObjectTable.liveCount;
    int32_t highest = 0, capacityAfterFirst = 0;
    for (int step = 0; step < kSteps; ++step) {
        GC_Collect();  // first thing in every step
        for (int i = 0; i < kPerStep; i += 2) {
            RValue a, b;
            ZuObjectBase* x = JS_NewPlainObject(&a);
            ZuObjectBase* y = JS_NewPlainObject(&b);
            JS_Put(x, &b, "other", false);
            JS_Put(y, &a, "other", false);
            if (i == 0) JS_Put(GlobalScriptObject, &a, "kept", false);
        }
        highest = std::max(highest, g_ObjectTable.liveCount);
        if (step == 0) capacityAfterFirst = g_ObjectTable.capacity;
    }
    GC_Collect();
    // What stays: the environment and the kept pair.
    EXPECT_EQ(g_ObjectTable.liveCount, before + 2);
    EXPECT_LE(highest, before + kPerStep + 2);
    // The table grew for the first step's objects and never again.
    EXPECT_EQ(g_ObjectTable.capacity, capacityAfterFirst);
    // The kept pair still reads itself through its cycle.
    RValue kept, other, back;
    JS_Get(GlobalScriptObject, &kept, "kept");
    ASSERT_EQ(RValue_Kind(&kept), VALUE_OBJECT);
    JS_Get(kept.pObj, &other, "other");
    ASSERT_EQ(RValue_Kind(&other), VALUE_OBJECT);
    JS_Get(other.pObj, &back, "other");
    EXPECT_EQ(back.pObj, kept.pObj);
}

}  // namespace ObjectCollector_test
