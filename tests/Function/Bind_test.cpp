// The declaration form: a row gives the table its name, argument count and
// flag, and the handler made from it guards, reads and answers as a
// hand-written handler would.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Code/ValueTestUtil.h"
#include "Debug/ErrorState.h"
#include "Debug/Error_LastMessage.h"
#include "Function/Bind.h"

namespace Bind_test {

namespace {

// What the module functions below were called with.
struct Seen {
    int calls = 0;
    int32_t i = 0;
    double d = 0;
    float f = 0;
    std::string text;
    bool flag = false;
};
// Shared by the functions that record their calls and reset only in SetUp, so within one test the
// count adds up over several calls.
Seen s_seen;

// With no kinds named in its row, the four parameter types alone decide how each argument is read.
int32_t Mixed(int32_t i, float f, const char* text, bool flag)
{
    ++s_seen.calls;
    s_seen.i = i;
    s_seen.f = f;
    // Building a std::string from a null pointer is undefined, so a null text is recorded under a
    // marker instead.
    s_seen.text = text ? text : "(null)";
    s_seen.flag = flag;
    return i * 2;
}

// Two rows bind this one function, so the named kinds, not the parameter types, make the
// difference between them.
void Place(int32_t index, float x, double y)
{
    ++s_seen.calls;
    s_seen.i = index;
    s_seen.f = x;
    s_seen.d = y;
}

bool IsPositive(int32_t i)
{
    ++s_seen.calls;
    return i > 0;
}

const char* NameOf(int32_t i)
{
    return i == 1 ? "one" : "other";
}

std::string Echo(const char* text)
{
    return std::string(text ? text : "") + "!";
}

// Half of an even number; nothing for an odd one.
std::optional<double> HalfOfEven(int32_t i)
{
    // Comparing with 0 rather than 1 also catches negative odd numbers, since -3 % 2 is -1 in C++.
    if (i % 2 != 0) return std::nullopt;
    return i / 2;
}

double HandleValue(intptr_t handle)
{
    return double(handle);
}

bool s_open = true;

// Refuses without touching the result, so the caller's starting value is what remains.
struct IfOpen {
    static bool Runs(RValue*) { return s_open; }
};

// Refuses with an answer of its own, which has to be stored before returning false because the
// bound function is then skipped.
struct IfOpenElseMinusOne {
    static bool Runs(RValue* result)
    {
        if (s_open) return true;
        RValue_SetReal(result, -1.0);
        return false;
    }
};

// Rebuilds the builtin table for each test and calls rows by name, keeping the latest result and
// the test's strings until TearDown.
class BindTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The table has to be empty before the rows go in: the row test expects ids to start at 0
        // and follow the order of the Bind calls below.
        Code_Function_Free();
        Error_ResetState();
        Error_ClearLastRuntimeMessage();
        s_seen = Seen{};
        s_open = true;
        Bind<Mixed>("test_mixed", 4, 1);
        Bind<Place, binding::Always, binding::Int, binding::Real, binding::Real>("test_place", 3, 0);
        // Place has three parameters but the row declares two arguments, because Fixed<7> supplies
        // the index itself.
        Bind<Place, binding::Always, binding::Fixed<7>, binding::Float, binding::Real>("test_place_fixed", 2, 1);
        Bind<IsPositive, IfOpen>("test_positive", 1, 0);
        Bind<IsPositive, IfOpenElseMinusOne>("test_positive_or", 1, 0);
        // The declared count is 0 although IsPositive takes a parameter; its one argument is
        // optional.
        Bind<IsPositive, binding::Always, binding::OptionalInt<5>>("test_optional", 0, 0);
        Bind<NameOf>("test_name", 1, 0);
        Bind<Echo>("test_echo", 1, 0);
        Bind<HalfOfEven>("test_half", 1, 0);
        Bind<HandleValue, binding::Always, binding::PointerOrInt>("test_handle", 1, 0);
    }
    void TearDown() override
    {
        RValue_Release(&m_result);
        for (RValue& v : m_owned) RValue_Release(&v);
        Code_Function_Free();
        Error_ResetState();
    }

