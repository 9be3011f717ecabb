// Builtin calls whose row has a direct form for the call's count keep the
// form at the instruction, chosen at load. Such a call must answer as the
// general builtin call does on every edge: a declined call, an entry that
// is no value, an unaligned stack, another count, a profiled frame, strings
// passed, and a row replaced or a table grown after the code was prepared.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Code/CurrentBuiltin.h"
#include "Code/VMTestUtil.h"
#include "Code/VM_BuiltinSite.h"
#include "Code/VM_Strings.h"
#include "Code/ValueTestUtil.h"
#include "Debug/Profiler.h"
#include "Platform/MemoryManager.h"

namespace VM_BuiltinSite_test {

using namespace vmasm;
using namespace vmtest;

namespace {

int g_handlerRuns = 0;
int g_formAnswers = 0;
std::string g_handlerBuiltin;

// What both the handler and the form answer: the sum of the reals and of
// the strings' lengths, -1 for any other kind.
double Tally(const RValue* args, int32_t n)
{
    double sum = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (RValue_Kind(&args[i]) == VALUE_REAL) sum += args[i].val;
        else if (RValue_Kind(&args[i]) == VALUE_STRING) sum += double(vt::Text(args[i]).size());
        else return -1;
    }
    return sum;
}

void TallyHandler(RValue* result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    ++g_handlerRuns;
    g_handlerBuiltin = CurrentBuiltin_Name();
    RValue_SetReal(result, Tally(args, argc));
}

// The form declines a first argument below zero and kinds it does not sum.
template <int32_t N>
bool TallyForm(RValue* result, const RValue* args)
{
    if (RValue_Kind(&args[0]) == VALUE_REAL && args[0].val < 0) return false;
    const double sum = Tally(args, N);
    if (sum < 0) return false;
    ++g_formAnswers;
    RValue_SetReal(result, sum);
    return true;
}

void OtherHandler(RValue* result, CInstance*, CInstance*, int32_t, RValue*)
{
    ++g_handlerRuns;
    RValue_SetReal(result, 99);
}

constexpr BuiltinDirect kForms[4] = {nullptr, &TallyForm<1>, &TallyForm<2>, &TallyForm<3>};

// A row of n declared arguments with the form, registered for the test.
int32_t RowWithForm(int32_t n, const std::string& name)
{
    Builtin_Register(name.c_str(), &TallyHandler, n, 0);
    Builtin_SetLastDirect(kForms[n]);
    return Builtin_GetCount() - 1;
}

bool HasSiteCall(const Program& p)
{
    const VMBuffer* b = p.code.m_bytecode;
    for (int32_t i = 0; b && b->decoded && i < b->instructionCount; ++i)
        if (VM_IsBuiltinSiteCall(b->decoded[i].handler)) return true;
    return false;
}

class VMBuiltinSite : public VMTest {
protected:
    void SetUp() override
    {
        VMTest::SetUp();
        // A text long enough that a join with it takes a block of its own
        // (the block count sees only those).
        VM_SetGameStrings({std::string(300, 's'), "\xC3\xA9t\xC3\xA9"});
    }
    struct Outcome {
        bool ran;
        std::string result;
        std::vector<std::string> reports;
        int64_t blocks;  // live blocks left by a second run
        bool site;       // the call kept the form at its instruction
        int handlerRuns;
        int formAnswers;
        std::string builtin;
    };
    Outcome Run(const Asm& a)
    {
        Program p(a, "brl_test", 4);
        ClearReports();
        g_handlerRuns = g_formAnswers = 0;
        g_handlerBuiltin.clear();
        Outcome o;
        vt::Held r;
        o.ran = p.Run(&r.v);
        o.result = std::to_string(RValue_Kind(&r.v)) + ":" + vt::Text(r.v);
        o.reports = Reports();
        o.site = HasSiteCall(p);
        o.handlerRuns = g_handlerRuns;
        o.formAnswers = g_formAnswers;
        o.builtin = g_handlerBuiltin;
        const int64_t before = MemoryManager_GetBlockCount();
        vt::Held again;
        p.Run(&again.v);
        o.blocks = MemoryManager_GetBlockCount() - before;
        return o;
    }
};

} // namespace

