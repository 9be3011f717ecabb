// Dialogs over a dialog host the test answers by hand, the helper program's
// argument vector through a fake helper, and the no-dialog answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Code/RValue.h"
#include "Platform/SharedString.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DsEntryPoints.h"
#include "Host/FakeDialogs.h"
#include "Host/Host_Dialog.h"
#include "Host/Host_DialogsHelper.h"
#include "IO/AsyncEvent_Delivery.h"
#include "IO/AsyncRequest.h"
#include "IO/FileDialog.h"
#include "IO/InputQuery.h"
#include "IO/PathList.h"
#include "Run/Event_Dispatch.h"

namespace InputQuery_test {

namespace {

using Fields = std::map<std::string, std::string>;

// Collects one map of text per event that Catch sees, in delivery order. SetUp empties it for the
// fixture's tests; the test outside the fixture clears it by hand.
std::vector<Fields> s_events;

// Turns a key or value of the event map into text so that tests can compare strings. Numbers go
// through %g, so 1.0 becomes "1" and 12.5 stays "12.5". With its six significant digits, an id of
// 1234567 would become "1.23457e+06" and no longer match std::to_string. A string value with a
// null pStr gives "".
std::string ValueText(const RValue& v)
{
    if (RValue_Kind(&v) == VALUE_STRING) return v.pStr ? v.pStr->Text() : "";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", v.val);
    return buffer;
}

// Takes the place of Event_DispatchAsync and copies the current async-load map into plain strings
// during the call, so the tests never hold on to the map itself. The subtype goes in first, so a
// map entry with that name would replace it. If there is no map, the event still counts, with its
// subtype alone.
void Catch(int32_t subtype)
{
    Fields f{{"subtype", std::to_string(subtype)}};
    if (CDS_KeyMap* map = DsMap_Get(AsyncLoad_GetMapId()))
        for (KeyMapNode* n = map->FirstNode(); n; n = map->NextNode(n))
            f[ValueText(n->entry.key)] = ValueText(n->entry.value);
    s_events.push_back(f);
}

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_events.clear();
        Host_SetDialogs(&m_fake);
        AsyncEvent_SetDispatcher(&Catch);
    }
    void TearDown() override
    {
        // Dialogs left unanswered leave no request behind.
        while (HTTP_REQ_CONTEXT* r = AsyncRequest_Head()) AsyncRequest_Remove(r);
        // The normal dispatcher goes back in so that events of later tests do not reach Catch.
        AsyncEvent_SetDispatcher(&Event_DispatchAsync);
        // The host holds a pointer to m_fake, which is destroyed with the fixture, so the pointer
        // must be taken back here.
        Host_SetDialogs(nullptr);
        Dialog_ResetAll();
        PathList_ResetAll();
    }
    CFakeDialogs m_fake;
};

TEST_F(Dialogs, AsyncMessagesShowOneAtATimeAndArriveInCallOrder)
{
    // Two messages are asked for before anything is answered, which forces the second to wait. The
    // single entry in opened after the first pump shows the wait.
    const int32_t first = Dialog_MessageAsync("Game", "one");
    const int32_t second = Dialog_MessageAsync("Game", "two");
    AsyncRequests_Pump();
    ASSERT_EQ(m_fake.opened.size(), 1u);
    EXPECT_EQ(m_fake.opened[0].text, "one");
    EXPECT_TRUE(m_fake.opened[0].async);
    // The answer alone delivers nothing to the test; the event is checked after the next pump, and
    // by then the second dialog has opened too.
    m_fake.Answer(0, true);
    AsyncRequests_Pump();
    ASSERT_EQ(s_events.size(), 1u);
    EXPECT_EQ(s_events[0]["id"], std::to_string(first));
    EXPECT_EQ(s_events[0]["status"], "1");
    EXPECT_EQ(s_events[0]["subtype"], "63");
    ASSERT_EQ(m_fake.opened.size(), 2u);
    EXPECT_EQ(m_fake.opened[1].text, "two");
    m_fake.Answer(1, true);
    AsyncRequests_Pump();
    ASSERT_EQ(s_events.size(), 2u);
    EXPECT_EQ(s_events[1]["id"], std::to_string(second));
    EXPECT_EQ(m_fake.maxOpen, 1);
    EXPECT_EQ(Dialog_PendingCount(), 0u);
}

