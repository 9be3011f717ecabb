// The kinds and guards the sprite, background and font rows share: guards
// that read an argument before the kinds do, the resource readers, and a
// kind and a guard that see the calling instance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Code/ValueTestUtil.h"
#include "Debug/ErrorState.h"
#include "Function/Bind.h"

namespace Bind_ResourceKinds_test {

namespace {

struct Seen {
    int calls = 0;
    int32_t i = 0;
    bool a = false, b = false;
    uint32_t colour = 0;
    std::string text;
};
Seen s_seen;

bool Exists(int32_t i)
{
    return i == 3;
}

int32_t Twice(int32_t i, int32_t j)
{
    ++s_seen.calls;
    s_seen.i = j;
    return i * 2;
}

void Flags(bool a, bool b, uint32_t colour)
{
    ++s_seen.calls;
    s_seen.a = a;
    s_seen.b = b;
    s_seen.colour = colour;
}

void Named(const char* text, bool preload)
{
    ++s_seen.calls;
    s_seen.text = text;  // never null
    s_seen.b = preload;
}

int32_t FrameSeen(int32_t frame)
{
    return frame;
}

constexpr char kMissing[] = "Trying to use a missing thing.";

// A frame whose negative value comes from the caller: 100 with one, 0 without.
struct CallerFrame {
    static constexpr bool kTakesArgument = true;
    static int32_t Read(const RValue* args, int index, int32_t, CInstance* self)
    {
        const int32_t frame = Arg_GetInt32(args, index);
        return frame >= 0 ? frame : (self ? 100 : 0);
    }
};

// Lets the call through only with a caller, answering -2 without one.
struct WithCaller {
    static bool Runs(RValue* result, int32_t, const RValue*, CInstance* self)
    {
        if (self) return true;
        RValue_SetReal(result, -2);
        return false;
    }
};

class BindResourceKindsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Code_Function_Free();
        Error_ResetState();
        s_seen = Seen{};
        Bind<Twice, binding::IfExists<0, Exists, kMissing, -1>>("test_exists", 2, 0);
        Bind<Twice, binding::IfFound<1, Exists, -7>>("test_found", 2, 0);
        Bind<Twice, binding::IfPresent<0, Exists, kMissing>>("test_present", 2, 0);
        Bind<Flags, binding::Always, binding::Flag, binding::OptionalBool<true>, binding::Colour>("test_flags", 3, 0);
        Bind<Named, binding::Always, binding::TextOrEmpty, binding::OptionalBool<true>>("test_named", 2, 0);
        Bind<binding::Zero>("test_zero", 2, 0);
        Bind<FrameSeen, binding::Always, CallerFrame>("test_frame", 1, 0);
        Bind<Twice, WithCaller>("test_with_caller", 2, 0);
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
        m_owned.push_back(vt::Str(text));
        return m_owned.back();
    }

    RValue& Call(const char* name, std::vector<RValue> args, CInstance* self = nullptr)
    {
        int32_t id = -1;
        EXPECT_TRUE(Builtin_FindByName(name, &id)) << name;
        std::vector<RValue*> pointers;
        for (RValue& a : args) pointers.push_back(&a);
        RValue_Release(&m_result);
        m_result = vt::Real(9);
        Builtin_Invoke(self, nullptr, &m_result, int32_t(args.size()), id, pointers.data());
        return m_result;
    }

    RValue m_result = vt::Undefined();
    std::vector<RValue> m_owned;
};

} // namespace

// Each guard lets an existing resource through to the call, and for a
// missing one answers (IfExists, IfFound) or leaves the result (IfPresent)
// without calling; the index is the guard's own argument.
TEST_F(BindResourceKindsTest, ArgumentGuardsStopAMissingResourceBeforeTheCall)
{
    struct Case {
        const char* name;
        double first, second;
        double answer;
        int calls;
    } cases[] = {
        {"test_exists", 3, 5, 6, 1},  {"test_exists", 4, 5, -1, 0},
        {"test_found", 5, 3, 10, 1},  {"test_found", 3, 5, -7, 0},
        {"test_present", 3, 1, 6, 1}, {"test_present", 2, 1, 9, 0},
    };
    for (const Case& c : cases) {
        s_seen = Seen{};
        RValue& r = Call(c.name, {vt::Real(c.first), vt::Real(c.second)});
        EXPECT_EQ(r.val, c.answer) << c.name << " " << c.first;
        EXPECT_EQ(s_seen.calls, c.calls) << c.name << " " << c.first;
    }
}

TEST_F(BindResourceKindsTest, FlagsColoursOptionalFlagsAndTextReadAsScriptsWriteThem)
{
    // A flag is on from 1 (read as a whole number); a colour keeps the bits
    // of a negative number.
    Call("test_flags", {vt::Real(1.5), vt::Real(0), vt::Real(-1)});
    EXPECT_TRUE(s_seen.a);
    EXPECT_FALSE(s_seen.b);
    EXPECT_EQ(s_seen.colour, 0xFFFFFFFFu);
    Call("test_flags", {vt::Real(0.9), vt::Real(1), vt::Real(255)});
    EXPECT_FALSE(s_seen.a);
    EXPECT_TRUE(s_seen.b);
    EXPECT_EQ(s_seen.colour, 255u);

    // Left out, the optional flag is its default; a missing text is "".
    s_seen = Seen{};
    Call("test_named", {S("bg.png")});
    EXPECT_EQ(s_seen.text, "bg.png");
    EXPECT_TRUE(s_seen.b);
    Call("test_named", {S("x"), vt::Real(0)});
    EXPECT_FALSE(s_seen.b);
    Call("test_named", {vt::Undefined(), vt::Real(1)});
    EXPECT_EQ(s_seen.text, "");
    EXPECT_EQ(s_seen.calls, 3);

    RValue& zero = Call("test_zero", {vt::Real(1), vt::Real(2)});
    EXPECT_EQ(zero.val, 0.0);
}

TEST_F(BindResourceKindsTest, AKindMayReadTheCallingInstance)
{
    alignas(64) char caller[64] = {};
    CInstance* self = reinterpret_cast<CInstance*>(caller);
    EXPECT_EQ(Call("test_frame", {vt::Real(4)}, self).val, 4.0);
    EXPECT_EQ(Call("test_frame", {vt::Real(-1)}, self).val, 100.0);
    EXPECT_EQ(Call("test_frame", {vt::Real(-1)}).val, 0.0);
}

TEST_F(BindResourceKindsTest, AGuardMaySeeTheCallingInstance)
{
    alignas(64) char caller[64] = {};
    CInstance* self = reinterpret_cast<CInstance*>(caller);
    EXPECT_EQ(Call("test_with_caller", {vt::Real(4), vt::Real(1)}, self).val, 8.0);
    EXPECT_EQ(s_seen.calls, 1);
    EXPECT_EQ(Call("test_with_caller", {vt::Real(4), vt::Real(1)}).val, -2.0);
    EXPECT_EQ(s_seen.calls, 1);
}

} // namespace Bind_ResourceKinds_test
