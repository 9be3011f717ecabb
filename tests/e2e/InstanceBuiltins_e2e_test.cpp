// The instance, activation and motion builtins as a game meets them: the
// thing's Create event finds, counts and tests instances among two walls, a
// crate (a kind of wall) and a ghost, creates, copies, changes and destroys
// ghosts (whose Create and Destroy events print), deactivates and activates
// by object, id and region, and moves itself about the walls, printing every
// answer, the kind of the answers that are not plain numbers and the
// variables the calls change. Each run ends on an argument of the wrong kind.
#include <regex>
#include <variant>

#include "e2e/BuiltinCalls.h"
#include "e2e/OneSprite.h"

namespace InstanceBuiltins_e2e_test {

using namespace archive;

namespace {

// Object numbers are the positions of the descriptions in the list that RunGame gives to
// WriteObjects, so the two must change together. Negative targets in the calls are the GML
// keywords: -1 self, -2 other, -3 all, -4 noone.
enum : int32_t { kThing = 0, kWall = 1, kCrate = 2, kGhost = 3 };

// A number or a text argument.
struct Arg {
    // Without this overload a literal 0 would convert equally well to double and to a null
    // pointer, and the brace lists would not compile. None of the constructors is explicit, so a
    // list can mix numbers and texts.
    Arg(int32_t n) : value(double(n)) {}
    Arg(double d) : value(d) {}
    Arg(const char* t) : value(t) {}
    // A text is held as a bare pointer and has to outlive the Push that reads it, as string
    // literals do.
    std::variant<double, const char*> value;
};

// Building a chain only appends code; the calls run later, inside the game, in the order they were
// appended. The methods return the derived type so that a chain can go on with them.
struct CInstanceCalls : CBuiltinCalls {
    // With blocks written so far, used to give each block its own label names.
    int blocks = 0;

