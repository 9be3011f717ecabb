// The argument variables inside a running script.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Debug/ErrorState.h"
#include "Debug/Error_LastMessage.h"
#include "Run/ArchiveTestUtil.h"
#include "Variable/BuiltinVarFixture.h"
#include "archive/TestLink.h"

namespace BuiltinVar_Arguments_test {

using namespace archive;

namespace {

// RunBody is registered as a plain function and cannot carry a test's lambda, so the lambda is
// handed over through this static.
std::function<void()>& Body()
{
    static std::function<void()> body;
    return body;
}

// The result comes back unwritten, so it stays the undefined value RunWithTwoArguments put there.
RValue* RunBody(CInstance*, CInstance*, RValue* result, int32_t, RValue**)
{
    Body()();
    return result;
}

class ArgumentVariables : public ::testing::Test {
protected:
    void SetUp() override
    {
        Variable_InitBuiltins();
        // The returned code index goes into the script record below, which is what ties the script
        // "body" to RunBody.
        const int code = link.AddScript("brl_Script_body", RunBody);
        link.Install();
        CArchiveWriter w = MinimalArchive();
        w.Chunk("SCPT").Data().clear();
        WriteScripts(w, {ScriptDesc{"body", uint32_t(code)}});
        loaded = std::make_unique<CLoadedArchive>(w.Build());
        ASSERT_TRUE(loaded->result);
        ASSERT_TRUE(Script_Prepare());
        // Errors are cleared last, so that nothing reported while loading counts towards a test's
        // message count.
        Error_ResetState();
        Error_ClearLastRuntimeMessage();
    }
    void TearDown() override
    {
        // The static outlives the test, so the lambda is dropped here. The archive is then
        // released while the link is still installed.
        Body() = nullptr;
        loaded.reset();
        CTestLink::Uninstall();
        Error_ResetState();
        Error_ClearLastRuntimeMessage();
    }
    // Runs the body as the script with two arguments, 10 and 20.
    void RunWithTwoArguments(std::function<void()> body)
    {
        Body() = std::move(body);
        // The array has exactly two entries, so positions 2 and up have no storage behind them.
        RValue args[2] = {vt::Real(10), vt::Real(20)};
        RValue result = vt::Undefined();
        ASSERT_TRUE(Script_RunByIndex(Script_IndexOfName("body"), nullptr, nullptr, 2, &result, args));
        RValue_Release(&result);
    }
    CTestLink link;
    std::unique_ptr<CLoadedArchive> loaded;
};

} // namespace

// argument1 and argument[1] are two ways to the same value: 5 written through the index is read
// back by the name, and 7 written to argument0 is read back through index 0.
TEST_F(ArgumentVariables, ArgumentsTheScriptWasGivenReadAndWrite)
{
    RunWithTwoArguments([] {
        EXPECT_EQ(vars::Get(nullptr, "argument_count"), 2);
        EXPECT_EQ(vars::Get(nullptr, "argument1"), 20);
        EXPECT_EQ(vars::Get(nullptr, "argument", 0), 10);
        EXPECT_TRUE(vars::Set(nullptr, "argument", 5, 1));
        EXPECT_EQ(vars::Get(nullptr, "argument1"), 5);
        EXPECT_TRUE(vars::Set(nullptr, "argument0", 7));
        EXPECT_EQ(vars::Get(nullptr, "argument", 0), 7);
    });
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
}

// The two forms differ past the count. Reading argument3 quietly gives undefined, while
// argument[3] gives undefined and also reports an error; writing argument2 returns true without
// effect, while writing argument[3] returns false.
TEST_F(ArgumentVariables, ArgumentsPastTheCountAreNeverReachedInTheCallersArray)
{
    RunWithTwoArguments([] {
        RValue out = vt::Real(1);
        EXPECT_TRUE(Variable_Get(nullptr, vars::Id("argument3"), INT32_MIN, &out));
        EXPECT_EQ(RValue_Kind(&out), uint32_t(VALUE_UNDEFINED));
        EXPECT_EQ(Error_RuntimeMessageCount(), 0);
        // Writing a position the script was not given changes nothing.
        EXPECT_TRUE(vars::Set(nullptr, "argument2", 9));
        // The helper turns any kind but a real into NaN, so NaN here means the 9 was not stored.
        EXPECT_TRUE(std::isnan(vars::Get(nullptr, "argument2")));

        EXPECT_TRUE(Variable_Get(nullptr, vars::Id("argument"), 3, &out));
        EXPECT_EQ(RValue_Kind(&out), uint32_t(VALUE_UNDEFINED));
        EXPECT_STREQ(Error_LastRuntimeMessage(), "illegal access of argument, argument is not provided to script");
        // Cleared so that the next check cannot pass on the message left by the read.
        Error_ClearLastRuntimeMessage();
        EXPECT_FALSE(vars::Set(nullptr, "argument", 9, 3));
        EXPECT_STREQ(Error_LastRuntimeMessage(), "illegal access of argument, argument is not provided to script");
        // An index past the sixteen positions means position 0.
        EXPECT_TRUE(vars::Set(nullptr, "argument", 4, 16));
        // Index 16 is the first one past the positions 0 to 15, and its write landed in argument0.
        EXPECT_EQ(vars::Get(nullptr, "argument0"), 4);
    });
}

}  // namespace BuiltinVar_Arguments_test
