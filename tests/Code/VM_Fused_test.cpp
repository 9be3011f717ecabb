// Fused runs must behave exactly as their instructions one by one: each
// program runs twice, with its fused runs and with the plain handlers put
// back, and the results, reports, branch counts and fault offsets compared.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Code/GC.h"
#include "Code/GlobalScriptObject.h"
#include "Code/MathEpsilon.h"
#include "Code/VM.h"
#include "Code/VMTestUtil.h"
#include "Code/VM_Format.h"
#include "Code/VM_ConstantPush.h"
#include "Code/VM_ElementSteps.h"
#include "Code/VM_Fused.h"
#include "Code/VM_Handlers.h"
#include "Code/VM_Instances.h"
#include "Code/VM_Stack.h"
#include "Code/VM_Strings.h"
#include "Code/ValueTestUtil.h"
#include "Code/Value_ToNewText.h"
#include "Code/ZuObjectBase.h"
#include "Platform/SharedString.h"

namespace VM_Fused_test {

using namespace vmasm;
using namespace vmtest;

namespace {

// Locals 0-3 are a, b, c, d.
constexpr int32_t kA = 100000, kB = 100001, kC = 100002;

struct Outcome {
    bool ok = false;
    uint32_t kind = 0;
    std::string value;
    std::vector<std::string> reports;
    std::string lastError;
    uint32_t branches = 0;
    int32_t fusedRuns = 0;
    int32_t loopingRuns = 0;  // runs from which a cycle of runs is reached
    int32_t loopSteps = 0;  // loop steps that run their head's compare too
    int32_t elementSteps = 0;  // a[i] steps from a local's push (counted on the plain way)
    int32_t immediateSteps = 0;  // an immediate's push with its operator (counted on the plain way)
    std::vector<std::string> locals;  // the caller's locals object after the run
    std::vector<std::string> globals;  // the global object's slots after the run, with their flags
    std::vector<std::string> selfSlots;  // self's variables after the run (with m_withSelf)
};

class VMFused : public VMTest {
protected:
    void SetUp() override
    {
        VMTest::SetUp();
        // Self here is a bare variable holder, not a room instance: the
        // VM's own instance access, not the room's, answers for it.
        m_savedAccess = VM_GetInstanceAccess();
        VM_SetInstanceAccess(nullptr);
        m_savedGlobal = GlobalScriptObject();
        m_global = GlobalScriptObject_Create(4);
        VM_SetGameStrings({"text", "7"});
    }
    void TearDown() override
    {
        VM_SetGameStrings({});
        VM_SetBranchBudget(0);
        GlobalScriptObject_Set(m_savedGlobal);
        VM_SetInstanceAccess(&m_savedAccess);
        VMTest::TearDown();
    }

    // The code runs with a locals object of its caller, which outlives the
    // run (and so shows what the run left in it, faults included).
    Outcome RunOnce(const Asm& a, bool fused, std::vector<RValue> args, int64_t budget, int32_t localSlots)
    {
        Program p(a);
        VMBuffer* b = p.code.m_bytecode;
        b->BuildIndex();
        Outcome o;
        for (int32_t n = 0; n < b->instructionCount; ++n) {
            const VMFusedOp* run = VM_FusedRunAt(b, n);
            if (!run) continue;
            EXPECT_EQ(n, run->cursor);
            ++o.fusedRuns;
            if (run->loops) ++o.loopingRuns;
            if (VM_FusedStepsIntoHead(b, n)) ++o.loopSteps;
            if (fused) continue;
            VMDecoded& d = b->decoded[n];
            d.handler = run->plain;
            d.operand = VM_HasOperandBytes(d.word) ? b->data + d.pc + 4 : nullptr;
        }
        // The plain way also runs a[i]'s push, conversion and access, and an
        // immediate and its operator, one by one.
        for (int32_t n = 0; n < b->instructionCount && !fused; ++n) {
            VMDecoded& d = b->decoded[n];
            if (d.handler == &VM_PushElementAtLocal || d.handler == &VM_StoreElementAtLocal) {
                ++o.elementSteps;
                d.handler = &VM_LocalPushFast;
            }
            if (d.handler == &VM_PushImmediateAdd || d.handler == &VM_PushImmediateSub ||
                d.handler == &VM_PushImmediateMul) {
                ++o.immediateSteps;
                d.handler = &PushImmediate;
            }
        }
        // Each run starts from the same globals (or with no global object).
        GlobalScriptObject_Set(m_noGlobalObject ? nullptr : m_global);
        for (int32_t i = 0; i < m_global->m_slotCount; ++i) {
            RValue* slot = &m_global->m_slots[i];
            RValue_Release(slot);
            *slot = i < int32_t(m_globalsAtStart.size()) ? m_globalsAtStart[size_t(i)] : vt::Unset();
        }
        ClearReports();
        Error_ResetState();
        VM_SetBranchBudget(budget);
        const uint32_t before = VM_BranchCount();
        vt::Held r;
        ZuObjectBase* locals = VM_CreateLocals(localSlots);
        // Self, when wanted, starts with four unset variables each time.
        ZuObjectBase* self = m_withSelf ? ZuObjectBase_Alloc(4, VALUE_UNSET, true) : nullptr;
        o.ok = VM_RunCode(&p.code, self ? VM_InstanceOf(self) : nullptr, nullptr, &r.v, locals,
                          int32_t(args.size()), args.empty() ? nullptr : args.data(), nullptr);
        VM_SetBranchBudget(0);
        if (self) {
            for (int32_t i = 0; i < self->m_slotCount; ++i) {
                char* text = Value_ToNewText(&self->m_slots[i]);
                o.selfSlots.push_back(text ? text : "");
                MemoryManager_Free(text);
            }
            ZuObjectBase_Dispose(self);
        }
        for (int32_t i = 0; i < locals->m_slotCount && locals->m_slots; ++i) {
            char* local = Value_ToNewText(&locals->m_slots[i]);
            o.locals.push_back(local ? local : "");
            MemoryManager_Free(local);
        }
        VM_DisposeLocals(locals);
        for (int32_t i = 0; i < m_global->m_slotCount; ++i) {
            char* text = Value_ToNewText(&m_global->m_slots[i]);
            o.globals.push_back(std::string(text ? text : "") + " flags " + std::to_string(m_global->m_slots[i].flags));
            MemoryManager_Free(text);
        }
        GlobalScriptObject_Set(m_global);
        o.branches = VM_BranchCount() - before;
        o.kind = RValue_Kind(&r.v);
        char* text = Value_ToNewText(&r.v);
        o.value = text ? text : "";
        MemoryManager_Free(text);
        o.reports = Reports();
        o.lastError = LastError();
        return o;
    }