// Each program runs with the row's form and again after the row's handler
// was replaced by the same one (which drops the form, so the general call
// answers): result, reports and blocks left are the same.
TEST_F(VMBuiltinSite, CallsAtTheSiteAnswerAsTheGeneralCall)
{
    using Pushes = std::function<void(Asm&)>;
    const auto reals = [](std::vector<double> ds) {
        return [ds](Asm& a) {
            for (double d : ds) a.PushD(d).Conv(D, V);
        };
    };
    struct Case {
        const char* what;
        int32_t declared, argc;
        Pushes pushes;    // the last pushed is the first argument
        bool intBelow;    // an int pushed first, below the arguments: the stack unaligned
        bool site;        // the form is kept at the call
        bool byForm;      // and answers it
        const char* result;
    };
    const Case cases[] = {
        {"one real", 1, 1, reals({2.5}), false, true, true, "0:2.50"},
        {"two reals", 2, 2, reals({2, 3}), false, true, true, "0:5"},
        {"three reals", 3, 3, reals({1, 2, 4}), false, true, true, "0:7"},
        // (Strings joined at run time, records of their own which the call must release.)
        {"strings released", 3, 3,
         [](Asm& a) {
             a.PushS(0).Conv(S, V).PushS(1).Conv(S, V).Op(OP_ADD, V, V).PushD(1).Conv(D, V);
             a.PushS(0).Conv(S, V).PushS(0).Conv(S, V).Op(OP_ADD, V, V);
         },
         false, true, true, "0:906"},
        {"a string first", 2, 2, [](Asm& a) { a.PushD(1).Conv(D, V).PushS(1).Conv(S, V); }, false, true, true, "0:6"},
        {"declined by the form", 2, 2, reals({5, -1}), false, true, false, "0:4"},
        {"declined with a string held", 3, 3,
         [](Asm& a) {
             a.PushS(0).Conv(S, V).PushS(0).Conv(S, V).Op(OP_ADD, V, V).PushD(1).Conv(D, V).PushD(-2).Conv(D, V);
         },
         false, true, false, "0:599"},
        {"a kind the form declines", 1, 1, [](Asm& a) { a.PushL(7).Conv(L, V); }, false, true, false, "0:-1"},
        {"fewer than declared", 3, 1, reals({1}), false, false, false, "0:1"},
        {"unaligned", 2, 2, reals({1, 2}), true, true, false, "0:9"},
        {"two locals pushed into the call", 2, 2,
         [](Asm& a) {
             a.PushD(6).Conv(D, V).PopVar(-7, 100000).PushD(7).Conv(D, V).PopVar(-7, 100001);
             a.PushLocal(100000).PushLocal(100001);
         },
         false, true, true, "0:13"},
        {"a local pushed into the call", 2, 2,
         [](Asm& a) { a.PushD(6).Conv(D, V).PopVar(-7, 100000).PushD(2).Conv(D, V).PushLocal(100000); }, false, true,
         true, "0:8"},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "vm_test_site_" + std::to_string(row++);
        const int32_t id = RowWithForm(c.declared, name);
        Asm a;
        if (c.intBelow) a.PushI(9);
        c.pushes(a);
        a.Call(id, uint16_t(c.argc));
        // Unaligned: the call's result dropped, the int below returned.
        if (c.intBelow) a.Popz(V).Conv(I, V);
        a.Ret(V);

        const Outcome withForm = Run(a);
        EXPECT_TRUE(withForm.ran);
        EXPECT_EQ(withForm.site, c.site);
        EXPECT_EQ(withForm.formAnswers, c.byForm ? 1 : 0);
        EXPECT_EQ(withForm.handlerRuns, c.byForm ? 0 : 1);
        if (!c.byForm) {
            EXPECT_EQ(withForm.builtin, name);
        }
        EXPECT_EQ(withForm.result, c.result);
        EXPECT_EQ(withForm.blocks, 0);

        Function_Replace(name.c_str(), &TallyHandler);
        const Outcome general = Run(a);
        EXPECT_FALSE(general.site);
        EXPECT_EQ(general.formAnswers, 0);
        EXPECT_EQ(general.result, withForm.result);
        EXPECT_EQ(general.reports, withForm.reports);
        EXPECT_EQ(general.blocks, 0);
    }
}

