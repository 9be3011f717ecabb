#include <gtest/gtest.h>

#include <vector>

#include "Code/Builtin_Table.h"
#include "Code/GC.h"
#include "Code/VMTestUtil.h"
#include "Code/VM_Frame.h"
#include "Code/VM_Instances.h"
#include "Code/ZuObjectBase.h"

namespace VM_With_test {

using namespace vmasm;
using namespace vmtest;

namespace {

// Object n stands for n + 1 live instances.
std::vector<ZuObjectBase*> g_targets;
void CollectFirst(int32_t target, VMTargetList* out)
{
    if (target >= 0 && target < int32_t(g_targets.size()))
        for (int32_t i = 0; i <= target; ++i) out->Add(VM_InstanceOf(g_targets[size_t(i)]));
}

std::vector<CInstance*> g_seen;
void RecordSelf(RValue* result, CInstance* self, CInstance*, int32_t, RValue*)
{
    g_seen.push_back(self);
    RValue_SetReal(result, 0);
}

int32_t RecorderId()
{
    int32_t id = -1;
    if (!Builtin_FindByName("vm_with_test_record", &id)) {
        Builtin_Register("vm_with_test_record", &RecordSelf, 0, 0);
        Builtin_FindByName("vm_with_test_record", &id);
    }
    return id;
}

class VMWith : public VMTest {
protected:
    void SetUp() override
    {
        VMTest::SetUp();
        m_access = VM_GetInstanceAccess();
        for (int i = 0; i < 4; ++i) g_targets.push_back(ZuObjectBase_Alloc(4, VALUE_UNSET, true));
        VMInstanceAccess access{&CollectFirst, nullptr, nullptr, nullptr, nullptr};
        VM_SetInstanceAccess(&access);
        g_seen.clear();
    }
    void TearDown() override
    {
        VM_SetBranchBudget(0);
        VM_SetInstanceAccess(&m_access);
        for (ZuObjectBase* o : g_targets) ZuObjectBase_Dispose(o);
        g_targets.clear();
        // The recorder row would stop a later test's registrar from filling
        // the table, which it does only when the table is empty.
        Code_Function_Free();
        VMTest::TearDown();
    }
    static CInstance* T(int i) { return VM_InstanceOf(g_targets[size_t(i)]); }
    VMInstanceAccess m_access{};
};

} // namespace

// with (object 2) { record; with (object 3) record; record }: every
// iteration of the outer block runs the inner one over its own targets, and
// each block goes on from its own next target after the inner one closed.
// The same run with a branch budget visits the same targets and spends one
// branch per jump back into a body.
TEST_F(VMWith, NestedBlocksOverManyTargetsKeepTheirOrderWithAndWithoutABudget)
{
    const int32_t record = RecorderId();
    Asm a;
    a.PushI(2).PushEnv("outerEnd").Label("outer").Call(record, 0).Popz(V)
        .PushI(3).PushEnv("innerEnd").Label("inner").Call(record, 0).Popz(V)
        .Label("innerEnd").PopEnv("inner")
        .Call(record, 0).Popz(V)
        .Label("outerEnd").PopEnv("outer")
        .Call(record, 0).Popz(V);
    std::vector<CInstance*> want;
    for (int outer : {2, 1, 0}) {
        want.push_back(T(outer));
        for (int inner : {3, 2, 1, 0}) want.push_back(T(inner));
        want.push_back(T(outer));  // self is the outer target again
    }
    want.push_back(T(0));  // the caller's self after the block
    // 2 jumps back in the outer block, 3 in each of its 3 inner blocks.
    const int64_t jumps = 2 + 3 * 3;
    for (const int64_t budget : {int64_t(0), int64_t(1000)}) {
        g_seen.clear();
        VM_SetBranchBudget(budget);
        Program p(a);
        EXPECT_TRUE(p.Run(nullptr, T(0), nullptr));
        EXPECT_EQ(want, g_seen) << budget;
        EXPECT_EQ(budget ? budget - jumps : 0, VM_BranchBudget());
        EXPECT_EQ(0, ErrorCount()) << LastError();
    }
}

// A budget that runs out inside a with-block stops the code at the jump
// back, whether or not that jump was taken before.
TEST_F(VMWith, BudgetEndingInsideABlockStopsAtTheJumpBack)
{
    const int32_t record = RecorderId();
    Asm a;
    a.PushI(3).PushEnv("end").Label("body").Call(record, 0).Popz(V).Label("end").PopEnv("body")
        .Call(record, 0).Popz(V);
    for (const int64_t budget : {1, 2, 3}) {
        g_seen.clear();
        ClearReports();
        VM_SetBranchBudget(budget);
        Program p(a);
        p.Run(nullptr, T(0), nullptr);
        EXPECT_EQ(size_t(budget), g_seen.size()) << budget;
        EXPECT_TRUE(Reported("VM branch budget used up")) << budget;
    }
}

// A popenv whose jump back leaves the code faults on the first jump, as
// any with-block jump does.
TEST_F(VMWith, JumpBackOutsideTheCodeFaults)
{
    const int32_t record = RecorderId();
    Asm a;
    a.PushI(3).PushEnv("end").Label("body").Call(record, 0).Popz(V).Label("end");
    a.Word((0xBBu << 24) | 0x7FFFu);  // popenv jumping far past the end
    Program p(a);
    p.Run(nullptr, T(0), nullptr);
    EXPECT_EQ(size_t(1), g_seen.size());
    EXPECT_TRUE(Reported("Branch target lies outside the code"));
}

}  // namespace VM_With_test
