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

// What run() gives inside a profiled frame, which times every builtin call
// through its handler.
template <class Run>
std::string RunProfiled(const Run& run)
{
    g_Profiler.Start(nullptr, 0);
    g_Profiler.Enable(true);
    g_Profiler.FrameStart();
    g_Profiler.BeginStep();
    std::string text = run();
    g_Profiler.EndStep();
    g_Profiler.FrameEnd();
    g_Profiler.Free();
    return text;
}

bool HasSiteCall(const Program& p)
{
    const VMBuffer* b = p.code.m_bytecode;
    for (int32_t i = 0; b && b->decoded && i < b->instructionCount; ++i)
        if (VM_IsBuiltinSiteCall(b->decoded[i].handler)) return true;
    return false;
}

// Whether a call was given the step that reads its arguments where they lie
// (at the first of their pushes).
bool HasLocalsCall(const Program& p)
{
    const VMBuffer* b = p.code.m_bytecode;
    for (int32_t i = 0; b && b->decoded && i < b->instructionCount; ++i)
        if (VM_IsBuiltinLocalsCall(b->decoded[i].handler)) return true;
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
        bool locals;     // and reads its arguments where they lie
        int handlerRuns;
        int formAnswers;
        std::string builtin;
    };
    Outcome Run(const Asm& a, std::vector<double> arguments = {})
    {
        Program p(a, "brl_test", 4);
        ClearReports();
        g_handlerRuns = g_formAnswers = 0;
        g_handlerBuiltin.clear();
        Outcome o;
        vt::Held r;
        std::vector<RValue> args(arguments.size());
        for (size_t i = 0; i < args.size(); ++i) RValue_SetReal(&args[i], arguments[i]);
        const auto run = [&](RValue* out) {
            return p.Run(out, nullptr, nullptr, int32_t(args.size()), args.empty() ? nullptr : args.data());
        };
        o.ran = run(&r.v);
        o.locals = HasLocalsCall(p);
        o.result = std::to_string(RValue_Kind(&r.v)) + ":" + vt::Text(r.v);
        o.reports = Reports();
        o.site = HasSiteCall(p);
        o.handlerRuns = g_handlerRuns;
        o.formAnswers = g_formAnswers;
        o.builtin = g_handlerBuiltin;
        const int64_t before = MemoryManager_GetBlockCount();
        vt::Held again;
        run(&again.v);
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
    EXPECT_EQ(RunProfiled(run), "5");
    EXPECT_EQ(g_formAnswers, 0);
    EXPECT_EQ(g_handlerRuns, 1);

    Function_Replace("vm_test_site_kept", &OtherHandler);
    EXPECT_EQ(run(), "99");
    EXPECT_EQ(g_formAnswers, 0);
    EXPECT_EQ(g_handlerRuns, 1);
    EXPECT_TRUE(HasSiteCall(p));  // the instruction keeps its site, now without a form
}