    RValue S(const char* text)
    {
        // Call does not release its arguments, so the string is kept here for TearDown to release.
        m_owned.push_back(vt::Str(text));
        return m_owned.back();
    }

    // Calls as the VM does: the result starts as a real 0 unless given.
    RValue& Call(const char* name, std::vector<RValue> args, RValue start = vt::Real(0))
    {
        int32_t id = -1;
        EXPECT_TRUE(Builtin_FindByName(name, &id)) << name;
        std::vector<RValue*> pointers;
        // These point into args, which must not grow after this loop or the pointers would dangle.
        for (RValue& a : args) pointers.push_back(&a);
        // Every call reuses m_result, so a reference from an earlier Call shows the new result
        // afterwards; check it before calling again.
        RValue_Release(&m_result);
        m_result = start;
        Builtin_Invoke(nullptr, nullptr, &m_result, int32_t(args.size()), id, pointers.data());
        return m_result;
    }

    RValue m_result = vt::Undefined();
    std::vector<RValue> m_owned;
};

} // namespace

TEST_F(BindTest, RowsKeepTheirNameCountFlagAndOrder)
{
    const std::pair<const char*, std::pair<int32_t, uint8_t>> rows[] = {
        {"test_mixed", {4, 1}},    {"test_place", {3, 0}}, {"test_place_fixed", {2, 1}},
        {"test_positive", {1, 0}}, {"test_positive_or", {1, 0}}, {"test_optional", {0, 0}},
        {"test_name", {1, 0}},     {"test_echo", {1, 0}},        {"test_half", {1, 0}},
        {"test_handle", {1, 0}},
    };
    // This must stop the test on a mismatch, as the loop would otherwise index past the end of
    // rows.
    ASSERT_EQ(Builtin_GetCount(), int32_t(std::size(rows)));
    for (int32_t id = 0; id < Builtin_GetCount(); ++id) {
        const BuiltinEntry* row = Builtin_GetEntry(id);
        EXPECT_STREQ(row->name, rows[id].first);
        EXPECT_EQ(row->argumentCount, rows[id].second.first) << row->name;
        EXPECT_EQ(row->flag, rows[id].second.second) << row->name;
    }
}

TEST_F(BindTest, ParameterTypesPickTheReadersAndTheAnswerBecomesTheResult)
{
    // 21.9 is cut to 21 and doubled to 42, and the number 3 arrives as the text "3". A plain bool
    // parameter takes 0.6 as true, whereas the Flag kind reads even 0.9 as off.
    RValue& r = Call("test_mixed", {vt::Real(21.9), vt::Real(0.1), vt::Real(3), vt::Real(0.6)});
    EXPECT_EQ(s_seen.i, 21);
    // The double 0.1 is narrowed to float on the way in, so only the float literal compares equal.
    EXPECT_EQ(s_seen.f, 0.1f);
    EXPECT_EQ(s_seen.text, "3");
    EXPECT_TRUE(s_seen.flag);
    ASSERT_EQ(r.kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(r.val, 42.0);
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);

    // bool answers 1 or 0; text answers a string, std::string too.
    EXPECT_EQ(Call("test_positive", {vt::Real(3)}).val, 1.0);
    EXPECT_EQ(Call("test_positive", {vt::Real(-3)}).val, 0.0);
    RValue& name = Call("test_name", {vt::Real(1)});
    ASSERT_EQ(name.kind, uint32_t(VALUE_STRING));
    EXPECT_STREQ(RValue_GetText(&name), "one");
    RValue& echo = Call("test_echo", {S("hey")});
    ASSERT_EQ(echo.kind, uint32_t(VALUE_STRING));
    EXPECT_STREQ(RValue_GetText(&echo), "hey!");
}

