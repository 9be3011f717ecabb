// Builtin families as a game meets them, one written game per family that
// calls the family's builtins and prints every answer, bad arguments and
// missing ids included.
#include <regex>
#include <string>
#include <variant>
#include <vector>

#include "e2e/BuiltinCalls.h"

namespace RemainingBuiltins_e2e_test {

namespace {

using Arg = std::variant<double, std::string>;

struct CCalls : CBuiltinCalls {
    CCalls& Push(const std::vector<Arg>& args)
    {
        for (auto it = args.rbegin(); it != args.rend(); ++it) {
            if (const double* d = std::get_if<double>(&*it)) Num(*d);
            else Text(std::get<std::string>(*it));
        }
        return *this;
    }
    // Prints name(args)'s answer as it is.
    CCalls& Show(const std::string& name, const std::vector<Arg>& args = {})
    {
        Push(args).Call(name, uint16_t(args.size())).Print();
        return *this;
    }
    CCalls& Do(const std::string& name, const std::vector<Arg>& args = {})
    {
        Push(args).Call(name, uint16_t(args.size())).Drop();
        return *this;
    }
};

// What the calls printed, each runtime error's box shortened to
// "error: <message>".
std::string Printed(CCalls& k)
{
    static const std::regex box("ERROR!!! :: #+\nERROR in\naction number 1\nof Create Event\nfor object "
                                "<undefined>:\n\n\n([\\s\\S]*?)\nat brl_RoomCC_first_Create\n#+\n-+\n\n");
    return std::regex_replace(PrintedBetweenMarks(k), box, "error: $1\n");
}

} // namespace

// Sockets and servers without a peer: every answer here is the runner's own
// (loopback only, ports the system picks, UDP sends that need nobody to
// listen), never one that waits on another process.
TEST(RemainingBuiltinsRun, NetworkAnswersAsBefore)
{
    CCalls k;
    k.Text("@mark").Print();
    k.Show("buffer_create", {64.0, 0.0, 1.0});                                 // buffer 0
    k.Show("network_create_socket", {0.0}).Show("network_create_socket", {1.0});  // 0 tcp, 1 udp
    k.Show("network_create_socket", {4.0}).Show("network_create_socket", {2.0});  // 2, 3 (reported)
    k.Show("network_create_socket_ext", {1.0, 0.0}).Show("network_create_socket_ext", {0.0, 0.0});  // 4, 5
    k.Show("network_create_socket_ext", {3.0, 0.0});                           // 6, never bound
    k.Show("network_create_server", {0.0, 0.0, 4.0});                          // 7
    k.Show("network_create_server_raw", {0.0, 0.0, 2.0});                      // 8
    k.Show("network_create_server", {0.0, 0.0, 0.0}).Show("network_create_server_raw", {0.0, 0.0, 100000.0});
    k.Show("network_create_server", {1.0, 0.0, 1.0});                          // 9: udp server
    // Connecting: the argument count, ids below 0, ids past the table, free
    // slots and servers.
    k.Show("network_connect", {0.0, std::string("127.0.0.1")});
    k.Show("network_connect", {-1.0, std::string("127.0.0.1"), 1.0});
    k.Show("network_connect", {5000.0, std::string("127.0.0.1"), 1.0});
    k.Show("network_connect", {50.0, std::string("127.0.0.1"), 1.0});
    k.Show("network_connect", {7.0, std::string("127.0.0.1"), 1.0});
    k.Show("network_connect_raw", {-2.0, std::string("127.0.0.1"), 1.0});
    k.Show("network_connect_raw", {1024.0, std::string("127.0.0.1"), 1.0});
    k.Show("network_connect_raw", {50.0, std::string("127.0.0.1"), 1.0});
    k.Show("network_connect_raw", {8.0, std::string("127.0.0.1"), 1.0});
    // Sends: missing sockets and buffers, sizes outside the buffer, an
    // unconnected stream, and datagrams to a loopback port.
    for (const char* send : {"network_send_packet", "network_send_raw"}) {
        k.Show(send, {50.0, 0.0, 8.0}).Show(send, {0.0, 9.0, 8.0});
        k.Show(send, {0.0, 0.0, -1.0}).Show(send, {0.0, 0.0, 65.0});
    }
    k.Show("network_send_broadcast", {1.0, 9.0, 9.0, 8.0}).Show("network_send_broadcast", {1.0, 9.0, 0.0, 65.0});
    k.Show("network_send_broadcast", {50.0, 9.0, 0.0, 8.0});
    for (const char* send : {"network_send_udp", "network_send_udp_raw"}) {
        k.Show(send, {1.0, std::string("127.0.0.1"), 9.0, 0.0, 8.0});
        k.Show(send, {4.0, std::string("127.0.0.1"), 9.0, 0.0, -1.0});
        k.Show(send, {50.0, std::string("127.0.0.1"), 9.0, 0.0, 8.0});
        k.Show(send, {1.0, std::string("127.0.0.1"), 9.0, 9.0, 8.0});
        k.Show(send, {1.0, std::string("127.0.0.1"), 9.0, 0.0, 65.0});
    }
    k.Show("network_resolve", {std::string("127.0.0.1")}).Show("network_resolve", {std::string("10.1.2.3")});
    k.Show("network_resolve", {5.0});
    // Settings.
    k.Show("network_set_timeout", {50.0, 100.0, 100.0}).Show("network_set_timeout", {-1.0, 100.0, 100.0});
    k.Show("network_set_timeout", {0.0, 250.0, 250.0}).Show("network_set_timeout", {7.0, 250.0, 250.0});
    k.Show("network_set_config", {0.0, 2000.0}).Show("network_set_config", {1.0, 0.0});
    k.Show("network_set_config", {2.0, 1.0}).Show("network_set_config", {3.0, 1.0});
    k.Show("network_set_config", {3.0, 50.0}).Show("network_set_config", {4.0, 0.0});
    k.Show("network_set_config", {4.0, 50.0}).Show("network_set_config", {9.0, 0.0});
    // Destroying, twice, and ids that never were.
    for (double id : {0.0, 0.0, 7.0, 50.0, -1.0, 5000.0}) k.Show("network_destroy", {id});
    k.Show("network_connect_raw", {0.0, std::string("127.0.0.1"), 1.0});
    k.Show("network_send_raw", {0.0, 0.0, 8.0});
    EXPECT_EQ(Printed(k),
              "0\n0\n1\n2\nerror: Error: Bluetooth not yet implemented\n3\n4\n5\n6\n7\n8\n"
              "error: Maximum number of clients for server cannot be less than 1\n-1\n"
              "error: Maximum number of clients for server must be less than 1014 on this platform\n-1\n9\n"
              "error: Illegal argument count\n0\nerror: Illegal socket index\n0\n-1\n-1\n-1\n"
              "error: Illegal socket index\n0\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n"
              "error: Illegal Buffer ID\n-1\nerror: Illegal Buffer ID\n-1\n-1\n20\n-1\n-1\n-1\n-1\n8\n64\n-1\n-1\n"
              "-1\n127.0.0.1\n10.1.2.3\n0.0.0.5\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"
              "error: network_set_config : unknown parameter\n-1\nundefined\nundefined\nundefined\nundefined\n"
              "undefined\nundefined\n-1\n-1\n");
}

// Headless, no dialog can be shown: the modal ones log what they would have
// asked and answer at once (the default text, yes, a cancelled file), the
// asynchronous ones answer the id of their later event.
TEST(RemainingBuiltinsRun, DialogsAnswerAsBefore)
{
    const Arg t = std::string("two#lines"), p = std::string("prompt");
    CCalls k;
    k.Text("@mark").Print();
    k.Show("show_message", {t}).Show("show_message", {7.5}).Show("show_question", {t});
    k.Show("show_message_async", {t}).Show("show_question_async", {3.0});
    k.Show("get_string", {p, t}).Show("get_string", {4.0, 12.0});
    k.Show("get_integer", {p, std::string("42.5")}).Show("get_integer", {p, std::string("x")});
    k.Show("get_integer", {p, 7.0});
    k.Show("get_string_async", {p, std::string("d")}).Show("get_integer_async", {5.0, 6.0});
    k.Show("get_login_async", {std::string("user"), std::string("secret")}).Show("get_login_async", {1.0, 2.0});
    k.Show("get_open_filename", {std::string("Text|*.txt"), std::string("a")});
    k.Show("get_save_filename", {std::string("Text|*.txt"), 3.0});
    k.Show("get_open_filename_ext", {std::string("*.png"), std::string("b"), std::string("/tmp"), std::string("Open")});
    k.Show("get_save_filename_ext", {std::string("*.png"), std::string("b"), 1.0, 2.0});
    EXPECT_EQ(Printed(k),
              "Message: two#lines\n0\nMessage: 7.50\n0\nQuestion: two#lines\n1\nDialog: two#lines\n0\n1\n"
              "Input: prompt [two#lines]\ntwo#lines\nInput: 4 [12]\n12\nInput: prompt [42.5]\n42.50\n"
              "Input: prompt [x]\n0\nInput: prompt [7]\n7\n2\n3\n4\n5\n"
              "Open file: no dialog can be shown; cancelled\n\nSave file: no dialog can be shown; cancelled\n\n"
              "Open file: no dialog can be shown; cancelled\n\nSave file: no dialog can be shown; cancelled\n\n");
}

// Definitions by fixed signature, of a library that is not there: each one
// answers -1 with its runtime error, whatever its kinds.
TEST(RemainingBuiltinsRun, ExternalDefinitionsAnswerAsBefore)
{
    const Arg lib = std::string("nowhere.dll"), fn = std::string("f");
    CCalls k;
    k.Text("@mark").Print();
    k.Show("external_define0", {lib, fn, 1.0}).Show("external_define1", {lib, fn, 1.0, 0.0});
    k.Show("external_define2", {lib, fn, 0.0, 1.0, 0.0}).Show("external_define3", {lib, fn, 1.0, 1.0, 1.0, 1.0});
    k.Show("external_define4", {lib, fn, 0.0, 0.0, 1.0, 2.0, 0.0});
    for (const char* define : {"external_define5", "external_define6", "external_define7", "external_define8"})
        k.Show(define, {lib, fn, 1.0});
    k.Show("external_define0", {3.0, 4.0, 0.0}).Show("external_free", {lib}).Show("external_free", {5.0});
    const std::string failed =
        "LoadLibraryA failed with error code 126\nerror: Error defining an external function.\n-1\n";
    std::string expected;
    for (int i = 0; i < 10; ++i) expected += failed;
    EXPECT_EQ(Printed(k), expected + "0\n0\n");
}

// Captures and pixels of the headless frame: whole, in part (a part off the
// top left is cut, one with nothing left saves nothing).
TEST(RemainingBuiltinsRun, ScreenCapturesAnswerAsBefore)
{
    CCalls k;
    k.Text("@mark").Print();
    k.Show("screen_save", {std::string("whole.png")}).Show("file_exists", {std::string("whole.png")});
    k.Show("screen_save_part", {std::string("part.png"), -4.0, -4.0, 20.0, 20.0});
    k.Show("file_exists", {std::string("part.png")});
    k.Show("screen_save_part", {std::string("none.png"), -40.0, 0.0, 30.0, 30.0});
    k.Show("screen_save_part", {std::string("flat.png"), 0.0, 0.0, 30.0, 0.0});
    k.Show("file_exists", {std::string("none.png")}).Show("file_exists", {std::string("flat.png")});
    k.Show("draw_getpixel", {3.0, 3.0}).Show("draw_getpixel_ext", {3.0, 3.0}).Show("draw_getpixel", {-5.0, 1e6});
    k.Show("draw_getpixel_ext", {std::string("1"), 2.0});
    EXPECT_EQ(Printed(k),
              "0\n1\n0\n1\n0\n0\n0\n0\n0\n0\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "FATAL ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "draw_getpixel_ext argument 1 incorrect type (string) expecting a Number (ZuGF)\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n");
}

// Printing (a text past the console's block goes out in pieces), the
// overlay switch, debug commands and the call stack; and the conversions.
TEST(RemainingBuiltinsRun, DebugAndTypeAnswersAsBefore)
{
    CCalls k;
    k.Text("@mark").Print();
    k.Show("show_debug_message", {std::string("plain")}).Show("show_debug_message", {2.5});
    k.Show("string_repeat", {std::string("abcdefghij"), 205.0});
    k.Show("show_debug_overlay", {1.0}).Show("show_debug_overlay", {0.0});
    for (const char* command : {"VMBadRefsIgnore", "VMBadRefsCrash", "MultithreadGCOn", "Multithread", "other"})
        k.Show("debug_event", {std::string(command)});
    k.Show("debug_event", {4.0}).Show("debug_get_callstack");
    for (const Arg& v : {Arg(0.0), Arg(0.5), Arg(0.6), Arg(-3.0), Arg(std::string("1")), Arg(std::string("x"))})
        k.Show("bool", {v}).Push({v}).Call("bool", 1).Call("typeof", 1).Print();
    for (const Arg& v : {Arg(2.7), Arg(-2.7), Arg(std::string("12")), Arg(1e20)}) {
        k.Show("int64", {v}).Push({v}).Call("int64", 1).Call("typeof", 1).Print();
        k.Push({v}).Call("ptr", 1).Call("typeof", 1).Print();
        k.Push({v}).Call("ptr", 1).Call("is_ptr", 1).Print();
    }
    k.Call("window_handle", 0).Call("typeof", 1).Print();
    k.Show("surface_get_texture", {99.0});
    k.Push({99.0}).Call("surface_get_texture", 1).Call("typeof", 1).Print();
    std::string long_text;
    for (int i = 0; i < 205; ++i) long_text += "abcdefghij";
    EXPECT_EQ(Printed(k), "plain\nundefined\n2.50\nundefined\n" + long_text +
                              "\n0\n0\n0\n0\n0\n0\n0\n0\n{ { debug_get_callstack,0 },  }\n"
                              "0\nbool\n0\nbool\n1\nbool\n0\nbool\n1\nbool\n0\nbool\n"
                              "2\nint64\nptr\n1\n-2\nint64\nptr\n1\n12\nint64\nptr\n1\n"
                              "-9223372036854775808\nint64\nptr\n1\nptr\n0xffffffffffffffff\nptr\n");
}

// The launch argument and first-run flag, a game change to a name the file
// areas refuse (nothing happens), the flushes, every gesture setting set
// and read back, and JSON both ways.
TEST(RemainingBuiltinsRun, GameSwitchFlushGestureAndJsonAnswersAsBefore)
{
    CCalls k;
    k.Text("@mark").Print();
    k.Show("zug_player_launch_args").Show("zug_player_restarted");
    k.Show("zug_player_run", {std::string("../../../x.win"), std::string("f"), 0.0, 0.0});
    k.Show("draw_flush").Show("draw_texture_flush");
    for (const char* gesture : {"drag_time", "drag_distance", "flick_speed", "double_tap_time", "double_tap_distance",
                                "pinch_distance", "pinch_angle_towards", "pinch_angle_away", "rotate_time",
                                "rotate_angle", "tap_count"}) {
        const std::string set = std::string("gesture_") + gesture, get = std::string("gesture_get_") + gesture;
        k.Show(get).Show(set, {0.1234567}).Push({0.0, 17.0}).Call(get, 0).Call("string_format", 3).Print();
        k.Show(set, {-2.0}).Show(get);
    }
    k.Show("gesture_rotate_time", {std::string("2.5")}).Show("gesture_get_rotate_time");
    k.Show("ds_map_create").Do("ds_map_add", {0.0, std::string("a"), 1.0});
    k.Do("ds_map_add", {0.0, std::string("b"), std::string("x")});
    k.Show("json_encode", {0.0}).Show("json_encode", {9.0});
    k.Show("json_decode", {std::string("{ \"k\" : [1, \"two\"] }")}).Show("json_encode", {1.0});
    k.Show("json_decode", {std::string("[1]")}).Show("json_decode", {std::string("nonsense")});
    k.Show("json_decode", {3.25}).Push({1.0}).Call("json_encode", 1).Print();
    // The refused name is reported as it resolves, which depends on where the
    // run's save area lies.
    const std::string printed = std::regex_replace(Printed(k), std::regex("filename '[^'\n]*'"), "filename '...'");
    EXPECT_EQ(printed,
              "\n0\nError! not allowing save with filename '...'\n"
              "Error! not allowing save with filename '...'\n0\n0\n0\n0.16\n0\n0.12345600000000000\n0\n-2\n"
              "0.10\n0\n0.12345670163631439\n0\n-2\n2\n0\n0.12345670163631439\n0\n-2\n0.10\n0\n"
              "0.12345600000000000\n0\n-2\n0.10\n0\n0.12345670163631439\n0\n-2\n0.10\n0\n0.12345670163631439\n0\n"
              "-2\n45\n0\n0.12345670163631439\n0\n-2\n45\n0\n0.12345670163631439\n0\n-2\n0.16\n0\n"
              "0.12345600000000000\n0\n-2\n5\n0\n0.12345670163631439\n0\n-2\n1\n0\n0.00000000000000000\n0\n0\n0\n"
              "2.50\n0\n{ \"b\": \"x\", \"a\": 1.000000 }\n\n1\n{ \"k\": [ 1.000000, \"two\" ] }\n2\n3\n4\n"
              "{ \"k\": [ 1.000000, \"two\" ] }\n");
}

} // namespace RemainingBuiltins_e2e_test
