/*
 * Exercises a mixed family of builtins: registration order, game speed, debug output and commands,
 * the callstack and the event calls. The tests call builtins by name and then inspect the returned
 * value or the state the call changed, such as the frame timer, the debug flags and the overlay
 * switch. Console output is caught by a recording console that the fixture installs for the length
 * of a test. Since all this state is shared by the whole process, the fixture saves it before and
 * restores it after, and the registration test empties the table before it fills it again.
 */
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "BuiltinFixture.h"
#include "Code/VM_Debug.h"
#include "Debug/Console.h"
#include "Debug/Trace.h"
#include "Function/Function_Debug.h"
#include "Option/Switches.h"
#include "Run/Run_Frame.h"

namespace Function_Misc_test {

using namespace vt;

namespace {

// Keeps each Output call as its own string, because the tests check how a long text is split into
// calls and not just the joined result.
class CRecordingConsole final : public tagIConsole {
public:
    void Output(const char* format, ...) override
    {
        // vsnprintf cuts off what does not fit; the longest piece expected here is little over
        // 1024 characters, well inside the buffer.
        char text[8192];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        calls.push_back(text);
    }
    std::vector<std::string> calls;
};

class MiscBuiltins : public CBuiltinTest {
protected:
    void SetUp() override
    {
        CBuiltinTest::SetUp();
        m_savedConsole = Console_Output();
        Console_SetOutput(&m_console);
        // Frame_GameTimer returns a reference, and storing it in a FrameTimer member takes a copy,
        // so later speed changes do not alter the saved timer.
        m_savedTimer = Frame_GameTimer();
        m_savedOverlay = Switches_Get().debugOverlay;
    }
    void TearDown() override
    {
        // The recording console is a member of the fixture, so it has to be uninstalled before the
        // fixture is destroyed, or the global pointer would dangle.
        Console_SetOutput(m_savedConsole);
        Frame_GameTimer() = m_savedTimer;
        Switches_Get().debugOverlay = m_savedOverlay;
        VM_ResetDebugState();
        CBuiltinTest::TearDown();
    }
    CRecordingConsole m_console;
    tagIConsole* m_savedConsole = nullptr;
    FrameTimer m_savedTimer;
    int m_savedOverlay = 0;
};

} // namespace

TEST_F(MiscBuiltins, RegistersItsFamilyInOrder)
{
    const std::vector<std::string> library{
        "external_define",  "external_call",    "external_free",    "external_define0", "external_call0",
        "external_define1", "external_call1",   "external_define2", "external_call2",   "external_define3",
        "external_call3",   "external_define4", "external_call4",   "external_define5", "external_call5",
        "external_define6", "external_call6",   "external_define7", "external_call7",   "external_define8",
        "external_call8"};
    // The last name here is already the first of the date builtins. Without library calls the
    // count is therefore 4 event names, 20 from this list, 49 date and 2 speed builtins, 75 in
    // all; the 21 library names make it 96.
    const std::vector<std::string> rest{"window_handle", "window_device",
                                        "show_debug_message", "show_debug_overlay", "debug_event", "debug_get_callstack",
                                        "set_program_priority", "set_application_title", "alarm_set", "alarm_get",
                                        "variable_global_exists", "variable_global_get", "variable_global_set",
                                        "variable_instance_exists", "variable_instance_get", "variable_instance_set",
                                        "variable_instance_get_names", "clipboard_has_text", "clipboard_set_text",
                                        "clipboard_get_text", "date_current_datetime"};
    // Library calls are registered unless this is a Steam run.
    for (const bool steam : {false, true}) {
        SCOPED_TRACE(steam ? "steam run" : "ordinary run");
        // The switch is read during registration, so it is set before and put back right after,
        // ahead of any check that could leave the test.
        Switches_Get().steam = steam;
        Code_Function_Free();
        Function_Misc_Register();
        Switches_Get().steam = false;
        std::vector<std::string> expected{"event_inherited", "event_perform", "event_user", "event_perform_object"};
        if (!steam) expected.insert(expected.end(), library.begin(), library.end());
        expected.insert(expected.end(), rest.begin(), rest.end());
        // The expected side is a std::string, so this compares the characters and not the
        // pointers.
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Builtin_GetEntry(int32_t(i))->name, expected[i]);
        const int32_t count = Builtin_GetCount();
        // 24 of this family (45 with library calls), the 49 date builtins
        // and the two speed builtins.
        ASSERT_EQ(count, steam ? 75 : 96);
        EXPECT_STREQ(Builtin_GetEntry(count - 3)->name, "date_get_timezone");
        EXPECT_STREQ(Builtin_GetEntry(count - 2)->name, "game_set_speed");
        EXPECT_EQ(Builtin_GetEntry(count - 2)->flag, 1);
        EXPECT_EQ(Builtin_GetEntry(count - 1)->flag, 1);
        if (!steam) {
            // Four event names and external_define come first, which puts external_call at index
            // 5.
            EXPECT_EQ(Builtin_GetEntry(5)->argumentCount, -1);  // external_call is variadic
        }
    }
}

