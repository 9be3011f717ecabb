// `this.x = this.x + n` run as one step takes self from the builtin that
// gives it only while that builtin's call could not be seen: a profiled
// frame makes both calls, and a handler registered in its place after load
// decides which object is updated.
#include <gtest/gtest.h>

#include "Code/Builtin_DirectForm.h"
#include "Code/Builtin_Table.h"
#include "Code/ObjectHooks.h"
#include "Code/VMScriptTable.h"
#include "Code/VMTestUtil.h"
#include "Code/VM_PropertySite.h"
#include "Code/VM_Instances.h"
#include "Code/ZuObjectBase.h"
#include "Debug/Profiler.h"

namespace VM_PropertyUpdates_test {

using namespace vmasm;
using namespace vmtest;

namespace {

int g_calls = 0;

void PlainHook(ZuObjectBase*, RValue*, const char*) {}

void ObjectResult(RValue* result, CInstance* instance)
{
    ++g_calls;
    result->pObj = VM_ObjectOf(instance);
    result->flags = 0;
    result->kind = VALUE_OBJECT;
}

void CountedSelf(RValue* result, CInstance* self, CInstance*, int32_t, RValue*)
{
    ObjectResult(result, self);
}

void CountedOther(RValue* result, CInstance*, CInstance* other, int32_t, RValue*)
{
    ObjectResult(result, other);
}

class VMPropertyUpdates : public VMTest {
protected:
    void SetUp() override
    {
        VMTest::SetUp();
        CodeObjectHooks hooks{};
        hooks.plainGetOwnProperty = &PlainHook;
        Code_SetObjectHooks(&hooks);
        g_calls = 0;
        if (!Builtin_FindByName("vm_test_update_self", &m_id)) {
            Builtin_Register("vm_test_update_self", &CountedSelf, 0, 0);
            Builtin_FindByName("vm_test_update_self", &m_id);
        }
        Function_Replace("vm_test_update_self", &CountedSelf);
        Builtin_SetDirectForm(&CountedSelf, BuiltinDirectForm::SelfObject);
        m_self = Make(1.0);
        m_other = Make(10.0);
    }
    void TearDown() override
    {
        ZuObjectBase_Dispose(m_self);
        ZuObjectBase_Dispose(m_other);
        Builtin_SetDirectForm(&CountedSelf, BuiltinDirectForm::None);
        Function_Replace("vm_test_update_self", &CountedSelf);
        Code_SetObjectHooks(nullptr);
        VMTest::TearDown();
    }
    // A plain object with x (variable slot 0) a writable number.
    static ZuObjectBase* Make(double x)
    {
        ZuObjectBase* o = ZuObjectBase_Alloc(0, VALUE_UNSET, false);
        o->m_getOwnProperty = &PlainHook;
        RValue* node = o->GetSlot(0);
        RValue_SetReal(node, x);
        node->flags = RVALUE_FLAG_WRITABLE | RVALUE_FLAG_ENUMERABLE | RVALUE_FLAG_CONFIGURABLE;
        return o;
    }
    static double X(ZuObjectBase* o) { return o->GetSlot(0)->val; }
    // this.x = this.x + argument0; return argument0
    static Program Update(int32_t id)
    {
        Asm a;
        const uint32_t x = 0xA0000000u | 100000u, argument0 = 0xA0000000u;
        a.Call(id, 0).Word(Asm::Make(0xC0, V, 0, uint16_t(-9))).Word(x);
        a.Word(Asm::Make(0xC0, V, 0, uint16_t(-13))).Word(argument0);
        a.Op(OP_ADD, V, V);
        a.Call(id, 0).Word(Asm::Make(0x45, V, V, uint16_t(-9))).Word(x);
        a.Word(Asm::Make(0xC0, V, 0, uint16_t(-13))).Word(argument0).Ret(V);
        return Program(a);
    }
    // Runs the update with n = 2, or with n the string "s".
    void Run(Program& p, bool text = false)
    {
        RValue arg, result;
        RValue_SetReal(&arg, 2);
        if (text) RValue_SetString(&arg, "s");
        RValue_SetUndefined(&result);
        p.Run(&result, VM_InstanceOf(m_self), VM_InstanceOf(m_other), 1, &arg);
        RValue_Release(&result);
        RValue_Release(&arg);
    }

