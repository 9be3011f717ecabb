#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Debug/Console.h"
#include "Debug/ErrorHooks.h"
#include "Debug/ErrorState.h"
#include "Debug/Error_Report.h"
#include "Debug/Error_Runtime.h"
#include "Debug/Trace.h"
#include "Debug/VM_Error.h"
#include "Host/Host_Events.h"
#include "IO/Input.h"
#include "Main/Runner.h"
#include "Object/Event_Current.h"
#include "Object/ObjectType.h"
#include "Object/Object_Table.h"
#include "Option/Switches.h"
#include "Run/Run_Frame.h"

namespace Error_test {

namespace {

struct BoxCall {
    std::string text;
    bool allowIgnore;
};
std::vector<BoxCall> g_boxCalls;
bool g_boxAnswer = false;

// Stands in for the dialog: it notes what was shown and returns g_boxAnswer, where true means
// abort and false means go on.
bool RecordingBox(const char* text, bool allowIgnore)
{
    g_boxCalls.push_back({text, allowIgnore});
    return g_boxAnswer;
}

class ErrorPath : public ::testing::Test {
protected:
    void SetUp() override
    {
        Error_ResetState();
        ErrorHook_StandIns() = ErrorHookStandIns{};
        ErrorHook_StandIns().codeErrorBox = RecordingBox;
        // The game's entries, except that no VM runs here: the frame the
        // report names and the stopping of it go to the stand-ins.
        m_savedHooks = Error_GetHooks();
        ErrorHooks hooks = m_savedHooks;
        hooks.currentVMFrame = nullptr;
        hooks.stopVMFrame = nullptr;
        Error_SetHooks(&hooks);
        m_savedExitGame = Runner_IsGameChangeWithExit();
        m_savedHeadless = Switches_Get().headless;
        Runner_SetGameChangeWithExit(true); // keep the process alive
        Switches_Get().headless = false;
        Switches_Get().noErrors = false;
        Room_SetPending(RoomRequest::None);
        // Empties the event queue so that a quit request left by earlier code is not taken for one
        // posted by the test.
        while (Host_PumpEvents(nullptr)) {
        }
        // Object 7 is "obj_player"; the report names it and the event.
        Object_Init();
        for (int i = 0; i <= 7; ++i) Object_Add();
        ObjectType_Find(7)->SetName("obj_player");
        Event_GetState().current = CurrentEvent{};
        g_boxCalls.clear();
        g_boxAnswer = false;
        Trace_Head() = nullptr;
        m_savedOutput = Console_Output();
        m_output = new TErrStreamConsole();
        Console_SetOutput(m_output);
    }
    void TearDown() override
    {
        Object_FreeAll();
        Event_GetState().current = CurrentEvent{};
        // The shared pointer is put back before the console it pointed to is deleted.
        Console_SetOutput(m_savedOutput);
        delete m_output;
        Trace_Head() = nullptr;
        ErrorHook_StandIns() = ErrorHookStandIns{};
        Error_SetHooks(&m_savedHooks);
        Error_ResetState();
        Runner_SetGameChangeWithExit(m_savedExitGame);
        Switches_Get().headless = m_savedHeadless;
        Switches_Get().noErrors = false;
        Room_SetPending(RoomRequest::None);
        while (Host_PumpEvents(nullptr)) {
        }
    }
    // True when a quit request was posted since the last look.
    static bool QuitPosted() { return Host_PumpEvents(nullptr); }
    std::string Output() const { return m_output->Text(); }

