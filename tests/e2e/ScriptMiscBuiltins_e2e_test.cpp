// The script, event, alarm, game speed and variable builtins, and the array
// builtins that answer a number, as a game meets them: a written game calls
// each from its room's creation code (no calling instance there) with good
// and bad arguments, missing scripts and instances and the refused forms;
// every answer is printed.
#include "e2e/BuiltinCalls.h"

namespace ScriptMiscBuiltins_e2e_test {

using namespace archive;

namespace {

struct CMiscCalls : CBuiltinCalls {
    CMiscCalls& Show(const std::string& name, const std::vector<double>& args)
    {
        Nums(args);
        Call(name, uint16_t(args.size()));
        Print();
        return *this;
    }
    // name(text, numbers...), printed.
    CMiscCalls& ShowNamed(const std::string& name, const std::string& text, const std::vector<double>& after = {})
    {
        Nums(after);
        Text(text);
        Call(name, uint16_t(after.size() + 1));
        Print();
        return *this;
    }
};

} // namespace

TEST(ScriptMiscBuiltinsRun, ScriptsEventsAndSpeedAnswerAsBefore)
{
    CMiscCalls k;
    k.Text("@mark").Print();
    // No scripts in the game: every index is missing.
    for (double s : {0, -1, 7}) {
        k.Show("script_exists", {s}).Show("script_get_name", {s}).Show("script_name", {s}).Show("script_get_text", {s});
    }
    k.Text("0").Call("script_exists", 1).Print();
    k.Show("script_execute", {5, 1, 2});
    // Without a calling instance: alarms read -1, events do nothing.
    k.Show("alarm_set", {0, 10}).Show("alarm_get", {0}).Show("alarm_get", {12});
    k.Show("event_perform", {7, 10}).Show("event_user", {0}).Show("event_perform_object", {0, 0, 0});
    k.Show("event_inherited", {});
    // The speed in frames a second (0) and in microseconds a frame (1).
    k.Show("game_set_speed", {50, 0}).Show("game_get_speed", {0}).Show("game_get_speed", {1});
    k.Show("game_set_speed", {40000, 1}).Show("game_get_speed", {0}).Show("game_get_speed", {1});
    k.Show("game_set_speed", {25, 2}).Show("game_get_speed", {0});
    k.Show("game_set_speed", {-1, 0}).Show("game_get_speed", {0});
    k.Show("game_set_speed", {60, 0}).Show("game_get_speed", {7});
    EXPECT_EQ(PrintedBetweenMarks(k), "0\n<undefined>\n<undefined>\n\n0\n<undefined>\n<undefined>\n\n0\n<undefined>\n<undefined>\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to execute non-existing script.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "0\n0\n10\n-1\nundefined\nundefined\n0\n0\n0\n50\n20000\n0\n25\n40000\n0\n25\n"
              "ERROR!!! :: game_set_speed() - game time can't run backwards\n0\n25\n0\n16666.67\n");
}

TEST(ScriptMiscBuiltinsRun, VariablesAndArraysAnswerAsBefore)
{
    CMiscCalls k;
    k.Text("@mark").Print();
    k.ShowNamed("variable_global_exists", "score_total").ShowNamed("variable_global_get", "score_total");
    k.ShowNamed("variable_global_set", "score_total", {12}).ShowNamed("variable_global_exists", "score_total");
    k.ShowNamed("variable_global_get", "score_total");
    k.ShowNamed("variable_global_exists", "room").ShowNamed("variable_global_exists", "x");
    k.ShowNamed("variable_global_get", "room_speed").ShowNamed("variable_global_set", "room_speed", {45});
    k.ShowNamed("variable_global_get", "room_speed");
    k.Show("variable_global_exists", {3}).Show("variable_global_get", {3});
    // No instance with these ids.
    k.Nums({100000}).Text("x").Nums({100000}).Call("variable_instance_set", 3).Print();
    k.Text("x").Nums({100000}).Call("variable_instance_get", 2).Print();
    k.Text("x").Nums({100000}).Call("variable_instance_exists", 2).Print();
    k.Text("x").Nums({-1}).Call("variable_instance_exists", 2).Print();
    k.Nums({100000}).Call("variable_instance_get_names", 1).Call("array_length_1d", 1).Print();
    // The instance the creation code runs on: set, read, test and list.
    k.Nums({7}).Text("hp").Builtin("id").Call("variable_instance_set", 3).Print();
    k.Text("hp").Builtin("id").Call("variable_instance_get", 2).Print();
    k.Text("x").Builtin("id").Call("variable_instance_get", 2).Print();
    k.Text("hp").Nums({-1}).Call("variable_instance_exists", 2).Print();
    k.Text("mp").Nums({-1}).Call("variable_instance_exists", 2).Print();
    k.Builtin("id").Call("variable_instance_get_names", 1).Call("array_length_1d", 1).Print();
    // The tests answer the bool kind, not a number.
    k.Text("room").Call("variable_global_exists", 1).Call("typeof", 1).Print();
    k.Text("hp").Nums({-1}).Call("variable_instance_exists", 2).Call("typeof", 1).Print();
    k.Nums({2, 9}).Call("array_create", 2).Nums({2, 9}).Call("array_create", 2).Call("array_equals", 2);
    k.Call("typeof", 1).Print();
    // Arrays: lengths, heights, reads and comparisons of made arrays.
    k.Nums({3, 7}).Call("array_create", 2).Call("array_length_1d", 1).Print();
    k.Nums({0}).Nums({4}).Call("array_create", 1).Call("array_length_2d", 2).Print();
    k.Nums({4}).Call("array_create", 1).Call("array_height_2d", 1).Print();
    k.Show("array_length_1d", {5}).Show("array_height_2d", {5}).Show("array_length_2d", {5, 0});
    k.Show("array_create", {0}).Show("array_get", {5, 0});
    k.Nums({1}).Nums({2, 9}).Call("array_create", 2).Call("array_get", 2).Print();
    k.Nums({2, 9}).Call("array_create", 2).Nums({2, 9}).Call("array_create", 2).Call("array_equals", 2).Print();
    k.Nums({2, 9}).Call("array_create", 2).Nums({2, 8}).Call("array_create", 2).Call("array_equals", 2).Print();
    // A refused call is a fatal error: it ends the run.
    k.Show("array_equals", {1, 2});
    EXPECT_EQ(PrintedBetweenMarks(k), "0\nundefined\nundefined\n1\n12\n1\n0\n60\nundefined\n45\n0\nundefined\n0\nundefined\n0\n1\n0\n"
              "0\nundefined\nundefined\n0\n0\n0\nbool\nbool\nbool\n3\n4\n1\n0\n0\n0\n{  }\nundefined\n9\n1\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "FATAL ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "array_equals :: argument 0 is not an array\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n");
}

} // namespace ScriptMiscBuiltins_e2e_test
