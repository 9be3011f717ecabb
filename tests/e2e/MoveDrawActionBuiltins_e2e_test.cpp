// The motion, drawing and particle actions as an older-format game meets
// them: the room's creation code runs them on an instance inside a
// with-block, absolute and relative, and prints what they leave (the
// instance's motion and path, the pixels drawn into a surface as their
// digest, the particles of the action system), with missing resources, bad
// slots and wrong-kind arguments among them. Every answer is printed.
#include "e2e/BuiltinCalls.h"
#include "e2e/InputEvents.h"
#include "e2e/OneSprite.h"

#include <string>
#include <variant>
#include <vector>

namespace MoveDrawActionBuiltins_e2e_test {

using namespace archive;

namespace {

using Arg = std::variant<double, std::string>;

// The id that Printed gives the first room instance. The two must stay equal, because both the
// with-block and variable_instance_get find the mover by this number.
constexpr double kMover = 100000;

// Records calls rather than running them: each method appends to the creation code and returns the
// object, so calls chain in the order the game will run them. Nothing is printed until Printed
// plays the game. The methods return CActionCalls&, which keeps the derived methods available
// further along a chain.
struct CActionCalls : CBuiltinCalls {
    // Pushes the arguments last to first, which leaves the first one on top of the stack for the
    // call. {5.0, 6.0} pushes 6 and then 5.
    CActionCalls& Push(const std::vector<Arg>& args)
    {
        for (auto it = args.rbegin(); it != args.rend(); ++it) {
            // An Arg holds either a number or a text, so whatever is not a double is taken as a
            // string. Tests must write std::string(...) when they want a text argument.
            if (const double* d = std::get_if<double>(&*it)) Num(*d);
            else Text(std::get<std::string>(*it));
        }
        return *this;
    }
    // Runs a call for its effect only. The result is dropped, so nothing is printed and no value
    // stays on the stack for later calls to trip over.
    CActionCalls& Do(const std::string& name, const std::vector<Arg>& args = {})
    {
        Push(args).Call(name, uint16_t(args.size())).Drop();
        return *this;
    }
    // As Do, but the answer is printed and so becomes a line of the expected text.
    CActionCalls& Show(const std::string& name, const std::vector<Arg>& args = {})
    {
        Push(args).Call(name, uint16_t(args.size())).Print();
        return *this;
    }
    // Prints a fixed text, used as a label so that a mismatch in the long expected text can be
    // traced to its call.
    CActionCalls& Say(const std::string& text)
    {
        Text(text).Print();
        return *this;
    }
    // The mover's variables, each on a line.
    CActionCalls& Get(std::initializer_list<const char*> names)
    {
        // Each value is printed as string_format(value, 0, 6), so fractions show six decimals
        // whatever the default number printing does. This is why a position of 5 is expected as
        // 5.000000.
        for (const char* name : names) {
            // The width 0 and the 6 decimals are the later arguments of string_format, so they
            // have to be on the stack before the value is fetched.
            Nums({0, 6});
            // The result of variable_instance_get is left on the stack on purpose: it becomes the
            // first of the three arguments of the string_format call that follows.
            Push({kMover, std::string(name)}).Call("variable_instance_get", 2);
            Call("string_format", 3).Print();
        }
        return *this;
    }
    // Prints six lines in this fixed order. The expected text relies on it: "10, 20, 3, -4, 5,
    // 53.130100" reads as the position, the two speed components, then speed and direction.
    CActionCalls& Motion() { return Get({"x", "y", "hspeed", "vspeed", "speed", "direction"}); }
    // Runs the calls inside a with-block over the mover.
    template <class Body>
    CActionCalls& AsMover(const std::string& tag, Body body)
    {
        // The tag names both labels of the block, so it must be unique within one recording. The
        // body is a C++ callable that runs once, here, while recording; what it records lands
        // between the labels and is executed later by the game as the mover.
        a.PushInt(int32_t(kMover)).PushEnv(tag + "_end").Label(tag + "_body");
        body();
        // The end label must stand directly before PopEnv, which closes the block and refers back
        // to the body label. Calls recorded after this run outside the mover again.
        a.Label(tag + "_end").PopEnv(tag + "_body");
        return *this;
    }
    // Draws into the 32 x 32 surface 0, cleared to black, and prints the
    // digest of its pixels (read into buffer 0).
    template <class Body>
    CActionCalls& Drawn(Body body)
    {
        // Clearing before every drawing makes each digest depend on that one drawing alone.
        // Surface 0 and buffer 0 must already exist, so a test has to create them before its first
        // use of this.
        Do("surface_set_target", {0.0}).Do("draw_clear", {0.0});
        body();
        // The target is reset before the surface is read back, so the drawing is finished and
        // later calls do not go on drawing into the surface.
        Do("surface_reset_target").Do("buffer_get_surface", {0.0, 0.0, 0.0, 0.0, 0.0});
        // 4096 bytes are 32 x 32 pixels of 4 bytes each, the whole surface. Changing the surface
        // size means changing this number and the size given to buffer_create.
        return Show("buffer_md5", {0.0, 0.0, 4096.0});
    }
    CActionCalls& Draws(const std::string& name, const std::vector<Arg>& args)
    {
        // The name and the answer are printed while the surface is the target, the digest
        // afterwards, which gives three lines for each drawing: name, answer, digest.
        return Drawn([&] { Act(name, args); });
    }
    // The particles of the action system (the third, after the effects'
    // two), and their digest once drawn.
    CActionCalls& Particles()
    {
        // The system number 2 is fixed, so this holds only if the effect actions have already made
        // systems 0 and 1 and the action system was created after them.
        Show("part_particles_count", {2.0});
        // The system is drawn by an explicit call, because the creation code wants the particles
        // in the surface at once and not when the room is next drawn.
        return Drawn([&] { Do("part_system_drawit", {2.0}); });
    }
    // The action's answer, then what it left.
    CActionCalls& Act(const std::string& name, const std::vector<Arg>& args = {})
    {
        // The name is printed before the call runs, so an error report raised by the action stands
        // between its name and its answer in the output.
        Say(name);
        // The same action is recorded many times, so its name alone would give repeated labels;
        // the value of Here() is joined to it to tell the blocks apart.
        return AsMover(name + std::to_string(a.Here()), [&] { Show(name, args); });
    }
};

// One thing (16 x 16 red sprite) moving at (10, 20), one standing at
// (60, 20), in a 64 x 64 room whose creation code runs the calls.
std::string Printed(CActionCalls& c)
{
    // Each call builds a new game and a new run, so the two tests share no state: the mover starts
    // again at (10, 20) with no motion.
    CEventGame game;
    game.sprite = 0;
    // Supplies the sprite that index 0 above refers to. Its size of 16 enters many expected
    // numbers, such as the contact at x = 44 and the wrapping at 60.
    game.more = [](CArchiveWriter& w) { WriteOneColourSprite(w, "spr_red", 0xFFFF0000u, 16, false); };
    game.room.width = game.room.height = 64;
    // Both instances are of object 0, and the first carries the id held in kMover. The second is
    // the obstacle for the contact, bounce and planning calls; it is not solid, which is why the
    // solid-only variants pass through it.
    game.room.instances = std::vector<RoomInstanceDesc>{{.x = 10, .y = 20, .object = 0, .id = 100000},
                                                        {.x = 60, .y = 20, .object = 0, .id = 100001}};
    game.creation = c;
    // The closing mark follows the recorded calls, while the opening one is recorded by the test
    // itself. Both tests finish with a fatal error, so in their runs this line is not reached.
    game.creation.Text("@mark").Print();
    HeaderDesc h;
    h.majorVersion = 1;
    h.windowWidth = h.windowHeight = 64;
    CGameRun run;
    return BetweenMarks(run.Run(game.Game(h), 30).output, "@mark");
}

// The line of hashes that Error puts above and below the message. It carries its own line break,
// so none is added where it is joined in.
const std::string kRule = "############################################################################################\n";

// The report of a runtime error in the calls run as the thing; a fatal one ends
// the game.
std::string Error(const std::string& message, bool fatal = false)
{
    // Builds the report around the message; only the word FATAL differs between the two kinds.
    // After a plain error the action still returns, so the expected text goes on with its answer
    // "0"; after a fatal one nothing follows.
    return "ERROR!!! :: " + kRule + (fatal ? "FATAL " : "") +
           "ERROR in\naction number 1\nof Create Event\nfor object thing:\n\n\n" + message +
           "\nat brl_RoomCC_first_Create\n" + kRule +
           "--------------------------------------------------------------------------------------------\n\n";
}

} // namespace

// Runs all motion actions in one recording, so state carries over from line to line: the relative
// setting, the mover's position, motion, gravity and path. Inserting or removing a call can
// therefore change the numbers expected after it, not just its own lines.
TEST(MoveDrawActionBuiltinsRun, MotionActionsAnswerAsBefore)
{
    CActionCalls c;
    // The fixed seed makes the random direction and the random positions below repeatable. Another
    // random draw placed before them would shift their results.
    c.Say("@mark").Do("random_set_seed", {7.0});
    c.Act("action_move_to", {5.0, 6.0}).Motion();
    // The relative setting stays on until it is set back. Here it adds (5, 6) to the position
    // already reached, giving (10, 12).
    c.Do("action_set_relative", {1.0}).Act("action_move_to", {5.0, 6.0}).Motion();
    // Returns to the place where the instance was created, (10, 20), even though the relative
    // setting is still on.
    c.Act("action_move_start").Motion();
    // Direction 90 points up, and y grows downwards, so a speed of 4 shows as a vspeed of -4. The
    // position does not change, since no step passes while the creation code runs.
    c.Do("action_set_relative", {0.0}).Act("action_set_motion", {90.0, 4.0}).Motion();
    // Relative motion is added as a vector: (3, 0) to (0, -4) gives (3, -4), hence speed 5 and
    // direction 53.130100.
    c.Do("action_set_relative", {1.0}).Act("action_set_motion", {0.0, 3.0}).Motion();
    c.Do("action_set_relative", {0.0});
    // Setting one component leaves the other alone and recomputes speed and direction: (3, -2) has
    // speed 3.605551 and direction 33.690067.
    c.Act("action_set_hspeed", {3.0}).Act("action_set_vspeed", {-2.0}).Motion();
    // A text that reads as a number is accepted: the vspeed becomes -2 + 1.5 = -0.5, while the
    // hspeed becomes 3 + 3 = 6.
    c.Do("action_set_relative", {1.0}).Act("action_set_hspeed", {3.0}).Act("action_set_vspeed", {std::string("1.5")});
    c.Motion().Do("action_set_relative", {0.0});
    // Each call flips one component, so (6, -0.5) ends as (-6, 0.5) and the direction turns by 180
    // degrees to 184.763657.
    c.Act("action_reverse_xdir").Act("action_reverse_ydir").Motion();

    // The direction text: one of the '1' places at random, the middle one stops.
    c.Act("action_move", {std::string("000010000"), 2.0}).Motion();
    // The nine places are laid out like a number pad with its lowest row first: the first is
    // direction 225, the second 270, the sixth 0 and the ninth 45. The text with eight ones picks
    // by the seeded random choice, here 135.
    for (const char* text : {"111101111", "100000000", "000000001", "010000000", "000001000"})
        c.Act("action_move", {std::string(text), 2.0}).Motion();
    // Unlike action_set_motion, the relative form adds to the speed and not to the vector: the old
    // speed 2 plus 1.5 gives 3.5, all of it along direction 90.
    c.Do("action_set_relative", {1.0}).Act("action_move", {std::string("000000010"), 1.5}).Motion();
    c.Do("action_set_relative", {0.0});
    // With no place marked there is no direction to choose, so the motion stays at 3.5 along 90
    // and the speed argument 5 has no effect.
    c.Act("action_move", {std::string("000000000"), 5.0}).Motion();
    // A text shorter than nine characters and a plain number are both reported and change nothing.
    // The errors are not fatal, so the answer 0 is still printed.
    c.Act("action_move", {std::string("00"), 5.0}).Act("action_move", {5.0, 5.0}).Motion();
    // Ten characters are refused too: the length must be exactly nine, even if the first nine
    // would be valid.
    c.Act("action_move", {std::string("0000100001"), 5.0}).Motion();

    c.Act("action_set_gravity", {270.0, 0.5}).Act("action_set_friction", {0.25});
    c.Get({"gravity_direction", "gravity", "friction"});
    // Relative gravity adds to both the direction and the strength: 270 + 10 = 280 and 0.5 + 0.5 =
    // 1. Friction doubles from 0.25 to 0.5.
    c.Do("action_set_relative", {1.0}).Act("action_set_gravity", {10.0, 0.5}).Act("action_set_friction", {0.25});
    c.Get({"gravity_direction", "gravity", "friction"}).Do("action_set_relative", {0.0});

    // The target lies 40 pixels straight below the mover, so the direction is 270 and the vspeed
    // is +5.
    c.Act("action_move_to", {10.0, 20.0}).Act("action_move_point", {10.0, 60.0, 5.0}).Motion();
    // Only the point is taken as relative, 10 pixels to the left of the mover. The speed is set to
    // 2 and not added to the earlier 5.
    c.Do("action_set_relative", {1.0}).Act("action_move_point", {-10.0, 0.0, 2.0}).Motion();
    // The target is the mover's own position and the speed is 0, which clears all four motion
    // values, the direction included.
    c.Do("action_set_relative", {0.0}).Act("action_move_point", {10.0, 20.0, 0.0}).Motion();

    // With a grid size the random place falls on a multiple of it, here (40, 24).
    c.Act("action_move_random", {8.0, 8.0}).Get({"x", "y"});
    // A grid size of 0 means no grid: the result (41, 42) is a whole pixel but no multiple of 8.
    c.Act("action_move_random", {0.0, 0.0}).Get({"x", "y"});
    // Snapping rounds to the nearest grid line and not downwards: 13 goes to 16, and 27 goes to
    // 32.
    c.Act("action_move_to", {13.0, 27.0}).Act("action_snap", {16.0, 16.0}).Get({"x", "y"});
    // A size of 0 leaves that axis alone, so x stays 13 while y goes from 27 to 25, the nearest
    // multiple of 5.
    c.Act("action_move_to", {13.0, 27.0}).Act("action_snap", {0.0, 5.0}).Get({"x", "y"});

    // Wrapping: left and right (0), up and down (1), both (2), by the
    // sprite's size and only in the direction of motion.
    for (double d : {0.0, 1.0, 2.0, 3.0}) {
        // The mover has left by the upper left corner and is still moving out. The shift is the
        // room plus the sprite, 64 + 16 = 80, so a wrapped coordinate goes from -20 to 60.
        c.Act("action_move_to", {-20.0, -20.0}).Act("action_set_hspeed", {-1.0}).Act("action_set_vspeed", {-1.0});
        c.Act("action_wrap", {d}).Get({"x", "y"});
        // The opposite corner: a wrapped coordinate goes from 80 to 0. With the value 3, which
        // names no direction, neither corner is moved.
        c.Act("action_move_to", {80.0, 80.0}).Act("action_set_hspeed", {1.0}).Act("action_set_vspeed", {1.0});
        c.Act("action_wrap", {d}).Get({"x", "y"});
    }
    // Stops the mover, so the motion left by the wrapping calls does not carry into the contact
    // results.
    c.Act("action_set_motion", {0.0, 0.0});

    // Contact with the thing at (60, 20), all instances or solid ones only.
    c.Act("action_move_to", {10.0, 20.0}).Act("action_move_contact", {0.0, 100.0, 1.0}).Get({"x", "y"});
    // The distance is a limit: contact would come at x = 60 - 16 = 44, but 20 pixels from 10 only
    // reach 30.
    c.Act("action_move_to", {10.0, 20.0}).Act("action_move_contact", {0.0, 20.0, 1.0}).Get({"x", "y"});
    // Counting solid instances only, the other thing is no obstacle, and the mover goes the full
    // 100 pixels to 110.
    c.Act("action_move_to", {10.0, 20.0}).Act("action_move_contact", {0.0, 100.0, 0.0}).Get({"x", "y"});
    // A distance of -1 stands for 1000 pixels: nothing lies to the left, so x ends at 10 - 1000 =
    // -990, well outside the room.
    c.Act("action_move_to", {10.0, 20.0}).Act("action_move_contact", {180.0, -1.0, 1.0}).Get({"x", "y"});
    // From x = 42 a step of 4 would bring the mover's right side past 60, into the other thing.
    // With all instances counted, the hspeed turns to -4; with solid ones only, it stays 4. The
    // position stays at 42 in all four cases.
    for (double advanced : {0.0, 1.0})
        for (double all : {0.0, 1.0}) {
            c.Act("action_move_to", {42.0, 20.0}).Act("action_set_motion", {0.0, 4.0});
            c.Act("action_bounce", {advanced, all}).Motion();
        }
    c.Act("action_set_motion", {0.0, 0.0});

    // Paths: a run-time path of two points.
    c.Show("path_add").Do("path_add_point", {0.0, 0.0, 0.0, 100.0}).Do("path_add_point", {0.0, 40.0, 0.0, 100.0});
    // The last argument 1 uses the path's own coordinates, so the mover jumps at once to the
    // path's first point, (0, 0).
    c.Act("action_move_to", {10.0, 20.0}).Act("action_path", {0.0, 2.0, 1.0, 1.0});
    c.Get({"path_index", "path_speed", "path_position", "path_endaction", "x", "y"});
    // Setting the position on the path changes path_position only; x is still 0, because the
    // instance is moved along the path by a later step.
    c.Act("action_path_position", {0.5}).Act("action_path_speed", {3.0}).Get({"path_position", "path_speed", "x"});
    // Both path actions follow the relative setting: 0.5 + 0.25 = 0.75 and 3 - 1 = 2.
    c.Do("action_set_relative", {1.0}).Act("action_path_position", {0.25}).Act("action_path_speed", {-1.0});
    c.Get({"path_position", "path_speed", "x"}).Do("action_set_relative", {0.0});
    // Ending the path resets path_index to -1 but leaves path_speed at 2.
    c.Act("action_path_end").Get({"path_index", "path_speed", "x", "y"});
    // With the last argument 0 the path is laid from where the mover stands, so it keeps (10, 20)
    // instead of jumping to (0, 0).
    c.Act("action_move_to", {10.0, 20.0}).Act("action_path", {0.0, 2.0, 3.0, 0.0});
    c.Get({"path_index", "path_speed", "path_position", "path_endaction", "x", "y"});
    // A path that does not exist is not reported: path_index becomes -1, and the position is kept.
    c.Act("action_path", {7.0, 2.0, 0.0, 1.0}).Get({"path_index", "path_speed", "x", "y"});
    c.Act("action_path_end");

    // One planning step towards a point, walking round the other thing.
    c.Act("action_move_to", {10.0, 20.0}).Act("action_linear_step", {50.0, 20.0, 4.0, 0.0}).Motion();
    // The step actions move the position directly and leave the speed at 0; only the direction
    // follows. From (14, 20), a point 10 below gives (14, 24) and direction 270.
    c.Do("action_set_relative", {1.0}).Act("action_linear_step", {0.0, 10.0, 4.0, 0.0}).Motion();
    c.Do("action_set_relative", {0.0}).Act("action_move_to", {40.0, 20.0});
    // One step of 4 from x = 40 ends at 44, where the sprites just touch without overlapping, so
    // it is allowed although all instances count.
    c.Act("action_linear_step", {90.0, 20.0, 4.0, 1.0}).Motion();
    // The same start and target as for the linear step, but this planner does not advance: the
    // mover stays at 40 and turns to direction 30 to begin going round.
    c.Act("action_move_to", {40.0, 20.0}).Act("action_potential_step", {90.0, 20.0, 4.0, 1.0}).Motion();
    // With only solid instances counted, the way ahead is open and the mover goes straight to 44.
    c.Act("action_potential_step", {90.0, 20.0, 4.0, 0.0}).Motion();
    c.Do("action_set_relative", {1.0}).Act("action_potential_step", {10.0, 0.0, 4.0, 0.0}).Motion();
    // The call after this must stay last, since nothing recorded behind a fatal error would run.
    // Unlike the text "1.5" earlier, its text does not read as a number.
    c.Do("action_set_relative", {0.0});
    // A wrong kind ends the game.
    c.Act("action_set_motion", {std::string("x"), 2.0});

    // The whole output is compared as one text, so a missing or extra line anywhere fails the
    // test. Error() parts stand between the name of an action and its 0, because the report is
    // written while the call is running.
    EXPECT_EQ(Printed(c),
              "action_move_to\n0\n5.000000\n6.000000\n0.000000\n0.000000\n0.000000\n0.000000\naction_move_to\n0\n"
              "10.000000\n12.000000\n0.000000\n0.000000\n0.000000\n0.000000\naction_move_start\n0\n10.000000\n"
              "20.000000\n0.000000\n0.000000\n0.000000\n0.000000\naction_set_motion\n0\n10.000000\n20.000000\n"
              "-0.000000\n-4.000000\n4.000000\n90.000000\naction_set_motion\n0\n10.000000\n20.000000\n3.000000\n"
              "-4.000000\n5.000000\n53.130100\naction_set_hspeed\n0\naction_set_vspeed\n0\n10.000000\n20.000000\n"
              "3.000000\n-2.000000\n3.605551\n33.690067\naction_set_hspeed\n0\naction_set_vspeed\n0\n10.000000\n"
              "20.000000\n6.000000\n-0.500000\n6.020797\n4.763641\naction_reverse_xdir\n0\naction_reverse_ydir\n0\n"
              "10.000000\n20.000000\n-6.000000\n0.500000\n6.020797\n184.763657\naction_move\n0\n10.000000\n"
              "20.000000\n0.000000\n-0.000000\n0.000000\n0.000000\naction_move\n0\n10.000000\n20.000000\n"
              "-1.414214\n-1.414214\n2.000000\n135.000000\naction_move\n0\n10.000000\n20.000000\n-1.414214\n"
              "1.414213\n2.000000\n225.000000\naction_move\n0\n10.000000\n20.000000\n1.414214\n-1.414214\n"
              "2.000000\n45.000000\naction_move\n0\n10.000000\n20.000000\n0.000000\n2.000000\n2.000000\n"
              "270.000000\naction_move\n0\n10.000000\n20.000000\n2.000000\n-0.000000\n2.000000\n0.000000\n"
              "action_move\n0\n10.000000\n20.000000\n-0.000000\n-3.500000\n3.500000\n90.000000\naction_move\n0\n"
              "10.000000\n20.000000\n-0.000000\n-3.500000\n3.500000\n90.000000\naction_move\n"
              + Error("Wrong argument to action_move().")
              + "0\naction_move\n"
              + Error("Wrong argument to action_move().")
              + "0\n10.000000\n20.000000\n-0.000000\n-3.500000\n3.500000\n90.000000\naction_move\n"
              + Error("Wrong argument to action_move().")
              + "0\n10.000000\n20.000000\n-0.000000\n-3.500000\n3.500000\n90.000000\naction_set_gravity\n0\n"
              "action_set_friction\n0\n270.000000\n0.500000\n0.250000\naction_set_gravity\n0\naction_set_friction\n"
              "0\n280.000000\n1.000000\n0.500000\naction_move_to\n0\naction_move_point\n0\n10.000000\n20.000000\n"
              "0.000000\n5.000000\n5.000000\n270.000000\naction_move_point\n0\n10.000000\n20.000000\n-2.000000\n"
              "0.000000\n2.000000\n180.000000\naction_move_point\n0\n10.000000\n20.000000\n0.000000\n0.000000\n"
              "0.000000\n0.000000\naction_move_random\n0\n40.000000\n24.000000\naction_move_random\n0\n41.000000\n"
              "42.000000\naction_move_to\n0\naction_snap\n0\n16.000000\n32.000000\naction_move_to\n0\naction_snap\n"
              "0\n13.000000\n25.000000\naction_move_to\n0\naction_set_hspeed\n0\naction_set_vspeed\n0\n"
              "action_wrap\n0\n60.000000\n-20.000000\naction_move_to\n0\naction_set_hspeed\n0\naction_set_vspeed\n"
              "0\naction_wrap\n0\n0.000000\n80.000000\naction_move_to\n0\naction_set_hspeed\n0\naction_set_vspeed\n"
              "0\naction_wrap\n0\n-20.000000\n60.000000\naction_move_to\n0\naction_set_hspeed\n0\n"
              "action_set_vspeed\n0\naction_wrap\n0\n80.000000\n0.000000\naction_move_to\n0\naction_set_hspeed\n0\n"
              "action_set_vspeed\n0\naction_wrap\n0\n60.000000\n60.000000\naction_move_to\n0\naction_set_hspeed\n"
              "0\naction_set_vspeed\n0\naction_wrap\n0\n0.000000\n0.000000\naction_move_to\n0\naction_set_hspeed\n"
              "0\naction_set_vspeed\n0\naction_wrap\n0\n-20.000000\n-20.000000\naction_move_to\n0\n"
              "action_set_hspeed\n0\naction_set_vspeed\n0\naction_wrap\n0\n80.000000\n80.000000\n"
              "action_set_motion\n0\naction_move_to\n0\naction_move_contact\n0\n44.000000\n20.000000\n"
              "action_move_to\n0\naction_move_contact\n0\n30.000000\n20.000000\naction_move_to\n0\n"
              "action_move_contact\n0\n110.000000\n20.000000\naction_move_to\n0\naction_move_contact\n0\n"
              "-990.000000\n20.000000\naction_move_to\n0\naction_set_motion\n0\naction_bounce\n0\n42.000000\n"
              "20.000000\n4.000000\n-0.000000\n4.000000\n0.000000\naction_move_to\n0\naction_set_motion\n0\n"
              "action_bounce\n0\n42.000000\n20.000000\n-4.000000\n-0.000000\n4.000000\n180.000000\naction_move_to\n"
              "0\naction_set_motion\n0\naction_bounce\n0\n42.000000\n20.000000\n4.000000\n-0.000000\n4.000000\n"
              "0.000000\naction_move_to\n0\naction_set_motion\n0\naction_bounce\n0\n42.000000\n20.000000\n"
              "-4.000000\n0.000000\n4.000000\n180.000000\naction_set_motion\n0\n0\naction_move_to\n0\naction_path\n"
              "0\n0.000000\n2.000000\n0.000000\n1.000000\n0.000000\n0.000000\naction_path_position\n0\n"
              "action_path_speed\n0\n0.500000\n3.000000\n0.000000\naction_path_position\n0\naction_path_speed\n0\n"
              "0.750000\n2.000000\n0.000000\naction_path_end\n0\n-1.000000\n2.000000\n0.000000\n0.000000\n"
              "action_move_to\n0\naction_path\n0\n0.000000\n2.000000\n0.000000\n3.000000\n10.000000\n20.000000\n"
              "action_path\n0\n-1.000000\n2.000000\n10.000000\n20.000000\naction_path_end\n0\naction_move_to\n0\n"
              "action_linear_step\n0\n14.000000\n20.000000\n0.000000\n0.000000\n0.000000\n-0.000000\n"
              "action_linear_step\n0\n14.000000\n24.000000\n0.000000\n0.000000\n0.000000\n270.000000\n"
              "action_move_to\n0\naction_linear_step\n0\n44.000000\n20.000000\n0.000000\n0.000000\n0.000000\n"
              "-0.000000\naction_move_to\n0\naction_potential_step\n0\n40.000000\n20.000000\n0.000000\n-0.000000\n"
              "0.000000\n30.000000\naction_potential_step\n0\n44.000000\n20.000000\n0.000000\n0.000000\n0.000000\n"
              "-0.000000\naction_potential_step\n0\n48.000000\n20.000000\n0.000000\n0.000000\n0.000000\n-0.000000\n"
              "action_set_motion\n"
              + Error("action_set_motion argument 1 incorrect type (string) expecting a Number (ZuGF)", true));
}

// Checks drawings by the digest of their pixels, so a change of a single pixel fails the test. The
// digest beginning with b0e7e6e1 is that of the cleared surface: it returns wherever an action
// drew nothing visible.
TEST(MoveDrawActionBuiltinsRun, DrawingAndParticleActionsAnswerAsBefore)
{
    CActionCalls c;
    c.Say("@mark").Do("random_set_seed", {7.0});
    // Both answers must be 0, since Drawn uses surface 0 and buffer 0 by number. The buffer holds
    // exactly 32 x 32 x 4 = 4096 bytes.
    c.Show("surface_create", {32.0, 32.0}).Show("buffer_create", {4096.0, 0.0, 1.0});
    c.Act("action_colour", {65280.0}).Show("draw_get_colour");
    c.Act("action_color", {255.0}).Show("draw_get_colour");
    // Only the low 24 bits of the colour are kept, so -1 reads back as 16777215.
    c.Act("action_colour", {-1.0}).Show("draw_get_colour");

    // Shapes, absolute and relative to the mover at (10, 20).
    for (double outline : {0.0, 1.0}) c.Draws("action_draw_rectangle", {2.0, 2.0, 12.0, 8.0, outline});
    // The two gradients have the same corners and colours and differ only in the direction of the
    // blend, so their digests must differ.
    c.Draws("action_draw_gradient_hor", {0.0, 0.0, 31.0, 15.0, 255.0, 65280.0});
    c.Draws("action_draw_gradient_vert", {0.0, 0.0, 31.0, 15.0, 255.0, 65280.0});
    for (double outline : {0.0, 1.0}) c.Draws("action_draw_ellipse", {2.0, 2.0, 29.0, 20.0, outline});
    c.Draws("action_draw_ellipse_gradient", {2.0, 2.0, 29.0, 20.0, 255.0, 65280.0});
    c.Draws("action_draw_line", {0.0, 0.0, 31.0, 20.0}).Draws("action_draw_arrow", {0.0, 16.0, 31.0, 16.0, 8.0});
    // From here to the reset, coordinates are offsets from the mover at (10, 20). They are
    // negative to land inside the 32 x 32 surface: (-8, -16) becomes (2, 4).
    c.Do("action_set_relative", {1.0});
    c.Draws("action_draw_rectangle", {-8.0, -16.0, 0.0, -8.0, 0.0});
    c.Draws("action_draw_line", {-10.0, -20.0, 0.0, 0.0});
    c.Draws("action_draw_gradient_vert", {-10.0, -20.0, 0.0, -10.0, 255.0, 65280.0});
    c.Do("action_set_relative", {0.0});

    // Sprites and backgrounds, a missing one reported; frame -1 is the mover's.
    c.Draws("action_draw_sprite", {0.0, 4.0, 4.0, 0.0}).Draws("action_draw_sprite", {9.0, 4.0, 4.0, 0.0});
    // Frame -1 takes the mover's current frame, which is 0 here, so the digest equals that of the
    // first sprite call.
    c.Draws("action_draw_sprite", {0.0, 4.0, 4.0, -1.0});
    c.Do("action_set_relative", {1.0}).Draws("action_draw_sprite", {0.0, -4.0, -4.0, 0.0});
    c.Do("action_set_relative", {0.0});
    // No background exists yet, so this one is reported and draws nothing. It must stay before the
    // creation below, which hands out the same number 0.
    c.Draws("action_draw_background", {0.0, 0.0, 0.0, 0.0});
    // Makes background 0, which turns the number that just failed into a valid one for the calls
    // that follow.
    c.Show("background_create_colour", {8.0, 8.0, 16711680.0});
    for (double tiled : {0.0, 1.0}) c.Draws("action_draw_background", {0.0, 4.0, 4.0, tiled});
    c.Do("action_set_relative", {1.0}).Draws("action_draw_background", {0.0, -4.0, -4.0, 0.0});
    c.Do("action_set_relative", {0.0});

    // Texts, with the older format's '#' line breaks, and the font's alignment.
    c.Act("action_colour", {16777215.0});
    c.Draws("action_draw_text", {std::string("Hi#yo"), 2.0, 2.0}).Draws("action_draw_text", {7.0, 2.0, 2.0});
    // Scales the width by 2, leaves the height at 1 and turns the text by 90 degrees.
    c.Draws("action_draw_text_transformed", {std::string("Hi"), 16.0, 16.0, 2.0, 1.0, 90.0});
    // A variable's value may be a number or a text; both are drawn as text.
    c.Draws("action_draw_variable", {12.5, 2.0, 2.0}).Draws("action_draw_variable", {std::string("a#b"), 2.0, 2.0});
    c.Do("action_set_relative", {1.0}).Draws("action_draw_text", {std::string("Hi"), -8.0, -16.0});
    c.Do("action_set_relative", {0.0});
    // The second argument is the alignment. The same text at the same x = 16 gives different
    // digests for 1 and 2, because it is placed differently about that point.
    c.Act("action_font", {-1.0, 1.0}).Draws("action_draw_text", {std::string("Hi"), 16.0, 2.0});
    c.Act("action_font", {5.0, 2.0}).Draws("action_draw_text", {std::string("Hi"), 16.0, 2.0});
    // Sets the alignment back to 0, since it would otherwise carry over to the score and life
    // texts below.
    c.Act("action_font", {-1.0, 0.0});

    // The score, lives and health shown.
    c.Do("action_set_score", {42.0}).Do("action_set_life", {2.0}).Do("action_set_health", {50.0});
    c.Draws("action_draw_score", {2.0, 2.0, std::string("S:")}).Draws("action_draw_life", {2.0, 2.0, 7.0});
    // A missing sprite draws nothing here and is not reported, unlike in action_draw_sprite.
    c.Draws("action_draw_life_images", {0.0, 4.0, 0.0}).Draws("action_draw_life_images", {0.0, 4.0, 9.0});
    // Thirty combinations at a health of 50, including numbers past the ends of both colour lists.
    // Backs 0, 1 and 17 give the same six digests on the black surface; for each back, bars 1 and
    // 3 agree, and so do bars 2 and 18.
    for (double back : {0.0, 1.0, 2.0, 16.0, 17.0})
        for (double bar : {0.0, 1.0, 2.0, 3.0, 17.0, 18.0})
            c.Draws("action_draw_health", {0.0, 0.0, 31.0, 7.0, back, bar});
    c.Do("action_set_relative", {1.0}).Draws("action_draw_health", {-10.0, -20.0, 0.0, -10.0, 0.0, 0.0});
    c.Do("action_set_relative", {0.0});
    // The table holds the score just added, so the first value is 5; the same question after
    // action_highscore_clear is answered with 0.
    c.Do("highscore_add", {std::string("a"), 5.0}).Show("highscore_value", {1.0});
    c.Draws("action_highscore_show", {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    c.Act("action_highscore_clear").Show("highscore_value", {1.0});

    c.Act("action_snapshot", {std::string("")}).Act("action_snapshot", {std::string("shot.png")});
    // The answer 1 shows that the snapshot was written where the game's own file functions look
    // for it.
    c.Show("file_exists", {std::string("shot.png")});
    for (double kind : {0.0, 3.0, 11.0}) c.Act("action_effect", {kind, 16.0, 16.0, 1.0, 255.0, 0.0});
    // The relative setting centres this effect on the mover. It is also the one effect whose last
    // argument is 1, where the three before it pass 0.
    c.Do("action_set_relative", {1.0}).Act("action_effect", {0.0, 0.0, 0.0, 2.0, 255.0, 1.0});
    c.Do("action_set_relative", {0.0});
    // The effects have made two systems, holding 174 and 21 particles; the counts depend on the
    // seed. System 2 does not exist yet, and its count reads as 0 instead of raising an error.
    for (double s : {0.0, 1.0, 2.0}) c.Show("part_system_exists", {s}).Show("part_particles_count", {s});

    // The action particle system: sixteen type and emitter slots.
    c.Act("action_partsyst_create", {5.0});
    // The new action system takes the next number, 2, which Particles() relies on.
    for (double s : {0.0, 1.0, 2.0, 3.0, 4.0, 5.0}) c.Show("part_system_exists", {s});
    // A burst needs its emitter slot filled first; without it the call is reported and makes no
    // particles.
    c.Act("action_partemit_burst", {0.0, 0.0, 10.0});
    // Type slot 0 gets a life of exactly 3 steps, with equal minimum and maximum, so the moment
    // its particles vanish does not depend on chance.
    c.Act("action_parttype_create_old", {0.0, 0.0, 1.0, 1.0, 255.0, 65280.0}).Act("action_parttype_life", {0.0, 3.0, 3.0});
    c.Act("action_partemit_create", {0.0, 0.0, 0.0, 31.0, 0.0, 31.0}).Act("action_partemit_burst", {0.0, 0.0, 10.0});
    c.Particles();
    // Creating the emitter again in slot 0 changes its region for new particles only. The 10
    // already there remain, and the 5 new ones make 15.
    c.Act("action_partemit_create", {0.0, 1.0, 8.0, 24.0, 8.0, 24.0}).Act("action_partemit_burst", {0.0, 0.0, 5.0});
    c.Particles();
    // No step passes in the creation code, so time is advanced by hand. Three updates use up the
    // life of 3, and the count falls to 0.
    for (int i = 0; i < 3; ++i) c.Do("part_system_update", {2.0});
    c.Particles();
    c.Act("action_parttype_create", {1.0, 1.0, -1.0, 0.5, 1.5, 0.0});
    c.Act("action_parttype_colour", {1.0, 0.0, 255.0, 65280.0, 1.0, 0.5});
    c.Act("action_parttype_speed", {1.0, 1.0, 2.0, 0.0, 90.0, 0.1}).Act("action_parttype_gravity", {1.0, 0.2, 270.0});
    // The life must be set before the burst that uses it. With 2 steps, these 4 particles are
    // still there after the single update further down.
    c.Act("action_parttype_life", {1.0, 2.0, 2.0}).Act("action_partemit_burst", {0.0, 1.0, 4.0}).Particles();
    // Sets the colour of the same type again in another mode and adds 4 more particles, making 8;
    // one update later all 8 still live.
    c.Act("action_parttype_colour", {1.0, 1.0, 255.0, 65280.0, 1.0, 1.0}).Act("action_partemit_burst", {0.0, 1.0, 4.0});
    c.Do("part_system_update", {2.0}).Particles();
    c.Act("action_parttype_create", {2.0, 0.0, 0.0, 1.0, 1.0, 0.0}).Act("action_parttype_life", {2.0, 1.0, 1.0});
    // When a particle of type 2 dies, it leaves 3 of type 0.
    c.Act("action_parttype_secondary", {2.0, 0.0, 0.0, 0.0, 3.0}).Act("action_partemit_burst", {0.0, 2.0, 2.0});
    // The first update ends the 8 of type 1 and both of type 2, whose deaths leave 2 x 3 = 6 of
    // type 0. Those live for 3 steps, so the second update still shows 6, with the same digest.
    for (int i = 0; i < 2; ++i) c.Do("part_system_update", {2.0}).Particles();
    c.Act("action_partsyst_clear").Particles();
    // Clearing removed the particles but kept the emitter and the types, so the stream works at
    // once: 2 particles per update, giving 2 and then 4.
    c.Act("action_partemit_stream", {0.0, 0.0, 2.0});
    for (int i = 0; i < 2; ++i) c.Do("part_system_update", {2.0}).Particles();
    // Slots outside 0-15 are ignored; a missing emitter is reported.
    c.Act("action_parttype_life", {16.0, 9.0, 9.0}).Act("action_partemit_create", {-1.0, 0.0, 0.0, 1.0, 0.0, 1.0});
    // Slot 3 was never filled and slot 16 is out of range; for both, the report is the same
    // missing emitter.
    c.Act("action_partemit_stream", {3.0, 0.0, 1.0}).Act("action_partemit_burst", {16.0, 0.0, 1.0});
    // The emitter exists but type 16 does not, so the message comes once for each of the 3
    // particles, and the count stays at 4.
    c.Act("action_partemit_burst", {0.0, 16.0, 3.0}).Show("part_particles_count", {2.0});
    // Destroying an emitter that is already gone, or one out of range, is silent. The burst that
    // follows shows that slot 0 is really empty.
    c.Act("action_partemit_destroy", {0.0}).Act("action_partemit_destroy", {0.0}).Act("action_partemit_destroy", {16.0});
    c.Act("action_partemit_burst", {0.0, 0.0, 1.0});
    // Creating the system anew empties the type slots as well as the emitters. The emitter is made
    // again here but type 0 is not, so the burst reports a missing type and the count is 0.
    c.Act("action_partsyst_create", {0.0}).Act("action_partemit_create", {0.0, 0.0, 0.0, 1.0, 0.0, 1.0});
    c.Act("action_partemit_burst", {0.0, 0.0, 1.0}).Particles();
    // The second call finds no system and does nothing. Afterwards only the two effect systems, 0
    // and 1, still exist.
    c.Act("action_partsyst_destroy").Act("action_partsyst_destroy");
    for (double s : {0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0}) c.Show("part_system_exists", {s});
    // Clearing when there is no action system creates one: the list that follows shows system 2
    // existing again.
    c.Act("action_partsyst_clear");
    for (double s : {0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0}) c.Show("part_system_exists", {s});

    // A wrong kind ends the game.
    c.Act("action_draw_arrow", {0.0, 0.0, 1.0, 1.0, std::string("x")});
    // The recording ends with an arrow whose fifth argument is a text. The report counts arguments
    // from 1 and is fatal, so no answer and no digest follow it.
    EXPECT_EQ(Printed(c),
              "0\n0\naction_colour\n0\n65280\naction_color\n0\n255\naction_colour\n0\n16777215\n"
              "action_draw_rectangle\n0\nbb9e03e09afd0e6a0145a7ba1dd39066\naction_draw_rectangle\n0\n"
              "fe07639b68435637c0537a3bbd4d8de7\naction_draw_gradient_hor\n0\nd561502def2b6d3a7ae2af149a85329b\n"
              "action_draw_gradient_vert\n0\n75fb9a31168caa966312cbc307c1cb23\naction_draw_ellipse\n0\n"
              "a0d325bb582a1f679c72822225849f93\naction_draw_ellipse\n0\n6d2bee20e2563adbadc3bd6c987bab80\n"
              "action_draw_ellipse_gradient\n0\na6342e5e40ffeab9b10efe46daaf8ed9\naction_draw_line\n0\n"
              "52d1633f0f85157aea3e016b1616a0bc\naction_draw_arrow\n0\nc1bcc94c887c07ebdbc00ef6b7943eee\n"
              "action_draw_rectangle\n0\ncd90fc4fa3b65dc2edf3ddba6b87e478\naction_draw_line\n0\n"
              "c5e10b612f4b9aa86d18716936203c2c\naction_draw_gradient_vert\n0\n03dad9d30a8fb6fcb3b4e3aa0b0b2ad5\n"
              "action_draw_sprite\n0\n9eda9e6818b9e6204ff99af8b41618e5\naction_draw_sprite\n"
              + Error("Trying to draw a non-existing sprite.")
              + "0\nb0e7e6e1ab80685a0aad0856bc3db79b\naction_draw_sprite\n0\n9eda9e6818b9e6204ff99af8b41618e5\n"
              "action_draw_sprite\n0\n5959502ba9ba786986735b9329816522\naction_draw_background\n"
              + Error("Trying to draw a non-existing background.")
              + "0\nb0e7e6e1ab80685a0aad0856bc3db79b\n0\naction_draw_background\n0\n"
              "579bbdce1d132f0acca4f03f18213115\naction_draw_background\n0\n373b42f2e2abb3af8b5ef06e6b0cdac0\n"
              "action_draw_background\n0\n583820c26a0f4dcfdc1b25409a9fb2a2\naction_colour\n0\naction_draw_text\n0\n"
              "52c9fbe8d8288ad367b03762b3ad728f\naction_draw_text\n0\n95c1f5b59cc887e27d3a4bb7c3d41cdc\n"
              "action_draw_text_transformed\n0\n0fd691d20292f7961749deb6ee1e1f79\naction_draw_variable\n0\n"
              "8ceca61dca47ece2ec0906b9b31ea57a\naction_draw_variable\n0\n93208131c39116ea5f0012f1f219f81e\n"
              "action_draw_text\n0\n4c9d9a5fc093b9a967f139291b29f492\naction_font\n0\naction_draw_text\n0\n"
              "71652a47932bcf6b2e0dd2c73eeeafce\naction_font\n0\naction_draw_text\n0\n"
              "43fc08051d8c97e2f6e8be3b51234072\naction_font\n0\naction_draw_score\n0\n"
              "64a0428a6cd1abf967add39406ed629d\naction_draw_life\n0\nc41343f7b1a981afc66c67cc73f33580\n"
              "action_draw_life_images\n0\n1091a6ea78907448957a6461be8dab46\naction_draw_life_images\n0\n"
              "b0e7e6e1ab80685a0aad0856bc3db79b\naction_draw_health\n0\n4ed551e03acade9c8e986b612925f7ed\n"
              "action_draw_health\n0\nacbd28e6e8b9c121b6a29d3f7de6be6a\naction_draw_health\n0\n"
              "b0e7e6e1ab80685a0aad0856bc3db79b\naction_draw_health\n0\nacbd28e6e8b9c121b6a29d3f7de6be6a\n"
              "action_draw_health\n0\n91bdf3e516f1deff9e26a1922fa7cad5\naction_draw_health\n0\n"
              "b0e7e6e1ab80685a0aad0856bc3db79b\naction_draw_health\n0\n4ed551e03acade9c8e986b612925f7ed\n"
              "action_draw_health\n0\nacbd28e6e8b9c121b6a29d3f7de6be6a\naction_draw_health\n0\n"
              "b0e7e6e1ab80685a0aad0856bc3db79b\naction_draw_health\n0\nacbd28e6e8b9c121b6a29d3f7de6be6a\n"
              "action_draw_health\n0\n91bdf3e516f1deff9e26a1922fa7cad5\naction_draw_health\n0\n"
              "b0e7e6e1ab80685a0aad0856bc3db79b\naction_draw_health\n0\nc59349735a7d758925d2c39ad22eb411\n"
              "action_draw_health\n0\nf133a77c6381e6330fd9250b788f0cf5\naction_draw_health\n0\n"
              "eb457a9bb90a1dd31429ec9a8cc3020b\naction_draw_health\n0\nf133a77c6381e6330fd9250b788f0cf5\n"
              "action_draw_health\n0\n38ba74aa1715437751b104497987bba1\naction_draw_health\n0\n"
              "eb457a9bb90a1dd31429ec9a8cc3020b\naction_draw_health\n0\n9f517bf736abd8b556892ab6d03e363c\n"
              "action_draw_health\n0\n0cac4a4b9752c7076099843ae7faa8e7\naction_draw_health\n0\n"
              "362951e39148cc7ac853a874f8f3ae53\naction_draw_health\n0\n0cac4a4b9752c7076099843ae7faa8e7\n"
              "action_draw_health\n0\na8fb1e3d190d9c2daf78bbb408abe8c9\naction_draw_health\n0\n"
              "362951e39148cc7ac853a874f8f3ae53\naction_draw_health\n0\n4ed551e03acade9c8e986b612925f7ed\n"
              "action_draw_health\n0\nacbd28e6e8b9c121b6a29d3f7de6be6a\naction_draw_health\n0\n"
              "b0e7e6e1ab80685a0aad0856bc3db79b\naction_draw_health\n0\nacbd28e6e8b9c121b6a29d3f7de6be6a\n"
              "action_draw_health\n0\n91bdf3e516f1deff9e26a1922fa7cad5\naction_draw_health\n0\n"
              "b0e7e6e1ab80685a0aad0856bc3db79b\naction_draw_health\n0\nae669e64c5fca3c0577bf6a84a751051\n5\n"
              "action_highscore_show\n0\nb0e7e6e1ab80685a0aad0856bc3db79b\naction_highscore_clear\n0\n0\n"
              "action_snapshot\n"
              + Error("Trying to save screen to empty image file name.")
              + "0\naction_snapshot\n0\n1\naction_effect\n0\naction_effect\n0\naction_effect\n0\naction_effect\n0\n"
              "1\n174\n1\n21\n0\n0\naction_partsyst_create\n0\n1\n1\n1\n0\n0\n0\naction_partemit_burst\n"
              + Error("The particle emitter must first be created.")
              + "0\naction_parttype_create_old\n0\naction_parttype_life\n0\naction_partemit_create\n0\n"
              "action_partemit_burst\n0\n10\n9ae7571cd62e27cb7479fc2004b807c8\naction_partemit_create\n0\n"
              "action_partemit_burst\n0\n15\n87c6b8971fa99d2131d3b15dc796c84e\n0\n"
              "b0e7e6e1ab80685a0aad0856bc3db79b\naction_parttype_create\n0\naction_parttype_colour\n0\n"
              "action_parttype_speed\n0\naction_parttype_gravity\n0\naction_parttype_life\n0\n"
              "action_partemit_burst\n0\n4\n4f3877e707f73eed30a3dbd1b3aea60c\naction_parttype_colour\n0\n"
              "action_partemit_burst\n0\n8\n7302b9baf15f13900f3b1dfbb1ccb720\naction_parttype_create\n0\n"
              "action_parttype_life\n0\naction_parttype_secondary\n0\naction_partemit_burst\n0\n6\n"
              "07d027eb53da9ae9a3170201934c008b\n6\n07d027eb53da9ae9a3170201934c008b\naction_partsyst_clear\n0\n0\n"
              "b0e7e6e1ab80685a0aad0856bc3db79b\naction_partemit_stream\n0\n2\nd769d597eb5ae07171f27267c012baf5\n"
              "4\ncee7bcbfa9d4530ea1f1d5d4c1706fe2\naction_parttype_life\n0\naction_partemit_create\n0\n"
              "action_partemit_stream\n"
              + Error("The particle emitter must first be created.")
              + "0\naction_partemit_burst\n"
              + Error("The particle emitter must first be created.")
              + "0\naction_partemit_burst\npart_particles_create :: particle type does not exist!\n"
              "part_particles_create :: particle type does not exist!\n"
              "part_particles_create :: particle type does not exist!\n0\n4\naction_partemit_destroy\n0\n"
              "action_partemit_destroy\n0\naction_partemit_destroy\n0\naction_partemit_burst\n"
              + Error("The particle emitter must first be created.")
              + "0\naction_partsyst_create\n0\naction_partemit_create\n0\naction_partemit_burst\n"
              "part_particles_create :: particle type does not exist!\n0\n0\nb0e7e6e1ab80685a0aad0856bc3db79b\n"
              "action_partsyst_destroy\n0\naction_partsyst_destroy\n0\n1\n1\n0\n0\n0\n0\n0\naction_partsyst_clear\n"
              "0\n1\n1\n1\n0\n0\n0\n0\naction_draw_arrow\n"
              + Error("action_draw_arrow argument 5 incorrect type (string) expecting a Number (ZuGF)", true));
}

} // namespace MoveDrawActionBuiltins_e2e_test
