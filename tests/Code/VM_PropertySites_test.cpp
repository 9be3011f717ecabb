// A property access site meeting an object that was disposed and came back
// from the free list at the same address with another map: the site must
// read the new object's property, not the node it kept for the old one.
#include <gtest/gtest.h>

#include "Code/GC.h"
#include "Code/ObjectHooks.h"
#include "Code/VMTestUtil.h"
#include "Code/ZuObjectBase.h"

namespace VM_PropertySites_test {

using namespace vmasm;
using namespace vmtest;

namespace {

// The own-property hook the test's objects share: the plain property model.
void PlainHook(ZuObjectBase*, RValue*, const char*) {}

class VMPropertySites : public VMTest {
protected:
    void SetUp() override
    {
        VMTest::SetUp();
        CodeObjectHooks hooks{};
        hooks.plainGetOwnProperty = &PlainHook;
        Code_SetObjectHooks(&hooks);
    }
    void TearDown() override
    {
        Code_SetObjectHooks(nullptr);
        VMTest::TearDown();
    }
    // A plain object whose properties (key: variable slot) are set in order.
    static ZuObjectBase* Make(std::initializer_list<std::pair<int32_t, double>> properties)
    {
        ZuObjectBase* o = ZuObjectBase_Alloc(0, VALUE_UNSET, false);
        o->m_getOwnProperty = &PlainHook;
        for (const auto& [slot, value] : properties) {
            RValue* node = o->GetSlot(slot);
            RValue_SetReal(node, value);
            node->flags = RVALUE_FLAG_WRITABLE | RVALUE_FLAG_ENUMERABLE | RVALUE_FLAG_CONFIGURABLE;
        }
        return o;
    }
    // o.x (x: slot 0) of the object in argument 0, through the one site of p.
    static double ReadX(Program& p, ZuObjectBase* o)
    {
        RValue arg;
        arg.pObj = o;
        arg.flags = 0;
        arg.kind = VALUE_OBJECT;
        RValue result;
        RValue_SetUndefined(&result);
        EXPECT_TRUE(p.Run(&result, nullptr, nullptr, 1, &arg));
        EXPECT_EQ(RValue_Kind(&result), uint32_t(VALUE_REAL));
        return result.val;
    }
};

} // namespace

TEST_F(VMPropertySites, AnObjectRecycledAtTheSameAddressIsReadAfresh)
{
    // push.v argument 0; push.v (object on the stack).x; ret.v
    Asm a;
    a.Word(Asm::Make(0xC0, V, 0, uint16_t(-13))).Word(0xA0000000u);
    a.Word(Asm::Make(0xC0, V, 0, uint16_t(-9))).Word(0xA0000000u | 100000u);
    a.Ret(V);
    Program p(a);
    ZuObjectBase* first = Make({{0, 1.0}});
    EXPECT_EQ(ReadX(p, first), 1.0);
    first->GetSlot(0)->val = 2.0;
    EXPECT_EQ(ReadX(p, first), 2.0);
    // Disposed: its node goes back to the pool. The next object takes the
    // same address and, for y (slot 1, set first), the node x had.
    ZuObjectBase_Dispose(first);
    ZuObjectBase* second = Make({{1, 30.0}, {0, 3.0}});
    ASSERT_EQ(second, first) << "the free list gave another address";
    EXPECT_EQ(ReadX(p, second), 3.0);
    ZuObjectBase_Dispose(second);
}

} // namespace VM_PropertySites_test