// A call whose arguments are pushed straight before it from locals, the
// call's arguments or constants reads them where they lie. Each program
// runs so and again after the row's handler was replaced by the same one
// (which drops the form: the pushes and the general call answer): result,
// reports and blocks left are the same.
TEST_F(VMBuiltinSite, CallsFromLocalsAnswerAsThePushesAndTheGeneralCall)
{
    using Code = std::function<void(Asm&)>;
    constexpr int32_t a = 100000, b = 100001, c = 100002;
    const auto store = [](int32_t local, double d) { return [=](Asm& s) { s.PushD(d).Conv(D, V).PopVar(-7, local); }; };
    const auto locals = [](std::vector<int32_t> ids) {
        return [ids](Asm& s) {
            for (int32_t id : ids) s.PushVar(-7, id);
        };
    };
    const auto both = [](Code x, Code y) { return [x, y](Asm& s) { x(s), y(s); }; };
    using After = std::function<void(Asm&, int32_t)>;  // given the row's id
    const Code none = [](Asm&) {};
    const After ret = [](Asm& s, int32_t) { s.Ret(V); };
    enum Answer { kForm, kHandler, kNeither };
    struct Case {
        const char* what;
        int32_t argc;
        Code setup;    // before the pushes
        Code pushes;   // the last pushed is the first argument
        After after;   // after the call
        bool shape;    // the step is chosen
        Answer answer;
        const char* result;
        std::vector<double> arguments = {};
    };
    const Code abc = both(both(store(a, 1), store(b, 2)), store(c, 4));
    // A string held by a local only (a record made at run time).
    const Code joined = [](Asm& s) { s.PushS(0).Conv(S, V).PushS(1).Conv(S, V).Op(OP_ADD, V, V).PopVar(-7, 100000); };
    const Case cases[] = {
        {"one local", 1, abc, locals({c}), ret, true, kForm, "0:4"},
        {"three locals", 3, abc, locals({a, b, c}), ret, true, kForm, "0:7"},
        {"two locals over a computed entry", 3, abc,
         [](Asm& s) { s.PushD(5).Conv(D, V).PushD(3).Conv(D, V).Op(OP_ADD, V, V).PushVar(-7, 100000).PushVar(-7, 100001); },
         ret, true, kForm, "0:11"},
        {"a local over a string made at run time", 2, abc,
         [](Asm& s) { s.PushS(0).Conv(S, V).PushS(1).Conv(S, V).Op(OP_ADD, V, V).PushVar(-7, 100002); }, ret, true, kForm,
         "0:309"},
        {"constants of each encoding", 3, abc,
         [](Asm& s) { s.PushI(2).Conv(I, V).PushInt(70000).Conv(I, V).PushD(0.5).Conv(D, V); }, ret, true, kForm,
         "0:70002.50"},
        {"a constant and a local", 2, abc, [](Asm& s) { s.PushI(3).Conv(I, V).PushVar(-7, 100001); }, ret, true, kForm,
         "0:5"},
        {"a game string and a local", 2, abc, [](Asm& s) { s.PushS(1).Conv(S, V).PushVar(-7, 100001); }, ret, true,
         kForm, "0:7"},
        {"a game string declined by the form", 2, both(abc, store(b, -1)),
         [](Asm& s) { s.PushS(0).Conv(S, V).PushVar(-7, 100001); }, ret, true, kHandler, "0:299"},
        {"the call's arguments", 2, none, [](Asm& s) { s.PushVar(-13, 0).PushVar(-13, 1); }, ret, true, kForm, "0:7",
         {3, 4}},
        {"an argument, a local and a constant", 3, abc,
         [](Asm& s) { s.PushVar(-13, 1).PushVar(-7, 100002).PushI(10).Conv(I, V); }, ret, true, kForm, "0:18", {3, 4}},
        {"an argument past the count", 2, abc, [](Asm& s) { s.PushVar(-7, 100000).PushVar(-13, 2); }, ret, true,
         kHandler, "", {3, 4}},
        // The second call reads the same record: had the first dropped
        // the local's count, it would read a freed one.
        {"a string local keeps its count", 2, both(joined, store(b, 2)), locals({b, a}),
         [](Asm& s, int32_t id) { s.Popz(V).PushVar(-7, 100001).PushVar(-7, 100000).Call(id, 2).Ret(V); }, true,
         kForm, "0:307"},
        {"the value dropped", 2, abc, locals({a, b}), [](Asm& s, int32_t) { s.Popz(V).PushVar(-7, 100002).Ret(V); },
         true, kForm, "0:4"},
        {"an unset local", 2, store(a, 1), locals({a, b}), ret, true, kHandler, ""},
        {"a local of another kind", 2, both(store(a, 1), [](Asm& s) { s.PushL(7).Conv(L, V).PopVar(-7, 100001); }),
         locals({a, b}), ret, true, kHandler, "0:-1"},
        {"declined by the form", 2, both(store(a, 2), store(b, -1)), locals({a, b}), ret, true, kHandler, "0:1"},
        {"an unaligned stack", 2, abc, [](Asm& s) { s.PushI(9).PushVar(-7, 100000).PushVar(-7, 100001); },
         [](Asm& s, int32_t) { s.Popz(V).Conv(I, V).Ret(V); }, true, kHandler, "0:9"},
        {"an entry below that is no value", 3, abc, [](Asm& s) { s.PushI(3).PushVar(-7, 100000).PushVar(-7, 100001); },
         ret, true, kNeither, ""},
        // The second push is a branch's target: the step is chosen at the
        // first, and the branch runs the second alone with another entry
        // below it.
        {"a branch to the second push", 2, abc,
         [](Asm& s) { s.PushD(10).Conv(D, V).Br("second").PushVar(-7, 100000).Label("second").PushVar(-7, 100001); },
         ret, true, kForm, "0:12"},
        // The locals' one bound (the program has four slots): past it with
        // the larger slot first or last, the pushes run alone (and report).
        {"a local past the slots, first", 2, abc, locals({a, 100006}), ret, true, kHandler, ""},
        {"a local past the slots, last", 2, abc, locals({100006, a}), ret, true, kHandler, ""},
        {"a local past the slots beside an argument", 2, abc,
         [](Asm& s) { s.PushVar(-7, 100006).PushVar(-13, 0); }, ret, true, kHandler, "", {3}},
        // f(...) + c: added in the step while the form answers a real, from
        // one to three sources; the constant's own step after a declined
        // call, over an entry the call leaves below, and where a branch
        // lands on the constant.
        {"a constant added", 2, abc, locals({a, b}),
         [](Asm& s, int32_t) { s.PushI(-5).Op(OP_ADD, I, V).Ret(V); }, true, kForm, "0:-2"},
        {"a real constant made a value and added", 2, abc, locals({a, b}),
         [](Asm& s, int32_t) { s.PushD(0.25).Conv(D, V).Op(OP_ADD, V, V).PopVar(-7, 100003).PushVar(-7, 100003).Ret(V); },
         true, kForm, "0:3.25"},
        {"an int constant made a value and added", 1, abc, locals({c}),
         [](Asm& s, int32_t) { s.PushInt(70000).Conv(I, V).Op(OP_ADD, V, V).PopVar(-7, 100003).PushVar(-7, 100003).Ret(V); },
         true, kForm, "0:70004"},
        {"a local added is no constant", 1, abc, locals({c}),
         [](Asm& s, int32_t) { s.PushVar(-7, 100000).Op(OP_ADD, V, V).PopVar(-7, 100003).PushVar(-7, 100003).Ret(V); },
         true, kForm, "0:5"},
        {"a constant added to three sources", 3, abc, both(locals({a, b}), [](Asm& s) { s.PushI(2).Conv(I, V); }),
         [](Asm& s, int32_t) { s.PushI(100).Op(OP_ADD, I, V).Ret(V); }, true, kForm, "0:105"},
        {"a constant added to one argument", 1, none, [](Asm& s) { s.PushVar(-13, 1); },
         [](Asm& s, int32_t) { s.PushI(1).Op(OP_ADD, I, V).Ret(V); }, true, kForm, "0:5", {3, 4}},
        {"a constant added after a declined call", 2, both(store(a, 2), store(b, -1)), locals({a, b}),
         [](Asm& s, int32_t) { s.PushI(7).Op(OP_ADD, I, V).Ret(V); }, true, kHandler, "0:8"},
        {"a constant added over an entry below", 3, abc,
         [](Asm& s) { s.PushD(2).Conv(D, V).PushD(3).Conv(D, V).Op(OP_ADD, V, V).PushVar(-7, 100000).PushVar(-7, 100001); },
         [](Asm& s, int32_t) { s.PushI(7).Op(OP_ADD, I, V).Ret(V); }, true, kForm, "0:15"},
        {"a branch to the constant", 2, abc,
         [](Asm& s) { s.PushD(10).Conv(D, V).Br("constant").PushVar(-7, 100000).PushVar(-7, 100001); },
         [](Asm& s, int32_t) { s.Label("constant").PushI(3).Op(OP_ADD, I, V).Ret(V); }, true, kNeither, "0:13"},
        {"a constant added where the code ends", 2, abc, locals({a, b}),
         [](Asm& s, int32_t) { s.PushI(3).Op(OP_ADD, I, V); }, true, kForm, "0:6"},
        {"the value dropped where the code ends", 2, abc, locals({a, b}), [](Asm& s, int32_t) { s.Popz(V); }, true,
         kForm, "5:undefined"},
    };
    int row = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string name = "vm_test_locals_" + std::to_string(row++);
        const int32_t id = RowWithForm(k.argc, name);
        Asm s;
        k.setup(s);
        k.pushes(s);
        s.Call(id, uint16_t(k.argc));
        k.after(s, id);

        const Outcome withForm = Run(s, k.arguments);
        EXPECT_EQ(withForm.locals, k.shape);
        const int calls = std::string(k.what) == "a string local keeps its count" ? 2 : 1;
        EXPECT_EQ(withForm.formAnswers, k.answer == kForm ? calls : 0);
        EXPECT_EQ(withForm.handlerRuns, k.answer == kHandler ? 1 : 0);
        if (*k.result) {
            EXPECT_TRUE(withForm.ran);
            EXPECT_EQ(withForm.result, k.result);
        } else {
            // (What the general path makes of it, with its reports.)
            EXPECT_FALSE(withForm.reports.empty());
        }
        EXPECT_EQ(withForm.blocks, 0);

        Function_Replace(name.c_str(), &TallyHandler);
        const Outcome general = Run(s, k.arguments);
        EXPECT_FALSE(general.locals);
        EXPECT_EQ(general.formAnswers, 0);
        EXPECT_EQ(general.ran, withForm.ran);
        EXPECT_EQ(general.result, withForm.result);
        EXPECT_EQ(general.reports, withForm.reports);
        EXPECT_EQ(general.blocks, 0);
    }
}

