// The builtins of other platforms' services: every one is there and answers
// its fixed value; the few that check arguments report what they should.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "BuiltinFixture.h"
#include "Debug/Console.h"
#include "Function/Function_Platform.h"

namespace Function_PlatformStubs_test {

using namespace vt;

namespace {

// Joins all output into one text, so a check sees what was printed however many calls it took. A
// single call is cut at the size of the buffer.
class CLineConsole final : public tagIConsole {
public:
    void Output(const char* format, ...) override
    {
        char text[1024];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        text_ += text;
    }
    std::string text_;
};

// Works on a table that holds the three stub families and nothing else, with console output caught
// for inspection.
class PlatformStubs : public CBuiltinTest {
protected:
    void SetUp() override
    {
        CBuiltinTest::SetUp();
        // Empties what the base setup registered, so a name found in these tests comes from one of
        // the stub families.
        Code_Function_Free();
        Function_PushStubs_Register();
        Function_PlatformStubs_Register();
        Function_Win8Stubs_Register();
        m_saved = Console_Output();
        Console_SetOutput(&m_console);
    }
    void TearDown() override
    {
        // The console is a member of this fixture and must be uninstalled before it is destroyed.
        Console_SetOutput(m_saved);
        CBuiltinTest::TearDown();
    }
    // Empties the record as it returns it, so each check sees just what was printed since the
    // previous one. Calling it and ignoring the result discards old output.
    std::string TakeConsole()
    {
        std::string t = m_console.text_;
        m_console.text_.clear();
        return t;
    }
    CLineConsole m_console;
    tagIConsole* m_saved = nullptr;
};

// Kept: the stub sets no result, so the caller's value (undefined here) stays.
enum class Answer { Kept, Zero, MinusOne, Empty, Idle };

// One row of the table below: the builtin, the answer it must give and how many arguments it is
// called with.
struct StubCase {
    const char* name;
    Answer answer;
    int argc;
};

} // namespace

TEST_F(PlatformStubs, EachStubAnswersItsFixedValue)
{
    const StubCase cases[] = {
        {"ads_interstitial_available", Answer::Zero, 0}, {"ads_interstitial_display", Answer::Zero, 0},
        {"ads_engagement_available", Answer::Zero, 1},   {"ads_engagement_active", Answer::Zero, 1},
        {"ads_engagement_launch", Answer::Kept, 1},      {"ads_set_reward_callback", Answer::Kept, 1},
        {"ads_get_display_width", Answer::Zero, 1},      {"ads_get_display_height", Answer::Zero, 1},
        {"ads_enable", Answer::Kept, 3},                 {"Zunder_EnableAds", Answer::Kept, 5},
        {"clickable_add", Answer::Kept, 6},              {"clickable_add_ext", Answer::Kept, 8},
        {"clickable_change", Answer::Kept, 4},           {"clickable_change_ext", Answer::Kept, 5},
        {"clickable_delete", Answer::Kept, 1},           {"clickable_exists", Answer::Kept, 1},
        {"clickable_set_style", Answer::Kept, 2},        {"facebook_init", Answer::Zero, 0},
        {"facebook_logout", Answer::Zero, 0},            {"facebook_login", Answer::Zero, 2},
        {"facebook_graph_request", Answer::Zero, 4},     {"facebook_dialog", Answer::Zero, 3},
        {"facebook_post_message", Answer::Zero, 7},      {"facebook_send_invite", Answer::Zero, 5},
        {"facebook_launch_offerwall", Answer::Zero, 1},  {"facebook_status", Answer::Idle, 0},
        {"facebook_user_id", Answer::Empty, 0},          {"facebook_accesstoken", Answer::Empty, 0},
        // The result only becomes a real.
        {"facebook_check_permission", Answer::Zero, 1},  {"facebook_request_read_permissions", Answer::Zero, 1},
        {"facebook_request_publish_permissions", Answer::Zero, 1},
        {"openfeint_start", Answer::Kept, 0},            {"Zunder_OF_StartDashboard", Answer::Kept, 0},
        {"openfeint_send_challenge", Answer::Kept, 3},   {"openfeint_send_invite", Answer::Kept, 1},
        {"openfeint_send_social", Answer::Kept, 3},      {"openfeint_set_url", Answer::Kept, 1},
        {"openfeint_send_result", Answer::Kept, 2},      {"openfeint_accept_challenge", Answer::Empty, 0},
        {"Zunder_OF_AcceptChallenge", Answer::Empty, 0}, {"Zunder_GetPlatform", Answer::Zero, 0},
        {"Zunder_GetCPUDetails", Answer::Zero, 0},       {"Zunder_GetSessionKey", Answer::Zero, 0},
        {"Zunder_GetDevice", Answer::MinusOne, 0},       {"device_get_tilt_x", Answer::Zero, 0},
        {"device_get_tilt_y", Answer::Zero, 0},          {"device_get_tilt_z", Answer::Zero, 0},
        {"Zunder_GetTiltZ", Answer::Zero, 0},            {"device_is_keypad_open", Answer::Zero, 0},
        {"Zunder_IsKeypadOpen", Answer::Zero, 0},        {"os_request_permission", Answer::Zero, 1},
        {"os_check_permission", Answer::Zero, 1},        {"os_powersave_enable", Answer::Kept, 1},
        {"os_lock_orientation", Answer::Zero, 1},        {"extension_stubfunc_real", Answer::Zero, 0},
        {"extension_stubfunc_string", Answer::Empty, 0}, {"push_local_notification", Answer::Zero, 4},
        {"push_get_first_local_notification", Answer::MinusOne, 1},
        {"push_get_next_local_notification", Answer::MinusOne, 1},
        {"push_cancel_local_notification", Answer::MinusOne, 1},
        {"win8_appbar_add_element", Answer::Zero, 6},    {"win8_share_url", Answer::Zero, 3},
        {"win8_search_disable", Answer::Zero, 0},        {"winphone_tile_wide_content", Answer::Zero, 2},
        {"winphone_tile_count", Answer::Kept, 1},
    };
    for (const StubCase& c : cases) {
        std::vector<RValue> args;
        // Every argument is the real 1, whatever the stub would expect. For the advertising calls
        // this is also a slot within 0 to 4, so it causes no report.
        for (int i = 0; i < c.argc; ++i) args.push_back(R(1));
        RValue& r = Call(c.name, args);
        // The kind is checked along with the value, so a stub that sets no result cannot pass for
        // one that answers 0.
        switch (c.answer) {
        case Answer::Kept: EXPECT_EQ(r.kind, uint32_t(VALUE_UNDEFINED)) << c.name; break;
        case Answer::Zero: EXPECT_EQ(r.kind, uint32_t(VALUE_REAL)) << c.name; EXPECT_EQ(r.val, 0) << c.name; break;
        case Answer::MinusOne:
            EXPECT_EQ(r.kind, uint32_t(VALUE_REAL)) << c.name;
            EXPECT_EQ(r.val, -1) << c.name;
            break;
        case Answer::Empty:
        case Answer::Idle:
            // This one is an ASSERT because the text is read next, which makes sense only for a
            // string value. It ends the whole test, not just this row.
            ASSERT_EQ(r.kind, uint32_t(VALUE_STRING)) << c.name;
            EXPECT_STREQ(RValue_GetText(&r), c.answer == Answer::Idle ? "IDLE" : "") << c.name;
            break;
        }
    }
    // Both the argument count and the advertising slot reports begin with this word, so one search
    // covers the two.
    EXPECT_FALSE(LastReportHas("Illegal")) << Error_GetLastText();
}

TEST_F(PlatformStubs, TheConsoleFamilyAnswersMinusOneWhateverItsArguments)
{
    const char* names[] = {"matchmaking_add_create_param", "psn_tick", "uwp_suspend", "video_open",
                           "xboxlive_user_is_signing_in", "xboxone_was_terminated", "ps4_share_video_enable"};
    // Each name is called without arguments and then with a mix of texts and a number; neither the
    // count nor the kinds may change the answer.
    for (const char* name : names) {
        EXPECT_EQ(Num(name, {}), -1) << name;
        EXPECT_EQ(Num(name, {S("a"), R(3), S("b")}), -1) << name;
    }
    // 185 names in one family, each registered once.
    int32_t first = -1, last = -1;
    ASSERT_TRUE(Builtin_FindByName("matchmaking_add_create_param", &first));
    ASSERT_TRUE(Builtin_FindByName("xboxone_was_terminated", &last));
    // Ids are positions in the table, so 185 names in a row put the last one 184 after the first.
    EXPECT_EQ(last - first, 184);
}

TEST_F(PlatformStubs, ConsoleLinesOfTheWindowsFamilies)
{
    struct LineCase {
        const char* name;
        std::vector<RValue> args;
        const char* line;
    };
    // The rows below keep pointers into this string, so it has to outlive the table and must not
    // be changed.
    const std::string phone = "Windows Phone functionality not supported on this platform\n";
    // A tile title or file name must be text, and a number brings the usage line instead of the
    // general one. The background colour accepts the number 3, so it gets the general line.
    const std::vector<LineCase> cases = {
        {"winphone_tile_title", {S("Title")}, phone.c_str()},
        {"winphone_tile_title", {R(3)}, "incorrect arguments to winphone_tile_title( title )\n"},
        {"winphone_tile_small_background_image", {R(3)},
         "incorrect arguments to winphone_tile_small_background_image( filename )\n"},
        {"winphone_tile_background_colour", {R(3)}, phone.c_str()},
        {"winphone_tile_cycle_images", {S("a.png"), S("b.png")}, phone.c_str()},
        {"win8_livetile_tile_clear", {}, "Windows8 functionality not supported\n"},
        {"push_local_notification", {R(1), S("t"), S("m"), S("d")},
         "Push notification functionality not supported on this platform\n"},
    };
    for (const LineCase& c : cases) {
        // Drops whatever the previous row printed, so that the comparison below covers this call
        // alone.
        TakeConsole();
        Call(c.name, c.args);
        // The whole output has to match, newline included, so an extra line would fail as well.
        EXPECT_EQ(TakeConsole(), c.line) << c.name;
    }
    // Arguments of the wrong kind print a usage line but do not count as an error; that is left to
    // the empty call below.
    EXPECT_FALSE(LastReportHas("Illegal argument count"));
    // No argument at all: the usage line, and a reported error.
    Call("winphone_tile_cycle_images", {});
    EXPECT_NE(TakeConsole().find("winphone_tile_cycle_images( filename1"), std::string::npos);
    EXPECT_TRUE(LastReportHas("Illegal argument count"));
}

TEST_F(PlatformStubs, AdvertisingSlotsOutsideZeroToFourAreReported)
{
    struct SlotCase {
        const char* name;
        std::vector<RValue> args;
        bool reported;
    };
    // For ads_move the slot is the third argument: (0, 0, -1) is reported, while (5, 9, 0) is fine
    // because 5 and 9 are not slots. The range ends are tested with 4 accepted and 5 and -1
    // reported. A call without arguments has no slot to complain about.
    const std::vector<SlotCase> cases = {
        {"ads_disable", {R(4)}, false},      {"ads_disable", {R(5)}, true},
        {"ads_disable", {R(-1)}, true},      {"ads_move", {R(0), R(0), R(-1)}, true},
        {"ads_move", {R(5), R(9), R(0)}, false}, {"ads_get_display_width", {R(7)}, true},
        {"Zunder_DisableAds", {}, false},
    };
    for (const SlotCase& c : cases) {
        // Both the error state and the last message are cleared, otherwise a report from an
        // earlier row would be found again for a row that expects none.
        Error_ResetState();
        Error_ClearLastRuntimeMessage();
        Call(c.name, c.args);
        // Comparing with the flag checks both directions: a missing report fails, and so does an
        // unwanted one.
        EXPECT_EQ(LastReportHas("Illegal advertising slot number"), c.reported) << c.name;
    }
}

TEST_F(PlatformStubs, AnalyticsPairsMustBeTextAndNumber)
{
    // The first argument is the event name; what follows is read as pairs of a text and a number.
    struct PairCase {
        std::vector<RValue> args;
        bool malformed;
    };
    // The two malformed rows break the pair in different ways: in one the number comes before the
    // text, in the other the second half is a text.
    const std::vector<PairCase> cases = {
        {{S("e")}, false},
        {{S("e"), S("a"), R(1)}, false},
        // An incomplete last pair is left out.
        {{S("e"), S("a"), R(1), S("b")}, false},
        {{S("e"), R(1), S("a")}, true},
        {{S("e"), S("a"), S("b")}, true},
    };
    for (const PairCase& c : cases) {
        Error_ResetState();
        Error_ClearLastRuntimeMessage();
        TakeConsole();
        Call("analytics_event_ext", c.args);
        // The complaint is looked for in the last error text and the console output together, so
        // the test passes whichever of the two carries it.
        const std::string said = std::string(Error_GetLastText()) + TakeConsole();
        EXPECT_EQ(said.find("malformed analytics parameter must be string, number pair") != std::string::npos,
                  c.malformed)
            << c.args.size();
    }
}

}  // namespace Function_PlatformStubs_test
