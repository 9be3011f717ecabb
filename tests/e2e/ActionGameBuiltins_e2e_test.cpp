// The room, game, timing, question, score, sound, resource and instance
// actions as a game meets them: an older-format game's room runs them on its
// instance inside a with-block and on its own, and prints every answer and
// every value they change, with the reports for bad arguments, missing
// resources and missing objects; sound actions also run on the audio system
// and under "-noaudio".
#include "e2e/BuiltinCalls.h"
#include "e2e/InputEvents.h"
#include "e2e/OneSprite.h"

#include <string>
#include <vector>

namespace ActionGameBuiltins_e2e_test {

using namespace archive;

namespace {

// The id of the instance placed in the room. It is a double because the calls take it as a number;
// the with-blocks cast it to an integer target.
constexpr double kThing = 100000;

// Wraps the call builder so that the room's code reads as a list of actions. The methods append
// code to c and return the wrapper for chaining; the calls run later, when the built game does.
// Calls with text arguments are pushed on c by hand.
struct CActionCalls {
    // A reference, so calls made through the wrapper and calls pushed straight on the builder land
    // in one stream, in the order written. The builder must outlive the wrapper.
    CBuiltinCalls& c;

    // Calls an action and drops its answer.
    CActionCalls& Act(const char* action, const std::vector<double>& args)
    {
        // The call leaves an answer on the stack; dropping it keeps the stack level for the next
        // call.
        c.Nums(args).Call(action, uint16_t(args.size())).Drop();
        return *this;
    }
    // Calls a question and prints its answer as it is.
    CActionCalls& Ask(const char* question, const std::vector<double>& args)
    {
        c.Nums(args).Call(question, uint16_t(args.size())).Print();
        return *this;
    }
    // Prints an instance's variable with 17 decimals.
    CActionCalls& Get(const char* name, double id = kThing)
    {
        // Arguments go on the stack last first. The width 0 and the 17 decimals are pushed before
        // the inner call, whose answer then lies on top as the first argument of string_format. So
        // many decimals show the float behind a value: 2.3 prints as 2.29999995231628418.
        c.Nums({0, 17});
        c.Text(name).Num(id).Call("variable_instance_get", 2);
        c.Call("string_format", 3).Print();
        return *this;
    }
    // Prints a built-in global variable as it is.
    CActionCalls& Global(const char* name)
    {
        c.Builtin(name).Print();
        return *this;
    }
};

// Runs the calls inside a with-block over the target.
template <class Body>
void With(CBuiltinCalls& c, int32_t target, const std::string& tag, Body body)
{
    // PushEnv jumps to the end label when no instance matches, and PopEnv goes back to the body
    // label for the next one. The tag names both labels, so blocks in the same code need different
    // tags.
    c.a.PushInt(target).PushEnv(tag + "_end").Label(tag + "_body");
    // Runs once, while the code is being built, and appends its calls between the labels; the loop
    // over instances happens later, in the game.
    body();
    c.a.Label(tag + "_end").PopEnv(tag + "_body");
}

HeaderDesc OlderHeader()
{
    HeaderDesc h;
    h.majorVersion = 1;
    h.windowWidth = 64;
    h.windowHeight = 48;
    return h;
}

// The actions acting on the instance (self) and on the game, run by the
// room in with-blocks over the instance.
void OnTheInstance(CActionCalls& k)
{
    CBuiltinCalls& c = k.c;
    With(c, int32_t(kThing), "on0", [&] {
    // Alarms: a relative alarm that is off takes the steps as they are.
    k.Act("action_set_alarm", {5, 0}).Act("action_set_relative", {1});
    // Alarm 1 is off and becomes 5, while alarm 0 goes from 5 to 10. Relative mode stays on until
    // it is cleared, so a block that left it on would change the results of the blocks after it.
    k.Act("action_set_alarm", {5, 1}).Act("action_set_alarm", {5, 0}).Act("action_set_relative", {0});
    k.Ask("alarm_get", {0}).Ask("alarm_get", {1});
    // Pushed last first, so the steps are "a" and the index is "b". Both texts count as 0, which
    // sets alarm 0 to 0.
    c.Text("b").Text("a").Call("action_set_alarm", 2).Drop();
    k.Ask("alarm_get", {0});
    k.Act("action_sleep", {0, 0}).Act("action_sleep", {-5, 0});

    });
    With(c, int32_t(kThing), "on1", [&] {
    // Timelines.
    k.Act("action_set_timeline", {2, 2.3});
    k.Get("timeline_index").Get("timeline_position").Get("timeline_running");
    k.Act("action_set_timeline_position", {1.1}).Act("action_set_timeline_speed", {0.7});
    k.Get("timeline_position").Get("timeline_speed");
    k.Act("action_set_relative", {1});
    // Adds to what the plain calls left: 1.1 + 1.1 prints as 2.20000004768371582 and 0.7 + 0.7 as
    // 1.39999997615814209, both in float precision.
    k.Act("action_set_timeline_position", {1.1}).Act("action_set_timeline_speed", {0.7});
    k.Act("action_set_relative", {0});
    k.Get("timeline_position").Get("timeline_speed");
    // A third argument of 1 leaves the timeline stopped, and 0, in the second call, starts it. A
    // fourth argument of 1 turns looping on, and 2 turns it off. The calls print running 0 and
    // loop 1, then running 1 and loop 0.
    k.Act("action_timeline_set", {1, 3.7, 1, 1}).Get("timeline_index").Get("timeline_position");
    k.Get("timeline_running").Get("timeline_loop");
    k.Act("action_timeline_set", {4, 0.5, 0, 2}).Get("timeline_running").Get("timeline_loop");
    k.Act("action_timeline_pause", {}).Get("timeline_running");
    k.Act("action_timeline_start", {}).Get("timeline_running");
    // Stopping also rewinds, from the position 0.5 set above to 0.
    k.Act("action_timeline_stop", {}).Get("timeline_position").Get("timeline_running");

    });
    With(c, int32_t(kThing), "on2", [&] {
    // Messages and questions (a headless run answers yes and logs them).
    c.Text("first#second").Call("action_message", 1).Drop();
    k.Act("action_show_info", {});
    // The # comes out as a carriage return, in the question as in the message.
    c.Text("sure#?").Call("action_if_question", 1).Print();
    k.Act("action_show_video", {0, 1, 0});

    });
    With(c, int32_t(kThing), "on3", [&] {
    // Questions: free places, instances, dice, the mouse, the grid and values.
    k.Ask("action_if", {7});
    // action_if hands its argument back as it is: 7 stays 7 and a text stays a text.
    c.Text("kept").Call("action_if", 1).Print();
    k.Ask("action_if_empty", {0, 0, 1}).Ask("action_if_empty", {0, 0, 0});
    k.Ask("action_if_collision", {0, 0, 1}).Ask("action_if_collision", {0, 0, 0});
    // The instance stands at 10, 20, so the offset -10, -20 asks about the place 0, 0 again, which
    // is empty.
    k.Act("action_set_relative", {1}).Ask("action_if_empty", {-10, -20, 0}).Act("action_set_relative", {0});
    // The first place is the instance's own, yet the answer is 0: the one instance of object 0
    // does not meet itself.
    k.Ask("action_if_object", {0, 10, 20}).Ask("action_if_object", {5, 10, 20}).Ask("action_if_object", {0, 500, 500});
    // The last argument picks the comparison: 0 equal, 1 less, 2 greater. Object 0 has one
    // instance, so 1 == 1, 1 < 2 and 1 > 0 hold, and 1 > 3 on the next line does not. The missing
    // object 9 counts as 0 instances.
    k.Ask("action_if_number", {0, 1, 0}).Ask("action_if_number", {0, 2, 1}).Ask("action_if_number", {0, 0, 2});
    k.Ask("action_if_number", {0, 3, 2}).Ask("action_if_number", {9, 0, 0});
    k.Ask("action_if_dice", {1}).Ask("action_if_dice", {0.5}).Ask("action_if_dice", {-3});
    k.Ask("action_if_mouse", {0}).Ask("action_if_mouse", {1}).Ask("action_if_mouse", {3}).Ask("action_if_mouse", {7});
    // 10 and 20 are multiples of 5 but not of 3; a grid size of 0 counts as aligned.
    k.Ask("action_if_aligned", {5, 5}).Ask("action_if_aligned", {3, 3}).Ask("action_if_aligned", {0, 0});
    // Operators 0 to 4 are equal, less, greater, less or equal, and greater or equal; the unknown
    // 9 acts as equal. Comparing 4 with 5 therefore answers 0, 1, 0, 1, 0, 0 over the loop.
    for (double op : {0, 1, 2, 3, 4, 9}) {
        k.Ask("action_if_variable", {4, 5, op}).Ask("action_if_variable", {5, 5, op});
        c.Num(op).Text("b").Text("a").Call("action_if_variable", 3).Print();
        // A number sorts before a text: 1 is less than "a", so operators 1 and 3 answer 1 and the
        // others 0.
        c.Num(op).Text("a").Num(1).Call("action_if_variable", 3).Print();
    }
    // In doubles 0.1 + 0.2 is 0.30000000000000004, so the answer 1 shows that equality allows a
    // small difference.
    k.Ask("action_if_variable", {0.1 + 0.2, 0.3, 0});
    // The texts count as 0, so this asks whether object 0 has exactly 0 instances; it has one, and
    // the answer is 0.
    c.Text("x").Text("y").Text("z").Call("action_if_number", 3).Print();

    });
    With(c, int32_t(kThing), "on4", [&] {
    // Scripts and inherited events.
    k.Act("action_execute_script", {0, 1, 2, 3, 4, 5}).Act("action_execute_script", {9, 0, 0, 0, 0, 0});
    k.Act("action_inherited", {});

    });
    With(c, int32_t(kThing), "on5", [&] {
    // Score, lives, health and the caption.
    k.Act("action_set_score", {10.6}).Global("score");
    // The score is a whole number: 10.6 was stored as 11, and adding 5 gives 16.
    k.Act("action_set_relative", {1}).Act("action_set_score", {5}).Act("action_set_relative", {0}).Global("score");
    k.Ask("action_if_score", {16, 0}).Ask("action_if_score", {20, 1}).Ask("action_if_score", {10, 2});
    // The value compared against is not rounded: 15.6 would become 16, yet the answer is 0.
    k.Ask("action_if_score", {16, 1}).Ask("action_if_score", {15.6, 0});
    k.Act("action_set_life", {1.4}).Global("lives");
    // The lives go 1, 0, -1. The event fires on the drop to 0 and not again on the step to -1, so
    // its text shows once.
    k.Act("action_set_relative", {1}).Act("action_set_life", {-1}).Act("action_set_life", {-1});
    k.Act("action_set_relative", {0}).Global("lives");
    k.Ask("action_if_life", {-1, 0}).Ask("action_if_life", {0, 1}).Ask("action_if_life", {-2, 2});
    k.Act("action_set_health", {0.5}).Act("action_set_relative", {1}).Act("action_set_health", {-0.25});
    // Health keeps its fractions: 0.5 - 0.25 - 0.25 reaches 0, and that fires the health event.
    // The reports further down still name this event, so moving this block would change their
    // expected text.
    k.Act("action_set_health", {-0.25}).Act("action_set_relative", {0}).Global("health");
    k.Ask("action_if_health", {0, 0}).Ask("action_if_health", {0.1, 1}).Ask("action_if_health", {-0.5, 2});
    k.Act("action_set_health", {100});
    // As a call this reads 1, "S#core", 0, "L", 1, "H#p": a show flag and a caption for the score,
    // the lives and the health in turn.
    c.Text("H#p").Num(1).Text("L").Num(0).Text("S#core").Num(1).Call("action_set_caption", 6).Drop();
    k.Global("show_score").Global("caption_score").Global("show_lives").Global("caption_lives");
    k.Global("show_health").Global("caption_health");

    });
    With(c, int32_t(kThing), "on6", [&] {
    // Rooms: one room, none before it or after it (going there is fatal).
    k.Ask("action_if_previous_room", {}).Ask("action_if_next_room", {});
    k.Act("action_another_room", {0});
    k.Act("action_current_room", {});
    // The calls after action_current_room still run, so the file is saved and found within this
    // block.
    c.Text("act.sav").Call("action_save_game", 1).Drop();
    c.Text("act.sav").Call("file_exists", 1).Print();

    });
    With(c, int32_t(kThing), "on7", [&] {
    // Sounds on the legacy list, none of them there; the media.
    k.Act("action_sound", {3, 1}).Act("action_end_sound", {3}).Ask("action_if_sound", {3});
    k.Act("action_cd_play", {1, 2}).Act("action_cd_stop", {}).Act("action_cd_pause", {}).Act("action_cd_resume", {});
    k.Ask("action_cd_present", {}).Ask("action_cd_playing", {});

    });
    With(c, int32_t(kThing), "on8", [&] {
    // Replacing resources: missing ones, and an existing sprite from a
    // missing file.
    c.Num(1).Text("none.png").Num(9).Call("action_replace_sprite", 3).Drop();
    // Sprite 0 exists, so the call gets as far as the file and reports that; sprite 9 above is
    // reported as a missing resource instead.
    c.Num(1).Text("none.png").Num(0).Call("action_replace_sprite", 3).Drop();
    // A text in the place of the last number is no type error; the report is again about the file.
    c.Text("x").Text("none.png").Num(0).Call("action_replace_sprite", 3).Drop();
    c.Text("none.wav").Num(0).Call("action_replace_sound", 2).Drop();
    c.Text("none.png").Num(0).Call("action_replace_background", 2).Drop();

    });
    With(c, int32_t(kThing), "on9", [&] {
    // The cursor and the window.
    k.Act("action_set_cursor", {0, 1}).Global("cursor_sprite");
    k.Act("action_set_cursor", {-1, 0}).Global("cursor_sprite");
    // 2 switches to full screen, 1 goes back to the window and 0 toggles, so the answers are 1, 0
    // and 1.
    k.Act("action_fullscreen", {2}).Ask("window_get_fullscreen", {});
    k.Act("action_fullscreen", {1}).Ask("window_get_fullscreen", {});
    k.Act("action_fullscreen", {0}).Ask("window_get_fullscreen", {});

    });
    With(c, int32_t(kThing), "on10", [&] {
    // Instances: creating (relative to self), with motion, at random among
    // objects of which some exist, changing, and the sprite settings.
    k.Act("action_set_relative", {1}).Act("action_create_object", {0, 5, 5}).Act("action_set_relative", {0});
    k.Get("x", 100001).Get("y", 100001);
    k.Act("action_create_object", {7, 0, 0});
    // The refused object 7 used up no id, so this instance is 100002.
    k.Act("action_create_object_motion", {0, 1, 2, 3.5, 90}).Get("speed", 100002).Get("direction", 100002);
    k.Get("x", 100002).Get("y", 100002);
    // Only a pick draws a random number: the draws after show how many.
    k.Act("random_set_seed", {7}).Ask("action_if_dice", {6}).Ask("irandom", {1000000});
    k.Act("action_create_object_random", {7, 8, -1, 9, 1, 1}).Ask("irandom", {1000000});
    // Object 0 is the one choice that exists, so the pick must create it. It gets id 100003
    // because the call before created nothing.
    k.Act("action_create_object_random", {7, 0, -1, 9, 30, 40}).Get("x", 100003).Get("y", 100003);
    k.Ask("irandom", {1000000});
    // None of the four objects exist, so the texts for x and y raise no error and the count stays
    // at 4: the placed instance and the three created here.
    c.Text("y").Text("x").Nums({7, 8, 9, 10}).Call("action_create_object_random", 6).Drop();
    k.Ask("instance_number", {0});
    k.Act("action_change_object", {0, 0}).Get("object_index");
    k.Act("action_set_sprite", {0, 2}).Get("sprite_index").Get("image_xscale").Get("image_yscale");
    // The missing sprite is reported and changes nothing: sprite 0 and scale 2 stay.
    k.Act("action_set_sprite", {-1, 0}).Get("sprite_index").Get("image_xscale");
    k.Act("action_sprite_set", {0, 1, 0.5}).Get("sprite_index").Get("image_index").Get("image_speed");
    k.Act("action_sprite_set", {0, -1, 2}).Get("image_index").Get("image_speed");
    // The last argument mirrors: 1 the horizontal scale, 2 the vertical and 3 both. The scales
    // replace the old ones, so 1.5 with mirror 1 gives -1.5 whatever was set before.
    k.Act("action_sprite_transform", {2, 3, 45, 3}).Get("image_xscale").Get("image_yscale").Get("image_angle");
    k.Act("action_sprite_transform", {1.5, 0.5, 10, 1}).Get("image_xscale").Get("image_yscale");
    k.Act("action_sprite_transform", {1.5, 0.5, 10, 2}).Get("image_xscale").Get("image_yscale");
    k.Act("action_sprite_color", {255, 0.5}).Get("image_blend").Get("image_alpha");
    // A colour of -1 reads back as 4294967295, the unsigned view of the same 32 bits.
    k.Act("action_sprite_colour", {-1, 0.25}).Get("image_blend").Get("image_alpha");
    });
}

// The room's own calls, after the instance's: positions to kill at, and the
// instance killing itself.
void AfterwardsInTheRoom(CActionCalls& k)
{
    CBuiltinCalls& c = k.c;
    k.Act("action_kill_position", {15, 25}).Ask("instance_number", {0});
    k.Act("action_kill_position", {-50, -50}).Ask("instance_number", {0});
    // The count falls from 4 to 3 at once, after both position kills had left it at 4.
    With(c, 100001, "kill", [&] { k.Act("action_kill_object", {}); });
    k.Ask("instance_number", {0}).Ask("instance_exists", {100001});
    // The room's code asks and acts as an instance of its own.
    k.Ask("action_if_empty", {0, 0, 0}).Ask("action_if_aligned", {1, 1}).Ask("action_if_object", {0, 10, 20});
    // The kill acts on the instance the room's code runs as, yet the code goes on: the create
    // after it brings the count from 3 back to 4.
    k.Act("action_set_alarm", {5, 0}).Act("action_kill_object", {}).Act("action_set_sprite", {0, 1});
    k.Act("action_set_relative", {1}).Act("action_create_object", {0, 1, 2}).Act("action_set_relative", {0});
    k.Ask("instance_number", {0});
}

std::string RunTheRoom()
{
    CEventGame game;
    // The id must match kThing, which the with-blocks target and Get uses by default.
    game.room.instances = std::vector<RoomInstanceDesc>{{.x = 10, .y = 20, .object = 0, .id = 100000}};
    // The lives and health actions fire these two events; their texts in the output show at which
    // call that happened.
    game.On(7, 6).Text("no more lives").Print();
    game.On(7, 9).Text("no more health").Print();
    game.script.Text("in the script").Print();
    // Gives the game its one sprite, index 0 in the cursor, sprite and replace calls.
    game.more = [](CArchiveWriter& w) { WriteOneColourSprite(w, "spr", 0xFF00FF00u, 32, false); };
    CActionCalls k{game.creation};
    // One mark is enough here: the run ends in a fatal error, so code placed after it could not
    // print a second.
    game.creation.Text("@mark").Print();
    OnTheInstance(k);
    AfterwardsInTheRoom(k);
    // A number of the wrong kind ends the run: the motion is read first.
    game.creation.Text("d").Text("s").Num(0).Text("x").Num(0).Call("action_create_object_motion", 5).Drop();
    CGameRun run;
    return BetweenMarks(run.Run(game.Game(OlderHeader()), 30).output, "@mark");
}

// The sound actions on the audio system, with and without "-noaudio".
std::string RunSounds(const std::string& switches)
{
    CBuiltinCalls c;
    CActionCalls k{c};
    c.Text("@mark").Print();
    k.Act("action_sound", {3, 1}).Act("action_end_sound", {3}).Ask("action_if_sound", {3});
    // As a call this is action_sound with "x" and 0. The text counts as sound 0, which the error
    // line then names.
    c.Num(0).Text("x").Call("action_sound", 2).Drop();
    c.Text("x").Call("action_if_sound", 1).Print();
    // Closes the captured part, since this run does not end in a fatal error.
    c.Text("@mark").Print();
    HeaderDesc h;
    h.majorVersion = 2;
    OptionsDesc o;
    o.flags |= 0x4;
    CGameRun run;
    // The switches go to the run alone; the game itself is built the same way in both cases.
    return BetweenMarks(run.Run(c.Game(h, o), 30, switches).output, "@mark");
}

} // namespace

// One run covers the whole list and its output is compared as a single string in the order of the
// calls, so an extra or missing line anywhere fails the test. The last report names argument 4
// although the text "x" stands in an earlier argument, which shows that the motion is read before
// the position.
TEST(ActionGameBuiltinsRun, ActionsOnAnInstanceAndTheRoomAnswerAsBefore)
{
    EXPECT_EQ(RunTheRoom(),
              "10\n5\n0\n2.00000000000000000\n2.29999995231628418\n1.00000000000000000\n1.10000002384185791\n"
              "0.69999998807907104\n2.20000004768371582\n1.39999997615814209\n1.00000000000000000\n"
              "3.70000004768371582\n0.00000000000000000\n1.00000000000000000\n1.00000000000000000\n"
              "0.00000000000000000\n0.00000000000000000\n1.00000000000000000\n0.00000000000000000\n"
              "0.00000000000000000\nMessage: first\rsecond\nQuestion: sure\r?\n1\n7\nkept\n1\n1\n0\n0\n1\n0\n0\n0\n"
              "1\n1\n1\n0\n1\n1\n1\n1\n1\n0\n0\n1\n1\n0\n1\n0\n1\n0\n0\n1\n0\n1\n1\n0\n0\n0\n0\n1\n1\n1\n1\n0\n1\n"
              "0\n0\n0\n1\n0\n0\n1\n0\nin the script\n11\n16\n1\n1\n1\n0\n0\n1\nno more lives\n-1\n1\n1\n1\n"
              "no more health\n0\n1\n1\n1\n1\nS\rcore\n0\nL\n1\nH\rp\n0\n0\n1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Other Event: No More Health\nfor object thing:\n\n\n"
              "Trying to play non-existing sound.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Other Event: No More Health\nfor object thing:\n\n\n"
              "Trying to stop non-existing sound.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "0\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Other Event: No More Health\nfor object thing:\n\n\n"
              "Trying to replace non-existing resource.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Other Event: No More Health\nfor object thing:\n\n\n"
              "File does not exist.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Other Event: No More Health\nfor object thing:\n\n\n"
              "File does not exist.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Other Event: No More Health\nfor object thing:\n\n\n"
              "Trying to replace non-existing resource.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Other Event: No More Health\nfor object thing:\n\n\n"
              "Trying to replace non-existing resource.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "-1\n1\n0\n1\n15.00000000000000000\n25.00000000000000000\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Other Event: No More Health\nfor object thing:\n\n\n"
              "Creating instance for non-existing object: 7\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "3.50000000000000000\n90.00000000000000000\n1.00000000000000000\n2.00000000000000000\n1\n735444\n"
              "212218\n30.00000000000000000\n40.00000000000000000\n214278\n4\n0.00000000000000000\n"
              "0.00000000000000000\n2.00000000000000000\n2.00000000000000000\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Other Event: No More Health\nfor object thing:\n\n\n"
              "Setting instance to non-existing sprite: -1\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "0.00000000000000000\n2.00000000000000000\n0.00000000000000000\n1.00000000000000000\n"
              "0.50000000000000000\n0.00000000000000000\n2.00000000000000000\n-2.00000000000000000\n"
              "-3.00000000000000000\n45.00000000000000000\n-1.50000000000000000\n0.50000000000000000\n"
              "1.50000000000000000\n-0.50000000000000000\n255.00000000000000000\n0.50000000000000000\n"
              "4294967295.00000000000000000\n0.25000000000000000\n4\n4\n3\n0\n1\n1\n0\n4\n"
              "ERROR!!! :: ############################################################################################\n"
              "FATAL ERROR in\naction number 1\nof Other Event: No More Health\nfor object thing:\n\n\n"
              "action_create_object_motion argument 4 incorrect type (string) expecting a Number (ZuGF)\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n");
}

TEST(ActionGameBuiltinsRun, SoundActionsOnTheAudioSystem)
{
    // Playing a missing sound prints an error line, while stopping it prints nothing; the zeros
    // are the answers of action_if_sound.
    EXPECT_EQ(RunSounds(""),
              "Error: no sound exists for soundid 3\n0\nError: no sound exists for soundid 0\n0\n");
    // With this switch the error lines are gone as well, and just the two answers remain.
    EXPECT_EQ(RunSounds("-noaudio"),
              "0\n0\n");
}

} // namespace ActionGameBuiltins_e2e_test
