// The type tests and conversions as a game meets them: every is_* test and
// typeof on a value of each kind the script can make (a number, a string, a
// bool, an array, an int64, a pointer, undefined), and real, bool, int64 and
// ptr on numbers, texts, bools and int64s, each answer printed
// as it is and as its typeof.
#include <functional>

#include "e2e/BuiltinCalls.h"

namespace TypeBuiltins_e2e_test {

using namespace archive;

namespace {

using Push = std::function<void(CBuiltinCalls&)>;

Push Number(double d)
{
    return [d](CBuiltinCalls& k) { k.Num(d); };
}
Push Text(const std::string& s)
{
    return [s](CBuiltinCalls& k) { k.Text(s); };
}
// The answer of name(value) for a value another push makes.
Push Made(const std::string& name, Push value)
{
    return [name, value](CBuiltinCalls& k) {
        value(k);
        k.Call(name, 1);
    };
}

} // namespace

TEST(TypeBuiltinsRun, TestsAndConversionsAnswerAsBefore)
{
    CBuiltinCalls k;
    k.Text("@mark").Print();
    const std::vector<Push> values{
        Number(1.5),
        Text("abc"),
        Made("bool", Number(1)),
        Made("array_create", Number(2)),
        Made("int64", Number(7)),
        Made("ptr", Number(0)),
        [](CBuiltinCalls& c) { c.Num(1e-5).Call("math_set_epsilon", 1); },  // answers undefined
    };
    for (const Push& v : values) {
        for (const char* test : {"is_bool", "is_real", "is_string", "is_array", "is_undefined", "is_int32", "is_int64",
                                 "is_ptr", "is_vec3", "is_vec4", "is_matrix", "typeof"}) {
            v(k);
            k.Call(test, 1).Print();
        }
    }
    const std::vector<Push> sources{Number(2.75), Number(-0.5),           Number(0.5),
                                    Text("12.5"), Text("0"),              Text("none"),
                                    Made("bool", Number(1)), Made("int64", Number(-3))};
    for (const char* convert : {"real", "bool", "int64", "ptr"}) {
        for (const Push& v : sources) {
            v(k);
            k.Call(convert, 1);
            k.a.Dup(vmasm::V, 0);
            k.Print();
            k.Call("typeof", 1).Print();
        }
    }
    Made("ptr", Number(0))(k);
    k.Call("real", 1).Print();  // a pointer is no number: reported
    EXPECT_EQ(PrintedBetweenMarks(k),
              "0\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\nnumber\n0\n0\n1\n0\n0\n0\n0\n0\n0\n0\n0\nstring\n1\n0\n0\n0\n0\n0\n"
              "0\n0\n0\n0\n0\nbool\n0\n0\n0\n1\n0\n0\n0\n0\n0\n0\n0\narray\n0\n0\n0\n0\n0\n0\n1\n0\n0\n0\n0\nint64\n"
              "0\n0\n0\n0\n0\n0\n0\n1\n0\n0\n0\nptr\n0\n0\n0\n0\n1\n0\n0\n0\n0\n0\n0\nundefined\n2.75\nnumber\n"
              "-0.50\nnumber\n0.50\nnumber\n12.50\nnumber\n0\nnumber\n0\nnumber\n1\nnumber\n-3\nnumber\n1\nbool\n0\n"
              "bool\n0\nbool\n1\nbool\n0\nbool\n0\nbool\n1\nbool\n0\nbool\n2\nint64\n0\nint64\n0\nint64\n12\nint64\n"
              "0\nint64\n0\nint64\n1\nint64\n-3\nint64\n0x2\nptr\n(nil)\nptr\n(nil)\nptr\n0x12\nptr\n(nil)\nptr\n"
              "(nil)\nptr\n0x1\nptr\n0xfffffffffffffffd\nptr\n"
              "ERROR!!! :: ##########################################################################################"
              "##\nFATAL ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "REAL argument incorrect type 3\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n");
}

} // namespace TypeBuiltins_e2e_test
