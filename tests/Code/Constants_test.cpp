/*
 * Checks the table of named constants: which builtin names it gets, how names are looked up, and
 * how a game's own constants are accepted. Entries are appended, so a name can occur more than
 * once and the newest match wins. Constant_Find ignores case, while Constant_ResolveName needs the
 * exact case and asks sprites and scripts first. The table and the format flag are shared by the
 * process, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "Archive/GameHeader.h"
#include "Code/Constants.h"
#include "Option/Switches.h"
#include "Run/Constants_Game.h"
#include "Script/Script_TableStub.h"
#include "Sprite/SpriteTestUtil.h"

namespace Constants_test {

namespace {

class Constants : public ::testing::Test {
protected:
    void SetUp() override
    {
        Constant_FreeAll();
        Archive_SetNewerFormat(false);
    }
    void TearDown() override
    {
        Constant_FreeAll();
        Archive_SetNewerFormat(false);
        ScriptStub_SetNames({});
    }

    // The set drops repeated names, so the gap between its size and Constant_GetCount is the
    // number of repeats. Names that differ in case count as two.
    static std::set<std::string> DistinctNames()
    {
        std::set<std::string> names;
        for (int32_t i = 0; i < Constant_GetCount(); ++i) names.insert(Constant_GetName(i));
        return names;
    }

    // Looks the name up without regard to case and requires a real value. A missing name gives
    // NAN, which equals nothing, so the caller's comparison fails too and null is not read.
    static double ValueOf(const char* name)
    {
        const RValue* v = Constant_Find(name);
        EXPECT_NE(v, nullptr) << name;
        if (!v) return NAN;
        EXPECT_EQ(RValue_Kind(v), VALUE_REAL) << name;
        return v->val;
    }
};

TEST_F(Constants, BuiltinCountsDependOnTheFormatFlag)
{
    struct Case {
        bool newer;
        size_t distinct;
        int32_t entries; // with the repeated audio_ and os_ names
    };
    // The added terms are the repeats: 538 + 12 + 22 = 572 entries in the older format and 572 +
    // 12 + 21 = 605 in the newer one.
    for (const Case& c : {Case{false, 538, 538 + 12 + 22}, Case{true, 572, 572 + 12 + 21}}) {
        Constant_FreeAll();
        Archive_SetNewerFormat(c.newer);
        Constant_RegisterBuiltins();
        EXPECT_EQ(DistinctNames().size(), c.distinct) << "newer " << c.newer;
        EXPECT_EQ(Constant_GetCount(), c.entries) << "newer " << c.newer;
        // Equal counts would not reveal one name swapped for another, so names that belong to a
        // single format are looked up as well.
        EXPECT_EQ(Constant_Find("os_psp") != nullptr, !c.newer);
        EXPECT_EQ(Constant_Find("ev_gesture_tap") != nullptr, c.newer);
        EXPECT_EQ(Constant_Find("mip_markedonly") != nullptr, c.newer);
        EXPECT_EQ(Constant_Find("ev_pre_create") != nullptr, c.newer);
    }
}

TEST_F(Constants, CallConventionNamesOnlyWhereLibraryCallsAreAllowed)
{
    for (const bool steam : {false, true}) {
        SCOPED_TRACE(steam ? "steam run" : "ordinary run");
        Constant_FreeAll();
        // Read while the builtins are registered, so it is set only around that call; turning it
        // off afterwards does not bring the missing names back.
        Switches_Get().steam = steam;
        Constant_RegisterBuiltins();
        Switches_Get().steam = false;
        EXPECT_EQ(Constant_Find("dll_cdecl") != nullptr, !steam);
        EXPECT_EQ(Constant_Find("dll_stdcall") != nullptr, !steam);
        EXPECT_EQ(ValueOf("ty_real"), 0);
        EXPECT_EQ(ValueOf("ty_string"), 1);
        if (!steam) {
            EXPECT_EQ(ValueOf("dll_stdcall"), 1);
        }
    }
}

TEST_F(Constants, BuiltinValuesAcrossFamilies)
{
    Archive_SetNewerFormat(true);
    Constant_RegisterBuiltins();
    struct Case {
        const char* name;
        double value;
    };
    // Colours keep red in the lowest byte: c_orange, 0x40A0FF, is red 0xFF, green 0xA0 and blue
    // 0x40. The value of pi is the one rounded to a 32-bit float, so an exact comparison with the
    // double constant would fail.
    const Case cases[] = {
        {"C_WHITE", 16777215},      {"c_orange", 0x40A0FF},
        {"pi", 3.1415927410125732}, {"local", -7},
        {"bm_inv_src_color", 4},    {"bm_inv_src_colour", 4},
        {"bm_dest_color", 9},       {"bm_src_alpha_sat", 11},
        {"audio_3d", 2},            {"mb_middle", 3},
        {"vk_f12", 123},            {"vk_numpad9", 105},
        {"gp_axisrv", 32788},       {"ev_trigger", 11},
        {"ev_pre_create", 14},      {"ev_clean_up", 12},
        {"ev_user15", 25},          {"ev_global_middle_release", 58},
        {"ev_global_gesture_rotate_end", 76}, {"ev_system_event", 75},
        {"cr_size_all", -22},       {"os_amazon", 19},
        {"os_llvm_winphone", 65543}, {"phy_joint_angle", 8},
        {"phy_joint_frequency", 18}, {"ugc_match_ControllerBindings", 11},
        {"buffer_text", 13},        {"device_emulator", 256},
        {"browser_ie_mobile", 10},  {"achievement_challenge_launched", 1011},
        {"asset_timeline", 8},      {"ds_type_priority", 6},
        {"fb_login_forcing_safari", 5},
    };
    for (const Case& c : cases) EXPECT_EQ(ValueOf(c.name), c.value) << c.name;

    // The flag takes effect during registration, so the table has to be emptied and filled again
    // to see the older set.
    Constant_FreeAll();
    Archive_SetNewerFormat(false);
    Constant_RegisterBuiltins();
    EXPECT_EQ(ValueOf("os_psp"), 2);
    EXPECT_EQ(ValueOf("os_ios"), 3);
    EXPECT_EQ(ValueOf("ev_trigger"), 11);
}

TEST_F(Constants, FindIsCaseInsensitiveResolveIsExact)
{
    Constant_RegisterBuiltins();
    EXPECT_EQ(ValueOf("C_WHITE"), 16777215);
    // A mere beginning of a name is no match.
    EXPECT_EQ(Constant_Find("c_whit"), nullptr);
    EXPECT_EQ(Constant_Find("no_such_constant"), nullptr);

    RValue v;
    RValue_SetUndefined(&v);
    // A failed resolve still writes its output: the undefined value becomes the real -1.
    EXPECT_FALSE(Constant_ResolveName("C_WHITE", &v));
    EXPECT_EQ(RValue_Kind(&v), VALUE_REAL);
    EXPECT_EQ(v.val, -1);
    EXPECT_TRUE(Constant_ResolveName("c_white", &v));
    EXPECT_EQ(v.val, 16777215);
}

TEST_F(Constants, ResolveAsksTheAssetTablesBeforeConstants)
{
    Constant_RegisterBuiltins();
    archive::SpriteDesc a, red;
    a.name = "spr_a";
    red.name = "c_red";
    CSpriteTableFixture sprites({a, red});
    ASSERT_TRUE(sprites.result);
    // spr_a is sprite 0 and script 2, so the value shows which table was asked first. Scripts
    // resolve to their plain index here, without the 100000 that Builtin_FindByName adds.
    ScriptStub_SetNames({"scr_x", "scr_y", "spr_a"});
    struct Case {
        const char* name;
        bool found;
        double value;
    };
    const Case cases[] = {
        {"c_red", true, 1},     // a sprite hides a constant
        {"spr_a", true, 0},     // sprites are asked before scripts
        {"scr_y", true, 1},     // a script's index
        {"c_blue", true, 0xFF0000},
        {"nothing", false, -1},
    };
    for (const Case& c : cases) {
        RValue v;
        RValue_SetUndefined(&v);
        EXPECT_EQ(Constant_ResolveName(c.name, &v), c.found) << c.name;
        EXPECT_EQ(v.val, c.value) << c.name;
    }
}

TEST_F(Constants, NewestEntryOfANameWins)
{
    Constant_AddReal("dup", 1);
    RValue text;
    RValue_SetUndefined(&text);
    RValue_SetString(&text, "two");
    // Differs from the first entry only in case, so Constant_Find sees two entries of one name and
    // Constant_ResolveName sees two names.
    Constant_Add("DUP", &text);
    // Released before the lookups, so they cannot depend on the caller's value.
    RValue_Release(&text);

    const RValue* found = Constant_Find("dup");
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(RValue_GetText(found), "two") << "the table keeps its own copy";

    RValue v;
    RValue_SetUndefined(&v);
    EXPECT_TRUE(Constant_ResolveName("dup", &v));
    EXPECT_EQ(v.val, 1) << "exact-case lookup skips the newer DUP";
    EXPECT_TRUE(Constant_ResolveName("DUP", &v));
    EXPECT_STREQ(RValue_GetText(&v), "two");
    RValue_Release(&v);
}

TEST_F(Constants, RegisteringTwiceLeavesLookupsUnchanged)
{
    Constant_RegisterBuiltins();
    const int32_t once = Constant_GetCount();
    Constant_RegisterBuiltins();
    // Registering does not look for names already present; it appends a whole second set, in which
    // entry i + once has the place of entry i.
    EXPECT_EQ(Constant_GetCount(), 2 * once);
    for (int32_t i = 0; i < once; ++i) {
        const RValue* v = Constant_Find(Constant_GetName(i));
        ASSERT_NE(v, nullptr);
        // Any entry of the same name carries the same value.
        EXPECT_EQ(v->val, Constant_Find(Constant_GetName(i + once))->val) << Constant_GetName(i);
    }
}

TEST_F(Constants, ValidNames)
{
    // A name starts with a letter or underscore, and digits may only follow. Blanks, signs,
    // letters outside ASCII, empty text and null are refused.
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"my_const", true}, {"_x9", true},   {"A", true},     {"", false},
        {"9abc", false},    {"a-b", false},  {"a b", false},  {"é", false},
        {nullptr, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Constant_IsValidName(c.text), c.valid) << (c.text ? c.text : "(null)");
}

TEST_F(Constants, GameConstantsAreTrimmedAndValueZero)
{
    // The blank in front and the tab behind are both removed. The text "42" is not evaluated; the
    // entry holds 0.
    EXPECT_TRUE(Constant_AddFromGame(" my_const\t", "42"));
    ASSERT_EQ(Constant_GetCount(), 1);
    EXPECT_STREQ(Constant_GetName(0), "my_const");
    EXPECT_EQ(ValueOf("my_const"), 0);
}

TEST_F(Constants, InvalidGameConstantShowsTheMessage)
{
    struct Case {
        const char* name;
        const char* shown;
    };
    // The message does not show the fully trimmed name: after 9abc come the name's own blank and
    // the one before "is".
    const Case cases[] = {
        {" 9abc ", "Constant name 9abc  is not valid."},
        {" \t ", "Constant name   is not valid."},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(Constant_AddFromGame(c.name, "1"));
        std::string err = ::testing::internal::GetCapturedStderr();
        // Searches the captured text, since other output may surround the message; the added line
        // break pins down where it ends.
        EXPECT_NE(err.find(std::string(c.shown) + "\n"), std::string::npos) << err;
    }
    EXPECT_EQ(Constant_GetCount(), 0);
}

TEST_F(Constants, FreeAllEmptiesTheTable)
{
    Constant_RegisterBuiltins();
    Constant_FreeAll();
    EXPECT_EQ(Constant_GetCount(), 0);
    EXPECT_EQ(Constant_Find("c_white"), nullptr);
    RValue v;
    RValue_SetUndefined(&v);
    // Both lookups must forget the old names, not just the count.
    EXPECT_FALSE(Constant_ResolveName("c_white", &v));
    // The emptied table fills again from nothing.
    Constant_AddReal("again", 5);
    Constant_RegisterBuiltins();
    EXPECT_EQ(ValueOf("again"), 5);
    EXPECT_EQ(ValueOf("c_white"), 0xFFFFFF);
}

TEST_F(Constants, EntriesKeepTheirNamesAndValuesAsTheTableGrows)
{
    RValue text;
    RValue_SetUndefined(&text);
    RValue_SetString(&text, "first");
    Constant_Add("first", &text);
    RValue_Release(&text);
    // The name is a temporary string that is gone after the call, so the table has to keep its own
    // copy.
    for (int i = 0; i < 3000; ++i) Constant_AddReal(("n" + std::to_string(i)).c_str(), i);
    ASSERT_EQ(Constant_GetCount(), 3001);
    EXPECT_STREQ(RValue_GetText(Constant_Find("first")), "first");
    // "first" takes index 0, which moves each number up by one: n62 is entry 63. The sample covers
    // both ends and some neighbours between them.
    for (int i : {0, 62, 63, 64, 95, 96, 1000, 2999}) {
        EXPECT_STREQ(Constant_GetName(i + 1), ("n" + std::to_string(i)).c_str());
        EXPECT_EQ(Constant_GetValue(i + 1)->val, i);
    }
    // The last of the 3001 entries has index 3000, so 3001 is just outside; like -1 it gives null.
    EXPECT_EQ(Constant_GetName(3001), nullptr);
    EXPECT_EQ(Constant_GetValue(-1), nullptr);
}

} // namespace

}  // namespace Constants_test
