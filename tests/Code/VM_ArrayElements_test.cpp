// Array elements read and written by bytecode: in locals, globals and
// self's variables, with the index on the stack.
#include <gtest/gtest.h>

#include <string>

#include "Code/Builtin_Table.h"
#include "Code/GC.h"
#include "Code/GlobalScriptObject.h"
#include "Code/VMTestUtil.h"
#include "Code/VM_Instances.h"
#include "Code/VM_Strings.h"
#include "Code/ValueArray.h"
#include "Code/ValueTestUtil.h"
#include "Code/ZuObjectBase.h"
#include "Script/Script_Table.h"

namespace VM_ArrayElements_test {

using namespace vmasm;
using namespace vmtest;

namespace {

class VMArrayElements : public VMTest {
protected:
    void SetUp() override
    {
        VMTest::SetUp();
        m_savedGlobal = GlobalScriptObject();
        GlobalScriptObject_Create(8);
        m_self = ZuObjectBase_Alloc(8, VALUE_UNSET, true);
        VM_SetGameStrings({"text"});
    }
    void TearDown() override
    {
        VM_SetGameStrings({});
        ZuObjectBase_Dispose(m_self);
        ZuObjectBase_Dispose(GlobalScriptObject());
        GlobalScriptObject_Set(m_savedGlobal);
        VMTest::TearDown();
    }
    double Run(const Asm& a)
    {
        Program p(a);
        vt::Held r;
        p.Run(&r.v, VM_InstanceOf(m_self));
        return r.v.val;
    }
    ZuObjectBase* m_savedGlobal = nullptr;
    ZuObjectBase* m_self = nullptr;
};

constexpr int16_t kScopes[] = {-7, -5, -1};  // a local, a global, self's variable

} // namespace

// Stores that create, append to, overwrite and leave gaps in an array, and
// reads of what they left, through every holder.
TEST_F(VMArrayElements, StoresAndReadsInEveryHolder)
{
    for (int16_t scope : kScopes) {
        ClearReports();
        Asm a;
        a.PushD(1.5).Conv(D, V).PushI(0).PopAt(scope, 100002)    // a[0] = 1.5 (the array is made)
            .PushD(2).Conv(D, V).PushI(1).PopAt(scope, 100002)   // a[1] = 2 (appended)
            .PushD(3).Conv(D, V).PushI(5).PopAt(scope, 100002)   // a[5] = 3 (2 .. 4 are 0)
            .PushD(4).Conv(D, V).PushD(1.9).Conv(D, V).Conv(V, I).PopAt(scope, 100002)  // a[1] = 4
            .PushI(2).PushAt(scope, 100002).PushI(1).PushAt(scope, 100002).Op(OP_ADD, V, V)
            .PushI(5).PushAt(scope, 100002).Op(OP_ADD, V, V)
            .PushI(0).PushAt(scope, 100002).Op(OP_ADD, V, V)
            .PushI(4).PushAt(scope, 100002).Op(OP_ADD, V, V)
            .Ret(V);
        EXPECT_EQ(8.5, Run(a)) << "scope " << scope;
        EXPECT_EQ(0, ErrorCount()) << "scope " << scope << ": " << LastError();
    }
    // A row filled one element at a time keeps a block of room in powers of
    // two: appends within it move nothing.
    const RValue* g = GlobalScriptObject()->GetSlot(2);
    ASSERT_EQ(VALUE_ARRAY, RValue_Kind(g));
    EXPECT_EQ(6, g->pArr->rows[0].length);
    EXPECT_EQ(16, g->pArr->rows[0].capacity);
}

// A holder writes its own array in place; a store through a variable that
// shares it without owning it copies it first.
TEST_F(VMArrayElements, SharedArraysAreCopiedOnWriteBeforeTheStore)
{
    for (int16_t scope : kScopes) {
        if (scope == -5) continue;
        ClearReports();
        Asm a;
        a.PushD(1).Conv(D, V).PushI(0).PopAt(-5, 100003)       // g[0] = 1
            .PushVar(-5, 100003).PopVar(scope, 100003)          // x = g (shared)
            .PushD(5).Conv(D, V).PushI(0).PopAt(scope, 100003)  // x[0] = 5: x gets its own copy
            .PushD(7).Conv(D, V).PushI(1).PopAt(-5, 100003)     // g[1] = 7: the owner writes in place
            .PushI(0).PushAt(-5, 100003).PushI(10).Conv(I, V).Op(OP_MUL, V, V)
            .PushI(0).PushAt(scope, 100003).Op(OP_ADD, V, V)
            .Ret(V);
        EXPECT_EQ(15.0, Run(a)) << "scope " << scope;
        EXPECT_EQ(0, ErrorCount()) << "scope " << scope << ": " << LastError();
        const RValue* g = GlobalScriptObject()->GetSlot(3);
        EXPECT_EQ(2, g->pArr->rows[0].length) << "scope " << scope;
    }
}

// An array that grows while its own elements are read into it, well past a
// block of the pools, then gets an element past its end: the elements
// between are 0 whatever the memory it grew into held before.
TEST_F(VMArrayElements, GrowsWhileReadAndFillsGapsWithZero)
{
    for (int16_t scope : kScopes) {
        ClearReports();
        Asm a;
        a.PushD(1).Conv(D, V).PushI(0).PopAt(scope, 100003)  // a[0] = 1
            .PushD(0).Conv(D, V).PopVar(-7, 100000)          // i = 0
            .Label("top")
            .PushVar(-7, 100000).PushD(3000).Conv(D, V).Set(1, V, V).BrFalse("end")
            // a[i + 1] = a[i] + 1
            .PushVar(-7, 100000).Conv(V, I).PushAt(scope, 100003).PushD(1).Conv(D, V).Op(OP_ADD, V, V)
            .PushVar(-7, 100000).PushD(1).Conv(D, V).Op(OP_ADD, V, V).Conv(V, I).PopAt(scope, 100003)
            .PushVar(-7, 100000).PushD(1).Conv(D, V).Op(OP_ADD, V, V).PopVar(-7, 100000)
            .Br("top")
            .Label("end")
            .PushD(2).Conv(D, V).PushInt(5000).PopAt(scope, 100003)  // a[5000] = 2
            // a[2999] + 1000 * (a[3001] + a[4000] + a[4999]) + a[5000]
            .PushInt(2999).PushAt(scope, 100003)
            .PushInt(3001).PushAt(scope, 100003).PushInt(4000).PushAt(scope, 100003).Op(OP_ADD, V, V)
            .PushInt(4999).PushAt(scope, 100003).Op(OP_ADD, V, V)
            .PushD(1000).Conv(D, V).Op(OP_MUL, V, V).Op(OP_ADD, V, V)
            .PushInt(5000).PushAt(scope, 100003).Op(OP_ADD, V, V)
            .Ret(V);
        EXPECT_EQ(3002.0, Run(a)) << "scope " << scope;
        EXPECT_EQ(0, ErrorCount()) << "scope " << scope << ": " << LastError();
    }
    const RValue* g = GlobalScriptObject()->GetSlot(3);
    ASSERT_EQ(VALUE_ARRAY, RValue_Kind(g));
    EXPECT_EQ(5001, g->pArr->rows[0].length);
    EXPECT_EQ(8192, g->pArr->rows[0].capacity);
}

// An array passed to a script and written there through a local: the
// local gets its own copy (grown as it is written), the caller's array
// keeps its elements and its length.
TEST_F(VMArrayElements, AnArrayPassedToAScriptIsCopiedWhenWrittenThere)
{
    Asm callee;  // x = argument0; x[0] = 5; x[40] = 6; return x[0] + x[40]
    callee.PushVar(-13, 0).PopVar(-7, 100000)
        .PushD(5).Conv(D, V).PushI(0).PopAt(-7, 100000)
        .PushD(6).Conv(D, V).PushInt(40).PopAt(-7, 100000)
        .PushI(0).PushAt(-7, 100000).PushInt(40).PushAt(-7, 100000).Op(OP_ADD, V, V).Ret(V);
    const std::vector<uint8_t> bytes = callee.Build();
    Script_SetNames({"scr_write"});
    struct FreeScripts {
        ~FreeScripts() { Script_FreeTable(); }
    } freeScripts;
    auto* code = new CCode(-1, false);
    code->m_bytecode = new VMBuffer(bytes.data(), int32_t(bytes.size()));
    code->m_name = Script_GetName(0);
    code->m_locals = 2;
    Script_Get(0)->m_code = code;

    Asm a;  // g[0] = 1; g[1] = 2; r = scr_write(g); return r * 100 + g[0] * 10 + g[1]
    a.PushD(1).Conv(D, V).PushI(0).PopAt(-5, 100003)
        .PushD(2).Conv(D, V).PushI(1).PopAt(-5, 100003)
        .PushVar(-5, 100003).Call(FUNCTION_ID_SCRIPT_BASE, 1)
        .PushD(100).Conv(D, V).Op(OP_MUL, V, V)
        .PushI(0).PushAt(-5, 100003).PushD(10).Conv(D, V).Op(OP_MUL, V, V).Op(OP_ADD, V, V)
        .PushI(1).PushAt(-5, 100003).Op(OP_ADD, V, V)
        .Ret(V);
    EXPECT_EQ(1112.0, Run(a));
    EXPECT_EQ(0, ErrorCount()) << LastError();
    const RValue* g = GlobalScriptObject()->GetSlot(3);
    ASSERT_EQ(VALUE_ARRAY, RValue_Kind(g));
    EXPECT_EQ(2, g->pArr->rows[0].length);
}

// Elements that are not reals, indexes outside the array and variables that
// are not arrays give what the general access gives, with its messages.
TEST_F(VMArrayElements, OtherElementsAndBadIndexesKeepTheirResultsAndMessages)
{
    struct Case {
        const char* label;
        Asm (*build)();
        double want;
        const char* message;  // "" for none
    };
    const Case cases[] = {
        {"a string element is read and replaced by a real",
         [] {
             Asm a;
             a.PushD(1).Conv(D, V).PushI(0).PopAt(-7, 100001)
                 .PushS(0).Conv(S, V).PushI(1).PopAt(-7, 100001)
                 .PushD(6).Conv(D, V).PushI(1).PopAt(-7, 100001)
                 .PushI(1).PushAt(-7, 100001).Ret(V);
             return a;
         },
         6, ""},
        {"a read past the end",
         [] {
             Asm a;
             a.PushD(1).Conv(D, V).PushI(0).PopAt(-5, 100001).PushI(3).PushAt(-5, 100001).Ret(V);
             return a;
         },
         0, "Push :: Execution Error - Variable Index [0,3] out of range [1,1] - -5.<unknown variable>(100001,3)"},
        {"a store at a negative index",
         [] {
             Asm a;
             a.PushD(1).Conv(D, V).PushI(0).PopAt(-7, 100001).PushD(2).Conv(D, V).PushI(-1).PopAt(-7, 100001)
                 .PushI(0).PushAt(-7, 100001).Ret(V);
             return a;
         },
         1, "Pop :: Execution Error - Variable Index [0,-1] out of range [1,1] - -7.<unknown variable>(100001,-1)"},
    };
    for (const Case& c : cases) {
        ClearReports();
        EXPECT_EQ(c.want, Run(c.build())) << c.label;
        if (c.message[0]) {
            EXPECT_TRUE(Reported(c.message)) << c.label << ": " << LastError();
        } else {
            EXPECT_EQ(0, ErrorCount()) << c.label << ": " << LastError();
        }
    }
}

}  // namespace VM_ArrayElements_test
