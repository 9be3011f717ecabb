// The physics builtins as a game meets them: an instance's Create event calls
// the world, fixture, body, joint and particle builtins, first in a room
// with no physics world (each reports or answers its fallback), then after
// making one, and prints every answer; values that carry a float are printed
// with 17 decimals.
#include <regex>

#include "e2e/BuiltinCalls.h"

namespace PhysicsBuiltins_e2e_test {

using namespace archive;

namespace {

// Builds the script of the thing's Create event on top of CBuiltinCalls: each helper appends one
// call and a Print, so every helper used adds one answer line to the output, after any error
// report that call raises. The helpers return the object for chaining. Values are pushed before
// the call that takes them and the last one pushed is the first argument, which is why the helpers
// push the trailing arguments first. The tests fill one object, then hand it to RunInThing, which
// appends the ending and runs it.
struct CPhysicsCalls : CBuiltinCalls {
    // Prints the answer as the script sees it.
    CPhysicsCalls& Show(const std::string& name, const std::vector<double>& args)
    {
        // The argument count passed to Call is the size of the list, so a test can give a builtin
        // fewer or more arguments than it takes just by changing the list.
        Nums(args);
        Call(name, uint16_t(args.size())).Print();
        return *this;
    }
    // Prints a number answer with 17 decimals.
    CPhysicsCalls& Exact(const std::string& name, const std::vector<double>& args)
    {
        // These two values wait under the answer while the builtin runs and takes only its own
        // arguments. The answer then lands on top, giving string_format(answer, 0, 17): no minimum
        // width and 17 decimals. An answer of 0.25 prints as 0.25000000000000000.
        Nums({0, 17});
        Nums(args);
        Call(name, uint16_t(args.size())).Call("string_format", 3).Print();
        return *this;
    }
    CPhysicsCalls& Variable(const std::string& name)
    {
        // Same layout as in Exact, but the value on top comes from reading a built-in variable of
        // the running instance. This shows what a call did to the thing's body, where the call
        // itself answers just 0.
        Nums({0, 17});
        Builtin(name).Call("string_format", 3).Print();
        return *this;
    }
    // name(number, "x"): a text where a number belongs.
    CPhysicsCalls& WithText(const std::string& name, double first)
    {
        // The text goes in first so that it ends up as the second argument, with the number as the
        // first. Exactly two arguments are passed, also to builtins that take three, such as
        // physics_joint_set_value.
        Text("x").Num(first).Call(name, 2).Print();
        return *this;
    }
};

// The output with each runtime error's report as one line: "! message", or
// "! FATAL message" for one that ends the run.
std::string Condensed(const std::string& output)
{
    // Compiled once and kept for later calls. The pattern names action 1, the Create event, object
    // thing and the code entry brl_Object_thing_0_0, so a report from any other place stays at
    // full length and makes the comparison fail. The message is a single line, as its group stops
    // at the first line break.
    static const std::regex report("ERROR!!! :: #+\n(FATAL )?ERROR in\naction number 1\nof Create Event\n"
                                   "for object thing:\n\n\n([^\n]*)\nat brl_Object_thing_0_0\n#+\n-+\n\n");
    // The first group is empty for an ordinary error, which gives "! message"; for one that ends
    // the run it holds "FATAL " with its space, which gives "! FATAL message". Answers printed
    // between reports are left as they are.
    return std::regex_replace(output, report, "! $1$2\n");
}

// Two posts (object 1, no events; 100000 and 100001), a third post 100002
// that never gets a body, then the thing (object 0, 100003) whose Create
// event runs the calls; the room is a physics room when asked. The run ends
// with the exit status given.
std::string RunInThing(CPhysicsCalls& calls, bool physicsRoom, int exitCode = 0)
{
    HeaderDesc h;
    h.majorVersion = 2;
    h.windowWidth = 64;
    h.windowHeight = 48;
    // The highest id among the instances placed in the room below. Keep the two in step when
    // adding an instance.
    h.lastInstanceId = 100003;
    h.roomOrder = {0};
    // Closes the part of the output that is compared; each test prints the opening mark itself.
    // This changes the caller's object, so one CPhysicsCalls serves one run. After a FATAL error
    // the script stops before this point, and the run then ends with exit status 1 and no closing
    // mark.
    calls.Text("@mark").Print().Call("game_end", 0).Drop();
    CArchiveWriter w = MinimalArchive(h);
    // The list holds a pointer to the calls, not a copy, and is used twice: to write the code and
    // later to patch its texts. The entry's name also has to match the one in the pattern of
    // Condensed.
    const std::vector<CCallCode> code{{"brl_Object_thing_0_0", &calls}};
    const std::vector<Label> starts = WriteCallCode(w, code);
    ObjectDesc thing{.name = "thing"};
    // Event type 0, number 0 is Create, the same pair as at the end of the code entry's name.
    thing.events.push_back({0, 0, 0});
    // Empties the object chunk that came with the minimal archive, so that thing becomes object 0
    // and post object 1. The room instances and the calls that target object 1 rely on this order.
    w.Chunk("OBJT").Data().clear();
    WriteObjects(w, {thing, ObjectDesc{.name = "post"}});
    RoomDesc room{.name = "first", .creationCode = -1, .format = 2};
    // With this set the world exists before the Create event runs; without it a script has to call
    // physics_world_create first.
    room.physics = physicsRoom;
    // One pixel is a tenth of a metre, the scale that InAWorldEachBuiltinActsAndAnswers also
    // passes to physics_world_create. The expected numbers depend on it: a length of 1 metre reads
    // back as 10 pixels.
    room.pixelsToMetres = 0.1f;
    // The calls name their targets by these ids, by -1 for the thing itself, or by object number 1
    // for the posts together.
    room.instances = std::vector<RoomInstanceDesc>{{.x = 100, .y = 100, .object = 1, .id = 100000},
                                                   {.x = 200, .y = 100, .object = 1, .id = 100001},
                                                   {.x = 300, .y = 300, .object = 1, .id = 100002},
                                                   {.x = 50, .y = 60, .object = 0, .id = 100003}};
    WriteRooms(w, {room});
    // Needs the same code list and the start labels that WriteCallCode answered for it, and runs
    // after the object and room chunks have been written.
    PatchCallTexts(w, code, starts);
    CGameRun run;
    const CGameRun::Result r = run.Run(w, 30);
    // A wrong exit status is recorded without leaving the function, so the caller still compares
    // the output and shows how far the script got. An ASSERT would not compile here, since the
    // function returns a value.
    EXPECT_EQ(r.exitCode, exitCode) << r.stderrText;
    return Condensed(BetweenMarks(r.output, "@mark"));
}

// Every builtin once, with arguments that would do something in a world.
void CallEveryBuiltin(CPhysicsCalls& k)
{
    // The order of the calls is the order of the expected text, and that text has no labels. A
    // call added, moved or removed here shifts everything after it, so both have to change
    // together.
    k.Show("physics_world_gravity", {0, 10}).Show("physics_world_update_speed", {60});
    k.Show("physics_world_update_iterations", {10}).Show("physics_world_draw_debug", {0});
    // Of these two only physics_pause_enable reports the missing world; physics_draw_debug answers
    // a plain 0.
    k.Show("physics_pause_enable", {0}).Show("physics_draw_debug", {});
    // Fixture templates do not need a world: this answers 1, the first template's number. The
    // shape calls that follow do need one and report its absence although template 1 exists.
    k.Show("physics_fixture_create", {});
    k.Show("physics_fixture_set_circle_shape", {1, 4}).Show("physics_fixture_set_box_shape", {1, 8, 8});
    k.Show("physics_fixture_set_edge_shape", {1, 0, 0, 10, 0}).Show("physics_fixture_add_point", {1, 1, 1});
    k.Show("physics_fixture_bind", {1, -1}).Show("physics_fixture_bind_ext", {1, -1, 1, 1});
    k.Show("physics_mass_properties", {1, 0, 0, 1}).Show("physics_apply_torque", {1});
    k.Show("physics_apply_force", {0, 0, 1, 1}).Show("physics_apply_impulse", {0, 0, 1, 1});
    k.Show("physics_apply_angular_impulse", {1}).Show("physics_apply_local_force", {0, 0, 1, 1});
    k.Show("physics_apply_local_impulse", {0, 0, 1, 1}).Show("physics_test_overlap", {0, 0, 0, 100000});
    // Reported with the same "Cannot bind a fixture" message and answer -1 as the two bind calls,
    // not with the message about the instance's missing representation.
    k.Show("physics_remove_fixture", {-1, 0});
    // The getters fall back to -1, the setters after them to 0, both with the report that the
    // instance has no body.
    k.Show("physics_get_friction", {0}).Show("physics_get_density", {0}).Show("physics_get_restitution", {0});
    k.Show("physics_set_friction", {0, 1}).Show("physics_set_density", {0, 1}).Show("physics_set_restitution", {0, 1});

    // Each joint builtin stops at the missing world and answers -1, so neither the instances nor
    // the joint numbers given to the gear matter here.
    k.Show("physics_joint_distance_create", {-1, 100000, 0, 0, 100, 100, 0});
    k.Show("physics_joint_rope_create", {-1, 100000, 0, 0, 100, 100, 50, 0});
    k.Show("physics_joint_revolute_create", {-1, 100000, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    k.Show("physics_joint_prismatic_create", {-1, 100000, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    k.Show("physics_joint_pulley_create", {-1, 100000, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0});
    k.Show("physics_joint_wheel_create", {-1, 100000, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0});
    k.Show("physics_joint_gear_create", {-1, 100000, 0, 1, 1});
    k.Show("physics_joint_weld_create", {-1, 100000, 0, 0, 0, 0, 0, 0});
    k.Show("physics_joint_friction_create", {-1, 100000, 0, 0, 1, 1, 0});
    // The motor, get and set calls look for the joint and report that it does not exist, while
    // physics_joint_delete checks for the world first and reports that instead.
    k.Show("physics_joint_enable_motor", {1, 1}).Show("physics_joint_get_value", {1, 0});
    k.Show("physics_joint_set_value", {1, 0, 1}).Show("physics_joint_delete", {1});

    k.Show("physics_particle_create", {0, 10, 10, 0, 0, 0xFF, 1, 0}).Show("physics_particle_delete", {0});
    k.Show("physics_particle_delete_region_circle", {0, 0, 10}).Show("physics_particle_delete_region_box", {0, 0, 1, 1});
    // The name inside a report is not always that of the builtin called: the three flag setters
    // here are expected under physics_particle_group_delete(), and
    // physics_particle_get_group_flags under physics_particle_create(). Match calls to expected
    // lines by position, not by name.
    k.Show("physics_particle_delete_region_poly", {0}).Show("physics_particle_set_flags", {0, 1});
    k.Show("physics_particle_set_category_flags", {0, 1}).Show("physics_particle_set_group_flags", {0, 1});
    k.Show("physics_particle_get_group_flags", {0}).Show("physics_particle_count", {});
    k.Show("physics_particle_group_begin", {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 1, 1, 0});
    k.Show("physics_particle_group_circle", {5}).Show("physics_particle_group_box", {5, 5});
    k.Show("physics_particle_group_polygon", {}).Show("physics_particle_group_add_point", {1, 1});
    k.Show("physics_particle_group_end", {}).Show("physics_particle_group_join", {0, 1});
    k.Show("physics_particle_group_delete", {0}).Show("physics_particle_group_count", {0});
    k.Show("physics_particle_group_get_data", {0, 0, 2});
    // Ten queries, each answering -1 after its report. The list follows the order of the expected
    // lines, where ang_vel is reported under the name of the x query.
    for (const char* q : {"mass", "inertia", "centre_x", "centre_y", "vel_x", "vel_y", "ang_vel", "x", "y", "angle"})
        k.Show(std::string("physics_particle_group_get_") + q, {0});
    k.Show("physics_particle_get_data", {0, 2}).Show("physics_particle_get_data_particle", {0, 0, 2});
    k.Show("physics_particle_draw", {1, 0, -1, 0}).Show("physics_particle_draw_ext", {1, 0, -1, 0, 1, 1, 0, 0xFFFFFF, 1});
    // Getter and setter alternate for each setting, so the expected answers alternate between -1
    // and 0.
    for (const char* v : {"max_count", "radius", "density", "damping", "gravity_scale"})
        k.Show(std::string("physics_particle_get_") + v, {}).Show(std::string("physics_particle_set_") + v, {1});
}

} // namespace

// The errors in this test do not end the run: each is reported, the fallback is printed and the
// script goes on to the closing mark, hence exit status 0.
TEST(PhysicsBuiltinsRun, WithoutAWorldEachBuiltinReportsOrAnswersItsFallback)
{
    CPhysicsCalls k;
    k.Text("@mark").Print();
    CallEveryBuiltin(k);
    // Missing pieces are reported before any other argument is read.
    k.WithText("physics_world_gravity", 0).WithText("physics_fixture_set_density", 9);
    // The text would be a wrong type, yet what is reported is the missing body or world, which
    // shows the order of the checks. Template 9 in the call before was never made, so it is
    // reported as missing; the last call of the next test uses template 1, which exists, and there
    // the same text is fatal.
    k.WithText("physics_set_friction", 0).WithText("physics_particle_set_flags", 0);
    k.WithText("physics_fixture_set_circle_shape", 1).WithText("physics_joint_set_value", 1);
    EXPECT_EQ(RunInThing(k, false),
              "! The current room does not have a physics world representation\n0\n"
              "! The current room does not have a physics world representation\n0\n"
              "! The current room does not have a physics world representation\n0\n"
              "! The current room does not have a physics world representation\n0\n"
              "! physics_pause_enable() The current room does not have a physics world representation\n0\n0\n"
              "1\n! The current room does not have a physics world representation\n0\n"
              "! The current room does not have a physics world representation\n0\n"
              "! The current room does not have a physics world representation\n0\n"
              "! The current room does not have a physics world representation\n0\n"
              "! Cannot bind a fixture if no physics world exists for the current room\n-1\n"
              "! Cannot bind a fixture if no physics world exists for the current room\n-1\n"
              "! The instance does not have an associated physics representation\n0\n"
              "! The instance does not have an associated physics representation\n0\n"
              "! The instance does not have an associated physics representation\n0\n"
              "! The instance does not have an associated physics representation\n0\n"
              "! The instance does not have an associated physics representation\n0\n"
              "! The instance does not have an associated physics representation\n0\n"
              "! The instance does not have an associated physics representation\n0\n"
              "! The instance does not have an associated physics representation\n0\n"
              "! Cannot bind a fixture if no physics world exists for the current room\n-1\n"
              "! The instance does not have an associated physics representation\n-1\n"
              "! The instance does not have an associated physics representation\n-1\n"
              "! The instance does not have an associated physics representation\n-1\n"
              "! The instance does not have an associated physics representation\n0\n"
              "! The instance does not have an associated physics representation\n0\n"
              "! The instance does not have an associated physics representation\n0\n"
              "! The current room does not have a physics world representation\n-1\n"
              "! The current room does not have a physics world representation\n-1\n"
              "! The current room does not have a physics world representation\n-1\n"
              "! The current room does not have a physics world representation\n-1\n"
              "! The current room does not have a physics world representation\n-1\n"
              "! The current room does not have a physics world representation\n-1\n"
              "! The current room does not have a physics world representation\n-1\n"
              "! The current room does not have a physics world representation\n-1\n"
              "! The current room does not have a physics world representation\n-1\n! A joint does not exist\n"
              "0\n! A joint does not exist\n0\n! A joint does not exist\n0\n"
              "! The current room does not have a physics world representation\n0\n"
              "! physics_particle_create() The current room does not have a physics world representation\n-1\n"
              "! physics_particle_delete() The current room does not have a physics world representation\n0\n"
              "! physics_particle_delete_region_circle() The current room does not have a physics world representation\n"
              "0\n"
              "! physics_particle_delete_region_box() The current room does not have a physics world representation\n"
              "0\n"
              "! physics_particle_delete_region_poly() The current room does not have a physics world representation\n"
              "0\n! physics_particle_group_delete() The current room does not have a physics world representation\n"
              "0\n! physics_particle_group_delete() The current room does not have a physics world representation\n"
              "0\n! physics_particle_group_delete() The current room does not have a physics world representation\n"
              "0\n! physics_particle_create() The current room does not have a physics world representation\n-1\n"
              "! physics_particle_count() The current room does not have a physics world representation\n-1\n"
              "! physics_particle_group_begin() The current room does not have a physics world representation\n0\n"
              "! physics_particle_group_circle() The current room does not have a physics world representation\n0\n"
              "! physics_particle_group_box() The current room does not have a physics world representation\n0\n"
              "! physics_particle_group_polygon() The current room does not have a physics world representation\n"
              "0\n"
              "! physics_particle_group_add_point() The current room does not have a physics world representation\n"
              "0\n! physics_particle_group_end() The current room does not have a physics world representation\n"
              "-1\n! physics_particle_group_join() The current room does not have a physics world representation\n"
              "0\n! physics_particle_group_delete() The current room does not have a physics world representation\n"
              "0\n! physics_particle_group_count() The current room does not have a physics world representation\n"
              "-1\n"
              "! physics_particle_group_get_data() The current room does not have a physics world representation\n"
              "-1\n"
              "! physics_particle_group_get_mass() The current room does not have a physics world representation\n"
              "-1\n"
              "! physics_particle_group_get_inertia() The current room does not have a physics world representation\n"
              "-1\n"
              "! physics_particle_group_get_centre_x() The current room does not have a physics world representation\n"
              "-1\n"
              "! physics_particle_group_get_centre_y() The current room does not have a physics world representation\n"
              "-1\n"
              "! physics_particle_group_get_vel_x() The current room does not have a physics world representation\n"
              "-1\n"
              "! physics_particle_group_get_vel_y() The current room does not have a physics world representation\n"
              "-1\n! physics_particle_group_get_x() The current room does not have a physics world representation\n"
              "-1\n! physics_particle_group_get_x() The current room does not have a physics world representation\n"
              "-1\n! physics_particle_group_get_y() The current room does not have a physics world representation\n"
              "-1\n"
              "! physics_particle_group_get_angle() The current room does not have a physics world representation\n"
              "-1\n! physics_particle_data() The current room does not have a physics world representation\n-1\n"
              "! physics_particle_get_data_particle() The current room does not have a physics world representation\n"
              "-1\n! physics_particles_draw() The current room does not have a physics world representation\n0\n"
              "! physics_particles_draw() The current room does not have a physics world representation\n0\n"
              "! physics_particle_max_count() The current room does not have a physics world representation\n-1\n"
              "! physics_particle_set_max_count() The current room does not have a physics world representation\n"
              "0\n! physics_particle_radius() The current room does not have a physics world representation\n-1\n"
              "! physics_particle_set_radius() The current room does not have a physics world representation\n0\n"
              "! physics_particle_density() The current room does not have a physics world representation\n-1\n"
              "! physics_particle_set_radius() The current room does not have a physics world representation\n0\n"
              "! physics_particle_damping() The current room does not have a physics world representation\n-1\n"
              "! physics_particle_set_damping() The current room does not have a physics world representation\n0\n"
              "! physics_particle_gravity_scale() The current room does not have a physics world representation\n"
              "-1\n"
              "! physics_particle_set_gravity_scale() The current room does not have a physics world representation\n"
              "0\n! The current room does not have a physics world representation\n0\n"
              "! The physics fixture does not exist\n0\n"
              "! The instance does not have an associated physics representation\n0\n"
              "! physics_particle_group_delete() The current room does not have a physics world representation\n0\n"
              "! The current room does not have a physics world representation\n0\n! A joint does not exist\n"
              "0\n");
}

// One long script in which later answers depend on earlier calls: templates, joints, particles and
// groups are numbered in the order they are made, and bodies, buffers and lists keep their state.
// An insertion in the middle can therefore change numbers far below it. The room is not a physics
// room, so the world comes from the script itself.
TEST(PhysicsBuiltinsRun, InAWorldEachBuiltinActsAndAnswers)
{
    CPhysicsCalls k;
    k.Text("@mark").Print();
    // Making a world a second time is accepted too: both calls answer 0 without a report.
    k.Show("physics_world_create", {0.1}).Show("physics_world_create", {0.1});
    k.Show("physics_world_gravity", {0, 10}).Show("physics_world_update_speed", {60});
    k.Show("physics_world_update_iterations", {10}).Show("physics_pause_enable", {1}).Show("physics_pause_enable", {0});

    // Fixture 1: a box bound to the thing; 2 a circle bound off-centre to
    // the first post; 3 a polygon of three points bound to the second post.
    k.Show("physics_fixture_create", {}).Show("physics_fixture_set_box_shape", {1, 8, 4});
    k.Show("physics_fixture_set_density", {1, 2}).Show("physics_fixture_set_restitution", {1, 0.5});
    k.Show("physics_fixture_set_friction", {1, 0.25}).Show("physics_fixture_set_collision_group", {1, 1});
    k.Show("physics_fixture_set_sensor", {1, 0}).Show("physics_fixture_set_linear_damping", {1, 0.5});
    k.Show("physics_fixture_set_angular_damping", {1, 0.75}).Show("physics_fixture_set_awake", {1, 1});
    // Binding gives the thing its body and answers the fixture's index on that body, here 0.
    // Density, friction and damping are set on the template beforehand, and the body takes them
    // over at this point.
    k.Show("physics_fixture_bind", {1, -1});
    k.Variable("phy_mass").Variable("phy_linear_damping").Variable("phy_angular_damping");
    k.Show("physics_fixture_create", {}).Show("physics_fixture_set_circle_shape", {2, 4});
    k.Show("physics_fixture_set_kinematic", {2}).Show("physics_fixture_bind_ext", {2, 100000, 2, 3});
    k.Show("physics_fixture_create", {}).Show("physics_fixture_set_polygon_shape", {3});
    k.Show("physics_fixture_add_point", {3, 0, 0}).Show("physics_fixture_add_point", {3, 10, 0});
    k.Show("physics_fixture_add_point", {3, 10, 10});
    k.Show("physics_fixture_add_point", {2, 1, 1});  // a circle takes no points: reported
    k.Show("physics_fixture_bind", {3, 100001});
    // Edge and chain shapes, and a second fixture on the thing.
    k.Show("physics_fixture_create", {}).Show("physics_fixture_set_edge_shape", {4, 0, 0, 10, 5});
    // Template 5 is given a chain shape and three points but is never bound; it serves the
    // deletion calls below. Template 4 is bound to the thing as its second fixture, so that call
    // answers 1.
    k.Show("physics_fixture_create", {}).Show("physics_fixture_set_chain_shape", {5, 1});
    k.Show("physics_fixture_add_point", {5, 0, 0}).Show("physics_fixture_add_point", {5, 10, 0});
    k.Show("physics_fixture_add_point", {5, 10, 10}).Show("physics_fixture_bind_ext", {4, -1, 1, 1});
    // A template that does not exist.
    for (const char* set : {"density", "restitution", "friction", "collision_group", "sensor", "linear_damping",
                            "angular_damping", "awake", "circle_shape", "chain_shape"})
        k.Show(std::string("physics_fixture_set_") + set, {9, 1});
    // Each of these reports the missing template; all answer 0 except the bind, which answers -1.
    k.Show("physics_fixture_set_kinematic", {9}).Show("physics_fixture_set_polygon_shape", {9});
    k.Show("physics_fixture_set_box_shape", {9, 1, 1}).Show("physics_fixture_set_edge_shape", {9, 0, 0, 1, 1});
    k.Show("physics_fixture_add_point", {9, 1, 1}).Show("physics_fixture_bind", {9, -1});
    // Deleting a template twice gives no report and answers 0 both times. That the first deletion
    // worked shows in the next call, where setting the density of template 5 reports that it does
    // not exist.
    k.Show("physics_fixture_delete", {5}).Show("physics_fixture_delete", {5});
    k.Show("physics_fixture_set_density", {5, 1});

    // The thing's body.
    k.Exact("physics_get_friction", {0}).Exact("physics_get_density", {0}).Exact("physics_get_restitution", {0});
    // Fixture index 7 is not on the body and reads as 0 without a report. Index 1 is the edge,
    // whose template was never given a density, so it reads 0 as well.
    k.Exact("physics_get_friction", {7}).Exact("physics_get_density", {1});
    k.Show("physics_set_friction", {0, 0.5}).Show("physics_set_density", {0, 3}).Show("physics_set_restitution", {0, 0.125});
    k.Show("physics_set_friction", {7, 0.5});
    k.Exact("physics_get_friction", {0}).Exact("physics_get_density", {0}).Exact("physics_get_restitution", {0});
    // Mass 4, a centre of mass 1 pixel right and 2 below the body's origin, and inertia 8 replace
    // what the fixtures gave. The thing stands at x = 50, so phy_com_x answers 50 + 1 = 51.
    k.Show("physics_mass_properties", {4, 1, 2, 8}).Variable("phy_mass").Variable("phy_com_x").Variable("phy_inertia");
    // Impulse 10 on mass 4 gives 2.5 metres, or 25 pixels, a second. It acts at the origin, 0.2
    // metres above the centre of mass, which gives a spin of 2. The inertia about the centre is 8
    // - 4 * (0.1 * 0.1 + 0.2 * 0.2) = 7.8, so the angular velocity is 2 / 7.8 radians, or 14.69
    // degrees, a second.
    k.Show("physics_apply_impulse", {50, 60, 10, 0}).Variable("phy_linear_velocity_x").Variable("phy_angular_velocity");
    k.Show("physics_apply_local_impulse", {0, 0, 0, 10}).Variable("phy_linear_velocity_y");
    // The local impulse before it acted 0.1 metres left of the centre of mass and took 1 from the
    // spin; this call adds 2. The total is 2 - 1 + 2 = 3, and 3 / 7.8 radians is 22.04 degrees a
    // second.
    k.Show("physics_apply_angular_impulse", {2}).Variable("phy_angular_velocity");
    k.Show("physics_apply_force", {50, 60, 1, 1}).Show("physics_apply_local_force", {0, 0, 1, 1});
    k.Show("physics_apply_torque", {5});
    // Each target is tested with the thing placed at (50, 60), then at (195, 95) turned by 45
    // degrees. Only the second place touches post 100001, which also makes object 1 answer 1
    // there. Post 100002 has no body and answers 0 without a report. The thing itself, -1,
    // overlaps only at the place where it stands.
    for (double target : {100000.0, 100001.0, 100002.0, 1.0, -1.0})
        k.Show("physics_test_overlap", {50, 60, 0, target}).Show("physics_test_overlap", {195, 95, 45, target});
    k.Show("physics_draw_debug", {}).Show("physics_world_draw_debug", {1});

    // Joints between the thing and the posts; the third post has no body.
    k.Show("physics_joint_distance_create", {-1, 100000, 50, 60, 100, 100, 0});
    k.Show("physics_joint_rope_create", {-1, 100000, 50, 60, 100, 100, 80, 0});
    // Becomes joint 3, which the value calls below read. Its limits are -45 and 45, its maximum
    // torque 10 and its motor speed 5, with the motor on.
    k.Show("physics_joint_revolute_create", {-1, 100001, 50, 60, -45, 45, 1, 10, 5, 1, 0});
    k.Show("physics_joint_prismatic_create", {-1, 100000, 50, 60, 1, 0, -10, 10, 1, 5, 2, 1, 0});
    k.Show("physics_joint_pulley_create", {-1, 100000, 50, 0, 100, 0, 50, 60, 100, 100, 1, 0});
    k.Show("physics_joint_wheel_create", {-1, 100001, 50, 60, 0, 1, 1, 5, 2, 4, 0.5, 0});
    // Joint 3 is the revolute joint, but 99 does not exist, so this is reported and answers -1.
    // The failure uses up no number: the wheel before it is 6 and the weld after it is 7.
    k.Show("physics_joint_gear_create", {-1, 100001, 3, 99, 1});
    k.Show("physics_joint_weld_create", {-1, 100000, 50, 60, 0, 2, 0.5, 0});
    k.Show("physics_joint_friction_create", {-1, 100000, 50, 60, 1, 1, 0});
    // The body is checked before anything else, so one list of 13 arguments serves all kinds,
    // although most take fewer, and the gear does not get as far as its joint numbers. The order
    // of the kinds is that of the expected reports, several of which carry the name of the pulley
    // builtin.
    for (const char* kind : {"distance", "revolute", "prismatic", "pulley", "wheel", "weld", "friction", "gear"})
        k.Show(std::string("physics_joint_") + kind + "_create", {-1, 100002, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    k.Show("physics_joint_rope_create", {-1, 100002, 0, 0, 0, 0, 0, 0});
    // An unknown instance is a different error from an instance without a body, and its report
    // names the id. It is tried in first and in second place; 5 is neither an instance id nor one
    // of the two objects.
    k.Show("physics_joint_distance_create", {100077, -1, 0, 0, 0, 0, 0});
    k.Show("physics_joint_distance_create", {-1, 5, 0, 0, 0, 0, 0});
    // Value 7 answers 5, the motor speed given when the joint was made, and after being set it
    // answers 20. Value 10 answers the maximum torque of 10, also with the motor switched off.
    k.Exact("physics_joint_get_value", {3, 7}).Exact("physics_joint_get_value", {3, 8});
    k.Show("physics_joint_set_value", {3, 7, 20}).Exact("physics_joint_get_value", {3, 7});
    k.Show("physics_joint_enable_motor", {3, 0}).Exact("physics_joint_get_value", {3, 10});
    k.Show("physics_joint_enable_motor", {99, 1}).Show("physics_joint_get_value", {99, 0});
    k.Show("physics_joint_set_value", {99, 0, 1});
    // A second deletion is silent and answers 0; only reading a value from the deleted joint
    // reports that it does not exist.
    k.Show("physics_joint_delete", {1}).Show("physics_joint_delete", {1}).Show("physics_joint_get_value", {1, 0});
    // The first call removes the thing's second fixture and answers 1; the second finds nothing at
    // that index and answers 0. The post without a body, tried last, answers -1.
    k.Show("physics_remove_fixture", {-1, 1}).Show("physics_remove_fixture", {-1, 1});
    k.Show("physics_remove_fixture", {1, 0}).Show("physics_remove_fixture", {100002, 0});

    // Particles: the system's settings, single particles, a group and its data.
    for (const char* v : {"max_count", "radius", "density", "damping", "gravity_scale"})
        k.Exact(std::string("physics_particle_get_") + v, {});
    // A negative radius is stored by its size, so -4 reads back as 4. A negative maximum reads
    // back as 0. The radius of 4 pixels sets the spacing, and with it the counts and masses, of
    // the groups made further down.
    k.Show("physics_particle_set_radius", {-4}).Show("physics_particle_set_max_count", {-5});
    k.Show("physics_particle_set_density", {2}).Show("physics_particle_set_damping", {0.5});
    k.Show("physics_particle_set_gravity_scale", {0.25});
    for (const char* v : {"max_count", "radius", "density", "damping", "gravity_scale"})
        k.Exact(std::string("physics_particle_get_") + v, {});
    k.Show("physics_particle_set_max_count", {0});
    // The three particles are numbered 0, 1 and 2. The last argument is the category: 7, 8 and 7.
    // Setting flags by category 7 later reaches particles 0 and 2, while particle 1 has its flags
    // set by number.
    k.Show("physics_particle_create", {0, 300, 200, 1, 2, 0x0000FF, 0.5, 7});
    k.Show("physics_particle_create", {0, 310, 200, 0, 0, 0x00FF00, 1, 8});
    k.Show("physics_particle_create", {0, 400, 200, 0, 0, 0xFF0000, 1, 7});
    k.Show("physics_particle_count", {}).Show("physics_particle_set_flags", {1, 4}).Show("physics_particle_set_flags", {9, 4});
    k.Show("physics_particle_set_category_flags", {7, 8});
    k.Nums({20, 1, 1}).Call("buffer_create", 3).Drop();  // buffer 0
    k.Nums({64, 1, 1}).Call("buffer_create", 3).Drop();  // buffer 1
    k.Show("physics_particle_get_data_particle", {1, 0, 1}).Nums({0, 5}).Call("buffer_read", 2).Print();
    // Data goes into the buffer at its current position, which the fetch itself does not move: the
    // read before left it at 4, and the next read finds this particle's flags, 8. The two after
    // that are its position in floats read as whole numbers: 1133903872 is the bit pattern of 300
    // and 1128792064 that of 200.
    k.Show("physics_particle_get_data_particle", {0, 0, 3}).Nums({0, 5}).Call("buffer_read", 2).Print();
    k.Nums({0, 5}).Call("buffer_read", 2).Print().Nums({0, 5}).Call("buffer_read", 2).Print();
    k.Nums({0, 0, 0}).Call("buffer_seek", 3).Drop();
    // Without the third argument no data is written. The read at the start of the buffer still
    // finds 4, the flags of particle 1 from the first fetch, and not the 8 that particle 2 has.
    k.Show("physics_particle_get_data_particle", {2, 0}).Nums({0, 5}).Call("buffer_read", 2).Print();
    k.Show("physics_particle_get_data", {1, 16});
    for (int i = 0; i < 3; ++i) k.Nums({1, 5}).Call("buffer_read", 2).Print();
    k.Show("physics_particle_get_data", {9, 16}).Show("physics_particle_get_data_particle", {0, 9, 1});
    k.Show("physics_particle_draw", {0, 0, -1, 0}).Show("physics_particle_draw_ext", {0, 0, -1, 0, 1, 1, 0, 0xFFFFFF, 1});
    // The count stays at 3 after this and each of the following deletions. Deleted particles are
    // only marked and go away in the world's next step, and no step runs within the Create event.
    k.Show("physics_particle_delete_region_box", {400, 200, -2, 2}).Show("physics_particle_count", {});
    k.Show("physics_particle_delete_region_circle", {305, 200, 1}).Show("physics_particle_count", {});
    k.Show("physics_particle_delete", {0}).Show("physics_particle_count", {});
    k.Call("ds_list_create", 0).Drop();  // list 0: a triangle around (310, 200)
    // The list holds x and y in turn, so these six numbers are the corners (300, 190), (330, 190)
    // and (310, 230). The order of adding matters.
    for (double v : {300, 190, 330, 190, 310, 230}) k.Nums({0, v}).Call("ds_list_add", 2).Drop();
    k.Show("physics_particle_delete_region_poly", {0}).Show("physics_particle_count", {});
    k.Show("physics_particle_delete_region_poly", {5});

    // Group 0 a box, 1 a circle, 2 a polygon; then queries, joining, deleting.
    k.Show("physics_particle_group_begin", {0, 0, 100, 150, 30, 10, -5, 45, 0x00FFFF, 0.5, 1, 3});
    // Particles stand 0.75 diameters apart, which is 6 pixels at radius 4. A half width of 10 and
    // no height leave room for -6, 0 and 6, so 3 particles. Each weighs 2 * 0.6 * 0.6 = 0.72, so
    // the group's mass is 2.16.
    k.Show("physics_particle_group_box", {10, 0}).Show("physics_particle_group_end", {});
    k.Show("physics_particle_group_begin", {0, 0, 300, 150, 0, 0, 0, 0, 0xFFFFFF, 1, 1, 4});
    // A negative radius counts by its size. Within 8 pixels lie the centre and its four neighbours
    // 6 pixels away, but not the diagonal ones at about 8.5, so the group has 5 particles. Adding
    // a point to a circle group answers 0 and changes nothing.
    k.Show("physics_particle_group_circle", {-8}).Show("physics_particle_group_add_point", {1, 1});
    k.Show("physics_particle_group_end", {});
    k.Show("physics_particle_group_begin", {0, 0, 500, 150, 0, 0, 0, 0, 0xFFFFFF, 1, 1, 5});
    k.Show("physics_particle_group_polygon", {});
    // All eight numbers are pushed before the first call, and each call takes the top two with the
    // last pushed as x. The corners therefore arrive as (20, 0), (20, 20), (0, 20) and (0, 0).
    // Each Print has to take its answer away, or the next call would use it as a coordinate.
    for (double p : {0, 0, 20, 0, 20, 20, 0, 20}) k.Num(p);
    k.Call("physics_particle_group_add_point", 2).Print().Call("physics_particle_group_add_point", 2).Print();
    k.Call("physics_particle_group_add_point", 2).Print().Call("physics_particle_group_add_point", 2).Print();
    // The square holds 4 by 4 particles at 0, 6, 12 and 18 pixels. Their mean is 9, hence a centre
    // of (509, 159) for a group placed at (500, 150).
    k.Show("physics_particle_group_end", {});
    // Group 7 does not exist: its count, flags and ten queries all answer 0, with no report.
    for (double g : {0, 1, 2, 7}) {
        k.Show("physics_particle_group_count", {g}).Show("physics_particle_get_group_flags", {g});
        for (const char* q : {"mass", "inertia", "centre_x", "centre_y", "vel_x", "vel_y", "ang_vel", "x", "y", "angle"})
            k.Exact(std::string("physics_particle_group_get_") + q, {g});
    }
    k.Show("physics_particle_set_group_flags", {0, 2}).Show("physics_particle_get_group_flags", {0});
    // Three reads have left buffer 1 at position 12, so the group's data goes in behind the
    // earlier data. After the seek to the start, the read finds 7, the category of particle 0, and
    // not the group's own 4.
    k.Show("physics_particle_group_get_data", {1, 1, 16}).Nums({1, 0, 0}).Call("buffer_seek", 3).Drop();
    k.Nums({1, 5}).Call("buffer_read", 2).Print();
    k.Show("physics_particle_group_get_data", {7, 1, 16}).Show("physics_particle_group_get_data", {1, 9, 16});
    // Group 0 takes over the particles of group 1, 3 + 5 = 8, and group 1 then counts 0. The total
    // is 27: the 3 single particles, still counted after their deletion, plus 3, 5 and 16.
    k.Show("physics_particle_group_join", {0, 1}).Show("physics_particle_group_count", {0});
    k.Show("physics_particle_group_count", {1}).Show("physics_particle_count", {});
    // The group answers 0 at once, yet the total stays at 27, since its particles too wait for the
    // next step.
    k.Show("physics_particle_group_delete", {2}).Show("physics_particle_group_count", {2});
    k.Show("physics_particle_count", {});

    // A wrong kind where a number belongs ends the run.
    k.WithText("physics_fixture_set_density", 1);
    // The 1 is the exit status expected of a run that ends with a FATAL error.
    EXPECT_EQ(RunInThing(k, false, 1),
              "0\n0\n0\n0\n0\n0\n0\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"
              "2.56000018119812012\n0.50000000000000000\n0.75000000000000000\n2\n0\n0\n0\n3\n0\n0\n"
              "0\n0\n"
              "! The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points\n0\n"
              "0\n4\n0\n5\n0\n0\n0\n0\n1\n! The physics fixture does not exist\n0\n"
              "! The physics fixture does not exist\n0\n! The physics fixture does not exist\n0\n"
              "! The physics fixture does not exist\n0\n! The physics fixture does not exist\n0\n"
              "! The physics fixture does not exist\n0\n! The physics fixture does not exist\n0\n"
              "! The physics fixture does not exist\n0\n! The physics fixture does not exist\n0\n"
              "! The physics fixture does not exist\n0\n! The physics fixture does not exist\n0\n"
              "! The physics fixture does not exist\n0\n! The physics fixture does not exist\n0\n"
              "! The physics fixture does not exist\n0\n! The physics fixture does not exist\n0\n"
              "! The physics fixture does not exist\n-1\n0\n0\n! The physics fixture does not exist\n0\n"
              "0.25000000000000000\n2.00000000000000000\n0.50000000000000000\n0.00000000000000000\n"
              "0.00000000000000000\n0\n0\n0\n0\n0.50000000000000000\n3.00000000000000000\n"
              "0.12500000000000000\n0\n4.00000000000000000\n51.00000000000000000\n8.00000000000000000\n0\n"
              "25.00000000000000000\n14.69121074676513672\n0\n25.00000000000000000\n0\n"
              "22.03682899475097656\n0\n0\n0\n0\n0\n0\n1\n0\n0\n0\n1\n1\n0\n0\n0\n1\n"
              "2\n3\n4\n5\n6\n! A joint does not exist\n-1\n7\n8\n"
              "! physics_joint_distance_create: An instance does not have an associated physics representation\n"
              "-1\n"
              "! physics_joint_revolute_create: An instance does not have an associated physics representation\n"
              "-1\n"
              "! physics_joint_prismatic_create: An instance does not have an associated physics representation\n"
              "-1\n! physics_joint_pulley_create: An instance does not have an associated physics representation\n"
              "-1\n! physics_joint_pulley_create: An instance does not have an associated physics representation\n"
              "-1\n! physics_joint_pulley_create: An instance does not have an associated physics representation\n"
              "-1\n! physics_joint_pulley_create: An instance does not have an associated physics representation\n"
              "-1\n! physics_joint_gear_create: An instance does not have an associated physics representation\n"
              "-1\n! physics_rope_distance_create: An instance does not have an associated physics representation\n"
              "-1\n! Unable to find instance: 100077\n-1\n! Unable to find instance: 5\n-1\n"
              "5.00000000000000000\n0.00000000000000000\n0\n20.00000000000000000\n0\n10.00000000000000000\n"
              "! A joint does not exist\n0\n! A joint does not exist\n0\n! A joint does not exist\n0\n0\n"
              "0\n! A joint does not exist\n0\n1\n0\n1\n-1\n0.00000000000000000\n"
              "10.00000000000000000\n1.00000000000000000\n1.00000000000000000\n1.00000000000000000\n0\n0\n"
              "0\n0\n0\n0.00000000000000000\n4.00000000000000000\n2.00000000000000000\n"
              "0.50000000000000000\n0.25000000000000000\n0\n0\n1\n2\n3\n0\n0\n0\n-1\n4\n-1\n"
              "8\n1133903872\n1128792064\n-1\n4\n-1\n7\n8\n7\n! Illegal Buffer Index\n-1\n"
              "! Illegal Buffer Index\n-1\n0\n0\n0\n3\n0\n3\n0\n3\n0\n3\n"
              "! Data structure with index does not exist.\n0\n0\n0\n0\n0\n0\n0\n1\n0\n0\n0\n"
              "0\n0\n0\n2\n3\n0\n2.16000008583068848\n0.51840007305145264\n100.00000000000000000\n"
              "150.00000000000000000\n10.00000000000000000\n-5.00000000000000000\n44.99999618530273438\n"
              "100.00000000000000000\n150.00000000000000000\n-30.00000000000000000\n5\n0\n"
              "3.60000014305114746\n1.03680133819580078\n300.00000000000000000\n150.00000000000000000\n"
              "0.00000000000000000\n0.00000000000000000\n0.00000000000000000\n300.00000000000000000\n"
              "150.00000000000000000\n-0.00000000000000000\n16\n0\n11.52000045776367188\n"
              "10.36799716949462891\n509.00000000000000000\n159.00000000000000000\n0.00000000000000000\n"
              "0.00000000000000000\n0.00000000000000000\n500.00000000000000000\n150.00000000000000000\n"
              "-0.00000000000000000\n0\n0\n0.00000000000000000\n0.00000000000000000\n0.00000000000000000\n"
              "0.00000000000000000\n0.00000000000000000\n0.00000000000000000\n0.00000000000000000\n"
              "0.00000000000000000\n0.00000000000000000\n0.00000000000000000\n0\n2\n-1\n7\n-1\n"
              "! Illegal Buffer Index\n-1\n0\n8\n0\n27\n0\n0\n27\n"
              "! FATAL physics_fixture_set_density argument 2 incorrect type (string) expecting a Number (ZuGF)\n");
}

// Shows through the default particle radius of 1 metre which scale the world uses, as the getter
// answers in pixels.
TEST(PhysicsBuiltinsRun, APhysicsRoomHasItsWorldFromTheStart)
{
    CPhysicsCalls k;
    k.Text("@mark").Print();
    // The room's scale of 0.1 makes the radius 1 / 0.1 = 10 pixels, read before the script has
    // made a world of its own.
    k.Exact("physics_particle_get_radius", {}).Show("physics_world_gravity", {0, 0});
    // Making a world in a room that already has one is accepted, and the new scale applies from
    // then on: 1 / 0.5 = 2 pixels.
    k.Show("physics_world_create", {0.5}).Exact("physics_particle_get_radius", {});
    EXPECT_EQ(RunInThing(k, true),
              "10.00000000000000000\n0\n0\n2.00000000000000000\n");
}

} // namespace PhysicsBuiltins_e2e_test