namespace {

// A row answering its first argument (a copy, with the reference a string
// takes), for the stores of a call's value.
void FirstHandler(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    ++g_handlerRuns;
    RValue_Copy(result, &args[0]);
}
bool FirstForm(RValue* result, const RValue* args)
{
    ++g_formAnswers;
    RValue_Copy(result, &args[0]);
    return true;
}

} // namespace

// The call's value stored into the local the next instruction stores it in,
// over each kind the local may hold, as the store's step stores it; and
// added to it (`s = s + f(v)`) as add.v.v adds them. The local is read back,
// and no block is left.
TEST_F(VMBuiltinSite, CallsFromLocalsStoreTheirValueAsTheStore)
{
    using Code = std::function<void(Asm&)>;
    const Code real = [](Asm& s) { s.PushD(2.5).Conv(D, V); };
    const Code text = [](Asm& s) { s.PushS(0).Conv(S, V).PushS(1).Conv(S, V).Op(OP_ADD, V, V); };
    const Code wide = [](Asm& s) { s.PushL(7).Conv(L, V); };
    const Code unset = nullptr;
    struct Case {
        const char* what;
        Code value;  // stored in local 1, then passed
        Code old;    // what local 2 held before the store (null: unset)
    };
    const Case cases[] = {
        {"a real over a real", real, real},     {"a real over an unset local", real, unset},
        {"a real over a string", real, text},   {"a string over a string", text, text},
        {"a string over a real", text, real},   {"a string over an unset local", text, unset},
        {"a string over an int64", text, wide}, {"an int64 passed", wide, real},
    };
    int row = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string name = "vm_test_store_" + std::to_string(row++);
        Builtin_Register(name.c_str(), &FirstHandler, 1, 0);
        Builtin_SetLastDirect(&FirstForm);
        const int32_t id = Builtin_GetCount() - 1;
        Asm s;
        k.value(s);
        s.PopVar(-7, 100001);
        if (k.old) {
            k.old(s);
            s.PopVar(-7, 100002);
        }
        s.PushVar(-7, 100001).Call(id, 1).PopVar(-7, 100002);
        s.PushVar(-7, 100002).Ret(V);

        const Outcome withForm = Run(s);
        EXPECT_TRUE(withForm.ran);
        EXPECT_TRUE(withForm.locals);
        EXPECT_EQ(withForm.formAnswers, 1);
        EXPECT_TRUE(withForm.reports.empty());

        // s = s + f(v), s the local the store wrote above: added in the
        // step while both are reals, else as add.v.v adds them (with its
        // reports).
        Asm sum;
        k.value(sum);
        sum.PopVar(-7, 100001);
        if (k.old) {
            k.old(sum);
            sum.PopVar(-7, 100002);
        }
        sum.PushVar(-7, 100002).PushVar(-7, 100001).Call(id, 1).Op(OP_ADD, V, V).PopVar(-7, 100002);
        sum.PushVar(-7, 100002).Ret(V);
        const Outcome added = Run(sum);
        EXPECT_TRUE(added.locals);

        Function_Replace(name.c_str(), &FirstHandler);
        const Outcome general = Run(s);
        EXPECT_FALSE(general.locals);
        EXPECT_EQ(general.handlerRuns, 1);
        EXPECT_EQ(general.result, withForm.result);
        // (A string result is held by the test's own value.)
        EXPECT_EQ(general.blocks, withForm.blocks);
        EXPECT_LE(withForm.blocks, 1);

        const Outcome generalSum = Run(sum);
        EXPECT_FALSE(generalSum.locals);
        EXPECT_EQ(generalSum.ran, added.ran);
        EXPECT_EQ(generalSum.result, added.result);
        EXPECT_EQ(generalSum.reports, added.reports);
        EXPECT_EQ(generalSum.blocks, added.blocks);
        EXPECT_LE(added.blocks, 1);
    }
}