// Runs each asynchronous form against one answer and compares only the keys listed in expected, so
// other entries in the event are not looked at. Looking up a key the event lacks gives "", so an
// expected "" accepts an empty or an absent entry.
TEST_F(Dialogs, AsyncAnswersFillTheirMaps)
{
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to this plain function pointer; a case that
        // needs a local variable would not compile.
        int32_t (*start)();
        bool ok;
        const char *text, *password;
        // For an accepted login the status follows the user name's length: "ab" expects 3, and
        // "ann" in the test without a display expects 4, each one more than the length. An empty
        // name or a cancelled login expects 0. For typed input the value is the number read from
        // the text, so "12.5" gives 12.5 and "hello" gives 0.
        Fields expected;
    } cases[] = {
        {"number typed", [] { return Dialog_InputAsync("c", "p", "d"); }, true, "12.5", "",
         {{"result", "12.5"}, {"value", "12.5"}, {"status", "1"}}},
        {"words typed", [] { return Dialog_InputAsync("c", "p", "d"); }, true, "hello", "",
         {{"result", "hello"}, {"value", "0"}, {"status", "1"}}},
        {"input cancelled", [] { return Dialog_InputAsync("c", "p", "d"); }, false, "", "",
         {{"result", ""}, {"value", "0"}, {"status", "0"}}},
        {"question Yes", [] { return Dialog_QuestionAsync("c", "q"); }, true, "", "",
         {{"result", "1"}, {"value", "1"}, {"status", "1"}}},
        {"question No", [] { return Dialog_QuestionAsync("c", "q"); }, false, "", "",
         {{"result", ""}, {"value", "0"}, {"status", "0"}}},
        {"login", [] { return Dialog_LoginAsync("u", "p"); }, true, "ab", "s3cret",
         {{"username", "ab"}, {"password", "s3cret"}, {"status", "3"}}},
        {"login without a user name", [] { return Dialog_LoginAsync("u", "p"); }, true, "", "s3cret",
         {{"username", ""}, {"password", "s3cret"}, {"status", "0"}}},
        {"login cancelled", [] { return Dialog_LoginAsync("u", "p"); }, false, "ab", "s3cret",
         {{"username", ""}, {"password", ""}, {"status", "0"}}},
    };
    for (const Case& c : cases) {
        s_events.clear();
        // Emptying the list puts each case's dialog at index 0, which the size check and Answer(0,
        // ...) below rely on.
        m_fake.opened.clear();
        const int32_t id = c.start();
        // No pump has run yet: with nothing else open, the dialog opens within the call that asks
        // for it.
        ASSERT_EQ(m_fake.opened.size(), 1u) << c.what;
        m_fake.Answer(0, c.ok, c.text, c.password);
        AsyncRequests_Pump();
        ASSERT_EQ(s_events.size(), 1u) << c.what;
        EXPECT_EQ(s_events[0]["id"], std::to_string(id)) << c.what;
        for (const auto& [key, value] : c.expected) EXPECT_EQ(s_events[0][key], value) << c.what << " " << key;
    }
}

// A modal dialog answered while an asynchronous one is open keeps its
// answer, and the open one still gets its own.
TEST_F(Dialogs, EveryAnswerGoesToItsOwnDialog)
{
    const int32_t id = Dialog_InputAsync("c", "async", "");
    // Set only after the asynchronous dialog has opened, so that one stays unanswered while the
    // modal one is answered immediately.
    m_fake.answerAtOnce = true;
    m_fake.atOnce = {true, "modal", ""};
    std::string text;
    ASSERT_TRUE(InputQuery_Input("c", "modal", "", text));
    EXPECT_EQ(text, "modal");
    AsyncRequests_Pump();
    // The modal answer must not complete the waiting request, so this pump delivers nothing.
    EXPECT_TRUE(s_events.empty());
    // Index 0 is the asynchronous dialog, as it was opened before the modal one.
    m_fake.Answer(0, true, "async answer");
    AsyncRequests_Pump();
    ASSERT_EQ(s_events.size(), 1u);
    EXPECT_EQ(s_events[0]["id"], std::to_string(id));
    EXPECT_EQ(s_events[0]["result"], "async answer");
}

