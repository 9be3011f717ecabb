/*
 * Checks which objects survive a garbage collection when data structures are all that holds them.
 * Each test allocates bare objects, stores them through the builtins, runs GC_Collect and then
 * asks of each pointer whether it is still registered. The fixture switches script object mode on
 * around every test and resets the object state on both sides, so objects from one test cannot
 * count in another.
 */
#include "Code/Code_Variable.h"
#include "Code/GC.h"
#include "Code/GlobalScriptObject.h"
#include "Code/ScriptObjectMode.h"
#include "Code/ValueArray.h"
#include "Code/ZuObjectBase.h"
#include "DataStructures/DsTestUtil.h"

namespace DsGCRoots_test {

using namespace dst;

namespace {

// The data-structure builtins with script object mode on and a global
// object that holds nothing, so the structures are the only roots.
class DsGCRoots : public DsFixture {
protected:
    void SetUp() override
    {
        DsFixture::SetUp();
        Code_SetScriptObjectMode(true);
        Object_DisposeAll();
        Code_Variable_Init(0, 0, 0);
        GlobalScriptObject_Create(1);
    }
    void TearDown() override
    {
        // The tables are emptied while the objects still exist, so no structure is left holding a
        // disposed one. Script object mode goes off only after the objects are gone.
        ResetTables();
        Object_DisposeAll();
        ObjectFreeList_DeleteAll();
        Code_SetScriptObjectMode(false);
        Code_Variable_Init(0, 0, 0);
        DsFixture::TearDown();
    }
    // Nothing holds the new object, so it lasts only until the next collection unless a test
    // stores it first.
    static ZuObjectBase* NewObject() { return ZuObjectBase_Alloc(0, VALUE_UNSET, false); }
    static Value Held(ZuObjectBase* object)
    {
        RValue v;
        v.pObj = object;
        v.flags = 0;
        v.kind = VALUE_OBJECT;
        return Value::Raw(v);
    }
    // An object counts as alive while its own index leads back to it in g_ObjectTable. The sign is
    // tested first because a negative index must not be used as a subscript, and comparing
    // pointers rules out a slot that now belongs to another object.
    static bool Alive(ZuObjectBase* object)
    {
        int32_t index = object->m_collectorIndex;
        return index >= 0 && g_ObjectTable.entries[index] == object;
    }
};

} // namespace

TEST_F(DsGCRoots, ObjectHeldOnlyByAListLivesUntilTheListIsDestroyed)
{
    ZuObjectBase* object = NewObject();
    // The control: its disappearance proves that the collection really frees what nobody holds.
    ZuObjectBase* loose = NewObject();
    double list = Num("ds_list_create");
    Call("ds_list_add", {list, 1, Held(object)});

    GC_Collect();
    EXPECT_TRUE(Alive(object));
    EXPECT_FALSE(Alive(loose));

    Call("ds_list_destroy", {list});
    GC_Collect();
    EXPECT_FALSE(Alive(object));
}

TEST_F(DsGCRoots, EveryKindOfStructureKeepsWhatItHolds)
{
    struct Case {
        const char* name;
        ZuObjectBase* object;
    };
    std::vector<Case> cases;
    // Creates an object and records it under a name that the failure message prints. The pointer
    // is returned by value, so later growth of the vector does not disturb it.
    auto add = [&](const char* name) {
        cases.push_back({name, NewObject()});
        return cases.back().object;
    };

    double map = Num("ds_map_create");
    Call("ds_map_add", {map, "v", Held(add("map value"))});
    // Here the object is the key, so keys have to be followed as well as values.
    Call("ds_map_add", {map, Held(add("map key")), 1});
    double stack = Num("ds_stack_create");
    Call("ds_stack_push", {stack, Held(add("stack"))});
    double queue = Num("ds_queue_create");
    Call("ds_queue_enqueue", {queue, 1, Held(add("queue"))});
    double grid = Num("ds_grid_create", {3, 2});
    // This is the last cell of a 3 by 2 grid, reached only if the whole grid is walked.
    Call("ds_grid_set", {grid, 2, 1, Held(add("grid"))});
    double priority = Num("ds_priority_create");
    Call("ds_priority_add", {priority, Held(add("priority")), 5});
    // An object inside an array held by a list.
    Value array;
    Value element = Held(add("array element"));
    // The collector has to go from the list to the array and on to element 0 to find this object.
    RValue_SetIndexed(&array.v, &element.v, 0);
    double list = Num("ds_list_create");
    Call("ds_list_add", {list, array});

    GC_Collect();
    for (const Case& c : cases) EXPECT_TRUE(Alive(c.object)) << c.name;

    // Once everything is gone, so are the objects.
    ResetTables();
    // The local array value still exists at this point, yet its element must go, since C++ locals
    // do not count as roots.
    GC_Collect();
    for (const Case& c : cases) EXPECT_FALSE(Alive(c.object)) << c.name;
}

TEST_F(DsGCRoots, PoppedAndDequeuedValuesAreNoLongerHeld)
{
    ZuObjectBase* popped = NewObject();
    ZuObjectBase* dequeued = NewObject();
    ZuObjectBase* waiting = NewObject();
    double stack = Num("ds_stack_create");
    Call("ds_stack_push", {stack, Held(popped)});
    // A popped slot keeps its value until it is overwritten, so the collector must look only at
    // the part of the stack in use.
    Call("ds_stack_pop", {stack});
    double queue = Num("ds_queue_create");
    // One value will be taken and one left, which shows that the queue is followed from its
    // current head and not from its first slot.
    Call("ds_queue_enqueue", {queue, Held(dequeued), Held(waiting)});
    Call("ds_queue_dequeue", {queue});

    GC_Collect();
    EXPECT_FALSE(Alive(popped));
    EXPECT_FALSE(Alive(dequeued));
    EXPECT_TRUE(Alive(waiting));
}

}  // namespace DsGCRoots_test
