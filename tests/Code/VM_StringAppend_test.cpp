// `s = s + t` on strings: appended in place only while the variable is the
// record's one holder, and every other holder keeps its text.
#include <gtest/gtest.h>

#include <string>

#include "Code/GlobalScriptObject.h"
#include "Code/VMTestUtil.h"
#include "Code/VM_Strings.h"
#include "Code/ValueTestUtil.h"
#include "Code/ZuObjectBase.h"
#include "Platform/SharedString.h"

namespace VM_StringAppend_test {

using namespace vmasm;
using namespace vmtest;

namespace {

// Game strings by index.
enum : int32_t { kAb, kE, kEmpty, kCd };

class VMStringAppend : public VMTest {
protected:
    void SetUp() override
    {
        VMTest::SetUp();
        m_savedGlobal = GlobalScriptObject();
        GlobalScriptObject_Create(8);
        VM_SetGameStrings({"ab", "\xC3\xA9", "", "cd"});
    }
    void TearDown() override
    {
        VM_SetGameStrings({});
        ZuObjectBase_Dispose(GlobalScriptObject());
        GlobalScriptObject_Set(m_savedGlobal);
        VMTest::TearDown();
    }
    // Runs the code; its result as text ("<kind n>" for a value of another kind).
    std::string Run(const Asm& a)
    {
        Program p(a);
        vt::Held r;
        p.Run(&r.v);
        if (RValue_Kind(&r.v) != VALUE_STRING) return "<kind " + std::to_string(RValue_Kind(&r.v)) + ">";
        return r.v.pStr && r.v.pStr->Text() ? r.v.pStr->Text() : "<null>";
    }
    static const RValue* Global(int32_t slot) { return GlobalScriptObject()->GetSlot(slot); }
    static std::string GlobalText(int32_t slot)
    {
        const RValue* g = Global(slot);
        return RValue_Kind(g) == VALUE_STRING && g->pStr ? g->pStr->Text() : "<not a string>";
    }
    ZuObjectBase* m_savedGlobal = nullptr;
};

// scope:id = scope:id + <string index>
Asm& AppendTo(Asm& a, int16_t scope, int32_t id, int32_t text)
{
    return a.PushVar(scope, id).PushS(text).Conv(S, V).Op(OP_ADD, V, V).PopVar(scope, id);
}

Asm& SetText(Asm& a, int16_t scope, int32_t id, int32_t text)
{
    return a.PushS(text).Conv(S, V).PopVar(scope, id);
}

} // namespace

// Each program ends returning a local or a global; other holders are
// checked in the same program by returning their join with it.
TEST_F(VMStringAppend, OtherHoldersKeepTheirText)
{
    struct Case {
        const char* name;
        Asm code;
        const char* want;
    };
    std::vector<Case> cases;
    {
        Asm a;  // a local appended to three times, non-ASCII text among it
        SetText(a, -7, 100000, kAb);
        AppendTo(a, -7, 100000, kE);
        AppendTo(a, -7, 100000, kCd);
        AppendTo(a, -7, 100000, kE);
        a.PushVar(-7, 100000).Ret(V);
        cases.push_back({"local", a, "ab\xC3\xA9" "cd\xC3\xA9"});
    }
    {
        Asm a;  // t = s; s += "cd": t stays "ab"; result t + "|" + s
        SetText(a, -7, 100000, kAb);
        a.PushVar(-7, 100000).PopVar(-7, 100001);
        AppendTo(a, -7, 100000, kCd);
        a.PushVar(-7, 100001).PushVar(-7, 100000).Op(OP_ADD, V, V).Ret(V);
        cases.push_back({"shared by two locals", a, "ababcd"});
    }
    {
        Asm a;  // a global shares the local's record
        SetText(a, -7, 100000, kAb);
        a.PushVar(-7, 100000).PopVar(-5, 100001);
        AppendTo(a, -7, 100000, kCd);
        a.PushVar(-5, 100001).PushVar(-7, 100000).Op(OP_ADD, V, V).Ret(V);
        cases.push_back({"shared with a global", a, "ababcd"});
    }
    {
        Asm a;  // s = s + s, twice
        SetText(a, -7, 100000, kAb);
        for (int k = 0; k < 2; ++k) a.PushVar(-7, 100000).PushVar(-7, 100000).Op(OP_ADD, V, V).PopVar(-7, 100000);
        a.PushVar(-7, 100000).Ret(V);
        cases.push_back({"appended to itself", a, "abababab"});
    }
    {
        Asm a;  // u = s + "cd" leaves s; result s + u
        SetText(a, -7, 100000, kAb);
        a.PushVar(-7, 100000).PushS(kCd).Conv(S, V).Op(OP_ADD, V, V).PopVar(-7, 100001);
        a.PushVar(-7, 100000).PushVar(-7, 100001).Op(OP_ADD, V, V).Ret(V);
        cases.push_back({"sum stored in another local", a, "ababcd"});
    }
    {
        Asm a;  // s + "cd" dropped, then s returned
        SetText(a, -7, 100000, kAb);
        a.PushVar(-7, 100000).PushS(kCd).Conv(S, V).Op(OP_ADD, V, V).Popz(V);
        a.PushVar(-7, 100000).Ret(V);
        cases.push_back({"sum not stored", a, "ab"});
    }
    {
        Asm a;  // a global appended to from empty text
        SetText(a, -5, 100003, kEmpty);
        AppendTo(a, -5, 100003, kE);
        AppendTo(a, -5, 100003, kAb);
        AppendTo(a, -5, 100003, kEmpty);
        a.PushVar(-5, 100003).Ret(V);
        cases.push_back({"global from empty", a, "\xC3\xA9" "ab"});
    }
    {
        Asm a;  // s's record also held by an array element: the element keeps it
        SetText(a, -7, 100000, kAb);
        a.PushVar(-7, 100000).PushI(0).PopAt(-7, 100002);
        AppendTo(a, -7, 100000, kCd);
        a.PushI(0).PushAt(-7, 100002).PushVar(-7, 100000).Op(OP_ADD, V, V).Ret(V);
        cases.push_back({"shared with an array element", a, "ababcd"});
    }
    {
        Asm a;  // t = s; s = s + 5 by the object-model add: t stays "ab"
        SetText(a, -7, 100000, kAb);
        a.PushVar(-7, 100000).PopVar(-7, 100001);
        a.PushVar(-7, 100000).PushD(5).Conv(D, V).Op(OP_ADD, V, V, 1).PopVar(-7, 100000);
        a.PushVar(-7, 100001).PushVar(-7, 100000).Op(OP_ADD, V, V).Ret(V);
        cases.push_back({"shared, object-model add of a number", a, "abab5"});
    }
    {
        Asm a;  // s = s + s by the object-model add
        SetText(a, -7, 100000, kCd);
        a.PushVar(-7, 100000).PushVar(-7, 100000).Op(OP_ADD, V, V, 1).PopVar(-7, 100000);
        a.PushVar(-7, 100000).Ret(V);
        cases.push_back({"object-model add to itself", a, "cdcd"});
    }
    for (const Case& c : cases) {
        ClearReports();
        EXPECT_EQ(c.want, Run(c.code)) << c.name;
        EXPECT_EQ(0, ErrorCount()) << c.name << ": " << LastError();
    }
}

// `a + b + c + ...`: from the second add on, the left entry is a sum only
// the stack holds, and the join appends to it; a left record anyone else
// holds (a variable, a game string, the right entry itself) is copied.
TEST_F(VMStringAppend, SumsOnTheStackAppendOnlyToTheirOwnRecords)
{
    struct Case {
        const char* name;
        Asm code;
        const char* want;
    };
    std::vector<Case> cases;
    {
        Asm a;  // game strings joined four times, empty and two-byte ones among them
        a.PushS(kAb).Conv(S, V).PushS(kE).Conv(S, V).Op(OP_ADD, V, V);
        a.PushS(kEmpty).Conv(S, V).Op(OP_ADD, V, V).PushS(kCd).Conv(S, V).Op(OP_ADD, V, V);
        a.PushS(kE).Conv(S, V).Op(OP_ADD, V, V);
        // and the game's texts after it
        a.PushS(kAb).Conv(S, V).Op(OP_ADD, V, V).PushS(kE).Conv(S, V).Op(OP_ADD, V, V).Ret(V);
        cases.push_back({"game strings", a, "ab\xC3\xA9" "cd\xC3\xA9" "ab\xC3\xA9"});
    }
    {
        Asm a;  // s + "cd" + "é" leaves s; u = that; result s + "|" + u
        SetText(a, -7, 100000, kAb);
        a.PushVar(-7, 100000).PushS(kCd).Conv(S, V).Op(OP_ADD, V, V).PushS(kE).Conv(S, V).Op(OP_ADD, V, V);
        a.PopVar(-7, 100001);
        a.PushVar(-7, 100000).PushVar(-7, 100001).Op(OP_ADD, V, V).Ret(V);
        cases.push_back({"left held by a local", a, "ababcd\xC3\xA9"});
    }
    {
        Asm a;  // t = s; s + t + s + t: neither local changes
        SetText(a, -7, 100000, kCd);
        a.PushVar(-7, 100000).PopVar(-7, 100001);
        a.PushVar(-7, 100000).PushVar(-7, 100001).Op(OP_ADD, V, V).PushVar(-7, 100000).Op(OP_ADD, V, V);
        a.PushVar(-7, 100001).Op(OP_ADD, V, V);
        a.PushVar(-7, 100000).Op(OP_ADD, V, V).PushVar(-7, 100001).Op(OP_ADD, V, V).Ret(V);
        cases.push_back({"one record in two locals", a, "cdcdcdcdcdcd"});
    }
    {
        Asm a;  // (s + s) stored, then u + u + u: the sum's record seen twice on the stack
        SetText(a, -7, 100000, kAb);
        a.PushVar(-7, 100000).PushVar(-7, 100000).Op(OP_ADD, V, V).PopVar(-7, 100001);
        a.PushVar(-7, 100001).PushVar(-7, 100001).Op(OP_ADD, V, V).PushVar(-7, 100001).Op(OP_ADD, V, V);
        a.PushVar(-7, 100001).Op(OP_ADD, V, V).Ret(V);
        cases.push_back({"stored sum joined with itself", a, "abababababababab"});
    }
    {
        Asm a;  // a sum dropped half-way leaves nothing changed
        SetText(a, -7, 100000, kE);
        a.PushVar(-7, 100000).PushS(kAb).Conv(S, V).Op(OP_ADD, V, V).PushS(kCd).Conv(S, V).Op(OP_ADD, V, V).Popz(V);
        a.PushVar(-7, 100000).PushS(kEmpty).Conv(S, V).Op(OP_ADD, V, V).PushS(kEmpty).Conv(S, V).Op(OP_ADD, V, V).Ret(V);
        cases.push_back({"sum dropped, empty joins", a, "\xC3\xA9"});
    }
    for (int run = 0; run < 2; ++run) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ClearReports();
            EXPECT_EQ(c.want, Run(c.code));
            EXPECT_EQ(0, ErrorCount()) << LastError();
        }
    }
}

