// Builtins whose call only gives self, other or the global object: the VM
// pushes the value itself, and makes the call again wherever the call
// could be seen (a replaced handler, a profiled frame, arguments).
#include <gtest/gtest.h>

#include "Code/Builtin_DirectForm.h"
#include "Code/Builtin_Table.h"
#include "Code/GlobalScriptObject.h"
#include "Code/VMTestUtil.h"
#include "Code/VM_Instances.h"
#include "Code/ZuObjectBase.h"
#include "Debug/Profiler.h"

namespace VM_DirectBuiltins_test {

using namespace vmasm;
using namespace vmtest;

namespace {

int g_calls = 0;

void SetObjectResult(RValue* result, CInstance* instance)
{
    result->pObj = VM_ObjectOf(instance);
    result->flags = 0;
    result->kind = VALUE_OBJECT;
}

void CountedSelf(RValue* result, CInstance* self, CInstance*, int32_t, RValue*)
{
    ++g_calls;
    SetObjectResult(result, self);
}

void CountedOther(RValue* result, CInstance*, CInstance* other, int32_t, RValue*)
{
    ++g_calls;
    SetObjectResult(result, other);
}

int32_t IdOf(const char* name, BuiltinHandler handler)
{
    int32_t id = -1;
    if (!Builtin_FindByName(name, &id)) {
        Builtin_Register(name, handler, 0, 0);
        Builtin_FindByName(name, &id);
    }
    return id;
}

class VMDirectBuiltins : public VMTest {
protected:
    void SetUp() override
    {
        VMTest::SetUp();
        g_calls = 0;
        m_self = RValue_NewObject(&m_selfValue);
        m_other = RValue_NewObject(&m_otherValue);
        m_id = IdOf("vm_test_self_object", &CountedSelf);
        Function_Replace("vm_test_self_object", &CountedSelf);
        Builtin_SetDirectForm(&CountedSelf, BuiltinDirectForm::SelfObject);
    }
    void TearDown() override
    {
        Builtin_SetDirectForm(&CountedSelf, BuiltinDirectForm::None);
        Function_Replace("vm_test_self_object", &CountedSelf);
        VMTest::TearDown();
    }
    // Runs the program with self and other and gives its result's object.
    ZuObjectBase* Run(Program& p)
    {
        RValue result;
        RValue_SetUndefined(&result);
        EXPECT_TRUE(p.Run(&result, VM_InstanceOf(m_self), VM_InstanceOf(m_other)));
        EXPECT_EQ(RValue_Kind(&result), uint32_t(VALUE_OBJECT));
        EXPECT_EQ(result.flags, 0u);
        return RValue_Kind(&result) == VALUE_OBJECT ? result.pObj : nullptr;
    }

    RValue m_selfValue, m_otherValue;
    ZuObjectBase* m_self = nullptr;
    ZuObjectBase* m_other = nullptr;
    int32_t m_id = -1;
};

} // namespace

TEST_F(VMDirectBuiltins, SelfIsPushedWithoutTheCallUntilTheCallCouldBeSeen)
{
    Asm a;
    a.Call(m_id, 0).Ret(V);
    Program p(a);
    EXPECT_EQ(Run(p), m_self);
    EXPECT_EQ(Run(p), m_self);
    EXPECT_EQ(g_calls, 0);

    // A profiled frame times every builtin call: the call is made.
    g_Profiler.Start(nullptr, 0);
    g_Profiler.Enable(true);
    g_Profiler.FrameStart();
    g_Profiler.BeginStep();
    EXPECT_EQ(Run(p), m_self);
    g_Profiler.EndStep();
    g_Profiler.FrameEnd();
    g_Profiler.Free();
    EXPECT_EQ(g_calls, 1);

    // A handler replaced after the code was loaded runs in its place.
    Function_Replace("vm_test_self_object", &CountedOther);
    EXPECT_EQ(Run(p), m_other);
    EXPECT_EQ(g_calls, 2);
    // And the declared one, put back, is pushed again.
    Function_Replace("vm_test_self_object", &CountedSelf);
    EXPECT_EQ(Run(p), m_self);
    EXPECT_EQ(g_calls, 2);
    // A declaration taken back makes the call.
    Builtin_SetDirectForm(&CountedSelf, BuiltinDirectForm::None);
    EXPECT_EQ(Run(p), m_self);
    EXPECT_EQ(g_calls, 3);
}

TEST_F(VMDirectBuiltins, ACallWithArgumentsIsMadeAndEachFormGivesItsObject)
{
    Asm withArgument;
    withArgument.PushI(7).Conv(I, V).Call(m_id, 1).Ret(V);
    Program p(withArgument);
    EXPECT_EQ(Run(p), m_self);
    EXPECT_EQ(g_calls, 1);

    const struct {
        BuiltinDirectForm form;
        ZuObjectBase* expected;
    } cases[] = {
        {BuiltinDirectForm::SelfObject, m_self},
        {BuiltinDirectForm::OtherObject, m_other},
        {BuiltinDirectForm::GlobalObject, GlobalScriptObject()},
    };
    for (const auto& c : cases) {
        // The form is what the builtin declares, whatever its handler would
        // make of it (here: self each time).
        Builtin_SetDirectForm(&CountedSelf, c.form);
        Asm a;
        a.Call(m_id, 0).Ret(V);
        Program q(a);
        EXPECT_EQ(Run(q), c.expected) << int(c.form);
    }
    EXPECT_EQ(g_calls, 1);
}

} // namespace VM_DirectBuiltins_test