// An entry that is no value among the arguments is the general call's
// fault, and neither the form nor the handler runs.
TEST_F(VMBuiltinSite, AnEntryThatIsNoValueFaultsAsTheGeneralCall)
{
    const int32_t id = RowWithForm(2, "vm_test_site_fault");
    Asm a;
    a.PushD(1).Conv(D, V).PushD(2).Conv(D, V).PushI(3).PushD(4).Conv(D, V).Call(id, 2).Ret(V);
    const Outcome withForm = Run(a);
    EXPECT_FALSE(withForm.ran);
    EXPECT_TRUE(withForm.site);
    EXPECT_EQ(withForm.formAnswers, 0);
    EXPECT_EQ(withForm.handlerRuns, 0);
    EXPECT_TRUE(Reported("VM stack entry does not match its instruction's type")) << LastError();

    Function_Replace("vm_test_site_fault", &TallyHandler);
    const Outcome general = Run(a);
    EXPECT_FALSE(general.ran);
    EXPECT_EQ(general.handlerRuns, 0);
    EXPECT_EQ(general.reports, withForm.reports);
}

// The form kept at a call of code already prepared: a replaced handler is
// called from the next run on, a table grown meanwhile (its rows moved)
// keeps the form, and a profiled frame reaches the handler.
TEST_F(VMBuiltinSite, TheKeptFormFollowsTheRow)
{
    const int32_t id = RowWithForm(2, "vm_test_site_kept");
    Asm a;
    a.PushD(2).Conv(D, V).PushD(3).Conv(D, V).Call(id, 2).Ret(V);
    Program p(a);
    const auto run = [&p]() {
        g_handlerRuns = g_formAnswers = 0;
        vt::Held r;
        EXPECT_TRUE(p.Run(&r.v));
        return vt::Text(r.v);
    };
    EXPECT_EQ(run(), "5");
    EXPECT_TRUE(HasSiteCall(p));
    EXPECT_EQ(g_formAnswers, 1);

    // Rows registered past the table's room move it.
    for (int i = 0; i < 600; ++i) Builtin_Register("vm_test_site_padding", &OtherHandler, 0, 0);
    EXPECT_EQ(run(), "5");
    EXPECT_EQ(g_formAnswers, 1);
    EXPECT_EQ(g_handlerRuns, 0);

    // A profiled frame times every builtin call through its handler.
    g_Profiler.Start(nullptr, 0);
    g_Profiler.Enable(true);
    g_Profiler.FrameStart();
    g_Profiler.BeginStep();
    EXPECT_EQ(run(), "5");
    g_Profiler.EndStep();
    g_Profiler.FrameEnd();
    g_Profiler.Free();
    EXPECT_EQ(g_formAnswers, 0);
    EXPECT_EQ(g_handlerRuns, 1);

    Function_Replace("vm_test_site_kept", &OtherHandler);
    EXPECT_EQ(run(), "99");
    EXPECT_EQ(g_formAnswers, 0);
    EXPECT_EQ(g_handlerRuns, 1);
    EXPECT_TRUE(HasSiteCall(p));  // the instruction keeps its site, now without a form
}

} // namespace VM_BuiltinSite_test
