// The hook builtins that compiled scripts call, as a game meets them: a
// written game prints through the harness printer, asks typeof of numbers,
// texts, objects and nothing, deletes, hooks and unhooks a try, finishes a
// catch and a finally with nothing in flight, walks an object with for-in
// and drops the walk; each run ends on one of the reports that stop a game:
// a failed test, an exception nobody catches, a for-in walk that is not there.
#include "e2e/BuiltinCalls.h"

namespace ScriptHookBuiltins_e2e_test {

using namespace archive;

namespace {

struct CHookCalls : CBuiltinCalls {
    CHookCalls& Txt(const std::string& text)
    {
        Text(text);
        return *this;
    }
    CHookCalls& Number(double value)
    {
        Num(value);
        return *this;
    }
    CHookCalls& Make(const std::string& name, uint16_t argc)
    {
        Call(name, argc);
        return *this;
    }
    // Prints what name answers with the values already on the stack.
    CHookCalls& Show(const std::string& name, uint16_t argc)
    {
        Call(name, argc).Print();
        return *this;
    }
    CHookCalls& TypeOf()
    {
        Call("@@typeof@@", 1).Print();
        return *this;
    }
};

// What a run prints when report stops the game in the room's creation code.
std::string Stopped(const std::string& report)
{
    return "ERROR!!! :: ############################################################################################\n"
           "FATAL ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n" +
           report +
           "\nat brl_RoomCC_first_Create\n"
           "############################################################################################\n"
           "--------------------------------------------------------------------------------------------\n\n";
}

} // namespace

TEST(ScriptHookBuiltinsRun, HooksAnswerAsBefore)
{
    CHookCalls k;
    k.Text("@mark").Print();
    k.Txt("printed").Show("$PRINT", 1).Number(2.5).Show("$PRINT", 1).Show("$PRINT", 0);
    k.Number(1).TypeOf().Txt("a").TypeOf().Show("@@typeof@@", 0);
    k.Make("@@Null@@", 0).TypeOf().Make("@@GlobalScope@@", 0).TypeOf();
    k.Nums({1, 2});
    k.Make("@@NewBRLArray@@", 2).TypeOf();
    k.Number(3).Show("@@delete@@", 1).Show("@@delete@@", 0);
    // A try hooked and unhooked at once; one argument short hooks nothing.
    k.Nums({10, 20});
    k.Show("@@try_hook@@", 2).Show("@@try_unhook@@", 0);
    k.Number(10).Show("@@try_hook@@", 1).Txt("x").Number(1).Show("@@try_hook@@", 2).Show("@@try_unhook@@", 0);
    k.Show("@@try_unhook@@", 0);
    k.Show("@@finish_catch@@", 0).Show("@@finish_finally@@", 0);
    // A for-in walk over {a: 1, b: 2}: its names, then undefined once done.
    k.Number(2).Txt("b").Number(1).Txt("a").Make("@@NewObject@@", 4);
    k.a.Dup(vmasm::V, 0);
    k.TypeOf();
    k.Make("@@ForInIterator@@", 1);
    for (int i = 0; i < 3; ++i) {
        k.a.Dup(vmasm::V, 0);
        k.Show("@@ForInIteratorGetNext@@", 1);
    }
    k.Show("@@ForInIteratorDelete@@", 1);
    k.Make("@@try_unhook@@", 0).Show("@@ForInIteratorDelete@@", 1).Show("@@ForInIteratorDelete@@", 0);
    k.Txt("boom").Show("$FAIL", 1);
    EXPECT_EQ(PrintedBetweenMarks(k),
              "printedundefined\n2.50undefined\nundefined\nnumber\nstring\nundefined\nobject\nobject\n[[unknown]]\n"
              "undefined\nundefined\nundefined\nundefined\nundefined\nundefined\nundefined\nundefined\nundefined\n"
              "undefined\nobject\na\nb\nundefined\nundefined\nundefined\nundefined\n" +
                  Stopped("boom"));
}

TEST(ScriptHookBuiltinsRun, StoppingReportsAsBefore)
{
    struct Case {
        const char* ending;
        std::string printed;
    };
    const Case cases[] = {
        {"throw", Stopped("Unable to find a handler for exception up\nNO CALLSTACK\n")},
        {"for-in", Stopped("For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        CHookCalls k;
        k.Text("@mark").Print();
        if (std::string(c.ending) == "throw") k.Txt("up").Show("@@throw@@", 1);
        else k.Number(5).Show("@@ForInIteratorDelete@@", 1);
        EXPECT_EQ(PrintedBetweenMarks(k), c.printed);
    }
}

} // namespace ScriptHookBuiltins_e2e_test