TEST_F(MiscBuiltins, GameSpeed)
{
    // Type 0 counts frames per second and type 1 microseconds per frame: 1000000 / 60 is the
    // 16666.67 read back below.
    Call("game_set_speed", {R(60), R(0)});
    EXPECT_EQ(Num("game_get_speed", {R(0)}), 60);
    EXPECT_EQ(Num("game_get_speed", {R(1)}), 16666.666666666668);
    Call("game_set_speed", {R(16666), R(1)});
    // The timer stores a rate, so a frame time is converted on the way in: 1000000 / 16666 is
    // about 60.0024.
    EXPECT_EQ(Frame_GameTimer().targetRate, 60.00240009600384);
    Call("game_set_speed", {R(30), R(5)});  // unknown type: unchanged
    EXPECT_EQ(Frame_GameTimer().targetRate, 60.00240009600384);
    // A negative speed is reported without aborting, and the previous rate stays in force.
    Call("game_set_speed", {R(-1), R(0)});
    EXPECT_TRUE(LastReportHas("game_set_speed() - game time can't run backwards"));
    EXPECT_FALSE(Error_GetState().aborting);
    EXPECT_EQ(Frame_GameTimer().targetRate, 60.00240009600384);
    // A frame time of 0 gives a rate of 0, not an infinite one from dividing by it.
    Call("game_set_speed", {R(0), R(1)});
    EXPECT_EQ(Num("game_get_speed", {R(0)}), 0);
}

TEST_F(MiscBuiltins, ShowDebugMessagePrintsLongTextsInPieces)
{
    Call("show_debug_message", {S("hello")});
    Call("show_debug_message", {R(2.5)});
    Call("show_debug_message", {Make(VALUE_STRING)});  // no text record: an empty line
    ASSERT_EQ(m_console.calls.size(), 3u);
    EXPECT_EQ(m_console.calls[0], "hello\n");
    EXPECT_EQ(m_console.calls[1], "2.50\n");
    EXPECT_EQ(m_console.calls[2], "\n");

    m_console.calls.clear();
    // 1024 characters still go out in one call. Longer texts are cut into pieces of 1023, and the
    // newline follows the last piece alone.
    const std::string exact(1024, 'x');
    Call("show_debug_message", {S(exact.c_str())});
    ASSERT_EQ(m_console.calls.size(), 1u);

    m_console.calls.clear();
    std::string big;
    // The running alphabet makes a lost or repeated character at a cut visible, which a single
    // repeated letter would not.
    for (int i = 0; i < 2500; ++i) big.push_back(char('a' + i % 26));
    // The cast yields a reference whose address can be taken, and the value lasts until the call
    // has returned.
    show_debug_message_direct(&(const RValue&)S(big.c_str()));
    ASSERT_EQ(m_console.calls.size(), 3u);
    EXPECT_EQ(m_console.calls[0], big.substr(0, 1023));
    EXPECT_EQ(m_console.calls[1], big.substr(1023, 1023));
    EXPECT_EQ(m_console.calls[2], big.substr(2046) + "\n");
    // 2500 - 2 * 1023 leaves 454 characters, plus the newline.
    EXPECT_EQ(m_console.calls[2].size(), 455u);
}