// A global's record grows where it is while the global is its one holder,
// and is copied once another holder appears.
TEST_F(VMStringAppend, GrowsInPlaceOnlyForItsOneHolder)
{
    Asm first;
    SetText(first, -5, 100001, kAb);
    AppendTo(first, -5, 100001, kCd);
    first.PushD(0).Conv(D, V).Ret(V);
    Run(first);
    ASSERT_EQ("abcd", GlobalText(1));
    const SharedString* record = Global(1)->pStr;

    Asm more;
    for (int k = 0; k < 100; ++k) AppendTo(more, -5, 100001, kE);
    more.PushD(0).Conv(D, V).Ret(V);
    Run(more);
    std::string want = "abcd";
    for (int k = 0; k < 100; ++k) want += "\xC3\xA9";
    EXPECT_EQ(want, GlobalText(1));
    EXPECT_EQ(record, Global(1)->pStr);
    EXPECT_EQ(int32_t(want.size()), record->Length());
    EXPECT_GE(record->Room(), record->Length());

    // The object-model add of a number appends to the same record.
    Asm number;
    number.PushVar(-5, 100001).PushD(7).Conv(D, V).Op(OP_ADD, V, V, 1).PopVar(-5, 100001).PushD(0).Conv(D, V).Ret(V);
    Run(number);
    want += "7";
    EXPECT_EQ(want, GlobalText(1));
    EXPECT_EQ(record, Global(1)->pStr);

    // Another holder: the global gets a new record, the holder keeps the old.
    vt::Held other;
    RValue_Copy(&other.v, Global(1));
    Asm once;
    AppendTo(once, -5, 100001, kCd);
    once.PushD(0).Conv(D, V).Ret(V);
    Run(once);
    EXPECT_EQ(want + "cd", GlobalText(1));
    EXPECT_NE(record, Global(1)->pStr);
    EXPECT_EQ(want, other.v.pStr->Text());
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

// A game string's record is shared by every push of it: appends to a
// variable that took it never change the game's text, run after run, and a
// new table's texts replace the old ones at once.
TEST_F(VMStringAppend, GameStringsStayAsTheTableHasThem)
{
    Asm a;
    SetText(a, -5, 100001, kAb);
    AppendTo(a, -5, 100001, kCd);
    AppendTo(a, -5, 100001, kCd);
    a.PushS(kAb).Conv(S, V).Ret(V);
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ("ab", Run(a));
        EXPECT_EQ("abcdcd", GlobalText(1));
    }
    VM_SetGameStrings({"xy", "\xC3\xA9", "", "zw"});
    EXPECT_EQ("xy", Run(a));
    EXPECT_EQ("xyzwzw", GlobalText(1));
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

// What does not join two strings leaves the variable as it was: a number
// or undefined on the right reports, and the object-model add converts.
TEST_F(VMStringAppend, OtherRightOperands)
{
    struct Case {
        const char* name;
        uint32_t mode;
        bool undefinedRight;
        const char* wantText;
        const char* wantReport;
    };
    const Case cases[] = {
        {"number, typed add", 0, false, "ab", "DoAdd :: Execution Error"},
        {"undefined, typed add", 0, true, "ab", "DoAdd :1: undefined value"},
        {"number, object-model add", 1, false, "ab5", nullptr},
    };
    for (const Case& c : cases) {
        ClearReports();
        RValue_SetUndefined(GlobalScriptObject()->GetSlot(5));
        Asm a;
        SetText(a, -5, 100002, kAb);
        a.PushVar(-5, 100002);
        if (c.undefinedRight) {
            a.PushVar(-5, 100005);
        } else {
            a.PushD(5).Conv(D, V);
        }
        a.Op(OP_ADD, V, V, c.mode).PopVar(-5, 100002).PushD(0).Conv(D, V).Ret(V);
        Run(a);
        if (c.wantReport) {
            EXPECT_TRUE(Reported(c.wantReport)) << c.name << ": " << LastError();
            // The failed add stores no string.
            EXPECT_EQ("<not a string>", GlobalText(2)) << c.name;
        } else {
            EXPECT_EQ(c.wantText, GlobalText(2)) << c.name;
            EXPECT_TRUE(Reports().empty()) << c.name << ": " << Reports().front();
        }
    }
}

} // namespace VM_StringAppend_test