    CInstanceCalls& Push(const std::vector<Arg>& args)
    {
        // Arguments are pushed last to first, which leaves the first one on top of the stack for
        // the call.
        for (auto it = args.rbegin(); it != args.rend(); ++it) {
            if (const double* d = std::get_if<double>(&it->value)) Num(*d);
            else Text(std::get<const char*>(it->value));
        }
        return *this;
    }
    // Prints the answer as the script sees it.
    CInstanceCalls& Show(const std::string& name, const std::vector<Arg>& args)
    {
        Push(args).Call(name, uint16_t(args.size())).Print();
        return *this;
    }
    // Prints a number answer with 17 decimals.
    CInstanceCalls& Exact(const std::string& name, const std::vector<Arg>& args)
    {
        // These are the second and third arguments of string_format, so they go on the stack
        // before the answer that becomes its first: string_format(answer, 0, 17).
        Nums({0, 17});
        Push(args).Call(name, uint16_t(args.size())).Call("string_format", 3).Print();
        return *this;
    }
    // Prints the answer's kind (typeof).
    CInstanceCalls& Kind(const std::string& name, const std::vector<Arg>& args)
    {
        // typeof takes the answer straight from the stack. It tells apart values that print alike,
        // such as the 1 of position_meeting, which is a bool.
        Push(args).Call(name, uint16_t(args.size())).Call("typeof", 1).Print();
        return *this;
    }
    CInstanceCalls& Do(const std::string& name, const std::vector<Arg>& args)
    {
        // The unused answer is dropped so that it does not stay on the stack under later calls.
        Push(args).Call(name, uint16_t(args.size())).Drop();
        return *this;
    }
    CInstanceCalls& Vars(const std::vector<std::string>& names)
    {
        // A name is read on the instance running the code at that point: the thing itself, or the
        // target inside a With block.
        for (const std::string& n : names) Builtin(n).Print();
        return *this;
    }
    // The calls of body run as a with block over the target.
    template <class Body>
    CInstanceCalls& With(int32_t target, Body body)
    {
        // The counter moves on before body runs, so a With nested in body gets different labels.
        const std::string n = std::to_string(blocks++);
        a.PushInt(target);
        // PushEnv enters the first target, or jumps to the end label when there is none; PopEnv
        // goes back to the body label for each further target and then restores the caller.
        a.PushEnv("end" + n).Label("body" + n);
        body(*this);
        a.Label("end" + n).PopEnv("body" + n);
        return *this;
    }
};

// The output with each runtime error's report as one line: "! message", or
// "! FATAL message" for one that ends the run.
std::string Condensed(const std::string& output)
{
    // Only the event, object and place lines may vary. A report of another shape is left whole and
    // so shows up as a difference in the compared text.
    static const std::regex report("ERROR!!! :: #+\n(FATAL )?ERROR in\naction number 1\nof [^\n]*\nfor object "
                                   "[^\n]*:\n\n\n([^\n]*)\nat [^\n]*\n#+\n-+\n\n");
    // $1 is empty for an error the game survives, so the same replacement gives "! message" or "!
    // FATAL message".
    return std::regex_replace(output, report, "! $1$2\n");
}

// Walls 100000 at (100, 100) and 100001 at (200, 100), the crate 100002 at
// (300, 300), the ghost 100003 at (400, 400) and the thing 100004 at (40,
// 100), whose Create event runs the calls; the walls, the crate and the
// thing are 16 x 16 squares, the ghost has no sprite. Path 0 runs from (0,
// 0) to (100, 0). A newer game's room puts every instance on layer 1,
// "Inst".
std::string RunGame(CInstanceCalls& calls, HeaderDesc h, int exitCode)
{
    h.windowWidth = 64;
    h.windowHeight = 48;
    // The highest id placed in the room below. Instances made while the game runs count on from
    // it, so the first one is 100005.
    h.lastInstanceId = 100004;
    h.roomOrder = {0};
    const bool newer = h.majorVersion >= 2;
    // The code list below keeps pointers to these two, so they live until the texts are patched.
    CBuiltinCalls ghostCreate, ghostDestroy;
    ghostCreate.Text("ghost create").Print().Builtin("id").Print();
    ghostDestroy.Text("ghost destroy").Print().Builtin("id").Print();
    CArchiveWriter w = MinimalArchive(h);
    WriteOneColourSprite(w, "square", 0xFFFF0000u, 16, newer);
    WritePaths(w, {PathDesc{.name = "line", .points = {{0, 0, 100}, {100, 0, 100}}}});
    // The position in this list is the code index that the events name: 0 for the thing, 1 and 2
    // for the ghost's Create and Destroy.
    const std::vector<CCallCode> code{{"brl_Object_thing_0_0", &calls},
                                      {"brl_Object_ghost_0_0", &ghostCreate},
                                      {"brl_Object_ghost_1_0", &ghostDestroy}};
    const std::vector<Label> starts = WriteCallCode(w, code);
    ObjectDesc thing{.name = "thing", .sprite = 0};
    // Event type, subtype and code index; type 0 is Create and type 1 is Destroy.
    thing.events = {{0, 0, 0}};
    ObjectDesc ghost{.name = "ghost"};
    ghost.events = {{0, 0, 1}, {1, 0, 2}};
    // Empties the chunk that the minimal archive came with, so that it holds just these four
    // objects.
    w.Chunk("OBJT").Data().clear();
    WriteObjects(w, {thing, ObjectDesc{.name = "wall", .sprite = 0, .solid = true},
                     ObjectDesc{.name = "crate", .sprite = 0, .parent = kWall}, ghost});
    RoomDesc room{.name = "first", .creationCode = -1, .format = int16_t(newer ? 2 : 1)};
    room.instances = std::vector<RoomInstanceDesc>{{.x = 100, .y = 100, .object = kWall, .id = 100000},
                                                   {.x = 200, .y = 100, .object = kWall, .id = 100001},
                                                   {.x = 300, .y = 300, .object = kCrate, .id = 100002},
                                                   {.x = 400, .y = 400, .object = kGhost, .id = 100003},
                                                   {.x = 40, .y = 100, .object = kThing, .id = 100004}};
    // The layer has both a name and an id because instance_create_layer is called with either.
    if (newer)
        room.layers = {RoomLayerDesc{.name = "Inst", .id = 1, .type = 2,
                                     .instances = {100000, 100001, 100002, 100003, 100004}}};
    WriteRooms(w, {room});
    // Uses the code positions returned by WriteCallCode, with the same list in the same order.
    PatchCallTexts(w, code, starts);
    CGameRun run;
    const CGameRun::Result r = run.Run(w, 30);
    // A mismatch is recorded without leaving the function, so the caller still compares the
    // output.
    EXPECT_EQ(r.exitCode, exitCode) << r.stderrText;
    // The calls print the mark first, which cuts off whatever the run logged before them.
    return Condensed(BetweenMarks(r.output, "@mark"));
}

} // namespace

// The calls form one long script in which later lines depend on earlier ones: created instances
// are named by the ids they are due to get, and moves start where the last one ended. Inserting a
// creation or a move shifts the results after it.
TEST(InstanceBuiltinsRun, QueriesCreationActivationAndMotionAnswerAsBefore)
{
    CInstanceCalls k;
    k.Text("@mark").Print();

    // Which instance covers a point or meets a shape; the crate counts as a wall.
    k.Show("collision_point", {108, 108, kWall, 0, 0}).Show("collision_point", {305, 305, kWall, 0, 0});
    // The fifth argument leaves out the caller: with 1 the thing's own square is not found, with 0
    // it answers 100004.
    k.Show("collision_point", {45, 105, -3, 0, 1}).Show("collision_point", {45, 105, -3, 0, 0});
    k.Show("collision_point", {108, 108, kCrate, 0, 0});
    k.Show("collision_rectangle", {90, 90, 210, 110, -3, 0, 0}).Show("collision_rectangle", {0, 0, 10, 10, -3, 0, 0});
    k.Show("collision_circle", {300, 300, 3, kCrate, 0, 0}).Show("collision_circle", {290, 290, 3, kCrate, 0, 0});
    k.Show("collision_ellipse", {195, 95, 230, 120, kWall, 0, 0}).Show("collision_ellipse", {0, 0, 9, 9, -3, 0, 0});
    k.Show("collision_line", {0, 108, 640, 108, kWall, 0, 0}).Show("collision_line", {0, 0, 10, 0, -3, 0, 0});
    k.Show("collision_line", {0, 108, 640, 108, kWall, 1, 1});
    for (double n : {0, 1, 2, 3}) k.Show("instance_find", {kWall, n});
    for (double t : {-3, -1, -2, 99}) k.Show("instance_find", {t, 0});
    for (double t : {double(kWall), double(kGhost), 99.0, 100001.0, 100999.0, -1.0, -2.0, -3.0, -4.0})
        k.Show("instance_exists", {t});
    for (double t : {double(kWall), double(kCrate), double(kGhost), -3.0, -1.0, -2.0, 99.0, 100002.0})
        k.Show("instance_number", {t});
    k.Show("instance_position", {108, 108, kWall}).Show("instance_position", {108, 108, kCrate});
    k.Show("instance_position", {0, 0, -3});
    k.Show("instance_nearest", {0, 0, kWall}).Show("instance_furthest", {0, 0, kWall});
    // An instance id is not taken as a target here: 100001 exists, yet the answer is -4.
    k.Show("instance_nearest", {0, 0, 100001}).Show("instance_furthest", {0, 0, 99});
    k.Show("instance_place", {100, 100, kWall}).Show("instance_place", {0, 0, kWall});
    k.Show("instance_place", {95, 95, 100001});
    k.Show("position_empty", {108, 108}).Show("position_empty", {0, 0});
    k.Show("position_meeting", {108, 108, kWall}).Kind("position_meeting", {108, 108, kWall});
    k.Show("position_meeting", {0, 0, kWall}).Show("position_meeting", {45, 105, -1});
    for (double n : {0, 4, 5, -1}) k.Show("instance_id_get", {n});

    // Creating, copying, changing and destroying; the ghosts' events print.
    k.Show("instance_create_depth", {10, 20, -5, kGhost}).Show("instance_create_depth", {0, 0, 0, 99});
    // Layer names match regardless of case, so "inst" also creates a ghost, 100007.
    k.Show("instance_create_layer", {0, 0, "Inst", kGhost}).Show("instance_create_layer", {0, 0, "inst", kGhost});
    k.Show("instance_create_layer", {0, 0, 1, kGhost}).Show("instance_create_layer", {0, 0, "Nope", kGhost});
    // An unknown layer id gives -4 without a message, unlike the unknown name. A missing object
    // gives -4 here but -1 from instance_create_depth.
    k.Show("instance_create_layer", {0, 0, 9, kGhost}).Show("instance_create_layer", {0, 0, "Inst", 99});
    // The argument says whether the copy runs its Create event: 100009 prints, 100010 does not.
    k.With(100005, [](CInstanceCalls& g) { g.Show("instance_copy", {1}).Show("instance_copy", {0}); });
    k.Show("instance_number", {kGhost});
    // With 1 the old object's Destroy event runs (100006 prints); the next line passes 0 and stays
    // silent. Both end with object_index 2.
    k.With(100006, [](CInstanceCalls& g) { g.Do("instance_change", {kCrate, 1}).Vars({"object_index"}); });
    k.With(100007, [](CInstanceCalls& g) { g.Do("instance_change", {kCrate, 0}).Vars({"object_index"}); });
    k.With(100005, [](CInstanceCalls& g) { g.Do("instance_change", {99, 1}).Do("instance_change", {kGhost, 1}); });
    // Two ghosts have become crates, giving 3 crates, but the ghost count is still 7: the changed
    // instances are counted under both objects at this point.
    k.Show("instance_number", {kCrate}).Show("instance_number", {kGhost});
    k.With(100005, [](CInstanceCalls& g) { g.Do("instance_destroy", {}); });
    // The 0 skips the Destroy event, so 100009 goes silently, and the unknown id 100999 is
    // ignored. Three ghosts are gone after this, hence the 4 that follows.
    k.Do("instance_destroy", {100008}).Do("instance_destroy", {100009, 0}).Do("instance_destroy", {100999});
    k.Show("instance_number", {kGhost}).Do("instance_destroy", {kGhost, 1}).Show("instance_number", {kGhost});
    k.Do("instance_sprite", {0}).Do("instance_sprite", {5}).Vars({"sprite_index"});
    // The crate 100002 becomes a ghost and runs its Create event; nothing lies at the second
    // point.
    k.Do("position_change", {305, 305, kGhost, 1}).Do("position_change", {100, 400, kGhost, 1});
    k.Show("instance_number", {kCrate}).Show("instance_number", {kGhost});
    // The count stays 1: as a ghost, 100002 has no sprite for the point to hit.
    k.Do("position_destroy", {305, 305}).Show("instance_number", {kGhost});
    k.Do("position_change", {5, 105, kWall, 0}).Do("position_destroy", {0, 0});

    // Deactivating and activating.
    k.Do("instance_deactivate_object", {kWall}).Show("instance_number", {kWall}).Show("instance_exists", {100000});
    k.Do("instance_activate_object", {100000}).Show("instance_number", {kWall});
    k.Do("instance_activate_object", {kWall}).Show("instance_number", {kWall});
    // Four instances are left by now: two walls, the former crate and the thing.
    k.Do("instance_deactivate_object", {100001}).Do("instance_activate_object", {-3}).Show("instance_number", {-3});
    k.Do("instance_deactivate_region", {90, 90, 30, 30, 1, 1});
    k.Show("instance_exists", {100000}).Show("instance_exists", {100001}).Show("instance_exists", {-1});
    k.Do("instance_activate_region", {90, 90, 30, 30, 1}).Show("instance_exists", {100000});
    // With inside set to 0 everything outside the region goes except the caller, leaving the wall
    // 100000 and the thing.
    k.Do("instance_deactivate_region", {90, 90, 30, 30, 0, 1}).Show("instance_number", {-3});
    k.Do("instance_activate_region", {90, 90, 30, 30, 0}).Show("instance_number", {-3});
    k.Do("instance_deactivate_all", {1}).Show("instance_number", {-3}).Do("instance_activate_all", {});
    // With 0 the thing deactivates itself too, and instance_exists(-1) answers 0, but its event
    // runs on and can activate everything again.
    k.Do("instance_deactivate_all", {0}).Show("instance_exists", {-1}).Do("instance_activate_all", {});
    k.Show("instance_number", {-3});
    // region_special(0, 0, 640, 480, inside, notme, keep [100001], drop [])
    k.Num(0).Call("array_create", 1).Nums({1, 100001}).Call("array_create", 2);
    // The two arrays are the last arguments, so they were pushed first, the drop list before the
    // keep list. Wall 100001 lies in the region but survives through the keep list.
    k.Nums({0, 0, 640, 480, 1, 1}).Call("instance_deactivate_region_special", 8).Drop();
    k.Show("instance_exists", {100000}).Show("instance_exists", {100001}).Show("instance_exists", {-1});
    k.Do("instance_activate_all", {});
    // ... outside, keep [], drop [100000]
    k.Nums({1, 100000}).Call("array_create", 2).Num(0).Call("array_create", 1);
    k.Nums({90, 90, 30, 30, 0, 1}).Call("instance_deactivate_region_special", 8).Drop();
    // Wall 100000 lies inside the region and would have stayed, but the drop list removes it; the
    // one instance left is the thing.
    k.Show("instance_number", {-3}).Show("instance_exists", {100000}).Do("instance_activate_all", {});

    // Moving the thing about the walls.
    k.Show("place_free", {100, 100}).Show("place_free", {0, 0}).Show("place_empty", {200, 100});
    k.Show("place_empty", {0, 0}).Kind("place_free", {0, 0});
    for (double t : {double(kWall), -4.0, -1.0, -2.0, 100001.0, 100000.0})
        k.Show("place_meeting", {100, 100, t});
    k.Show("place_meeting", {40, 100, -1}).Show("place_meeting", {40, 100, -2});
    k.Show("place_snapped", {10, 10}).Show("place_snapped", {16, 16}).Show("place_snapped", {0, 0});
    // Both answer 1, so the comparison with the grid allows a small tolerance: x is 40, not
    // 40.0000001.
    k.Show("place_snapped", {0.1, 0.1}).Show("place_snapped", {40.0000001, 0});
    // From (40, 100) to (32, 96): 40 / 16 is 2.5, which rounds to the even 2, and 100 / 16 is
    // 6.25, which rounds to 6.
    k.Do("move_snap", {16, 16}).Vars({"x", "y"});
    k.Do("motion_set", {90, 2}).Vars({"direction", "speed", "hspeed", "vspeed"});
    // Two speeds of 2 at right angles add up to 2.83 at 45 degrees.
    k.Do("motion_add", {0, 2}).Vars({"direction", "speed"}).Do("motion_set", {0, 0});
    k.Do("move_towards_point", {100, 64, 3}).Vars({"direction", "speed"}).Do("motion_set", {0, 0});
    // The thing is at (32, 96) and its right edge counts as 47, so the second distance is 50.7 -
    // 47. All decimals are printed to pin the double arithmetic.
    k.Exact("distance_to_point", {0.1, 0.3}).Exact("distance_to_point", {50.7, 100});
    // The nearest wall starts at 100, which gives 100 - 47 = 53. The other two targets answer
    // 1000000.
    k.Show("distance_to_object", {kWall}).Show("distance_to_object", {99}).Show("distance_to_object", {-1});
    // Moving right stops at 84, where the 16 wide square touches the wall at 100; then 5 pixels to
    // the left gives 79.
    k.Do("move_contact_solid", {0, 100}).Vars({"x"}).Do("move_contact_all", {180, 5}).Vars({"x"});
    // A distance of 0 sets no such short limit: the thing goes all the way back to 84.
    k.Do("move_contact_all", {0, 0}).Vars({"x"});
    k.Do("move_snap", {100, 100}).Vars({"x", "y"}).Do("move_outside_solid", {180, 0}).Vars({"x"});
    k.Do("move_snap", {100, 100}).Do("move_outside_all", {90, 4}).Vars({"y"});
    // The first call goes on up to y = 84, just clear of the wall, so the contact move downwards
    // has no room and y stays.
    k.Do("move_outside_all", {90, 0}).Vars({"y"}).Do("move_contact", {270}).Vars({"y"});
    k.Do("move_snap", {100, 100}).Do("move_contact", {180}).Vars({"x"});
    k.Do("motion_set", {0, 4}).Do("move_bounce_solid", {0}).Vars({"direction"});
    k.Do("motion_set", {0, 4}).Do("move_bounce", {1}).Vars({"direction"});
    k.Do("motion_set", {0, 4}).Do("move_bounce_all", {0}).Vars({"direction"}).Do("motion_set", {0, 0});
    // 84 - 1000 is -916, and wrapping adds one room width of 640, giving -276, which is still
    // outside the room.
    k.Do("move_contact_all", {180, 1000}).Vars({"x"}).Do("move_wrap", {1, 0, 0}).Vars({"x"});
    // The margin of 2000 keeps both coordinates within bounds, so nothing moves.
    k.Do("move_wrap", {1, 1, 2000}).Vars({"x", "y"});
    k.Do("path_start", {0, 2, 0, 1}).Vars({"path_index", "path_speed", "path_endaction"});
    k.Do("path_end", {}).Vars({"path_index"}).Do("path_start", {7, 2, 1, 0}).Vars({"path_index"});
    // The landing place is random, so only answers that hold for any outcome are printed.
    k.Do("move_random", {16, 16}).Show("place_snapped", {16, 16}).Show("place_free", {0, 0});
    // The text argument ends the run with exit code 1, so this has to stay the last call.
    k.Show("move_snap", {"x", 16});
    EXPECT_EQ(RunGame(k, HeaderDesc{.majorVersion = 2}, 1),
              "100000\n100002\n-4\n100004\n-4\n100000\n-4\n100002\n-4\n100001\n-4\n100000\n-4\n100000\n100000\n"
              "100001\n100002\n-4\n100000\n100004\n100004\n-4\n1\n1\n0\n1\n0\n1\n1\n1\n0\n3\n1\n1\n5\n1\n1\n0\n"
              "1\n100000\n-4\n-4\n100000\n100002\n-4\n-4\n100000\n-4\n-4\n0\n1\n1\nbool\n0\n1\n100000\n100004\n"
              "-4\n-4\nghost create\n100005\n100005\n! Creating instance for non-existing object: 99\n-1\n"
              "ghost create\n100006\n100006\nghost create\n100007\n100007\nghost create\n100008\n100008\n"
              "! instance_create_layer :: specified layer \"Nope\" does not exist\n-4\n-4\n"
              "! Creating instance for non-existing object: 99\n-4\nghost create\n100009\n100009\n100010\n7\n"
              "ghost destroy\n100006\n2\n2\n! Asking to change into non-existing object: 99\n3\n7\n"
              "ghost destroy\n100005\nghost destroy\n100008\n4\nghost destroy\n100003\nghost destroy\n100010\n"
              "0\n! Setting instance to non-existing sprite: 5\n0\nghost create\n100002\n1\n1\n1\n0\n0\n1\n2\n"
              "4\n0\n1\n1\n1\n2\n4\n1\n0\n4\n0\n1\n1\n1\n0\n0\n1\n0\n1\nnumber\n1\n0\n0\n0\n0\n1\n0\n0\n1\n0\n"
              "1\n1\n1\n32\n96\n90\n2\n0\n-2\n45\n2.83\n25.20\n3\n100.87665735937130762\n3.70000000000000284\n"
              "53\n1000000\n1000000\n84\n79\n84\n100\n100\n84\n96\n84\n84\n84\n180\n180\n180\n-916\n-276\n"
              "-276\n100\n0\n2\n0\n-1\n-1\n1\n1\n"
              "! FATAL move_snap argument 1 incorrect type (string) expecting a Number (ZuGF)\n");
}

TEST(InstanceBuiltinsRun, AnOlderGameInObjectModeAnswersCreatedInstancesThemselves)
{
    CInstanceCalls k;
    k.Text("@mark").Print();
    // In this run a successful creation answers an object, while a failed one still answers a
    // number.
    k.Kind("instance_create", {10, 20, kGhost}).Show("instance_create", {0, 0, 99});
    k.Kind("instance_create_depth", {10, 20, 0, kGhost}).Kind("instance_create_depth", {10, 20, 0, 99});
    k.Kind("instance_create_layer", {0, 0, 1, kGhost}).Kind("instance_create_layer", {0, 0, "Inst", kGhost});
    // The found ghost is answered as an object too, but the copy, collision, nearest and id
    // queries below answer numbers.
    k.Kind("instance_find", {kGhost, 0}).Show("instance_find", {kGhost, 9});
    k.With(100003, [](CInstanceCalls& g) { g.Kind("instance_copy", {0}); });
    k.Kind("collision_point", {108, 108, kWall, 0, 0}).Kind("instance_nearest", {0, 0, kWall});
    // The four ghosts are the room's own, the two created above and the silent copy.
    k.Kind("instance_id_get", {0}).Show("instance_number", {kGhost});
    k.Show("instance_copy", {"x"});
    EXPECT_EQ(RunGame(k, HeaderDesc{.majorVersion = 1, .infoFlags = 0x8000}, 1),
              "ghost create\n100005\nobject\n! Creating instance for non-existing object: 99\n-1\n"
              "ghost create\n100006\nobject\n! Creating instance for non-existing object: 99\nnumber\nnumber\n"
              "! instance_create_layer :: specified layer \"Inst\" does not exist\nnumber\nobject\n-4\nnumber\n"
              "number\nnumber\nnumber\n4\n"
              "! FATAL instance_copy argument 1 incorrect type (string) expecting a Number (ZuGB)\n");
}

} // namespace InstanceBuiltins_e2e_test