TEST_F(BindTest, NamedKindsReadAsDeclared)
{
    // Real converts a string's number even into a float parameter ...
    Call("test_place", {vt::Real(4), S("2.5"), vt::Real(-1)});
    EXPECT_EQ(s_seen.i, 4);
    EXPECT_EQ(s_seen.f, 2.5f);
    EXPECT_EQ(s_seen.d, -1.0);
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);

    // ... Float does not; a fixed value takes no position, so the script's
    // first argument is the x.
    Call("test_place_fixed", {S("2.5"), vt::Real(8)});
    EXPECT_EQ(s_seen.i, 7);
    EXPECT_EQ(s_seen.f, 0.0f);
    EXPECT_EQ(s_seen.d, 8.0);
    // The message counts script arguments, not parameters: x is Place's second parameter but the
    // script's first argument.
    EXPECT_STREQ(Error_LastRuntimeMessage(),
                 "test_place_fixed argument 1 incorrect type (string) expecting a Number (ZuGF)");
}

TEST_F(BindTest, WrongKindsAreReportedInArgumentOrderNamingTheBuiltin)
{
    Call("test_place", {vt::Undefined(), vt::Real(1), vt::Undefined()});
    // Arguments 1 and 3 are both reported, and the last message being about 3 shows they are read
    // left to right.
    EXPECT_EQ(Error_RuntimeMessageCount(), 2);
    EXPECT_STREQ(Error_LastRuntimeMessage(),
                 "test_place argument 3 incorrect type (undefined) expecting a Number (ZuGR)");
    EXPECT_EQ(s_seen.calls, 1);  // the readers' fallbacks are passed on
    EXPECT_EQ(s_seen.i, 0);
}

TEST_F(BindTest, AClosedGuardLeavesTheResultOrGivesItsAnswer)
{
    s_open = false;
    // The start value 9 is one IsPositive can never answer, and the undefined argument would be
    // reported if it were read.
    RValue& r = Call("test_positive", {vt::Undefined()}, vt::Real(9));
    EXPECT_EQ(r.kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(r.val, 9.0);
    EXPECT_EQ(Call("test_positive_or", {vt::Real(3)}).val, -1.0);
    EXPECT_EQ(s_seen.calls, 0);
    // Nothing is read behind a closed guard.
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
}

TEST_F(BindTest, AnOptionalArgumentIsReadOnlyWhenGiven)
{
    EXPECT_EQ(Call("test_optional", {}).val, 1.0);  // the default 5
    // -2 replaces the default 5, which would have answered 1.
    EXPECT_EQ(Call("test_optional", {vt::Real(-2)}).val, 0.0);
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
}

TEST_F(BindTest, AnEmptyOptionalAnswerLeavesTheResult)
{
    EXPECT_EQ(Call("test_half", {vt::Real(8)}, vt::Undefined()).val, 4.0);
    RValue& kept = Call("test_half", {vt::Real(7)}, vt::Undefined());
    EXPECT_EQ(kept.kind, uint32_t(VALUE_UNDEFINED));
    // A second start value shows that the result is kept as it was, not set to undefined.
    EXPECT_EQ(Call("test_half", {vt::Real(7)}, vt::Real(9)).val, 9.0);
}

TEST_F(BindTest, APointerOrIntArgumentIsReadAsAHandle)
{
    RValue pointer = vt::Make(VALUE_PTR);
    pointer.ptr = reinterpret_cast<void*>(intptr_t(0x12345));
    EXPECT_EQ(Call("test_handle", {pointer}).val, double(0x12345));
    // The fraction is cut towards zero; rounding down would give -8.
    EXPECT_EQ(Call("test_handle", {vt::Real(-7.9)}).val, -7.0);
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
    EXPECT_EQ(Call("test_handle", {S("x")}).val, -1.0);  // reported, the fallback passed on
    EXPECT_STREQ(Error_LastRuntimeMessage(), "test_handle argument 1 incorrect type (string) expecting a Number or Pointer");
}

} // namespace Bind_test