// A dialog whose request the list dropped (a game restart frees them all)
// does not hold back the next one.
TEST_F(Dialogs, DroppedRequestDoesNotBlockTheNextDialog)
{
    const int32_t dropped = Dialog_MessageAsync("c", "lost");
    // Removes the request while its dialog is still open and unanswered. The second message must
    // then open in its own call, with neither an answer to the first nor a pump in between.
    AsyncRequest_Remove(AsyncRequest_Find(dropped));
    Dialog_MessageAsync("c", "next");
    ASSERT_EQ(m_fake.opened.size(), 2u);
    EXPECT_EQ(m_fake.opened[1].text, "next");
}

// Limits count bytes, but a cut never splits a UTF-8 character: it moves back to the last whole
// one.
TEST_F(Dialogs, TextsAreCutOnCharacterBoundaries)
{
    const std::string e = "\xC3\xA9"; // two bytes
    // A limit of 2 would keep "a" and half of the two-byte character, so only "a" is left; a limit
    // of 3 fits both.
    EXPECT_EQ(Dialog_CutText("a" + e, 2), "a");
    EXPECT_EQ(Dialog_CutText("a" + e, 3), "a" + e);
    EXPECT_EQ(Dialog_CutText("abc", 2), "ab");
    // The 8192 x's fill the limit exactly, so the accented character and the tail are dropped.
    const std::string longDefault = std::string(8192, 'x') + e + "tail";
    Dialog_InputAsync("c", "p", longDefault);
    ASSERT_EQ(m_fake.opened.size(), 1u);
    EXPECT_EQ(m_fake.opened[0].defaultText, std::string(8192, 'x'));
    // An answer too long is cut the same way.
    m_fake.Answer(0, true, std::string(8191, 'y') + "\xE2\x82\xAC");
    AsyncRequests_Pump();
    ASSERT_EQ(s_events.size(), 1u);
    // The answer was 8191 y's and a three-byte character, 8194 bytes in all. Byte 8192 falls
    // inside that character, so the whole of it goes and 8191 bytes stay.
    EXPECT_EQ(s_events[0]["result"], std::string(8191, 'y'));
}

// The cases fit one rule: the extension is what follows the first "|*." up to the next bar. A
// pattern list is therefore not split at its semicolon ("txt;*.md"), a bare "*" or "abc" is passed
// over for a later pattern, and a filter without a bar gives "".
TEST_F(Dialogs, SaveFilterGivesTheDefaultExtension)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Text|*.txt|All|*.*", "txt"},
        {"Text|*.txt;*.md|All|*.*", "txt;*.md"},
        {"Any|*|Docs|*.doc", "doc"},
        {"Mixed|abc|All|*.*", "*"},
        {"no bar.txt", ""},
        {"", ""},
    };
    for (const auto& [filter, ext] : cases) EXPECT_EQ(FileDialog_DefaultExtension(filter), ext) << filter;
}

