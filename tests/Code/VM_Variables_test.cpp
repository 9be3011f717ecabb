#include <gtest/gtest.h>

#include "Code/GC.h"
#include "Code/GlobalScriptObject.h"
#include "Code/VMTestUtil.h"
#include "Code/ValueTestUtil.h"
#include "Code/ZuObjectBase.h"
#include "Platform/SharedString.h"

namespace VM_Variables_test {

using namespace vmasm;
using namespace vmtest;

namespace {

constexpr uint32_t kNewGlobalFlags = RVALUE_FLAG_ENUMERABLE | RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE;

class VMGlobals : public VMTest {
protected:
    void SetUp() override
    {
        VMTest::SetUp();
        m_saved = GlobalScriptObject();
        GlobalScriptObject_Create(4);
    }
    void TearDown() override
    {
        ZuObjectBase_Dispose(GlobalScriptObject());
        GlobalScriptObject_Set(m_saved);
        VMTest::TearDown();
    }
    ZuObjectBase* m_saved = nullptr;
};

} // namespace

// global.g1 = value; return global.g1 — over what the slot held before: a
// store keeps the flags of a slot that held a value, gives a new global the
// flags of a fresh one, and lets go of what it replaces.
TEST_F(VMGlobals, StoresKeepTheSlotsFlagsAndReleaseWhatTheyReplace)
{
    enum Push { kReal3, kInt64_5, kBool };
    struct Case {
        const char* name;
        RValue before;
        uint32_t beforeFlags;
        Push push;
        uint32_t kind;
        double real;  // for reals and bools
        uint32_t flags;
    };
    SharedString* text = new SharedString("held");
    RValue held = vt::Make(VALUE_STRING);
    held.pStr = text;
    const Case cases[] = {
        {"unset to real", vt::Unset(), 0, kReal3, VALUE_REAL, 3, kNewGlobalFlags},
        {"real to real", vt::Real(1), RVALUE_FLAG_WRITABLE, kReal3, VALUE_REAL, 3, RVALUE_FLAG_WRITABLE},
        {"real to real, no flags", vt::Real(1), 0, kReal3, VALUE_REAL, 3, 0},
        {"real to int64", vt::Real(1), RVALUE_FLAG_ENUMERABLE, kInt64_5, VALUE_INT64, 0, RVALUE_FLAG_ENUMERABLE},
        {"real to bool", vt::Real(1), 0, kBool, VALUE_BOOL, 1, 0},
        {"bool to real", vt::Bool(0), RVALUE_FLAG_CONFIGURABLE, kReal3, VALUE_REAL, 3, RVALUE_FLAG_CONFIGURABLE},
        {"string to real", held, RVALUE_FLAG_CONFIGURABLE, kReal3, VALUE_REAL, 3, RVALUE_FLAG_CONFIGURABLE},
        {"int64 to real", vt::Int64(9), 0, kReal3, VALUE_REAL, 3, 0},
    };
    for (const Case& c : cases) {
        RValue* slot = GlobalScriptObject()->GetSlot(1);
        RValue_Release(slot);
        *slot = c.before;
        if (c.before.kind == VALUE_STRING) text->IncRef();  // the slot's own reference
        slot->flags = c.beforeFlags;
        Asm a;
        if (c.push == kReal3) a.PushD(3).Conv(D, V);
        else if (c.push == kInt64_5) a.PushL(5).Conv(L, V);
        else a.PushBool(true).Conv(B, V);
        a.PopVar(-5, 100001).PushVar(-5, 100001).Ret(V);
        Program p(a);
        vt::Held r;
        EXPECT_TRUE(p.Run(&r.v)) << c.name;
        EXPECT_EQ(0, ErrorCount()) << c.name << ": " << LastError();
        slot = GlobalScriptObject()->GetSlot(1);
        EXPECT_EQ(c.kind, slot->kind) << c.name;
        EXPECT_EQ(c.flags, slot->flags) << c.name;
        EXPECT_EQ(c.kind, r.v.kind) << c.name;
        if (c.kind == VALUE_INT64) {
            EXPECT_EQ(5, slot->v64) << c.name;
            EXPECT_EQ(5, r.v.v64) << c.name;
        } else {
            EXPECT_EQ(c.real, slot->val) << c.name;
            EXPECT_EQ(c.real, r.v.val) << c.name;
        }
        EXPECT_EQ(1, text->RefCount()) << c.name;
    }
    SharedString_Release(text);
}

// The same store into a global past the object's slots, or with no global
// object at all, fails with the message the general store gives.
TEST_F(VMGlobals, StoreWithNowhereToGoIsReported)
{
    ZuObjectBase* global = GlobalScriptObject();
    for (const bool withObject : {true, false}) {
        ClearReports();
        GlobalScriptObject_Set(withObject ? global : nullptr);
        Asm a;
        a.PushD(3).Conv(D, V).PopVar(-5, withObject ? 100000 + 5000 : 100001);
        Program p(a);
        p.Run(nullptr);
        GlobalScriptObject_Set(global);
        EXPECT_EQ(1u, Reports().size()) << withObject;
        EXPECT_NE(std::string::npos, LastError().find("Variable set failed")) << withObject << ": " << LastError();
    }
}

}  // namespace VM_Variables_test
