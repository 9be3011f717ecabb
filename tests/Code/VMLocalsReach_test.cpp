// Which code can reach the locals object of the call running it: every
// instruction counts, wherever it lies, and anything that may name a local
// (a scope read from the stack, the scope chain, an enclosing call's
// argument) counts as reaching them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Code/VM_LocalsReach.h"
#include "Code/VMAssembler.h"

namespace VMLocalsReach_test {

using namespace vmasm;

namespace {

struct Case {
    const char* name;
    Asm code;
    bool reaches;
};

// The argument selector of push.v scope -13: argument a of the call `up`
// scopes out.
constexpr int32_t Argument(int32_t a, int32_t up)
{
    return a | (up << 8);
}

Asm Ending(Asm a)
{
    return a.Ret(V);
}

} // namespace

TEST(VMLocalsReach, EachWayOfNamingALocalIsFoundAnywhereInTheCode)
{
    // A builtin id with no row: its call reaches nothing.
    constexpr int32_t kNoRow = FUNCTION_ID_SCRIPT_BASE - 1;
    const std::vector<Case> cases = {
        {"constants and a return", Ending(Asm().PushD(1)), false},
        {"self, other and global variables", Ending(Asm().PushVar(-1, 100000).PushVar(-2, 100001).PopVar(-5, 100002).PushVar(-6, 100003)), false},
        {"the call's own argument", Ending(Asm().PushVar(-13, Argument(1, 0))), false},
        {"a script call and a builtin call", Ending(Asm().PushD(1).Call(FUNCTION_ID_SCRIPT_BASE + 3, 1).Call(kNoRow, 1)), false},
        {"push.l", Ending(Asm().PushLocal(100000)), true},
        {"push.v of a local", Ending(Asm().PushVar(-7, 100002)), true},
        {"pop.v into a local", Asm().PushD(1).PopVar(-7, 100000).Exit(), true},
        {"a local or self's variable", Ending(Asm().PushVar(-8, 100000)), true},
        {"the scope chain", Ending(Asm().PushVar(-12, 100000)), true},
        {"an enclosing call's argument", Ending(Asm().PushVar(-13, Argument(0, 1))), true},
        {"a scope read from the stack",
         Ending(Asm().PushI(-7).Word(Asm::Make(0xC0, V, 0, 0)).Word(Ref(100000) & ~0x20000000u)), true},
        {"script_execute, which may run anything", Ending(Asm().PushD(1).Call(FUNCTION_ID_SCRIPT_EXECUTE, 1)), true},
        {"a local's store after the exit, where no path goes", Asm().Exit().PushD(1).PopVar(-7, 100000), true},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = c.code.Build();
        EXPECT_EQ(VM_CodeReachesLocals(bytes.data(), int32_t(bytes.size())), c.reaches) << c.name;
    }
}

// A local's push whose operand the code cuts off never runs; what lies
// before it still counts.
TEST(VMLocalsReach, ATruncatedLastInstructionIsNotLookedAt)
{
    const std::vector<uint8_t> bytes = Asm().PushD(1).PushLocal(100000).Build();
    EXPECT_FALSE(VM_CodeReachesLocals(bytes.data(), int32_t(bytes.size()) - 4));
    EXPECT_TRUE(VM_CodeReachesLocals(bytes.data(), int32_t(bytes.size())));
    EXPECT_FALSE(VM_CodeReachesLocals(nullptr, 0));
}

} // namespace VMLocalsReach_test