// With true as its first argument, FileDialog_Run adds the chosen path to the write list and
// leaves the read list empty. A cancelled dialog adds nothing.
TEST_F(Dialogs, ChosenPathsJoinTheirListsAndCancelledOnesDoNot)
{
    m_fake.answerAtOnce = true;
    m_fake.atOnce = {true, "/home/user/notes", ""};
    std::string path;
    ASSERT_TRUE(FileDialog_Run(true, "Text|*.txt|All|*.*", std::string(300, 'n'), "", "", path));
    EXPECT_EQ(path, "/home/user/notes.txt"); // typed without an extension
    ASSERT_NE(PathList_Write().head, nullptr);
    // The list must hold the path as returned, with the default extension already added, not the
    // text that was typed.
    EXPECT_STREQ(PathList_Write().head->path, "/home/user/notes.txt");
    EXPECT_EQ(PathList_Read().head, nullptr);
    // The suggested name of 300 characters reaches the dialog cut to 259.
    EXPECT_EQ(m_fake.opened[0].fileName.size(), 259u);
    EXPECT_EQ(m_fake.opened[0].defaultExtension, "txt");
    m_fake.atOnce = {false, "", ""};
    EXPECT_FALSE(FileDialog_Run(false, "All|*.*", "x", "", "", path));
    EXPECT_EQ(PathList_Read().head, nullptr);
}

// Without a display (or headless) nothing is shown: each form answers its
// default at once.
TEST(DialogsWithoutDisplay, AnswerTheirDefaultsAtOnce)
{
    // This test does not use the fixture, so it sets the host, the event list and the dispatcher
    // itself.
    Host_SetDialogs(nullptr);
    Host_SetDialogsHeadless(true);
    std::string text = "untouched";
    // The default replaces what the output string held before, so "untouched" becomes "Ann".
    EXPECT_TRUE(InputQuery_Input("c", "Name?", "Ann", text));
    EXPECT_EQ(text, "Ann");
    EXPECT_TRUE(InputQuery_Question("c", "Sure?"));
    std::string path;
    // A file dialog has no default path to give, so it answers as cancelled and no path joins the
    // read list.
    EXPECT_FALSE(FileDialog_Run(false, "All|*.*", "x", "", "", path));
    EXPECT_EQ(PathList_Read().head, nullptr);
    s_events.clear();
    AsyncEvent_SetDispatcher(&Catch);
    Dialog_LoginAsync("ann", "pw");
    Dialog_QuestionAsync("c", "q");
    // The asynchronous forms still answer through events. No dialog holds the second back here, so
    // a single pump delivers both.
    AsyncRequests_Pump();
    // Restored before the assertion below, because a failing ASSERT leaves the test at once and
    // would leave Catch installed.
    AsyncEvent_SetDispatcher(&Event_DispatchAsync);
    ASSERT_EQ(s_events.size(), 2u);
    EXPECT_EQ(s_events[0]["username"], "ann");
    EXPECT_EQ(s_events[0]["password"], "pw");
    EXPECT_EQ(s_events[0]["status"], "4");
    EXPECT_EQ(s_events[1]["status"], "1");
    Dialog_ResetAll();
}

// A fake helper records its arguments one a line and prints an answer.
class HelperProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side out of each other's directory.
        m_dir = std::filesystem::path(::testing::TempDir()) /
                ("brantle_dialog_helper_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        m_program = (m_dir / "zenity").string();
        std::ofstream f(m_program);
        // The script appends with >>, so the arguments of successive starts pile up in one file:
        // that shows both questions of a login, and it is why a test removes the file between
        // runs. Each argument takes its own line, so an argument with spaces can be told from
        // several arguments.
        f << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << (m_dir / "args").string()
          << "'; done\nprintf '%s\\n' \"$ANSWER\"\nexit \"$STATUS\"\n";
        // The script must be written out and closed before it is started; Linux refuses to execute
        // a file that is still open for writing.
        f.close();
        // A newly created file has no execute permission, so the helper could not be started
        // without this.
        std::filesystem::permissions(m_program, std::filesystem::perms::owner_all);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    // Runs one request to its end through the fake helper. The answer and exit status travel in
    // environment variables that the child process inherits, so if one request starts the helper
    // twice, both starts print the same answer.
    HostDialogAnswer Run(const HostDialogRequest& r, const char* answer, const char* status)
    {
        ::setenv("ANSWER", answer, 1);
        ::setenv("STATUS", status, 1);
        CHostHelperDialogs helper(m_program);
        const int handle = helper.Open(r);
        EXPECT_GE(handle, 0);
        HostDialogAnswer a;
        // Waits at most 2000 times 5 ms, about ten seconds. If no answer comes in that time, the
        // default-constructed HostDialogAnswer is returned.
        for (int k = 0; k < 2000 && !helper.Poll(handle, &a); ++k) ::usleep(5000);
        return a;
    }
    // Gives the recorded arguments in order, or an empty vector if the helper was never started
    // since the file was last removed.
    std::vector<std::string> Args()
    {
        std::ifstream f(m_dir / "args");
        std::vector<std::string> lines;
        for (std::string line; std::getline(f, line);) lines.push_back(line);
        return lines;
    }
    std::filesystem::path m_dir;
    std::string m_program;
};

