// The collector over many steps of object allocation: cycles of objects that
// nothing reaches any more are freed each step, so the object world stays
// flat over a million allocations.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Code/Code_Variable.h"
#include "Code/GC.h"
#include "Code/GlobalScriptObject.h"
#include "Code/ScriptObjectMode.h"
#include "Code/ZuObjectBase.h"
#include "Javascript/JS_Call.h"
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
            if (i == 0) JS_Put(GlobalScriptObject(), &a, "kept", false);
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
    JS_Get(GlobalScriptObject(), &kept, "kept");
    ASSERT_EQ(RValue_Kind(&kept), VALUE_OBJECT);
    JS_Get(kept.pObj, &other, "other");
    ASSERT_EQ(RValue_Kind(&other), VALUE_OBJECT);
    JS_Get(other.pObj, &back, "other");
    EXPECT_EQ(back.pObj, kept.pObj);
}

namespace {

// The objects a "dispose" method was called on, in order.
std::vector<ZuObjectBase*> g_disposed;

JS_NATIVE(RecordDispose)
{
    g_disposed.push_back(reinterpret_cast<ZuObjectBase*>(self));
}

// A method that keeps its object: it stores it on the global object.
JS_NATIVE(ReviveOnDispose)
{
    g_disposed.push_back(reinterpret_cast<ZuObjectBase*>(self));
    RValue me;
    JS_SetObjectValue(&me, reinterpret_cast<ZuObjectBase*>(self));
    JS_Put(GlobalScriptObject(), &me, "revived", false);
}

RValue Method(ScriptRefNative native)
{
    RValue method;
    JS_SetObjectValue(&method, JS_CreateNativeFunction(native, 0, false));
    return method;
}

} // namespace

TEST_F(ObjectWorld, TheCollectorCallsDisposeOnceOnWhatItFreesButTheEndOfTheGameDoesNot)
{
    g_disposed.clear();
    RValue method = Method(&RecordDispose);
    JS_Put(GlobalScriptObject(), &method, "disposer", false);
    // One object with its own method, one inheriting it from a prototype that
    // goes in the same collection, one without; all unreachable. A kept one
    // with the method stays.
    RValue own, proto, heir, plain, kept;
    ZuObjectBase* ownObject = JS_NewPlainObject(&own);
    JS_Put(ownObject, &method, "dispose", false);
    ZuObjectBase* protoObject = JS_NewPlainObject(&proto);
    JS_Put(protoObject, &method, "dispose", false);
    ZuObjectBase* heirObject = JS_NewPlainObject(&heir);
    heirObject->m_prototype = protoObject;
    JS_NewPlainObject(&plain);
    ZuObjectBase* keptObject = JS_NewPlainObject(&kept);
    JS_Put(keptObject, &method, "dispose", false);
    JS_Put(GlobalScriptObject(), &kept, "kept", false);
    const int32_t live = g_ObjectTable.liveCount;

    GC_Collect();
    std::vector<ZuObjectBase*> seen = g_disposed;
    std::sort(seen.begin(), seen.end());
    std::vector<ZuObjectBase*> expected{ownObject, protoObject, heirObject};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(g_ObjectTable.liveCount, live - 4);
    // Freed objects are gone: a second collection calls nothing again.
    g_disposed.clear();
    GC_Collect();
    EXPECT_TRUE(g_disposed.empty());
    // The end of the game disposes everything without calling anything.
    Object_DisposeAll();
    EXPECT_TRUE(g_disposed.empty());
    EXPECT_EQ(g_ObjectTable.liveCount, 0);
}

TEST_F(ObjectWorld, AnObjectItsDisposeMethodKeepsStaysWholeAndIsNotDisposedTwice)
{
    g_disposed.clear();
    RValue method = Method(&ReviveOnDispose);
    JS_Put(GlobalScriptObject(), &method, "reviver", false);
    RValue object, tag;
    ZuObjectBase* o = JS_NewPlainObject(&object);
    JS_Put(o, &method, "dispose", false);
    RValue_SetReal(&tag, 5);
    JS_Put(o, &tag, "tag", false);

    GC_Collect();
    ASSERT_EQ(g_disposed, std::vector<ZuObjectBase*>{o});
    // Still the same object with its properties, not recycled.
    RValue revived, read;
    JS_Get(GlobalScriptObject(), &revived, "revived");
    ASSERT_EQ(RValue_Kind(&revived), VALUE_OBJECT);
    EXPECT_EQ(revived.pObj, o);
    JS_Get(o, &read, "tag");
    EXPECT_EQ(RValue_Kind(&read), VALUE_REAL);
    EXPECT_EQ(read.val, 5);
    RValue fresh;
    EXPECT_NE(JS_NewPlainObject(&fresh), o);
    // Dropped again, it is freed without a second call.
    g_disposed.clear();
    const int32_t live = g_ObjectTable.liveCount;
    RValue undefined;
    RValue_SetUndefined(&undefined);
    JS_Put(GlobalScriptObject(), &undefined, "revived", false);
    GC_Collect();
    EXPECT_TRUE(g_disposed.empty());
    EXPECT_EQ(g_ObjectTable.liveCount, live - 2);  // o and the fresh object
}

}  // namespace ObjectCollector_test