TEST_F(MiscBuiltins, DebugEventCommandsAndOverlay)
{
    Call("debug_event", {S("VMTraceOn")});
    EXPECT_TRUE(VM_GetDebugFlags().instructionTrace);
    Call("debug_event", {S("VMTraceOff")});
    EXPECT_FALSE(VM_GetDebugFlags().instructionTrace);
    Call("debug_event", {S("VMBadRefsCrash")});
    EXPECT_TRUE(VM_GetDebugFlags().badRefsCrash);
    Call("debug_event", {S("VMBadRefsIgnore")});
    EXPECT_FALSE(VM_GetDebugFlags().badRefsCrash);
    Call("debug_event", {S("MultithreadGCOn")});
    EXPECT_TRUE(VM_GetDebugFlags().multithreadedGC);
    Call("debug_event", {S("MultithreadGCOff")});
    EXPECT_FALSE(VM_GetDebugFlags().multithreadedGC);
    // Neither this command nor an empty one may raise a runtime message.
    Call("debug_event", {S("DumpMemoryNow")});
    Call("debug_event", {S("")});
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);

    // Only the 0x02 bit belongs to this builtin. The 0x10 set beforehand must survive both
    // switching on, giving 0x12, and switching off.
    Switches_Get().debugOverlay = 0x10;
    Call("show_debug_overlay", {Bool(1)});
    EXPECT_EQ(Switches_Get().debugOverlay, 0x12);
    Call("show_debug_overlay", {R(0)});
    EXPECT_EQ(Switches_Get().debugOverlay, 0x10);
}

TEST_F(MiscBuiltins, CallstackListsFramesInnermostFirstThenZero)
{
    {
        // This runs before any scope is opened, so the array holds nothing but the closing 0.
        RValue& r = Call("debug_get_callstack", {});
        ASSERT_EQ(r.kind, uint32_t(VALUE_ARRAY));
        ASSERT_EQ(r.pArr->rows[0].length, 1);
        EXPECT_EQ(r.pArr->rows[0].items[0].val, 0);
    }
    // Each scope object stands for one running frame, declared from outermost to innermost. Lines
    // are counted from 0 here and shown from 1, so 4 appears as :5; a line of -1 gives the bare
    // name.
    CTraceScope event("brl_Object_obj_player_Step_0", 4);
    CTraceScope script("brl_Script_scr_move", 11);
    CTraceScope builtin("array_get", -1);
    RValue& r = Call("debug_get_callstack", {});
    // Three frames and the closing 0, which is a real and not a text.
    ASSERT_EQ(r.pArr->rows[0].length, 4);
    EXPECT_STREQ(RValue_GetText(&r.pArr->rows[0].items[0]), "array_get");
    EXPECT_STREQ(RValue_GetText(&r.pArr->rows[0].items[1]), "brl_Script_scr_move:12");
    EXPECT_STREQ(RValue_GetText(&r.pArr->rows[0].items[2]), "brl_Object_obj_player_Step_0:5");
    EXPECT_EQ(r.pArr->rows[0].items[3].kind, uint32_t(VALUE_REAL));
}

TEST_F(MiscBuiltins, EventBuiltinsWithoutHandlersRunNothing)
{
    // With no handler to run, the event calls leave their result undefined and report nothing.
    EXPECT_EQ(Call("event_user", {R(0)}).kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Call("event_perform", {R(7), R(10)}).kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Call("event_perform_object", {R(0), R(7), R(10)}).kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Call("event_inherited", {}).kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
}

}  // namespace Function_Misc_test