TEST_F(HelperProgram, EachTextIsOneArgumentAndNeverAnOption)
{
    HostDialogRequest r;
    r.kind = HostDialogKind::Input;
    r.caption = "Game";
    // Begins like an option and holds markup and an underscore. Joined to "--text=" in one
    // argument it cannot be read as an option, and the other characters arrive unchanged.
    r.text = "--help <b>_x";
    r.defaultText = "a";
    const HostDialogAnswer a = Run(r, "typed text", "0");
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.text, "typed text");
    EXPECT_EQ(Args(), std::vector<std::string>({"--entry", "--title=Game", "--text=--help <b>_x", "--entry-text=a"}));
}

// A login asks twice: the user name with its default, then the password
// hidden as it is typed; the default password stays off the helper's
// command line, and an empty answer keeps it.
TEST_F(HelperProgram, LoginAndFileAnswersAndCancel)
{
    HostDialogRequest login;
    login.kind = HostDialogKind::Login;
    login.caption = "Login";
    login.defaultText = "ann";
    login.defaultPassword = "pass|word";
    // Each question is its own start of the helper, so a bar in an answer separates nothing. The
    // fake prints "a|b" both times, which is why the name and the password are equal.
    HostDialogAnswer a = Run(login, "a|b", "0");
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.text, "a|b");
    EXPECT_EQ(a.password, "a|b");
    // Four arguments for the user name, then four for the password. "pass|word" appears in none of
    // them.
    EXPECT_EQ(Args(), std::vector<std::string>({"--entry", "--title=Login", "--text=Username", "--entry-text=ann",
                                                "--entry", "--hide-text", "--title=Login",
                                                "--text=Password (leave empty to keep the one given)"}));
    std::filesystem::remove(m_dir / "args");
    // An empty answer means different things to the two questions: the user name becomes empty,
    // while the password falls back to its default.
    a = Run(login, "", "0");
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.text, "");
    EXPECT_EQ(a.password, "pass|word");
    // Cancelled at the first question: the second is never asked.
    std::filesystem::remove(m_dir / "args");
    a = Run(login, "", "1");
    EXPECT_FALSE(a.ok);
    // Four is the argument count of the user name question alone; a second question would make it
    // eight.
    EXPECT_EQ(Args().size(), 4u);
    HostDialogRequest save;
    save.kind = HostDialogKind::SaveFile;
    save.filter = "Text|*.txt;*.md|All|*.*";
    save.fileName = "x y.txt";
    save.folder = "/tmp";
    std::filesystem::remove(m_dir / "args");
    a = Run(save, "/tmp/chosen file.txt", "0");
    EXPECT_EQ(a.text, "/tmp/chosen file.txt");
    // Folder and file name are joined with a slash and stay one argument despite the space. Each
    // name and pattern pair of the filter becomes its own option, with the semicolon between
    // patterns turned into a space.
    EXPECT_EQ(Args(), std::vector<std::string>({"--file-selection", "--save", "--confirm-overwrite",
                                                "--filename=/tmp/x y.txt", "--file-filter=Text | *.txt *.md",
                                                "--file-filter=All | *.*"}));
    a = Run(save, "", "1");
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.text, "");
}

} // namespace

}  // namespace InputQuery_test