// The step at the first push follows the row as the site does: a profiled
// frame and a replaced handler reach the handler through the pushes.
TEST_F(VMBuiltinSite, CallsFromLocalsFollowTheRow)
{
    const int32_t id = RowWithForm(2, "vm_test_locals_kept");
    Asm a;
    a.PushD(2).Conv(D, V).PopVar(-7, 100000).PushD(3).Conv(D, V).PopVar(-7, 100001);
    a.PushVar(-7, 100000).PushVar(-7, 100001).Call(id, 2).Ret(V);
    Program p(a);
    const auto run = [&p]() {
        g_handlerRuns = g_formAnswers = 0;
        vt::Held r;
        EXPECT_TRUE(p.Run(&r.v));
        return vt::Text(r.v);
    };
    EXPECT_EQ(run(), "5");
    EXPECT_TRUE(HasLocalsCall(p));
    EXPECT_EQ(g_formAnswers, 1);

    EXPECT_EQ(RunProfiled(run), "5");
    EXPECT_EQ(g_formAnswers, 0);
    EXPECT_EQ(g_handlerRuns, 1);

    Function_Replace("vm_test_locals_kept", &OtherHandler);
    EXPECT_EQ(run(), "99");
    EXPECT_EQ(g_formAnswers, 0);
    EXPECT_EQ(g_handlerRuns, 1);
}

} // namespace VM_BuiltinSite_test