    // Runs fused and plain, expects the same outcome; returns it.
    Outcome Same(const Asm& a, std::vector<RValue> args = {}, int64_t budget = 0, int32_t localSlots = 4)
    {
        const Outcome f = RunOnce(a, true, args, budget, localSlots);
        const Outcome p = RunOnce(a, false, args, budget, localSlots);
        EXPECT_GT(f.fusedRuns, 0) << "no run was fused";
        EXPECT_EQ(p.ok, f.ok);
        EXPECT_EQ(p.kind, f.kind);
        EXPECT_EQ(p.value, f.value);
        EXPECT_EQ(p.reports, f.reports);
        EXPECT_EQ(p.lastError, f.lastError);
        EXPECT_EQ(p.branches, f.branches);
        EXPECT_EQ(p.locals, f.locals);
        EXPECT_EQ(p.globals, f.globals);
        EXPECT_EQ(p.selfSlots, f.selfSlots);
        return f;
    }

    ZuObjectBase* m_savedGlobal = nullptr;
    ZuObjectBase* m_global = nullptr;  // four slots in an array
    // What the global slots hold when a run starts (reals only; the rest
    // unset), and whether the run meets no global object at all.
    std::vector<RValue> m_globalsAtStart;
    bool m_noGlobalObject = false;
    bool m_withSelf = false;
    VMInstanceAccess m_savedAccess{};
};

RValue Real(double d)
{
    RValue v;
    RValue_SetReal(&v, d);
    return v;
}

// Sets a local from a real.
void SetLocal(Asm& a, int32_t id, double d)
{
    a.PushD(d).Conv(D, V).PopVar(-7, id);
}
// Sets a local from game string 0 or 1.
void SetLocalText(Asm& a, int32_t id, int32_t string)
{
    a.PushS(string).Conv(S, V).PopVar(-7, id);
}

} // namespace

// Every comparison kind, both branch forms, differences inside and outside
// the epsilon, NaN, an integer constant and a second local on the right.
TEST_F(VMFused, CompareAndBranchDecidesAsThePlainLoop)
{
    const double e = Math_GetEpsilon();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double lefts[] = {1, 2, 2 + e / 2, 3, nan};
    for (uint32_t kind = 1; kind <= 6; ++kind) {
        for (double left : lefts) {
            for (int onTrue = 0; onTrue < 2; ++onTrue) {
                for (int local = 0; local < 2; ++local) {
                    SCOPED_TRACE("kind " + std::to_string(kind) + " left " + std::to_string(left) + " onTrue " +
                                 std::to_string(onTrue) + " local " + std::to_string(local));
                    Asm a;
                    SetLocal(a, kA, left);
                    SetLocal(a, kB, 2);
                    a.PushVar(-7, kA);
                    if (local) a.PushVar(-7, kB);
                    else a.PushI(2);
                    a.Set(kind, local ? V : I, V);
                    if (onTrue) a.BrTrue("taken");
                    else a.BrFalse("taken");
                    a.PushI(0).Conv(I, V).Ret(V).Label("taken").PushI(1).Conv(I, V).Ret(V);
                    const Outcome o = Same(a);
                    EXPECT_TRUE(o.reports.empty());
                }
            }
        }
    }
}

// Operands that are not reals go the plain way, with its results and
// messages: strings, unset locals, missing arguments, a string target of a
// store, and integer constants wider than an immediate.
TEST_F(VMFused, OtherOperandsGoThePlainWay)
{
    struct Case {
        const char* what;
        std::function<void(Asm&)> build;
        int32_t argc;
    };
    const std::vector<Case> cases = {
        {"string left of a compare",
         [](Asm& a) {
             SetLocalText(a, kA, 1);
             a.PushVar(-7, kA).PushI(7).Set(3, I, V).BrTrue("t").PushI(0).Conv(I, V).Ret(V);
             a.Label("t").PushI(1).Conv(I, V).Ret(V);
         },
         0},
        {"unset local in a compare",
         [](Asm& a) {
             SetLocal(a, kA, 1);
             a.PushVar(-7, kA).PushVar(-7, kC).Set(1, V, V).BrFalse("t").PushI(0).Conv(I, V).Ret(V);
             a.Label("t").PushI(1).Conv(I, V).Ret(V);
         },
         0},
        {"string added to a real",
         [](Asm& a) {
             SetLocalText(a, kA, 0);
             SetLocal(a, kB, 4);
             a.PushVar(-7, kA).PushVar(-7, kB).Op(OP_ADD, V, V).PopVar(-7, kC).PushVar(-7, kC).Ret(V);
         },
         0},
        {"strings concatenated into a local",
         [](Asm& a) {
             SetLocalText(a, kA, 0);
             SetLocalText(a, kB, 1);
             a.PushVar(-7, kA).PushVar(-7, kB).Op(OP_ADD, V, V).PopVar(-7, kA).PushVar(-7, kA).Ret(V);
         },
         0},
        {"real stored over a string",
         [](Asm& a) {
             SetLocalText(a, kC, 0);
             SetLocal(a, kA, 5);
             a.PushVar(-7, kA).PushInt(100000).Op(OP_SUB, I, V).PopVar(-7, kC).PushVar(-7, kC).Ret(V);
         },
         0},
        {"difference left on the stack",
         [](Asm& a) {
             SetLocal(a, kA, 5);
             a.PushVar(-7, kA).PushInt(70000).Op(OP_SUB, I, V).Ret(V);
         },
         0},
        {"string and a constant left on the stack",
         [](Asm& a) {
             SetLocalText(a, kA, 1);
             a.PushVar(-7, kA).PushI(1).Op(OP_ADD, I, V).Ret(V);
         },
         0},
        {"unset local incremented",
         [](Asm& a) { a.PushVar(-7, kA).PushI(1).Op(OP_ADD, I, V).PopVar(-7, kA).PushVar(-7, kA).Ret(V); },
         0},
        {"argument past the count",
         [](Asm& a) {
             a.PushVar(-13, 0).PushVar(-13, 3).Op(OP_ADD, V, V).PopVar(-7, kA).PushVar(-7, kA).Ret(V);
         },
         1},
        {"arguments added",
         [](Asm& a) {
             a.PushVar(-13, 0).PushVar(-13, 1).Op(OP_SUB, V, V).PopVar(-7, kA).PushVar(-7, kA).Ret(V);
         },
         2},
        {"argument compared with a constant, then less a constant",
         [](Asm& a) {
             a.PushVar(-13, 0).PushI(12).Set(1, I, V).BrTrue("t").PushVar(-13, 0).PushI(3).Op(OP_SUB, I, V).Ret(V);
             a.Label("t").PushI(1).Conv(I, V).Ret(V);
         },
         1},
        {"constant compared with a local, then an argument added to it",
         [](Asm& a) {
             SetLocal(a, kA, 4);
             a.PushVar(-7, kA).PushVar(-13, 1).Set(6, V, V).BrTrue("t").PushVar(-7, kA).PushVar(-13, 1);
             a.Op(OP_ADD, V, V).Ret(V).Label("t").PushI(1).Conv(I, V).Ret(V);
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Asm a;
        c.build(a);
        std::vector<RValue> args;
        for (int32_t i = 0; i < c.argc; ++i) args.push_back(Real(10 + i * 5));
        Same(a, args);
    }
}

// Counting loops: one made only of fused runs (run in a chain that keeps
// its count in registers), one with a plain instruction in its body (the
// runs go one by one, entered from the loop), and one whose caller's locals
// object has fewer slots than the code uses (the runs go the plain way).
// The same sum, the same number of branches counted (the message pump's
// clock), and a branch budget that ends inside the loop stops it at the
// same instruction with the same message and the same locals left: soon,
// and after thousands of branches (the chain counts branches in batches
// between the message pump's turns and the budget's end), at the test and
// at the jump back that ends the body.
TEST_F(VMFused, LoopsCountBranchesAndSpendTheBudgetAsThePlainLoop)
{
    struct Form {
        const char* what;
        bool plainInBody;
        int32_t localSlots;
    };
    for (const Form& form : {Form{"only fused runs", false, 4}, Form{"a plain instruction in the body", true, 4},
                             Form{"locals with one slot", false, 1}}) {
        SCOPED_TRACE(form.what);
        Asm a;
        SetLocal(a, kA, 0);
        SetLocal(a, kB, 1);
        a.Label("loop").PushVar(-7, kB).PushInt(5000).Set(2, I, V).BrFalse("done");
        if (form.plainInBody) a.PushVar(-7, kA).Popz(V);
        a.PushVar(-7, kA)
            .PushVar(-7, kB)
            .Op(OP_ADD, V, V)
            .PopVar(-7, kA)
            .PushVar(-7, kB)
            .PushI(1)
            .Op(OP_ADD, I, V)
            .PopVar(-7, kB)
            .Br("loop")
            .Label("done")
            .PushVar(-7, kA)
            .Ret(V);
        const Outcome whole = Same(a, {}, 0, form.localSlots);
        EXPECT_EQ(form.plainInBody ? 0 : whole.fusedRuns, whole.loopingRuns);
        if (form.localSlots == 1) continue;  // what the plain loop does there is all that counts
        EXPECT_EQ("12502500", whole.value);
        EXPECT_EQ(10001u, whole.branches);  // 5,001 tests and 5,000 jumps back
        for (int64_t budget : {1, 2, 3, 4, 7, 4095, 4096, 4097, 5003, 10000, 10001}) {
            SCOPED_TRACE("budget " + std::to_string(budget));
            const Outcome o = Same(a, {}, budget, form.localSlots);
            EXPECT_FALSE(o.reports.empty() && o.lastError.empty());
        }
    }
}

// A loop's step entered from its body (`i += c` and the jump back) runs its
// head's compare in the same step: every comparison kind, a constant bound
// in each encoding and a local one, steps up and down, and bodies that turn
// i or the bound into a string or i into NaN part way, entered from the
// body's last plain instruction and from a run last in it. Each loop also runs
// one branch later (the step's two branches meet the message pump's turn at
// either of them) and under budgets that end at the head, at the jump back
// and past the pump's turns: the same results, counts and messages.
TEST_F(VMFused, ALoopStepRunsItsHeadAsThePlainLoop)
{
    struct Kind {
        uint32_t kind;
        double start, bound;
        int16_t step;  // negative: i -= -step
    };
    const Kind kinds[] = {{1, 0, 3000, 1}, {2, 0, 3000, 1},  {3, 7, 7, 1},
                          {4, 0, 3000, 3}, {5, 3000, 0, -1}, {6, 3000, 1, -2}};
    constexpr int32_t kD = 100003;
    enum Body { kPlain, kIText, kBoundText, kINan };
    enum Bound { kTyped, kWide, kConverted, kLocal };
    for (const Kind& k : kinds) {
        for (const Bound bound : {kTyped, kWide, kConverted, kLocal}) {
            for (const Body body : {kPlain, kIText, kBoundText, kINan}) {
                if (body == kBoundText && bound != kLocal) continue;
                for (const bool later : {false, true}) {
                    for (const bool runLast : {false, true}) {
                        SCOPED_TRACE("kind " + std::to_string(k.kind) + " bound " + std::to_string(bound) + " body " +
                                     std::to_string(body) + (later ? " one branch later" : "") +
                                     (runLast ? " a run last in the body" : ""));
                        Asm a;
                        SetLocal(a, kA, k.start);
                        SetLocal(a, kB, k.bound);
                        SetLocal(a, kC, 0);
                        SetLocal(a, kD, 0);
                        if (later) a.Br("loop");
                        a.Label("loop").PushVar(-7, kA);
                        if (bound == kTyped) a.PushI(int16_t(k.bound));
                        else if (bound == kWide) a.PushInt(int32_t(k.bound));
                        else if (bound == kConverted) a.PushD(k.bound).Conv(D, V);
                        else a.PushVar(-7, kB);
                        a.Set(k.kind, bound == kTyped || bound == kWide ? I : V, V).BrFalse("done");
                        if (body != kPlain) {
                            // At c == 40 the body changes i or the bound; past
                            // 50 the loop ends (a string i may never reach
                            // the bound).
                            a.PushVar(-7, kC).PushI(50).Set(6, I, V).BrTrue("done");
                            a.PushVar(-7, kC).PushI(40).Set(3, I, V).BrFalse("keep");
                            if (body == kIText) SetLocalText(a, kA, 0);
                            else if (body == kBoundText) SetLocalText(a, kB, 1);
                            else SetLocal(a, kA, std::numeric_limits<double>::quiet_NaN());
                            a.Label("keep").PushVar(-7, kC).PushI(1).Op(OP_ADD, I, V).PopVar(-7, kC);
                        }
                        a.PushVar(-7, kA).Popz(V);
                        // A run last in the body goes on to the step's run.
                        if (runLast) a.PushVar(-7, kD).PushI(2).Op(OP_ADD, I, V).PopVar(-7, kD);
                        a.PushVar(-7, kA).PushI(int16_t(k.step < 0 ? -k.step : k.step));
                        a.Op(k.step < 0 ? OP_SUB : OP_ADD, I, V).PopVar(-7, kA).Br("loop");
                        a.Label("done").PushVar(-7, kA).Ret(V);
                        const Outcome o = Same(a);
                        EXPECT_EQ(1, o.loopSteps);
                        if (body != kPlain || later) continue;
                        EXPECT_TRUE(o.reports.empty());
                        for (int64_t budget : {1, 2, 3, 4, 4095, 4096, 4097, 5999, 6000}) {
                            SCOPED_TRACE("budget " + std::to_string(budget));
                            Same(a, {}, budget);
                        }
                    }
                }
            }
        }
    }
    // A bound in the step's own local, a step from another local and a
    // product are not such steps (they run as before).
    struct Other {
        const char* what;
        std::function<void(Asm&)> step;
    };
    const std::vector<Other> others = {
        {"i < i", [](Asm& a) { a.PushVar(-7, kA).PushI(1).Op(OP_ADD, I, V).PopVar(-7, kA); }},
        {"another local stepped", [](Asm& a) { a.PushVar(-7, kC).PushI(1).Op(OP_ADD, I, V).PopVar(-7, kA); }},
        {"a product", [](Asm& a) { a.PushVar(-7, kA).PushI(2).Op(OP_MUL, I, V).PopVar(-7, kA); }},
    };
    for (const Other& other : others) {
        SCOPED_TRACE(other.what);
        Asm a;
        SetLocal(a, kA, 1);
        SetLocal(a, kC, 2);
        a.Label("loop").PushVar(-7, kA);
        const bool self = std::string(other.what) == "i < i";
        if (self) a.PushVar(-7, kA);
        else a.PushInt(3000);
        a.Set(1, self ? V : I, V).BrFalse("done").PushVar(-7, kC).PushI(1).Op(OP_ADD, I, V).PopVar(-7, kC);
        a.PushVar(-7, kA).Popz(V);
        other.step(a);
        a.Br("loop").Label("done").PushVar(-7, kA).Ret(V);
        EXPECT_EQ(0, Same(a).loopSteps);
    }
}

// A constant pushed as a real (or integer) and converted to a value at once
// is a constant operand like a typed integer: the loop fuses into as many
// runs, decides, counts its branches and spends the budget as the plain
// loop; where the left side is a string the run goes the plain way with
// the plain results and messages.
TEST_F(VMFused, ConstantsConvertedToValuesFuseAsTypedOnes)
{
    const auto loop = [](bool real, bool textLeft) {
        const auto constant = [real](Asm& a, int32_t c) {
            if (real) a.PushD(c).Conv(D, V);
            else a.PushInt(c).Conv(I, V);
        };
        Asm a;
        SetLocal(a, kA, 0);
        if (textLeft) SetLocalText(a, kB, 0);
        else SetLocal(a, kB, 1);
        a.Label("loop").PushVar(-7, kB);
        constant(a, 5000);
        a.Set(2, V, V).BrFalse("done");
        a.PushVar(-7, kA).PushVar(-7, kB).Op(OP_ADD, V, V).PopVar(-7, kA).PushVar(-7, kB);
        constant(a, 1);
        a.Op(OP_ADD, V, V).PopVar(-7, kB).Br("loop").Label("done").PushVar(-7, kA).Ret(V);
        return a;
    };
    Asm typed;
    SetLocal(typed, kA, 0);
    SetLocal(typed, kB, 1);
    typed.Label("loop").PushVar(-7, kB).PushInt(5000).Set(2, I, V).BrFalse("done");
    typed.PushVar(-7, kA).PushVar(-7, kB).Op(OP_ADD, V, V).PopVar(-7, kA);
    typed.PushVar(-7, kB).PushI(1).Op(OP_ADD, I, V).PopVar(-7, kB).Br("loop").Label("done").PushVar(-7, kA).Ret(V);
    const Outcome t = Same(typed);
    for (const bool real : {true, false}) {
        SCOPED_TRACE(real ? "push.d" : "push.i");
        const Outcome o = Same(loop(real, false));
        EXPECT_EQ(t.fusedRuns, o.fusedRuns);
        EXPECT_EQ(t.loopingRuns, o.loopingRuns);
        EXPECT_EQ("12502500", o.value);
        EXPECT_EQ(t.branches, o.branches);
        for (int64_t budget : {1, 2, 3, 4095, 4096, 4097, 10001}) {
            SCOPED_TRACE("budget " + std::to_string(budget));
            Same(loop(real, false), {}, budget);
        }
        Same(loop(real, true));
    }
}

// Globals as operands and as the target of a store: a real read and a real
// stored over a real (which keeps the slot's flags) run fused; a global
// holding a string or nothing, a slot past the global object's, a string
// stored over, and no global object at all go the plain way, with its
// results and messages.
TEST_F(VMFused, GlobalsReadAndStoredAsThePlainLoop)
{
    constexpr int32_t kG0 = 100000, kG1 = 100001, kPast = 100009;
    const auto increment = [](Asm& a, int32_t g) {
        a.PushVar(-5, g).PushI(1).Op(OP_ADD, I, V).PopVar(-5, g).PushVar(-5, g).Ret(V);
    };
    RValue flagged = Real(5);
    flagged.flags = 6;
    struct Case {
        const char* what;
        std::function<void(Asm&)> build;
        bool noGlobalObject;
        bool fusedAllTheWay;  // the run stays fused (no report either way)
    };
    const std::vector<Case> cases = {
        {"real global incremented, flags kept", [&](Asm& a) { increment(a, kG0); }, false, true},
        {"global difference stored over a real global",
         [](Asm& a) { a.PushVar(-5, kG0).PushVar(-5, kG1).Op(OP_SUB, V, V).PopVar(-5, kG1).PushVar(-5, kG1).Ret(V); },
         false, true},
        {"global and local summed into a local",
         [](Asm& a) {
             SetLocal(a, kA, 2);
             a.PushVar(-7, kA).PushVar(-5, kG0).Op(OP_ADD, V, V).PopVar(-7, kB).PushVar(-7, kB).Ret(V);
         },
         false, true},
        {"local compared with a global",
         [](Asm& a) {
             SetLocal(a, kA, 2);
             a.PushVar(-7, kA).PushVar(-5, kG0).Set(1, V, V).BrTrue("t").PushI(0).Conv(I, V).Ret(V);
             a.Label("t").PushI(1).Conv(I, V).Ret(V);
         },
         false, true},
        {"string global incremented",
         [](Asm& a) {
             a.PushS(1).Conv(S, V).PopVar(-5, kG0);
             a.PushVar(-5, kG0).PushI(1).Op(OP_ADD, I, V).PopVar(-5, kG0).PushVar(-5, kG0).Ret(V);
         },
         false, false},
        {"unset global incremented", [&](Asm& a) { increment(a, 100002); }, false, false},
        {"global past the object's slots", [&](Asm& a) { increment(a, kPast); }, false, false},
        {"real stored over a string global",
         [](Asm& a) {
             a.PushS(0).Conv(S, V).PopVar(-5, kG1);
             a.PushVar(-5, kG0).PushI(2).Op(OP_ADD, I, V).PopVar(-5, kG1).PushVar(-5, kG1).Ret(V);
         },
         false, false},
        {"real stored into an unset global",
         [](Asm& a) { a.PushVar(-5, kG0).PushI(2).Op(OP_SUB, I, V).PopVar(-5, 100003).PushVar(-5, 100003).Ret(V); },
         false, false},
        {"no global object", [&](Asm& a) { increment(a, kG0); }, true, false},
        // The run goes on into the plain branch itself, which finds its
        // target from the frame's offsets.
        {"a plain branch right after the run",
         [](Asm& a) {
             a.PushBool(true).PushVar(-5, kG0).PushI(1).Op(OP_ADD, I, V).PopVar(-5, kG0).BrTrue("t");
             a.PushI(0).Conv(I, V).Ret(V).Label("t").PushVar(-5, kG0).Ret(V);
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_globalsAtStart = {flagged, Real(3)};
        m_noGlobalObject = c.noGlobalObject;
        Asm a;
        c.build(a);
        const Outcome o = Same(a);
        if (c.fusedAllTheWay) {
            EXPECT_TRUE(o.reports.empty());
        }
    }
    m_noGlobalObject = false;
    // The incremented global's value and flags, fused.
    m_globalsAtStart = {flagged, Real(3)};
    Asm a;
    increment(a, kG0);
    const Outcome o = Same(a);
    EXPECT_EQ("6", o.value);
    EXPECT_EQ("6 flags 6", o.globals[0]);
}

// A loop on a global counter (a compare of the global, its increment and
// the jump back, all fused) counts and spends the budget as the plain loop,
// and so does a body that leaves the loop after each increment (as a
// with-block's body does, entered again from the plain loop).
TEST_F(VMFused, GlobalCounterLoopsSpendTheBudgetAsThePlainLoop)
{
    for (bool plainInBody : {false, true}) {
        SCOPED_TRACE(plainInBody ? "a plain instruction in the body" : "only fused runs");
        m_globalsAtStart = {Real(0)};
        Asm a;
        a.Label("loop").PushVar(-5, 100000).PushInt(5000).Set(1, I, V).BrFalse("done");
        if (plainInBody) a.PushVar(-5, 100000).Popz(V);
        a.PushVar(-5, 100000).PushI(1).Op(OP_ADD, I, V).PopVar(-5, 100000).Br("loop");
        a.Label("done").PushVar(-5, 100000).Ret(V);
        const Outcome whole = Same(a);
        EXPECT_EQ("5000", whole.value);
        EXPECT_EQ(10001u, whole.branches);
        EXPECT_EQ(plainInBody ? 0 : whole.fusedRuns, whole.loopingRuns);
        for (int64_t budget : {1, 2, 3, 4, 4095, 4096, 4097, 10000, 10001}) {
            SCOPED_TRACE("budget " + std::to_string(budget));
            const Outcome o = Same(a, {}, budget);
            EXPECT_FALSE(o.reports.empty() && o.lastError.empty());
        }
    }
}

// Products run as sums and differences do: reals multiplied with a result
// left on the stack or stored into a local or a global (a global scaled in
// place too), and a loop whose body ends in a product stored before the
// jump back, which counts and spends the budget as the plain loop. A
// string multiplied (repeated, or refused) and an unset operand go the
// plain way with its results and messages.
TEST_F(VMFused, ProductsRunAsThePlainLoop)
{
    constexpr int32_t kG0 = 100000, kG1 = 100001;
    struct Case {
        const char* what;
        std::function<void(Asm&)> build;
        int32_t argc;
        const char* value;  // the result, or null where the plain way decides alone
    };
    const std::vector<Case> cases = {
        {"a real times an immediate left on the stack",
         [](Asm& a) { SetLocal(a, kA, 2.5), a.PushVar(-7, kA).PushI(3).Op(OP_MUL, I, V).Ret(V); }, 0, "7.50"},
        {"locals multiplied into a local",
         [](Asm& a) {
             SetLocal(a, kA, -4), SetLocal(a, kB, 0.5);
             a.PushVar(-7, kA).PushVar(-7, kB).Op(OP_MUL, V, V).PopVar(-7, kC).PushVar(-7, kC).Ret(V);
         },
         0, "-2"},
        {"a global scaled in place",
         [](Asm& a) {
             a.PushVar(-5, kG0).PushInt(100000).Op(OP_MUL, I, V).PopVar(-5, kG0).PushVar(-5, kG0).Ret(V);
         },
         0, "500000"},
        {"a product of a global and a local stored into another global",
         [](Asm& a) {
             SetLocal(a, kA, 1e308);
             a.PushVar(-7, kA).PushVar(-5, kG1).Op(OP_MUL, V, V).PopVar(-5, kG0).PushVar(-5, kG0).Ret(V);
         },
         0, "inf"},
        {"an argument times a constant converted to a value",
         [](Asm& a) { a.PushVar(-13, 0).PushD(0.25).Conv(D, V).Op(OP_MUL, V, V).Ret(V); }, 1, "2.50"},
        {"a string times an immediate",
         [](Asm& a) { SetLocalText(a, kA, 0), a.PushVar(-7, kA).PushI(3).Op(OP_MUL, I, V).Ret(V); }, 0, nullptr},
        {"a real times a string",
         [](Asm& a) {
             SetLocal(a, kA, 2), SetLocalText(a, kB, 1);
             a.PushVar(-7, kA).PushVar(-7, kB).Op(OP_MUL, V, V).PopVar(-7, kC).PushVar(-7, kC).Ret(V);
         },
         0, nullptr},
        {"an unset local doubled", [](Asm& a) { a.PushVar(-7, kA).PushI(2).Op(OP_MUL, I, V).Ret(V); }, 0, nullptr},
        {"a product stored over a string global",
         [](Asm& a) {
             a.PushS(0).Conv(S, V).PopVar(-5, kG1);
             a.PushVar(-5, kG0).PushI(2).Op(OP_MUL, I, V).PopVar(-5, kG1).PushVar(-5, kG1).Ret(V);
         },
         0, "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_globalsAtStart = {Real(5), Real(3)};
        Asm a;
        c.build(a);
        std::vector<RValue> args;
        for (int32_t i = 0; i < c.argc; ++i) args.push_back(Real(10 + i * 5));
        const Outcome o = Same(a, args);
        if (c.value) {
            EXPECT_EQ(c.value, o.value);
            EXPECT_TRUE(o.reports.empty());
        }
    }
    // while (a < 30) { a += 1; b = b * 3 }
    Asm a;
    SetLocal(a, kA, 0);
    SetLocal(a, kB, 1);
    a.Label("loop").PushVar(-7, kA).PushI(30).Set(1, I, V).BrFalse("done");
    a.PushVar(-7, kA).PushI(1).Op(OP_ADD, I, V).PopVar(-7, kA);
    a.PushVar(-7, kB).PushI(3).Op(OP_MUL, I, V).PopVar(-7, kB).Br("loop");
    a.Label("done").PushVar(-7, kB).Ret(V);
    const Outcome whole = Same(a);
    EXPECT_EQ("205891132094649", whole.value);
    EXPECT_EQ(61u, whole.branches);
    EXPECT_EQ(whole.fusedRuns, whole.loopingRuns);
    for (int64_t budget : {1, 2, 3, 31, 60, 61}) {
        SCOPED_TRACE("budget " + std::to_string(budget));
        const Outcome o = Same(a, {}, budget);
        EXPECT_FALSE(o.reports.empty() && o.lastError.empty());
    }
}

namespace {

// The holders of the arrays below: a local (d), a global and self's
// variable.
struct Holder {
    const char* what;
    int16_t scope;
    int32_t id;
};
constexpr Holder kHolders[] = {{"local", -7, 100003}, {"global", -5, 100002}, {"self", -1, 100002}};

// while (a < n) { body; a += 1 }
void CountTo(Asm& a, int32_t n, const std::string& name, const std::function<void(Asm&)>& body)
{
    SetLocal(a, kA, 0);
    a.Label(name).PushVar(-7, kA).PushInt(n).Set(1, I, V).BrFalse(name + "_done");
    body(a);
    a.PushVar(-7, kA).PushI(1).Op(OP_ADD, I, V).PopVar(-7, kA).Br(name).Label(name + "_done");
}

} // namespace

// Loops that fill an array (x[a] = a, or x[a] = a * 2) and sum it (b +=
// x[a]) in a local, a global and self's variable run as fused runs only,
// with the plain loop's sum, array, branch count and budget: the first
// store makes the array and the stores past the row's room grow it, both
// the plain way, in the middle of the loop.
TEST_F(VMFused, ArrayLoopsFillAndSumAsThePlainLoop)
{
    m_withSelf = true;
    for (const bool product : {false, true}) {
        for (const Holder& h : kHolders) {
            SCOPED_TRACE(std::string(h.what) + (product ? ", products" : ""));
            Asm a;
            CountTo(a, 300, "fill", [&](Asm& b) {
                b.PushVar(-7, kA);
                if (product) b.PushI(2).Op(OP_MUL, I, V);
                b.PushVar(-7, kA).Conv(V, I).PopAt(h.scope, h.id);
            });
            SetLocal(a, kB, 0);
            CountTo(a, 300, "sum", [&](Asm& b) {
                b.PushVar(-7, kB).PushVar(-7, kA).Conv(V, I).PushAt(h.scope, h.id).Op(OP_ADD, V, V).PopVar(-7, kB);
            });
            a.PushVar(-7, kB).Ret(V);
            const Outcome whole = Same(a);
            EXPECT_EQ(product ? "89700" : "44850", whole.value);
            EXPECT_TRUE(whole.reports.empty());
            EXPECT_EQ(whole.fusedRuns, whole.loopingRuns);
            EXPECT_EQ(1202u, whole.branches);  // 301 tests and 300 jumps back in each loop
            for (int64_t budget : {1, 2, 3, 601, 602, 603}) {
                SCOPED_TRACE("budget " + std::to_string(budget));
                Same(a, {}, budget);
            }
        }
    }
    m_withSelf = false;
}

// Single element reads and stores over what the plain handlers treat
// otherwise: they go the plain way with its results and messages. x holds
// [1.5, 2, "text"] unless the case makes it otherwise; the index and the
// value come from locals a and c (or an argument or a global).
TEST_F(VMFused, ArrayElementEdgesGoThePlainWay)
{
    m_withSelf = true;
    const auto fill = [](Asm& a, const Holder& h) {
        a.PushD(1.5).Conv(D, V).PushI(0).PopAt(h.scope, h.id);
        a.PushD(2).Conv(D, V).PushI(1).PopAt(h.scope, h.id);
        a.PushS(0).Conv(S, V).PushI(2).PopAt(h.scope, h.id);
    };
    // b = 10 + x[a], then b returned.
    const auto read = [](Asm& a, const Holder& h, double index) {
        SetLocal(a, kA, index);
        SetLocal(a, kB, 10);
        a.PushVar(-7, kB).PushVar(-7, kA).Conv(V, I).PushAt(h.scope, h.id).Op(OP_ADD, V, V).PopVar(-7, kB);
        a.PushVar(-7, kB).Ret(V);
    };
    // x[a] = c, then x[a] returned.
    const auto store = [](Asm& a, const Holder& h, double index) {
        SetLocal(a, kA, index);
        SetLocal(a, kC, 7);
        a.PushVar(-7, kC).PushVar(-7, kA).Conv(V, I).PopAt(h.scope, h.id);
        a.PushVar(-7, kA).Conv(V, I).PushAt(h.scope, h.id).Ret(V);
    };
    struct Case {
        const char* what;
        std::function<void(Asm&, const Holder&)> build;
        int32_t argc;
    };
    const std::vector<Case> cases = {
        {"a real element read, a fractional index truncated",
         [&](Asm& a, const Holder& h) { fill(a, h), read(a, h, 1.9); }, 0},
        {"a real element overwritten", [&](Asm& a, const Holder& h) { fill(a, h), store(a, h, 0); }, 0},
        {"an append within the row's room", [&](Asm& a, const Holder& h) { fill(a, h), store(a, h, 3); }, 0},
        {"a string element read", [&](Asm& a, const Holder& h) { fill(a, h), read(a, h, 2); }, 0},
        {"a string element replaced", [&](Asm& a, const Holder& h) { fill(a, h), store(a, h, 2); }, 0},
        {"a read past the end", [&](Asm& a, const Holder& h) { fill(a, h), read(a, h, 3); }, 0},
        {"a read at a negative index", [&](Asm& a, const Holder& h) { fill(a, h), read(a, h, -1); }, 0},
        {"a store past the end leaving a gap", [&](Asm& a, const Holder& h) { fill(a, h), store(a, h, 5); }, 0},
        {"a store at a negative index", [&](Asm& a, const Holder& h) { fill(a, h), store(a, h, -1); }, 0},
        {"an index beyond the integers", [&](Asm& a, const Holder& h) { fill(a, h), read(a, h, 3e9); }, 0},
        {"an element of the second row",
         [&](Asm& a, const Holder& h) {
             fill(a, h);
             a.PushD(4).Conv(D, V).PushInt(32001).PopAt(h.scope, h.id);
             read(a, h, 32001);
         },
         0},
        {"a store into the second row", [&](Asm& a, const Holder& h) { fill(a, h), store(a, h, 32000); }, 0},
        {"a variable that is not an array read",
         [&](Asm& a, const Holder& h) { a.PushD(3).Conv(D, V).PopVar(h.scope, h.id), read(a, h, 0); }, 0},
        {"a variable that is not an array stored into",
         [&](Asm& a, const Holder& h) { a.PushD(3).Conv(D, V).PopVar(h.scope, h.id), store(a, h, 0); }, 0},
        {"an unset variable read", [&](Asm& a, const Holder& h) { read(a, h, 0); }, 0},
        {"a string index",
         [&](Asm& a, const Holder& h) {
             fill(a, h);
             SetLocalText(a, kA, 1);
             a.PushVar(-7, kA).PushVar(-7, kA).Conv(V, I).PushAt(h.scope, h.id).Op(OP_ADD, V, V).Ret(V);
         },
         0},
        {"a string stored",
         [&](Asm& a, const Holder& h) {
             fill(a, h);
             SetLocalText(a, kC, 0);
             SetLocal(a, kA, 1);
             a.PushVar(-7, kC).PushVar(-7, kA).Conv(V, I).PopAt(h.scope, h.id).PushI(1).PushAt(h.scope, h.id).Ret(V);
         },
         0},
        {"a store through a second holder of a shared array (copied first)",
         [&](Asm& a, const Holder& h) {
             fill(a, Holder{"global", -5, 100003});
             a.PushVar(-5, 100003).PopVar(h.scope, h.id);  // shared, owned by the global
             SetLocal(a, kA, 0);
             SetLocal(a, kC, 9);
             a.PushVar(-7, kC).PushVar(-7, kA).Conv(V, I).PopAt(h.scope, h.id);
             a.PushI(0).PushAt(-5, 100003).PushI(0).PushAt(h.scope, h.id).Op(OP_ADD, V, V).Ret(V);
         },
         0},
        {"an index and a value from arguments, summed with a global element",
         [&](Asm& a, const Holder& h) {
             fill(a, h);
             a.PushVar(-13, 1).PushVar(-13, 0).Conv(V, I).PopAt(h.scope, h.id);
             a.PushD(1).Conv(D, V).PopVar(-5, 100000);
             a.PushVar(-13, 1).PushVar(-5, 100000).Conv(V, I).PushAt(h.scope, h.id).Op(OP_SUB, V, V).Ret(V);
         },
         2},
        {"an element on the left compared, then less a constant",
         [&](Asm& a, const Holder& h) {
             fill(a, h);
             SetLocal(a, kA, 1);
             a.PushVar(-7, kA).Conv(V, I).PushAt(h.scope, h.id).PushI(2).Set(5, I, V).BrFalse("f");
             a.PushVar(-7, kA).Conv(V, I).PushAt(h.scope, h.id).PushI(3).Op(OP_SUB, I, V).PopVar(-7, kB);
             a.PushVar(-7, kB).Ret(V).Label("f").PushI(0).Conv(I, V).Ret(V);
         },
         0},
        {"two elements summed, the second a string",
         [&](Asm& a, const Holder& h) {
             fill(a, h);
             SetLocal(a, kA, 0);
             SetLocal(a, kC, 2);
             a.PushVar(-7, kA).Conv(V, I).PushAt(h.scope, h.id).PushVar(-7, kC).Conv(V, I).PushAt(h.scope, h.id);
             a.Op(OP_ADD, V, V).PopVar(-7, kB).PushVar(-7, kB).Ret(V);
         },
         0},
        {"two elements summed",
         [&](Asm& a, const Holder& h) {
             fill(a, h);
             SetLocal(a, kA, 0);
             SetLocal(a, kC, 1);
             a.PushVar(-7, kA).Conv(V, I).PushAt(h.scope, h.id).PushVar(-7, kC).Conv(V, I).PushAt(h.scope, h.id);
             a.Op(OP_ADD, V, V).Ret(V);
         },
         0},
        {"a product stored at a string index", [&](Asm& a, const Holder& h) {
             fill(a, h);
             SetLocalText(a, kA, 1);
             a.PushVar(-7, kC).PushI(2).Op(OP_MUL, I, V).PushVar(-7, kA).Conv(V, I).PopAt(h.scope, h.id);
             read(a, h, 1);
         }, 0},
        {"a product stored through a second holder of a shared array (copied first)",
         [&](Asm& a, const Holder& h) {
             fill(a, Holder{"global", -5, 100003});
             a.PushVar(-5, 100003).PopVar(h.scope, h.id);
             SetLocal(a, kA, 1);
             SetLocal(a, kC, 9);
             a.PushVar(-7, kC).PushI(2).Op(OP_MUL, I, V).PushVar(-7, kA).Conv(V, I).PopAt(h.scope, h.id);
             a.PushI(1).PushAt(-5, 100003).PushVar(-7, kA).Conv(V, I).PushAt(h.scope, h.id).Op(OP_ADD, V, V);
             a.PopVar(-7, kB);
             read(a, h, 1);
         },
         0},
        {"an argument index past the arguments",
         [&](Asm& a, const Holder& h) {
             fill(a, h);
             a.PushVar(-13, 0).PushVar(-13, 5).Conv(V, I).PushAt(h.scope, h.id).Op(OP_ADD, V, V).Ret(V);
         },
         1},
    };
    // x[a] = c * 2 and x[a] * 3 with the value on the stack: the index read
    // from the local in the step that stores or pushes, over every index.
    std::vector<Case> all = cases;
    for (double index : {0.0, 1.9, 2.0, 3.0, 5.0, -1.0, 32000.0, 3e9, -0.5}) {
        all.push_back({"a product stored and read", [&, index](Asm& a, const Holder& h) {
                           fill(a, h);
                           SetLocal(a, kA, index);
                           SetLocal(a, kC, 7);
                           a.PushVar(-7, kC).PushI(2).Op(OP_MUL, I, V).PushVar(-7, kA).Conv(V, I).PopAt(h.scope, h.id);
                           a.PushVar(-7, kA).Conv(V, I).PushAt(h.scope, h.id).PushI(3).Op(OP_MUL, I, V);
                           a.PopVar(-7, kC);
                           read(a, h, index);
                       }, 0});
    }
    // x[a] = x[1] op c, the element on the left and the element stored to
    // in one run, over indexes that store in place, append, leave a gap,
    // fall outside the array or replace a string.
    for (uint32_t op : {uint32_t(OP_ADD), uint32_t(OP_SUB), uint32_t(OP_MUL)}) {
        for (double index : {0.0, 1.9, 2.0, 3.0, 5.0, -1.0, 32000.0, 3e9}) {
            all.push_back({"an element and a local combined into an element", [&, op, index](Asm& a, const Holder& h) {
                               fill(a, h);
                               SetLocal(a, kA, index);
                               SetLocal(a, kC, 3);
                               a.PushI(1).PushAt(h.scope, h.id).PushVar(-7, kC).Op(op, V, V);
                               a.PushVar(-7, kA).Conv(V, I).PopAt(h.scope, h.id);
                               read(a, h, index);
                           }, 0});
        }
    }
    // An immediate with its operator over a value on the stack that is not
    // a real goes the operator's own way.
    for (uint32_t op : {uint32_t(OP_ADD), uint32_t(OP_SUB), uint32_t(OP_MUL)}) {
        all.push_back({"a string element and an immediate", [&, op](Asm& a, const Holder& h) {
                           fill(a, h);
                           SetLocal(a, kA, 2);
                           a.PushVar(-7, kA).Conv(V, I).PushAt(h.scope, h.id).PushI(4).Op(op, I, V).PopVar(-7, kC);
                           read(a, h, 1);
                       }, 0});
    }
    int32_t elementSteps = 0, immediateSteps = 0;
    for (const Holder& h : kHolders) {
        for (const Case& c : all) {
            SCOPED_TRACE(std::string(h.what) + ": " + c.what);
            Asm a;
            c.build(a, h);
            std::vector<RValue> args;
            for (int32_t i = 0; i < c.argc; ++i) args.push_back(Real(1 + i * 5));
            const Outcome plain = RunOnce(a, false, args, 0, 4);
            elementSteps += plain.elementSteps;
            immediateSteps += plain.immediateSteps;
            Same(a, args);
        }
    }
    EXPECT_GT(elementSteps, int32_t(2 * 9 * std::size(kHolders)));
    EXPECT_GT(immediateSteps, int32_t(12 * std::size(kHolders)));
    m_withSelf = false;
}

// The element forms are fused only where their fast handlers run: an
// instance variable named below the slot numbers, another scope (other),
// and a conversion of another kind between stay plain.
TEST_F(VMFused, ArrayElementFormsOutsideTheFastHandlersStayPlain)
{
    struct Case {
        const char* what;
        std::function<void(Asm&)> build;
    };
    const std::vector<Case> cases = {
        {"other's variable", [](Asm& a) { a.PushVar(-7, kB).PushVar(-7, kA).Conv(V, I).PushAt(-2, 100002); }},
        {"a variable below the slot numbers",
         [](Asm& a) { a.PushVar(-7, kB).PushVar(-7, kA).Conv(V, I).PushAt(-1, 5); }},
        {"an index converted to a long", [](Asm& a) { a.PushVar(-7, kB).PushVar(-7, kA).Conv(V, L).PushAt(-5, 100002); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Asm a;
        c.build(a);
        a.Op(OP_ADD, V, V).PopVar(-7, kB).Exit();
        Program p(a);
        p.code.m_bytecode->BuildIndex();
        for (int32_t n = 0; n < p.code.m_bytecode->instructionCount; ++n)
            EXPECT_EQ(nullptr, VM_FusedRunAt(p.code.m_bytecode, n)) << "instruction " << n;
    }
}

}  // namespace VM_Fused_test
