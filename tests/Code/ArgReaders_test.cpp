/*
 * Checks the readers that turn a builtin's arguments into C++ values. A reader takes the argument
 * array and an index, converts the kinds it accepts, and for others reports a runtime error and
 * returns a fallback. The messages name the running builtin, which the fixture sets before a test
 * and clears after it. Conversions differ between readers in how they treat NaN, infinity,
 * overflow and strings, and the tables pin down those differences.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Code/ArgReaders.h"
#include "Code/CurrentBuiltin.h"
#include "Code/ValueTestUtil.h"
#include "Debug/Error_LastMessage.h"

namespace ArgReaders_test {

using namespace vt;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

class ArgReaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The messages compared below begin with this name, so it must be set before a reader
        // fails. The old message is cleared as well, because tests count errors.
        CurrentBuiltin_Set("test_builtin");
        Error_ClearLastRuntimeMessage();
    }
    void TearDown() override { CurrentBuiltin_Set(nullptr); }
};

} // namespace

TEST_F(ArgReaders, Int32)
{
    // The strings are held in variables of their own so that they outlive the table rows that use
    // them.
    Held twelve(Str("12")), junk(Str("twelve"));
    // Fractions are cut toward zero. NaN and infinity give 0, but a finite real outside the range,
    // such as 3e9, gives INT32_MIN. An int64 keeps its low 32 bits, so 2^32 + 5 becomes 5.
    const std::pair<RValue, int32_t> cases[] = {
        {Real(3.9), 3},
        {Real(-3.9), -3},
        {Real(std::nan("")), 0},
        {Real(kInf), 0},
        {Real(3e9), INT32_MIN},
        {Bool(1), 1},
        {twelve.v, 12},
        {junk.v, 0},  // NaN from the string grammar
        {Int64((1ll << 32) + 5), 5},
        {Int32(-4), -4},
    };
    for (const auto& [arg, expected] : cases) EXPECT_EQ(Arg_GetInt32(&arg, 0), expected);
    // Text that is no number counts as converted, to 0, and raises no error.
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
}

TEST_F(ArgReaders, UnsignedAnd64Bit)
{
    Held text(Str(" 0x10 "));
    // Here reals wrap modulo 2^32: -1 becomes 4294967295 and 2^32 + 7 becomes 7, where the signed
    // reader would give INT32_MIN for the latter. Text may have spaces around it and may be
    // hexadecimal.
    const std::pair<RValue, uint32_t> u32[] = {
        {Real(-1), 4294967295u}, {Real(4294967296.0 + 7), 7}, {Real(std::nan("")), 0}, {text.v, 16},
        {Int32(-2), 4294967294u},
    };
    for (const auto& [arg, expected] : u32) EXPECT_EQ(Arg_GetUInt32(&arg, 0), expected);

    const std::pair<RValue, int64_t> i64[] = {
        {Real(-2.5), -2}, {Real(1e30), INT64_MIN}, {Real(-kInf), 0}, {Int32(-9), -9}, {Int64(INT64_MAX), INT64_MAX},
    };
    for (const auto& [arg, expected] : i64) EXPECT_EQ(Arg_GetInt64(&arg, 0), expected);
}

TEST_F(ArgReaders, RealAndFloat)
{
    Held text(Str("2.5")), junk(Str("x"));
    EXPECT_EQ(Arg_GetReal(&text.v, 0), 2.5);  // strings convert for reals ...
    EXPECT_TRUE(std::isnan(Arg_GetReal(&junk.v, 0)));
    // The cast to a const reference allows taking the address of a temporary, which lives until
    // the end of the full expression and so through the call. Infinity reads as 0.
    EXPECT_EQ(Arg_GetReal(&(const RValue&)Real(kInf), 0), 0.0);
    EXPECT_EQ(Arg_GetReal(&(const RValue&)Int64(1ll << 40), 0), 1099511627776.0);
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);

    EXPECT_EQ(Arg_GetFloat(&(const RValue&)Real(0.1), 0), 0.1f);
    // The infinity here comes from narrowing: 1e300 is a finite double but too large for a float.
    EXPECT_EQ(Arg_GetFloat(&(const RValue&)Real(1e300), 0), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Arg_GetFloat(&text.v, 0), 0.0f);  // ... but not for floats
    EXPECT_STREQ(Error_LastRuntimeMessage(),
                 "test_builtin argument 1 incorrect type (string) expecting a Number (ZuGF)");
}

TEST_F(ArgReaders, Bool)
{
    // A real must exceed 0.5 to be true, so 0.5 itself is false. NaN in a bool is true, which a
    // plain comparison with 0.5 would not give, and the negative int64 is false.
    const std::pair<RValue, bool> cases[] = {
        {Real(0.5), false}, {Real(0.51), true}, {Bool(std::nan("")), true}, {Bool(0), false},
        {Int32(0), false},  {Int32(1), true},   {Int64(-1), false},
    };
    for (const auto& [arg, expected] : cases) EXPECT_EQ(Arg_GetBool(&arg, 0), expected);
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
}

TEST_F(ArgReaders, PtrOrInt)
{
    int target = 0;
    RValue p = Make(VALUE_PTR);
    p.ptr = &target;
    EXPECT_EQ(Arg_GetPtrOrInt(&p, 0), (intptr_t)&target);
    EXPECT_EQ(Arg_GetPtrOrInt(&(const RValue&)Real(-7.9), 0), -7);
    // NaN gives INT32_MIN here, while Arg_GetInt32 gives 0 for it.
    EXPECT_EQ(Arg_GetPtrOrInt(&(const RValue&)Real(std::nan("")), 0), INT32_MIN);
    EXPECT_EQ(Arg_GetPtrOrInt(&(const RValue&)Int64(0x100000002ll), 0), 2);
    // Bools are refused although the other numeric readers tested here take them. The fallback is
    // -1, which a valid argument could also produce, so the message is what tells them apart.
    EXPECT_EQ(Arg_GetPtrOrInt(&(const RValue&)Bool(1), 0), -1);
    EXPECT_STREQ(Error_LastRuntimeMessage(),
                 "test_builtin argument 1 incorrect type (bool) expecting a Number or Pointer");
}

TEST_F(ArgReaders, StringOfOtherKindsIsTheirText)
{
    Held s(Str("own"));
    const char* own = Arg_GetString(&s.v, 0);
    // For a string argument the pointer is the value's own text, and the caller must not free it.
    EXPECT_EQ(own, RValue_GetText(&s.v));  // no copy
    const std::pair<RValue, const char*> cases[] = {
        {Real(3), "3"}, {Real(2.5), "2.50"}, {Bool(1), "1"}, {Int64(-12), "-12"},
    };
    for (const auto& [arg, expected] : cases) {
        const char* text = Arg_GetString(&arg, 0);
        EXPECT_STREQ(text, expected);
        // For the other kinds the text is newly allocated and the caller frees it. Callers
        // therefore have to look at the argument's kind before freeing.
        MemoryManager_Free((void*)text);
    }
    // A string value without a text record gives null.
    RValue noRecord = Make(VALUE_STRING);
    EXPECT_EQ(Arg_GetString(&noRecord, 0), nullptr);
}

TEST_F(ArgReaders, WrongKindMessagesAndFallbacks)
{
    // A real, a string and an undefined value, so that the index picks the wrong kind. Messages
    // count from 1: index 2 is reported as argument 3.
    RValue args[3] = {Real(0), Real(0), Undefined()};
    RValue_InitString(&args[1], "s");
    const RValue* arr = &args[0];
    struct Case {
        // Results are compared as text so that readers with different return types fit one table.
        // The lambdas capture nothing and so convert to plain function pointers.
        std::string (*read)(const RValue*, int);
        int index;
        const char* message;
        const char* fallback;
    };
    const Case cases[] = {
        {[](const RValue* a, int i) { return std::to_string(Arg_GetBool(a, i)); }, 1,
         "test_builtin argument 2 incorrect type (string) expecting a Number (ZuGB)", "0"},
        {[](const RValue* a, int i) { return std::to_string(Arg_GetInt32(a, i)); }, 2,
         "test_builtin argument 3 incorrect type (undefined) expecting a Number (ZuGI32)", "0"},
        {[](const RValue* a, int i) { return std::to_string(Arg_GetUInt32(a, i)); }, 2,
         "test_builtin argument 3 incorrect type (undefined) expecting a Number (ZuGU32)", "0"},
        {[](const RValue* a, int i) { return std::to_string(Arg_GetInt64(a, i)); }, 2,
         "test_builtin argument 3 incorrect type (undefined) expecting a Number", "0"},
        {[](const RValue* a, int i) { return std::to_string(Arg_GetReal(a, i)); }, 2,
         "test_builtin argument 3 incorrect type (undefined) expecting a Number (ZuGR)", "0.000000"},
        {[](const RValue* a, int i) { return std::to_string(Arg_GetFloat(a, i)); }, 2,
         "test_builtin argument 3 incorrect type (undefined) expecting a Number (ZuGF)", "0.000000"},
        {[](const RValue* a, int i) { return std::to_string(Arg_GetPtrOrInt(a, i)); }, 1,
         "test_builtin argument 2 incorrect type (string) expecting a Number or Pointer", "-1"},
        {[](const RValue* a, int i) { return std::string(Arg_GetString(a, i) ? "text" : "null"); }, 2,
         "test_builtin argument 3 incorrect type (undefined) expecting a String (ZuGS)", "null"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the count of 1 below belongs to this read alone.
        Error_ClearLastRuntimeMessage();
        EXPECT_EQ(c.read(arr, c.index), c.fallback) << c.message;
        EXPECT_STREQ(Error_LastRuntimeMessage(), c.message);
        EXPECT_EQ(Error_RuntimeMessageCount(), 1);
    }
    RValue_Release(&args[1]);
}

}  // namespace ArgReaders_test