    ErrorHooks m_savedHooks{};
    bool m_savedExitGame = false;
    bool m_savedHeadless = false;
    tagIConsole* m_savedOutput = nullptr;
    TErrStreamConsole* m_output = nullptr;
};

const std::string kHashes(92, '#');
const std::string kDashes(92, '-');

TEST_F(ErrorPath, FatalReportListsCallersOnlyAndEndsTheGameWithExitGameSet)
{
    CTraceScope outer("brl_Script_outer", 12);
    CTraceScope builtin("instance_create", -1);
    // The innermost scope is where the error happens, so the list of callers leaves it out and
    // starts with the builtin, whose line of -1 prints no line number.
    CTraceScope inner("brl_Script_inner", 3);
    // Event, subtype, object and zero-based action: action 0 is reported as number 1.
    Event_GetState().current = {3, 0, 7, 0};

    IO_SetRawStateWord(5, 7); // a key held down
    Error_Runtime("Variable %s not set", "hp");

    const std::string expected = kHashes + "\n"
        // The step event's name keeps its leading space and its subtype.
        "FATAL ERROR in\naction number 1\nof  Step Event0\nfor object obj_player:\n\n\n"
        "Variable hp not set\n" + kHashes + "\n" + kDashes + "\n"
        "called from - instance_create\n"
        "called from - brl_Script_outer (line 12)\n";
    EXPECT_EQ(Output(), "ERROR!!! :: " + expected + "\n");
    EXPECT_STREQ(Error_GetLastText(), expected.c_str());
    EXPECT_TRUE(Error_GetState().occurred);
    // Fatal: no ignore offered, the game ends (-100 wins over the abort's -400).
    ASSERT_EQ(g_boxCalls.size(), 1u);
    EXPECT_FALSE(g_boxCalls[0].allowIgnore);
    EXPECT_EQ(Room_Pending(), RoomRequest::EndGame);
    EXPECT_TRUE(Error_GetState().aborting);
    EXPECT_EQ(IO_RawStateWord(5), 0u); // input state cleared
}

TEST_F(ErrorPath, SuppressedErrorsOnlySetTheRunErrorFlag)
{
    Error_GetState().suppressed = true;
    Runner_SetGameChangeWithExit(false); // would exit if it reported
    Error_Runtime("boom");
    EXPECT_TRUE(Error_GetState().runError);
    EXPECT_STREQ(Error_GetLastText(), "");
    EXPECT_FALSE(Error_GetState().occurred);
    EXPECT_EQ(Output(), "");
    EXPECT_EQ(Room_Pending(), RoomRequest::None);

    Error_GetState().runError = false;
    VM_Error(nullptr, "vm boom");
    EXPECT_TRUE(Error_GetState().runError);
    EXPECT_EQ(ErrorHook_StandIns().vmFramesStopped, 1);
    EXPECT_EQ(Output(), "");
    EXPECT_TRUE(g_boxCalls.empty());
}

TEST_F(ErrorPath, AbortEndsTheGameAndLaterErrorsAreIgnored)
{
    g_boxAnswer = true;
    Error_ReportRuntime("first", false);
    ASSERT_EQ(g_boxCalls.size(), 1u);
    EXPECT_TRUE(g_boxCalls[0].allowIgnore);
    EXPECT_EQ(Room_Pending(), RoomRequest::Abort);
    // Looking also drains the queue, so the check at the end can see only a quit posted by the
    // later errors.
    EXPECT_TRUE(QuitPosted());
    EXPECT_TRUE(Error_GetState().aborting);
    const std::string last = Error_GetLastText();
    const std::string out = Output();

    // The aborting flag is set by now, so both errors must end before they reach the box, the
    // stored text or the console.
    Error_ReportRuntime("second", false);
    Error_Runtime("third");
    EXPECT_EQ(g_boxCalls.size(), 1u);
    EXPECT_EQ(Error_GetLastText(), last);
    EXPECT_EQ(Output(), out);
    EXPECT_FALSE(QuitPosted());
}

TEST_F(ErrorPath, IgnoredNonFatalErrorLetsTheGameGoOn)
{
    Error_ReportRuntime("soft", false);
    ASSERT_EQ(g_boxCalls.size(), 1u);
    EXPECT_EQ(Room_Pending(), RoomRequest::None);
    EXPECT_FALSE(Error_GetState().aborting);
    EXPECT_NE(std::string(Error_GetLastText()).find("ERROR in\naction number 1"), std::string::npos);
    EXPECT_EQ(std::string(Error_GetLastText()).find("FATAL"), std::string::npos);

    // The setting overrules the box: it still answers false, yet ignoring is not offered and the
    // game aborts.
    ErrorHook_StandIns().abortOnAllErrors = true;
    Error_ReportRuntime("soft again", false);
    ASSERT_EQ(g_boxCalls.size(), 2u);
    EXPECT_FALSE(g_boxCalls[1].allowIgnore);
    EXPECT_EQ(Room_Pending(), RoomRequest::Abort);
}

TEST_F(ErrorPath, NoErrorsAndHeadlessSkipTheDialogButRecordTheText)
{
    for (int headless = 0; headless < 2; ++headless) {
        SCOPED_TRACE(headless ? "headless" : "-noerrors");
        // Each pass needs a fresh state, or the flag and text left by the first could satisfy the
        // checks of the second.
        Error_ResetState();
        g_boxCalls.clear();
        Switches_Get().headless = headless;
        Switches_Get().noErrors = !headless; // only one of the two stops the box
        Error_Display("the text", false);
        EXPECT_TRUE(g_boxCalls.empty());
        EXPECT_STREQ(Error_GetLastText(), "the text");
        EXPECT_NE(Output().find("ERROR!!! :: the text\n"), std::string::npos);
        EXPECT_TRUE(Error_GetState().occurred);
    }
}

TEST_F(ErrorPath, ActionNumberComesFromTheLineNameOfObjectCode)
{
    // For object code the number is the one after the last underscore of the line name, as it
    // stands: _2 gives 2 and _x gives 0. Script code uses the action index plus one, so 4 gives 5.
    struct Case {
        const char* lineName;
        int actionIndex;
        const char* expected;
    } cases[] = {
        {"brl_Object_obj_player_Step_0_2", 0, "action number 2\n"},
        {"brl_Object_obj_player_Step_x", 4, "action number 0\n"},
        {"brl_Script_scr_move", 4, "action number 5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lineName);
        Error_ResetState();
        Event_GetState().current.action = c.actionIndex;
        ErrorHook_StandIns().vmFrameCurrent = true;
        ErrorHook_StandIns().vmFrame = {"code_entry", true, c.lineName, 17, "x = y;"};
        Error_ReportRuntime("msg", false);
        const std::string text = Error_GetLastText();
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
        EXPECT_NE(text.find(std::string(" at ") + c.lineName + " (line 17) - x = y;\n"), std::string::npos);
    }
    Error_ResetState();
    // With no line known, the report falls back to the code's name.
    ErrorHook_StandIns().vmFrame = {"code_entry", false, nullptr, 0, nullptr};
    Error_ReportRuntime("msg", false);
    EXPECT_NE(std::string(Error_GetLastText()).find("\nat code_entry\n"), std::string::npos);
}

TEST_F(ErrorPath, HeadingsOfTimelinesAndShaders)
{
    // A timeline heading takes its time step from the subtype, 30, and the action index 1 shows as
    // 2.
    Event_GetState().current = {100000, 30, 2, 1};
    ErrorHook_StandIns().timelineName = "tl_intro";
    Error_ReportRuntime("oops", false);
    EXPECT_NE(std::string(Error_GetLastText())
                  .find("ERROR in\naction number 2\nat time step30\nof time line tl_intro:\n\n\noops\n"),
              std::string::npos);

    Error_ResetState();
    // Event -1 with a shader name set gives a heading that names the shader and its stage instead
    // of an event.
    Event_GetState().current = {-1, 0, 0, 0};
    ErrorHook_StandIns().shaderName = "sh_blur";
    ErrorHook_StandIns().shaderFragmentStage = true;
    Error_ReportRuntime("bad", true);
    EXPECT_EQ(std::string(Error_GetLastText()).rfind(
                  kHashes + "\nFATAL ERROR in Fragment Shader compilation\n\nShaderName: sh_blur\n\n\nbad\n\n", 0),
              0u);
}

TEST_F(ErrorPath, DialogTextFoldsLineEndsAndExpandsTabs)
{
    // \r\n and \n both become \r\n, the three line ends after b shrink to two, and the tab becomes
    // seven spaces. A line of 43 underscores goes on top.
    Error_ShowDialog("a\r\nb\n\n\n\tc", true);
    ErrorDialogRecord r = Error_GetDialogRecord();
    EXPECT_EQ(std::string(r.text), "\r\n" + std::string(43, '_') + "\r\na\r\nb\r\n\r\n       c");
    EXPECT_TRUE(r.allowIgnore);

    // The debugger takes the error instead of the box and the game goes on.
    ErrorHook_StandIns().debuggerConnected = true;
    EXPECT_FALSE(Error_ShowDialog("x", true));
    EXPECT_EQ(ErrorHook_StandIns().debuggerWaits, 1);
    EXPECT_EQ(g_boxCalls.size(), 1u);
}

TEST_F(ErrorPath, BeforeTheGamesEntriesAreInstalledNothingAboveIsReadOrChanged)
{
    // The game's event, switches and input are set, so a default that
    // reached any of them would show in the report or the state after it.
    Error_SetHooks(nullptr);
    Event_GetState().current = {3, 0, 7, 0};
    Switches_Get().headless = true;
    IO_SetRawStateWord(5, 7);
    ErrorHook_StandIns().vmFrameCurrent = true;
    ErrorHook_StandIns().vmFrame = {"code_entry", false, nullptr, 0, nullptr};
    g_boxAnswer = true;

    Error_ReportRuntime("msg", false);
    // The defaults give no event or object name, so their places in the heading stay empty, while
    // the action still shows as number 1.
    EXPECT_EQ(Error_GetLastText(), kHashes + "\nERROR in\naction number 1\nof \nfor object :\n\n\nmsg\n"
                                       "at code_entry\n" + kHashes + "\n" + kDashes + "\n");
    ASSERT_EQ(g_boxCalls.size(), 1u); // not headless
    // The abort is recorded in the error state, but without the hooks it makes no room request and
    // posts no quit.
    EXPECT_TRUE(Error_GetState().aborting);
    EXPECT_EQ(Room_Pending(), RoomRequest::None);
    EXPECT_FALSE(QuitPosted());
    EXPECT_EQ(IO_RawStateWord(5), 7u);

    Error_GetState().suppressed = true;
    VM_Error(nullptr, "vm boom");
    EXPECT_EQ(ErrorHook_StandIns().vmFramesStopped, 1);
    // TearDown does not restore this word, so the test clears it.
    IO_SetRawStateWord(5, 0);
}

TEST_F(ErrorPath, LongMessagesAreCut)
{
    std::string big(5000, 'm');
    Error_Runtime("%s", big.c_str());
    const std::string text = Error_GetLastText();
    // 1023 characters of the message survive: a run of that length is followed by the line end,
    // and a run of 1024 is not found.
    EXPECT_NE(text.find(std::string(1023, 'm') + "\n"), std::string::npos);
    EXPECT_EQ(text.find(std::string(1024, 'm')), std::string::npos);
}

using ErrorPathDeathTest = ErrorPath;

TEST_F(ErrorPathDeathTest, ErrorsWithoutExitGameEndTheProcess)
{
    // The threadsafe style starts the test program anew for the child and runs this test from its
    // beginning, SetUp included.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // SetUp turned this on to keep the process alive; with it off, a fatal error ends the process,
    // with code 1 from Error_Runtime and 255 from VM_Error.
    Runner_SetGameChangeWithExit(false);
    Switches_Get().headless = true;
    EXPECT_EXIT(Error_Runtime("fatal %d", 1), ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(VM_Error(nullptr, "fatal vm"), ::testing::ExitedWithCode(255), "");
}

TEST(Trace, PopRestoresTheCallerAndCallStackTextIsEmpty)
{
    // This test has no fixture, so it empties the trace list itself.
    Trace_Head() = nullptr;
    {
        // A scope puts its frame at the head on construction and restores the previous head on
        // destruction, so scopes must end in reverse order, as nested blocks ensure.
        CTraceScope a("a", 1);
        {
            CTraceScope b("b", -1);
            EXPECT_EQ(Trace_Head(), &b.Frame());
            EXPECT_EQ(Trace_Head()->previous, &a.Frame());
        }
        EXPECT_EQ(Trace_Head(), &a.Frame());
    }
    EXPECT_EQ(Trace_Head(), nullptr);
    EXPECT_STREQ(Trace_GetCallStackText(), "");
}

} // namespace

}  // namespace Error_test