    int32_t m_id = -1;
    ZuObjectBase* m_self = nullptr;
    ZuObjectBase* m_other = nullptr;
};

} // namespace

TEST_F(VMPropertyUpdates, SelfComesFromTheBuiltinWheneverItsCallCouldBeSeen)
{
    Program p = Update(m_id);
    Run(p);
    Run(p);
    EXPECT_EQ(X(m_self), 5.0);
    EXPECT_EQ(g_calls, 0);

    g_Profiler.Start(nullptr, 0);
    g_Profiler.Enable(true);
    g_Profiler.FrameStart();
    g_Profiler.BeginStep();
    Run(p);
    g_Profiler.EndStep();
    g_Profiler.FrameEnd();
    g_Profiler.Free();
    EXPECT_EQ(X(m_self), 7.0);
    EXPECT_EQ(g_calls, 2);

    Function_Replace("vm_test_update_self", &CountedOther);
    Run(p);
    Run(p);
    EXPECT_EQ(X(m_other), 14.0);
    EXPECT_EQ(X(m_self), 7.0);
    EXPECT_EQ(g_calls, 6);

    Function_Replace("vm_test_update_self", &CountedSelf);
    Run(p);
    EXPECT_EQ(X(m_self), 9.0);
    EXPECT_EQ(X(m_other), 14.0);
    EXPECT_EQ(g_calls, 6);
}

// A number property and a string operand: the add's own error, and the 0
// it gives stored.
TEST_F(VMPropertyUpdates, AStringOperandGetsTheAddsError)
{
    Program p = Update(m_id);
    Run(p);
    Run(p);
    ClearReports();
    Run(p, true);
    EXPECT_TRUE(Reported("DoAdd :: Execution Error")) << LastError();
    EXPECT_EQ(X(m_self), 0.0);
}

// An update that ends a script's code goes on into the script's return of
// 0 as the loop would: called for its value, as a statement, from code that
// goes on after it, with a string operand, and as the outermost code (no
// call to return from), each as the plain instructions give it.
TEST_F(VMPropertyUpdates, AnUpdateEndingAScriptReturnsAsTheLoopWould)
{
    struct Case {
        const char* what;
        bool text;       // the operand a string
        int caller;      // 0: returns the call's value, 1: drops it, 2: no call
        double want;     // the run's result
        double wantX;    // self's x after two runs
    };
    const std::vector<Case> cases = {
        {"its value returned", false, 0, 0, 5},
        {"as a statement", false, 1, 9, 5},
        {"a string operand", true, 0, 0, 0},
        {"the outermost code", false, 2, 0, 5},
    };
    for (const Case& c : cases) {
        double result[2] = {}, x[2] = {};
        std::string error[2];
        for (int plain = 0; plain < 2; ++plain) {
            m_self->GetSlot(0)->val = 1.0;
            // this.x = this.x + argument0, and nothing after it
            Asm update;
            const uint32_t xRef = 0xA0000000u | 100000u, argument0 = 0xA0000000u;
            update.Call(m_id, 0).Word(Asm::Make(0xC0, V, 0, uint16_t(-9))).Word(xRef);
            update.Word(Asm::Make(0xC0, V, 0, uint16_t(-13))).Word(argument0);
            update.Op(OP_ADD, V, V);
            update.Call(m_id, 0).Word(Asm::Make(0x45, V, V, uint16_t(-9))).Word(xRef);
            Scripts scripts({{"scr_update", update}}, 0);
            Asm main;
            if (c.caller == 2) {
                main = update;
            } else {
                main.PushVar(-13, 0).Call(100000, 1);
                if (c.caller == 1) main.Popz(V).PushD(9).Conv(D, V);
                main.Ret(V);
            }
            Program p(main);
            VMBuffer* b = c.caller == 2 ? p.code.m_bytecode : Script_Get(0)->m_code->m_bytecode;
            b->BuildIndex();
            p.code.m_bytecode->BuildIndex();
            // The one-step form at the first instruction, or the plain push.
            EXPECT_NE(&VM_SelfPropertyPush, b->decoded[0].handler) << c.what;
            if (plain) b->decoded[0].handler = &VM_SelfPropertyPush;
            for (int run = 0; run < 2; ++run) {
                ClearReports();
                RValue arg, out;
                RValue_SetReal(&arg, 2);
                if (c.text) RValue_SetString(&arg, "s");
                RValue_SetUndefined(&out);
                p.Run(&out, VM_InstanceOf(m_self), VM_InstanceOf(m_other), 1, &arg);
                result[plain] = RValue_Kind(&out) == VALUE_REAL ? out.val : -1;
                RValue_Release(&out);
                RValue_Release(&arg);
            }
            x[plain] = X(m_self);
            error[plain] = LastError();
        }
        EXPECT_EQ(result[1], result[0]) << c.what;
        EXPECT_EQ(x[1], x[0]) << c.what;
        EXPECT_EQ(error[1], error[0]) << c.what;
        if (c.caller != 2) {
            EXPECT_EQ(c.want, result[0]) << c.what;
        }
        EXPECT_EQ(c.wantX, x[0]) << c.what;
    }
}

} // namespace VM_PropertyUpdates_test
