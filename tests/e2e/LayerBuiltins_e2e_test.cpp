// The layer, layer element, tilemap and tile builtins as a game meets them:
// a written game whose room holds an instance layer, a background layer, a
// tilemap and an assets layer calls each builtin with ordinary and edge
// arguments (missing layers and elements, elements of another kind, wrong
// argument counts, text where a number goes) and prints every answer; the
// notices the calls leave in the debug log are compared too.
#include "archive/ArchiveImages.h"
#include "archive/BackgroundChunk.h"
#include "e2e/BuiltinCalls.h"

namespace LayerBuiltins_e2e_test {

using namespace archive;

namespace {

// A number or a text argument.
struct Arg {
    // The constructors are implicit so that a braced list can mix numbers and texts, as in {"Map",
    // 12.5}.
    Arg(double n) : number(n) {}
    // The int constructor is needed for the literal 0. Without it 0 would convert equally well to
    // a double and to a null const char*, and a call such as Show(name, {0}) would not compile.
    Arg(int n) : number(n) {}
    Arg(const char* s) : text(s), isText(true) {}
    double number = 0;
    std::string text;
    bool isText = false;
};

// Adds to the base calls an argument list that mixes kinds, and lookups of legacy tiles by
// position. Show, OnTile and Each all print one answer per call, so the expected text follows the
// order of the calls.
struct CLayerCalls : CBuiltinCalls {
    CLayerCalls& Push(const std::vector<Arg>& args)
    {
        // The list is walked backwards: the last argument is pushed first and the first argument
        // ends on top of the stack, where the call takes it from. For {"Map", 12.5} that means
        // 12.5, then "Map".
        for (auto it = args.rbegin(); it != args.rend(); ++it) it->isText ? Text(it->text) : Num(it->number);
        return *this;
    }
    CLayerCalls& Show(const std::string& name, const std::vector<Arg>& args)
    {
        Push(args);
        Call(name, uint16_t(args.size()));
        Print();
        return *this;
    }
    // name(id of the tile at that list position, rest...).
    CLayerCalls& OnTile(const std::string& name, double index, const std::vector<Arg>& rest)
    {
        // The order matters. The other arguments go down first, then tile_get_id replaces the list
        // position with the tile's id, which is left on top as the first argument. With {3.5, -4}
        // as the rest, the call gets three arguments: id, 3.5, -4.
        Push(rest);
        Num(index).Call("tile_get_id", 1);
        Call(name, uint16_t(rest.size() + 1));
        Print();
        return *this;
    }
    // Each getter of the list on one argument.
    CLayerCalls& Each(const std::vector<const char*>& names, const Arg& arg)
    {
        // One Show per name with a single argument each, so the answers appear in the order of the
        // list of names.
        for (const char* name : names) Show(name, {arg});
        return *this;
    }
};

struct Printed {
    // Error reports headed ERROR!!! are part of this text, between the answers of the calls that
    // caused them.
    std::string output;   // what the game printed between its marks
    std::string notices;  // the debug log's lines naming a builtin
};

// One 16 x 16 page filled with a single colour serves as the art for every test here. The newer
// format also describes it as a tile set, while the older one leaves it a plain background.
void AddArt(CArchiveWriter& w, bool newerFormat)
{
    // The chunk is emptied first so that the page item written next is the first thing in it.
    w.Chunk("TPAG").Data().clear();
    // The label returned here is what the background's entry refers to below, so the page items
    // have to be written before the backgrounds.
    const std::vector<Label> items = WriteTexturePages(
        w, {PageItemDesc{.x = 0, .y = 0, .w = 16, .h = 16, .cw = 16, .ch = 16, .uw = 16, .uh = 16, .page = 0}});
    // Every pixel is the opaque word 0xFF0000FF. Read back through surface_getpixel it is
    // 16711680, or 0xFF0000, because the script's colour keeps red in the low byte.
    WriteTextures(w, {TextureDesc{0, 0, ArchiveImage_Png(16, 16, std::vector<uint32_t>(256, 0xFF0000FFu))}},
                  newerFormat);
    BackgroundDesc b;
    b.name = "bg_tiles";
    b.entry = items[0];
    if (newerFormat) {
        b.tileWidth = 8;
        b.tileHeight = 8;
        // Four tiles of 8 x 8 in two columns fill the 16 x 16 page exactly. The tests lean on this
        // count: drawing index 4 is refused, and so is setting index 9 in a map with the default
        // mask.
        b.tileCount = 4;
        b.tileWords[2] = 2;  // two columns of 8 x 8 tiles
        b.framesPerTile = 1;
        b.tiles = {0, 1, 2, 3};
    }
    WriteBackgrounds(w, {b}, newerFormat);
}

// Builds the archive around the script, runs it and splits what comes back. The script k runs as
// the creation code of the only room; the caller supplies the header, the room and, through more,
// the art and objects that the room refers to.
Printed RunGame(CLayerCalls& k, const HeaderDesc& header, const std::function<void(CArchiveWriter&)>& more,
            RoomDesc room)
{
    // Closes the pair of marks whose first one each test prints. A script that ends in a fatal
    // error does not get this far, and the expected texts of such tests then run on to the end of
    // the error report.
    k.Text("@mark").Print();
    HeaderDesc h = header;
    h.roomOrder = {0};
    CArchiveWriter w = MinimalArchive(h, {});
    more(w);
    const std::vector<CCallCode> code{{"brl_RoomCC_first_Create", &k}};
    const std::vector<Label> starts = WriteCallCode(w, code);
    room.name = "first";
    // Index 0 is the first and only entry of the code list above, so entering the room runs the
    // calls.
    room.creationCode = 0;
    WriteRooms(w, {room});
    // This comes after the code and the rooms are written, and uses the start positions that
    // WriteCallCode returned. Keep it last before the run.
    PatchCallTexts(w, code, starts);
    CGameRun run;
    const CGameRun::Result r = run.Run(w, 30);
    Printed p{BetweenMarks(r.output, "@mark"), ""};
    // Walks the log one line at a time. The loop stops when no further line end is found, so a
    // last line without one is not looked at.
    for (size_t at = 0, end; (end = r.debugOutput.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = r.debugOutput.substr(at, end - at);
        // A notice is known by "() - ", the text between a builtin's name and its message. Other
        // log lines are dropped, so the comparison does not depend on what else the runner logs.
        if (line.find("() - ") != std::string::npos) p.notices += line + "\n";
    }
    return p;
}

// A newer-format room: instances 100001 (obj) and 100002 (kid, a child of
// obj) on "Inst" (id 1, depth 0), 100003 on "Other" (id 5, depth 10); a
// background layer "Back" (id 2, depth 200), a 4 x 3 tilemap "Map" (id 3,
// depth 100) on the 8 x 8 tile set of four tiles, an assets layer "Things"
// (id 4, depth 50) with a tile and a sprite named "spr".
Printed RunInRoom(CLayerCalls& k)
{
    // Elements are numbered from 0 in the order of the layer list: 0 and 1 are the instances on
    // "Inst", 2 the background, 3 the tilemap, 4 the tile, 5 the sprite and 6 the instance on
    // "Other". The first element a script adds is therefore 7. The tests use these numbers
    // directly, so adding or reordering layers here changes nearly every expected text.
    RoomDesc room;
    room.format = 2;
    room.instances = std::vector<RoomInstanceDesc>{{.x = 10, .y = 10, .object = 0, .id = 100001},
                                                   {.x = 20, .y = 20, .object = 1, .id = 100002},
                                                   {.x = 30, .y = 30, .object = 0, .id = 100003}};
    // The cells are listed row by row, so the cell at column 1, row 2 is entry 2 * 4 + 1 = 9,
    // which is 3. The depths differ from the list order on purpose: sorted by depth the ids come
    // out as 1, 5, 4, 3, 2.
    room.layers = {
        RoomLayerDesc{.name = "Inst", .id = 1, .type = 2, .depth = 0, .instances = {100001, 100002}},
        RoomLayerDesc{.name = "Back", .id = 2, .type = 1, .depth = 200, .bgSprite = -1},
        RoomLayerDesc{.name = "Map", .id = 3, .type = 4, .depth = 100, .x = 16, .y = 8, .tileSet = 0, .width = 4,
                      .height = 3, .cells = {0, 1, 2, 3, 1, 2, 3, 0, 2, 3, 0, 1}},
        RoomLayerDesc{.name = "Things", .id = 4, .type = 3, .depth = 50,
                      .tiles = std::vector<RoomTileDesc>{{.x = 4, .y = 6, .background = 0, .left = 1, .top = 2,
                                                          .width = 8, .height = 8}},
                      .sprites = std::vector<RoomLayerSpriteDesc>{{.name = "spr", .sprite = -1, .x = 7, .y = 9}}},
        RoomLayerDesc{.name = "Other", .id = 5, .type = 2, .depth = 10, .instances = {100003}},
    };
    HeaderDesc h;
    h.majorVersion = 2;
    // The tile set and the objects are written before the room. Object 1 names object 0 as its
    // parent, which the instance queries by object index depend on.
    return RunGame(k, h, [](CArchiveWriter& w) {
        AddArt(w, true);
        WriteObjects(w, {ObjectDesc{.name = "obj"}, ObjectDesc{.name = "kid", .parent = 0}});
    }, room);
}

} // namespace

// The calls share one running room, so each group starts from what the groups before it left.
// Layers made here stay in later listings, and a moved instance is found on its new layer.
// Inserting a call that makes or moves something shifts the ids printed after it.
TEST(LayerBuiltinsRun, LayersAnswerAsBefore)
{
    CLayerCalls k;
    k.Text("@mark").Print();
    // Finding and listing.
    k.Show("layer_get_id", {"Inst"}).Show("layer_get_id", {"MAP"}).Show("layer_get_id", {"nope"});
    // A number is not taken as an id by this lookup: 5 is an existing layer's id, yet the answer
    // is -1, as for a name that is not there.
    k.Show("layer_get_id", {5}).Show("layer_get_id", {});
    // The answer is a list even on failure: depth 100 prints { { 3 },  }, while depth 7 and the
    // missing argument print a list holding -1.
    k.Show("layer_get_id_at_depth", {100}).Show("layer_get_id_at_depth", {7}).Show("layer_get_id_at_depth", {});
    k.Show("layer_get_all", {}).Show("layer_get_all", {1});
    // Here a layer may be given by id or by name, and a missing one answers 0.
    k.Show("layer_exists", {"Map"}).Show("layer_exists", {3}).Show("layer_exists", {99}).Show("layer_exists", {"zz"});
    k.Show("layer_exists", {});
    // Names are matched without regard to case: "back" answers the stored name Back, just as "MAP"
    // found layer 3 above.
    k.Show("layer_get_name", {3}).Show("layer_get_name", {"back"}).Show("layer_get_name", {99});
    k.Show("layer_get_name", {});
    k.Show("layer_get_all_elements", {3}).Show("layer_get_all_elements", {99}).Show("layer_get_all_elements", {});
    k.Show("layer_get_depth", {"Map"}).Show("layer_get_depth", {99}).Show("layer_get_depth", {});
    // Properties: set and read back, on a missing layer, with a wrong count.
    k.Show("layer_x", {"Map", 12.5}).Show("layer_y", {3, -4}).Show("layer_hspeed", {3, 1.5});
    k.Show("layer_vspeed", {3, -2}).Show("layer_script_begin", {3, 7}).Show("layer_script_end", {3, 8});
    k.Show("layer_shader", {3, 9});
    k.Each({"layer_get_x", "layer_get_y", "layer_get_hspeed", "layer_get_vspeed", "layer_get_script_begin",
            "layer_get_script_end", "layer_get_shader"},
           3);
    // On a missing layer the position and speed getters answer 0, the script and shader getters
    // -1.
    k.Each({"layer_get_x", "layer_get_y", "layer_get_hspeed", "layer_get_vspeed", "layer_get_script_begin",
            "layer_get_script_end", "layer_get_shader"},
           99);
    // Wrong counts are reported in the output and the script goes on. The fallback differs by
    // builtin: layer_get_x answers 0, the others here -1.
    k.Show("layer_x", {99, 1}).Show("layer_x", {3}).Show("layer_get_x", {}).Show("layer_get_shader", {3, 1});
    // A missing layer: the value is not read, so text there goes unreported.
    k.Show("layer_x", {99, "text"}).Show("layer_set_visible", {99, "text"});
    // A missing layer reads as invisible: layer_get_visible answers 0 for 99, the same as for a
    // hidden layer, and a notice in the log tells the two apart.
    k.Show("layer_set_visible", {3, 0}).Show("layer_get_visible", {3}).Show("layer_set_visible", {"Map", 1});
    k.Show("layer_get_visible", {"Map"}).Show("layer_set_visible", {99, 1}).Show("layer_get_visible", {99});
    k.Show("layer_set_visible", {3}).Show("layer_get_visible", {});
    // Making and destroying.
    k.Show("layer_create", {}).Show("layer_create", {30}).Show("layer_create", {40, "New"});
    // A number given as the name is stored as text, so the layer is found again as "77" and has id
    // 8.
    k.Show("layer_create", {45, 77}).Show("layer_get_id", {"77"}).Show("layer_get_name", {6});
    // Destroying also answers -1 in both cases, so layer_exists is asked to show that layer 7 is
    // really gone.
    k.Show("layer_destroy", {"New"}).Show("layer_exists", {7}).Show("layer_destroy", {99});
    k.Show("layer_destroy", {});
    // Depth: the layer and its instances move.
    k.Show("layer_depth", {"Other", -5}).Show("layer_get_depth", {5}).Show("layer_get_id_at_depth", {-5});
    k.Show("layer_depth", {5, -5}).Show("layer_depth", {99, 3}).Show("layer_depth", {5});
    // Elements: their layer and kind, moved between layers.
    k.Show("layer_get_element_layer", {0}).Show("layer_get_element_layer", {4});
    k.Show("layer_get_element_layer", {999}).Show("layer_get_element_layer", {});
    // The kinds print as 2, 2, 1, 5, 7, 4 and -1: two instances, a background, a tilemap, a tile,
    // a sprite, and an element that does not exist.
    for (double e : {0, 1, 2, 3, 4, 5, 999}) k.Show("layer_get_element_type", {e});
    k.Show("layer_get_element_type", {1, 2});
    // The moved tile is listed ahead of the element already there: layer 2 prints 4,2. A move to a
    // missing layer fails with a notice in the log.
    k.Show("layer_element_move", {4, 2}).Show("layer_get_element_layer", {4}).Show("layer_get_all_elements", {2});
    k.Show("layer_element_move", {999, 2}).Show("layer_element_move", {4, 99}).Show("layer_element_move", {4});
    // Instances on layers.
    k.Show("layer_has_instance", {1, 100001}).Show("layer_has_instance", {1, 100003});
    // The second argument may also be an object index. Layer 1 holds an instance of each object,
    // so 0 and 1 both answer 1; layer 5 holds an instance of object 0 alone, so 1 answers -1 there
    // and 0 answers 1.
    k.Show("layer_has_instance", {1, 0}).Show("layer_has_instance", {1, 1}).Show("layer_has_instance", {5, 1});
    k.Show("layer_has_instance", {5, 0}).Show("layer_has_instance", {1, 100099}).Show("layer_has_instance", {99, 0});
    k.Show("layer_has_instance", {1});
    // Element 0 stands for instance 100001. An element of another kind, a missing one and a wrong
    // count all answer -4 here instead of -1.
    k.Show("layer_instance_get_instance", {0}).Show("layer_instance_get_instance", {4});
    k.Show("layer_instance_get_instance", {999}).Show("layer_instance_get_instance", {});
    // Adding moves the instance: layer 5 now answers 1 for 100001 and layer 1 answers -1. This
    // matters further down, when the instances of layer 5 are destroyed.
    k.Show("layer_add_instance", {"Other", 100001}).Show("layer_has_instance", {5, 100001});
    k.Show("layer_has_instance", {1, 100001}).Show("layer_add_instance", {99, 100001});
    k.Show("layer_add_instance", {5, 100099}).Show("layer_add_instance", {5});
    // Instance 100002 is the one still on "Inst". It counts as missing while its layer is
    // deactivated and is back after the activation.
    k.Show("instance_deactivate_layer", {"Inst"}).Show("instance_exists", {100002});
    k.Show("instance_activate_layer", {1}).Show("instance_exists", {100002});
    k.Show("instance_deactivate_layer", {99}).Show("instance_activate_layer", {});
    k.Show("instance_deactivate_layer", {});
    // Both queries answer 0: 100003 was placed on this layer by the room and 100001 was moved
    // there above. The layer itself stays and then lists no elements.
    k.Show("layer_destroy_instances", {5}).Show("instance_exists", {100003}).Show("instance_exists", {100001});
    k.Show("layer_get_all_elements", {5}).Show("layer_destroy_instances", {99}).Show("layer_destroy_instances", {});
    // Forced draw depth.
    k.Show("layer_is_draw_depth_forced", {}).Show("layer_get_forced_depth", {});
    k.Show("layer_force_draw_depth", {1, 20}).Show("layer_is_draw_depth_forced", {});
    // Turning the forcing off still stores the depth passed with it: the flag then reads 0 and the
    // depth 3. The call with one argument changes nothing.
    k.Show("layer_get_forced_depth", {}).Show("layer_force_draw_depth", {0}).Show("layer_force_draw_depth", {0, 3});
    k.Show("layer_is_draw_depth_forced", {}).Show("layer_get_forced_depth", {});
    // The room template as target room.
    k.Show("layer_get_target_room", {}).Show("layer_set_target_room", {}).Show("layer_get_target_room", {});
    // With room 0 as the target, the layer calls work on the room's stored description. The list
    // is 1,5,4,3,2 again, without the layers made above and with layer 5 back at its first depth,
    // 10.
    k.Show("layer_set_target_room", {0}).Show("layer_get_target_room", {}).Show("layer_get_all", {});
    // A stored room takes an instance id that no running instance has: the add succeeds and the
    // layer lists one element. The running room would refuse it, as it did 100099.
    k.Show("layer_create", {10, "T"}).Show("layer_add_instance", {"T", 100777}).Show("layer_get_all_elements", {"T"});
    // The element is listed, yet the query answers -1 with a notice, since it looks for a running
    // instance and 100777 is not one.
    k.Show("layer_has_instance", {"T", 100777}).Show("layer_reset_target_room", {});
    // "T" was made in the stored room, so the running one does not know it after the reset.
    k.Show("layer_get_target_room", {}).Show("layer_exists", {"T"}).Show("layer_set_target_room", {42});
    // Room 42 does not exist, and the list is that of the running room: 5,1,6,8,4,3,2, by depth
    // -5, 0, 30, 45, 50, 100, 200.
    k.Show("layer_get_all", {}).Show("layer_reset_target_room", {});
    // Text where a number goes: reported.
    k.Show("layer_x", {3, "text"});
    const Printed p = RunInRoom(k);
    EXPECT_EQ(p.output,
              "1\n3\n-1\n-1\nERROR!!! :: layer_get_id() - wrong number of arguments\n-1\n{ { 3 },  }\n"
              "{ { -1 },  }\nERROR!!! :: layer_get_id_at_depth() - takes a single argument\n{ { -1 },  }\n"
              "{ { 1,5,4,3,2 },  }\nERROR!!! :: layer_get_all() - doesn't take any arguments\n-1\n1\n1\n0\n0\n"
              "ERROR!!! :: layer_exists() - wrong number of arguments\n0\nMap\nBack\n-1\n"
              "ERROR!!! :: layer_get_name() - takes a layer name or ID\n-1\n{ { 3 },  }\n-1\n"
              "ERROR!!! :: layer_get_all_elements() - takes one argument\n-1\n100\n-1\n"
              "ERROR!!! :: layer_get_depth() - wrong number of arguments\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n12.50\n"
              "-4\n1.50\n-2\n7\n8\n9\n0\n0\n0\n0\n-1\n-1\n-1\n-1\n"
              "ERROR!!! :: layer_x() - wrong number of arguments\n-1\n"
              "ERROR!!! :: layer_get_x() - wrong number of arguments\n0\n"
              "ERROR!!! :: layer_get_shader() - wrong number of arguments\n-1\n-1\n-1\n-1\n0\n-1\n1\n-1\n0\n"
              "ERROR!!! :: layer_set_visible() - wrong number of arguments\n-1\n"
              "ERROR!!! :: layer_get_visible() - wrong number of arguments\n0\n"
              "ERROR!!! :: layer_create() - must have at least 1 argument\n-1\n6\n7\n8\n8\n\n-1\n0\n-1\n"
              "ERROR!!! :: layer_destroy() - wrong number of arguments\n-1\n-1\n-5\n{ { 5 },  }\n-1\n-1\n"
              "ERROR!!! :: layer_depth() - wrong number of parameters\n-1\n1\n4\n-1\n"
              "ERROR!!! :: layer_get_element_layer() - takes a single parameter\n-1\n2\n2\n1\n5\n7\n4\n-1\n"
              "ERROR!!! :: layer_get_element_type() - takes a single parameter\n-1\n-1\n2\n{ { 4,2 },  }\n-1\n-1\n"
              "ERROR!!! :: layer_element_move() - takes two parameters\n-1\n1\n-1\n1\n1\n-1\n1\n-1\n-1\n"
              "ERROR!!! :: layer_has_instance() - wrong number of arguments\n-1\n100001\n-4\n-4\n"
              "ERROR!!! :: layer_instance_get_instance() - wrong number of arguments\n-4\n-1\n1\n-1\n"
              "ERROR!!! :: layer_add_instance() - could not find specified layer in current room\n-1\n"
              "ERROR!!! :: layer_add_instance() - could not find specified instance\n-1\n"
              "ERROR!!! :: layer_add_instance() - wrong number of arguments\n-1\n0\n0\n0\n1\n0\n"
              "ERROR!!! :: instance_activate_layer() - wrong number of arguments\n0\n"
              "ERROR!!! :: instance_deactivate_layer() - wrong number of arguments\n0\n-1\n0\n0\n{  }\n-1\n"
              "ERROR!!! :: layer_destroy_instances() - takes one argument\n-1\n0\n0\n0\n1\n20\n"
              "ERROR!!! :: layer_force_draw_depth() - takes two parameters\n0\n0\n0\n3\n-1\nundefined\n-1\n"
              "undefined\n0\n{ { 1,5,4,3,2 },  }\n9\n-1\n{ { 8 },  }\n-1\n0\n-1\n0\nundefined\n"
              "{ { 5,1,6,8,4,3,2 },  }\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "FATAL ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "layer_x argument 2 incorrect type (string) expecting a Number (ZuGF)\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n");
    // Calls on a missing layer do not all leave a notice: layer_get_name is in this list,
    // layer_exists and the position calls are not. The missing ones are part of what is checked.
    EXPECT_EQ(p.notices,
              "layer_get_name() - can't find specified layer\n"
              "layer_get_all_elements() - can't find specified layer\n"
              "layer_get_depth() - layer not found in current room\n"
              "layer_set_visible() - could not find specified layer in current room\n"
              "layer_set_visible() - could not find specified layer in current room\n"
              "layer_get_visible() - could not find specified layer in current room\n"
              "layer_destroy() - layer not found in current room\nlayer_depth() - can't find specified layer\n"
              "layer_get_element_layer() - can't find specified element\n"
              "layer_get_element_type() - can't find specified element\n"
              "layer_element_move() - can't find specified element\n"
              "layer_element_move() - can't find target layer\n"
              "layer_has_instance() - could not find specified instance\n"
              "layer_has_instance() - could not find specified layer in current room\n"
              "layer_destroy_instances() - can't find specified layer\n"
              "layer_has_instance() - could not find specified instance\n");
}

TEST(LayerBuiltinsRun, BackgroundAndSpriteElementsAnswerAsBefore)
{
    // These lists are used again for the missing element and the wrong kind, so the same order of
    // answers can be compared across all the cases.
    const std::vector<const char*> backgroundGetters = {
        "layer_background_get_visible", "layer_background_get_sprite", "layer_background_get_htiled",
        "layer_background_get_vtiled",  "layer_background_get_xscale", "layer_background_get_yscale",
        "layer_background_get_stretch", "layer_background_get_blend",  "layer_background_get_alpha",
        "layer_background_get_index",   "layer_background_get_speed"};
    const std::vector<const char*> spriteGetters = {
        "layer_sprite_get_sprite", "layer_sprite_get_index", "layer_sprite_get_speed", "layer_sprite_get_xscale",
        "layer_sprite_get_yscale", "layer_sprite_get_angle", "layer_sprite_get_blend", "layer_sprite_get_alpha",
        "layer_sprite_get_x",      "layer_sprite_get_y"};
    CLayerCalls k;
    k.Text("@mark").Print();
    // The room's own elements: found by layer and name, read.
    k.Show("layer_background_get_id", {"Back"}).Show("layer_background_get_id", {2});
    k.Show("layer_background_get_id", {"Map"}).Show("layer_background_get_id", {99});
    k.Show("layer_background_get_id", {});
    k.Show("layer_sprite_get_id", {"Things", "spr"}).Show("layer_sprite_get_id", {4, "nope"});
    k.Show("layer_sprite_get_id", {99, "spr"}).Show("layer_sprite_get_id", {4});
    // The element has to be on the given layer and of the right kind: 4 is not on "Back", and 2 is
    // a background but not on layer 4. Both answer 0.
    k.Show("layer_background_exists", {2, 2}).Show("layer_background_exists", {"Back", 4});
    k.Show("layer_background_exists", {4, 2}).Show("layer_background_exists", {2});
    k.Show("layer_sprite_exists", {4, 5}).Show("layer_sprite_exists", {"Things", 4});
    k.Show("layer_sprite_exists", {99, 5}).Show("layer_sprite_exists", {4});
    // The defaults of elements loaded from the room. Their blend reads 16777215 for both kinds,
    // unlike the elements made by script below.
    k.Each(backgroundGetters, 2).Each(spriteGetters, 5);
    // Made, changed, read; on a missing element and one of another kind.
    k.Show("layer_background_create", {"Things", 0}).Show("layer_background_create", {99, 0});
    k.Show("layer_background_create", {4});
    // A background made by script reads blend -1 and speed 1, where the room's own read 16777215
    // and 0.
    k.Each(backgroundGetters, 7);
    k.Show("layer_background_visible", {7, 0}).Show("layer_background_htiled", {7, 1});
    // The flags are stored as yes or no: 0.7 here and the 3 given to stretch below both read back
    // as 1.
    k.Show("layer_background_vtiled", {7, 0.7}).Show("layer_background_xscale", {7, 2.5});
    k.Show("layer_background_yscale", {7, -1}).Show("layer_background_stretch", {7, 3});
    // The background's blend keeps its sign: -16776961 reads back as given. The sprite's blend
    // does not, see below.
    k.Show("layer_background_blend", {7, -16776961}).Show("layer_background_alpha", {7, 0.25});
    k.Show("layer_background_index", {7, 3.5}).Show("layer_background_speed", {7, -2});
    k.Show("layer_background_sprite", {7, 11}).Each(backgroundGetters, 7);
    k.Show("layer_background_change", {7, 12}).Show("layer_background_get_sprite", {7});
    // A setter on an element of another kind and one on a missing element both answer -1 without a
    // notice, which is also the answer of success.
    k.Show("layer_background_visible", {5, 0}).Show("layer_background_xscale", {999, 2});
    k.Show("layer_background_visible", {7}).Show("layer_background_get_blend", {7, 1});
    // Both rows are the same: the getters do not tell a missing element from one of another kind.
    // Visible and the scales then read 1, sprite and index -1, and the rest 0, so a 1 for visible
    // is no proof that the element exists.
    k.Each(backgroundGetters, 999).Each(backgroundGetters, 5);
    k.Show("layer_sprite_create", {"Things", 1.5, -2, 0}).Show("layer_sprite_create", {99, 0, 0, 0});
    k.Show("layer_sprite_create", {4, 0, 0});
    // Scales, alpha and speed start at 1, and the blend of a new sprite reads 4294967295, all 32
    // bits set.
    k.Each(spriteGetters, 8);
    k.Show("layer_sprite_change", {8, 3}).Show("layer_sprite_index", {8, 2.5}).Show("layer_sprite_speed", {8, -1});
    k.Show("layer_sprite_xscale", {8, 2}).Show("layer_sprite_yscale", {8, 0.5}).Show("layer_sprite_angle", {8, 90});
    k.Show("layer_sprite_blend", {8, 255}).Show("layer_sprite_alpha", {8, 0.5}).Show("layer_sprite_x", {8, 33});
    k.Show("layer_sprite_y", {8, -44}).Each(spriteGetters, 8);
    // A sprite's blend is read back as an unsigned 32-bit value: -1 comes out as 4294967295.
    k.Show("layer_sprite_blend", {8, -1}).Show("layer_sprite_get_blend", {8});
    // Element 7 is a background, so the sprite setter leaves it alone.
    k.Show("layer_sprite_x", {7, 5}).Show("layer_sprite_x", {999, 5}).Show("layer_sprite_x", {8});
    k.Show("layer_sprite_get_x", {8, 1}).Each(spriteGetters, 999).Each(spriteGetters, 7);
    // A missing element: the value is not read.
    k.Show("layer_sprite_alpha", {999, "text"}).Show("layer_background_visible", {999, "text"});
    // Destroyed: by either builtin, whatever the kind.
    k.Show("layer_sprite_destroy", {7}).Show("layer_background_exists", {4, 7});
    k.Show("layer_background_destroy", {8}).Show("layer_sprite_exists", {4, 8});
    k.Show("layer_background_destroy", {999}).Show("layer_sprite_destroy", {}).Show("layer_background_destroy", {});
    // Text where a number goes: reported.
    k.Show("layer_sprite_alpha", {5, "text"});
    const Printed p = RunInRoom(k);
    EXPECT_EQ(p.output,
              "2\n2\n-1\n-1\nERROR!!! :: layer_background_get_id() - wrong number of arguments\n-1\n5\n-1\n-1\n"
              "ERROR!!! :: layer_sprite_get_id() - wrong number of arguments\n-1\n1\n0\n0\n"
              "ERROR!!! :: layer_background_exists() - wrong number of arguments\n0\n1\n0\n0\n"
              "ERROR!!! :: layer_sprite_exists() - wrong number of arguments\n0\n1\n-1\n0\n0\n1\n1\n0\n16777215\n"
              "1\n0\n0\n-1\n0\n1\n1\n1\n0\n16777215\n1\n7\n9\n7\n-1\n"
              "ERROR!!! :: layer_background_create() - wrong number of arguments\n-1\n1\n0\n0\n0\n1\n1\n0\n-1\n1\n"
              "0\n1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n0\n11\n1\n1\n2.50\n-1\n1\n-16776961\n0.25\n3.50\n"
              "-2\n-1\n12\n-1\n-1\nERROR!!! :: layer_background_visible() - wrong number of arguments\n-1\n"
              "ERROR!!! :: layer_background_get_blend() - wrong number of arguments\n-1\n1\n-1\n0\n0\n1\n1\n0\n0\n"
              "0\n-1\n0\n1\n-1\n0\n0\n1\n1\n0\n0\n0\n-1\n0\n8\n-1\n"
              "ERROR!!! :: layer_sprite_create() - wrong number of arguments\n-1\n0\n0\n1\n1\n1\n0\n4294967295\n1\n"
              "1.50\n-2\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n3\n2.50\n-1\n2\n0.50\n90\n255\n0.50\n33\n-44\n-1\n"
              "4294967295\n-1\n-1\nERROR!!! :: layer_sprite_x() - wrong number of arguments\n-1\n"
              "ERROR!!! :: layer_sprite_get_x() - wrong number of arguments\n-1\n-1\n-1\n0\n1\n1\n0\n0\n0\n0\n0\n"
              "-1\n-1\n0\n1\n1\n0\n0\n0\n0\n0\n-1\n-1\n-1\n0\n-1\n0\n-1\n"
              "ERROR!!! :: layer_sprite_destroy() - wrong number of arguments\n-1\n"
              "ERROR!!! :: layer_background_destroy() - wrong number of arguments\n-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "FATAL ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "layer_sprite_alpha argument 2 incorrect type (string) expecting a Number (ZuGF)\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n");
    // The two notices form one line: the first has no line end of its own, so the next one runs on
    // behind it and RunGame keeps them as a single line.
    EXPECT_EQ(p.notices,
              "layer_background_create() - could not find specified layer in current roomlayer_sprite_create() - could not find specified layer in current room\n");
}

TEST(LayerBuiltinsRun, TileElementsAnswerAsBefore)
{
    const std::vector<const char*> getters = {"layer_tile_get_sprite", "layer_tile_get_xscale",
                                              "layer_tile_get_yscale", "layer_tile_get_blend",
                                              "layer_tile_get_alpha",  "layer_tile_get_x",
                                              "layer_tile_get_y",      "layer_tile_get_visible",
                                              "layer_tile_get_region"};
    CLayerCalls k;
    k.Text("@mark").Print();
    // With one argument the query accepts an element of another kind: 5 is the sprite and still
    // answers 1. With a layer given first, 5 answers 0, so that form checks the kind as well.
    k.Show("layer_tile_exists", {4}).Show("layer_tile_exists", {5}).Show("layer_tile_exists", {999});
    k.Show("layer_tile_exists", {"Things", 4}).Show("layer_tile_exists", {4, 5}).Show("layer_tile_exists", {99, 4});
    // None and three arguments are both refused, with the same report and the answer 0.
    k.Show("layer_tile_exists", {}).Show("layer_tile_exists", {4, 4, 4});
    // The region getter answers a list of left, top, width and height, here 1,2,8,8 as the room
    // gives them; the other getters answer single numbers.
    k.Each(getters, 4);
    // The arguments after the layer are x, y, the background, then the region's left, top, width
    // and height, as the getters below print them.
    k.Show("layer_tile_create", {"Things", 1.5, 2.5, 0, 1, 2, 3, 4}).Show("layer_tile_create", {99, 0, 0, 0, 0, 0, 0, 0});
    k.Show("layer_tile_create", {4, 0, 0, 0});
    k.Each(getters, 7);
    // Nine setters in a row, each answering -1; the getters after them show that all nine values
    // arrived.
    k.Show("layer_tile_change", {7, 2}).Show("layer_tile_xscale", {7, 2}).Show("layer_tile_yscale", {7, -1});
    k.Show("layer_tile_blend", {7, 255}).Show("layer_tile_alpha", {7, 0.5}).Show("layer_tile_x", {7, 11});
    k.Show("layer_tile_y", {7, 12}).Show("layer_tile_region", {7, 5, 6, 7, 8}).Show("layer_tile_visible", {7, 0});
    k.Each(getters, 7);
    // The blend as a single-precision number, truncated; the visible flag any non-zero.
    for (double v : {-1.0, 4294967295.0, 4294967296.0 + 7, 1e19, 0.9})
        k.Show("layer_tile_blend", {7, v}).Show("layer_tile_get_blend", {7});
    // Any value other than zero makes the tile visible, 0.3 and -0.3 alike; there is no rounding
    // to the nearest whole number here.
    k.Show("layer_tile_visible", {7, 0.3}).Show("layer_tile_get_visible", {7});
    k.Show("layer_tile_visible", {7, -0.3}).Show("layer_tile_get_visible", {7});
    // Missing, of another kind, wrong counts.
    k.Show("layer_tile_x", {5, 3}).Show("layer_tile_x", {999, 3}).Show("layer_tile_region", {999, 1, 2, 3, 4});
    // The reports for the x calls carry the builtin's name in quotes, those for the region do not.
    // The expected text keeps this difference.
    k.Show("layer_tile_x", {7}).Show("layer_tile_get_x", {}).Show("layer_tile_region", {7, 1});
    // A missing element and one of another kind give the same row again: -1 for sprite and region,
    // 1 for the scales, 0 for the rest.
    k.Show("layer_tile_get_region", {}).Each(getters, 999).Each(getters, 5);
    // No error here, since element 999 is looked up first and the text is not read.
    k.Show("layer_tile_x", {999, "text"});
    k.Show("layer_tile_destroy", {7}).Show("layer_tile_exists", {7}).Show("layer_tile_destroy", {999});
    k.Show("layer_tile_destroy", {});
    // Tile 4 exists, so its text value ends the run.
    k.Show("layer_tile_alpha", {4, "text"});
    const Printed p = RunInRoom(k);
    EXPECT_EQ(p.output,
              "1\n1\n0\n1\n0\n0\nERROR!!! :: layer_tile_exists() - takes one or two parameters\n0\n"
              "ERROR!!! :: layer_tile_exists() - takes one or two parameters\n0\n0\n1\n1\n16777215\n1\n4\n6\n1\n"
              "{ { 1,2,8,8 },  }\n7\n-1\nERROR!!! :: layer_tile_create() - wrong number of arguments\n-1\n0\n1\n1\n"
              "4294967295\n1\n1.50\n2.50\n1\n{ { 1,2,3,4 },  }\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n2\n2\n-1\n255\n"
              "0.50\n11\n12\n0\n{ { 5,6,7,8 },  }\n-1\n4294967295\n-1\n0\n-1\n0\n-1\n0\n-1\n0\n-1\n1\n-1\n1\n-1\n"
              "-1\n-1\nERROR!!! :: \"layer_tile_x\"() - wrong number of arguments\n-1\n"
              "ERROR!!! :: \"layer_tile_get_x\"() - wrong number of arguments\n-1\n"
              "ERROR!!! :: layer_tile_region() - wrong number of arguments\n-1\n"
              "ERROR!!! :: layer_tile_get_region() - wrong number of arguments\n-1\n-1\n1\n1\n0\n0\n0\n0\n0\n-1\n"
              "-1\n1\n1\n0\n0\n0\n0\n0\n-1\n-1\n-1\n0\n-1\n"
              "ERROR!!! :: layer_tile_destroy() - wrong number of arguments\n-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "FATAL ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "layer_tile_alpha argument 2 incorrect type (string) expecting a Number (ZuGF)\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n");
    EXPECT_EQ(p.notices,
              "layer_tile_create() - could not find specified layer in current room\n");
}

TEST(LayerBuiltinsRun, TilemapsAndTileWordsAnswerAsBefore)
{
    // Single bits high in the tile word: bits 28, 29 and 30. The index sits in the low bits, so
    // adding an index to these flags makes a valid word.
    constexpr double Mirror = 268435456, Flip = 536870912, Rotate = 1073741824;
    CLayerCalls k;
    k.Text("@mark").Print();
    k.Show("layer_tilemap_get_id", {"Map"}).Show("layer_tilemap_get_id", {3}).Show("layer_tilemap_get_id", {"Back"});
    k.Show("layer_tilemap_get_id", {99}).Show("layer_tilemap_get_id", {});
    k.Show("layer_tilemap_exists", {"Map", 3}).Show("layer_tilemap_exists", {3, 3});
    k.Show("layer_tilemap_exists", {99, 2}).Show("layer_tilemap_exists", {3});
    // The map reads position 0, 0 although the room gives 16 and 8: that offset belongs to the
    // layer, not to the tilemap element. The mask starts at 2147483647, all 31 low bits.
    k.Each({"tilemap_get_tileset", "tilemap_get_width", "tilemap_get_height", "tilemap_get_x", "tilemap_get_y",
            "tilemap_get_tile_width", "tilemap_get_tile_height", "tilemap_get_frame", "tilemap_get_mask"},
           3);
    // Made: with cells, without (a negative or overflowing size), on a missing layer.
    k.Show("layer_tilemap_create", {"Things", 1, 2, 0, 3, 2}).Show("layer_tilemap_create", {4, 0, 0, 5, -1, 3});
    k.Show("layer_tilemap_create", {4, 0, 0, 0, 70000, 70000}).Show("layer_tilemap_create", {99, 0, 0, 0, 1, 1});
    k.Show("layer_tilemap_create", {4, 0, 0, 0, 1});
    k.Each({"tilemap_get_tileset", "tilemap_get_width", "tilemap_get_height", "tilemap_get_x", "tilemap_get_y",
            "tilemap_get_tile_width", "tilemap_get_tile_height", "tilemap_get_frame", "tilemap_get_mask"},
           7);
    k.Each({"tilemap_get_tileset", "tilemap_get_width", "tilemap_get_tile_width", "tilemap_get_tile_height",
            "tilemap_get_frame", "tilemap_get_mask"},
           999);
    // Tile set 1 does not exist and is still accepted; the fault is reported later, when the tile
    // size is asked for. The set is put back to 0 so that the following calls on map 7 work.
    k.Show("tilemap_tileset", {7, 1}).Show("tilemap_x", {7, 2.5}).Show("tilemap_y", {7, -3});
    k.Show("tilemap_get_tileset", {7}).Show("tilemap_get_x", {7}).Show("tilemap_get_y", {7});
    k.Show("tilemap_get_tile_width", {7}).Show("tilemap_tileset", {7, 0}).Show("tilemap_x", {999, 1});
    k.Show("tilemap_x", {7}).Show("tilemap_get_x", {});
    // Map 3 keeps this mask of 3 for the rest of the test. It decides which indices the sets below
    // accept, so moving this line changes later answers.
    k.Show("tilemap_set_mask", {3, 3}).Show("tilemap_get_mask", {3}).Show("tilemap_set_mask", {999, 3});
    k.Show("tilemap_set_mask", {3}).Show("tilemap_get_mask", {}).Show("tilemap_get_frame", {});
    // Cells.
    k.Show("tilemap_get", {3, 1, 2}).Show("tilemap_get", {3, 4, 0}).Show("tilemap_get", {3, 0, -1});
    // A missing map and a map without cells both answer -1, but the first leaves a notice in the
    // log and the second a report in the output.
    k.Show("tilemap_get", {999, 0, 0}).Show("tilemap_get", {8, 0, 0}).Show("tilemap_get", {3, 0});
    k.Show("tilemap_set", {3, 1, 0, 0}).Show("tilemap_get", {3, 0, 0}).Show("tilemap_set", {3, 3, 1, 0});
    // A word with the mirror bit is kept whole: 2 + 268435456 reads back as 268435458.
    k.Show("tilemap_get", {3, 1, 0}).Show("tilemap_set", {3, 2 + Mirror, 3, 2}).Show("tilemap_get", {3, 3, 2});
    // 4 is accepted on map 3, where the mask 3 leaves 0 of it, and is stored unmasked: the cell
    // reads 4 in the pixel queries below. Column 4 does not exist, so the second call answers 0.
    k.Show("tilemap_set", {3, 4, 0, 0}).Show("tilemap_set", {3, 1, 4, 0}).Show("tilemap_set", {999, 1, 0, 0});
    // Map 7 has the full mask, so 9 is compared with the tile count as it is and refused with a
    // notice.
    k.Show("tilemap_set", {8, 1, 0, 0}).Show("tilemap_set", {3, 1, 0}).Show("tilemap_set", {7, 9, 0, 0});
    // Cells under room positions: the map is at (16, 8) on its layer at (0, 0).
    for (double x : {15.0, 16.0, 23.9, 24.0, 47.9, 48.0})
        k.Show("tilemap_get_at_pixel", {3, x, 8}).Show("tilemap_get_cell_x_at_pixel", {3, x, 8});
    // The same for rows with (y - 8) / 8: 8 gives 0, 31.9 gives 2, while 7 and 32 are outside.
    for (double y : {7.0, 8.0, 31.9, 32.0}) k.Show("tilemap_get_cell_y_at_pixel", {3, 16, y});
    k.Show("tilemap_get_at_pixel", {999, 0, 0}).Show("tilemap_get_at_pixel", {8, 0, 0});
    k.Show("tilemap_get_cell_x_at_pixel", {999, 0, 0}).Show("tilemap_get_cell_y_at_pixel", {8, 0, 0});
    // Position 30, 20 is column 14 / 8 = 1 and row 12 / 8 = 1, and the cell there reads the 3 just
    // set.
    k.Show("tilemap_set_at_pixel", {3, 3, 30, 20}).Show("tilemap_get", {3, 1, 1});
    // Position 0, 0 is off the map and answers 0. 9 is accepted on this map because its mask 3
    // leaves 1 of it.
    k.Show("tilemap_set_at_pixel", {3, 3, 0, 0}).Show("tilemap_set_at_pixel", {3, 9, 30, 20});
    k.Show("tilemap_set_at_pixel", {999, 1, 0, 0}).Show("tilemap_set_at_pixel", {8, 1, 0, 0});
    k.Show("tilemap_get_at_pixel", {3, 0}).Show("tilemap_set_at_pixel", {3, 1, 0});
    k.Show("tilemap_get_cell_x_at_pixel", {3}).Show("tilemap_get_cell_y_at_pixel", {});
    // Without a tile set there is no cell size, so a position cannot be turned into a cell and the
    // query reports that.
    k.Show("tilemap_tileset", {7, 5}).Show("tilemap_get_at_pixel", {7, 1, 2}).Show("tilemap_get_tile_height", {7});
    // The same 9 that map 7 refused before is now accepted with 1: with no tile set there is no
    // count to check against.
    k.Show("tilemap_set", {7, 9, 0, 0}).Show("tilemap_tileset", {7, 0});
    // The layer's position counts too.
    k.Show("layer_x", {3, 8}).Show("tilemap_get_cell_x_at_pixel", {3, 24, 8}).Show("layer_x", {3, 0});
    // Clearing writes the value into every cell: the last one, column 3 of row 2, held the
    // mirrored tile and now reads 2.
    k.Show("tilemap_clear", {3, 2}).Show("tilemap_get", {3, 3, 2}).Show("tilemap_clear", {8, 1});
    k.Show("tilemap_clear", {999, 1}).Show("tilemap_clear", {3});
    // Drawing from a script: only the refusals.
    k.Show("draw_tilemap", {999, 0, 0}).Show("draw_tilemap", {8, 0, 0}).Show("draw_tilemap", {3, 0});
    // Drawing checks the index strictly: the set has tiles 0 to 3, so 4 is refused. Tile set 9
    // does not exist, and its notice speaks of a tilemap.
    k.Show("draw_tile", {9, 0, 0, 0, 0}).Show("draw_tile", {0, 4, 0, 0, 0}).Show("draw_tile", {0, 0, 0, 0});
    // Masks: the global one limits what tilemap_set accepts.
    k.Show("tilemap_get_global_mask", {}).Show("tilemap_set_global_mask", {1}).Show("tilemap_get_global_mask", {});
    // 6 passes while the map's mask is 3 and the global one 1, and the cell then reads 6: the
    // masks take part in the check, not in what is stored.
    k.Show("tilemap_set", {3, 6, 0, 0}).Show("tilemap_get", {3, 0, 0}).Show("tilemap_set_global_mask", {});
    // The global mask reads back unsigned, 4294967295 for -1. The next line restores the starting
    // value.
    k.Show("tilemap_set_global_mask", {-1}).Show("tilemap_get_global_mask", {});
    k.Show("tilemap_set_global_mask", {2147483647});
    k.Show("layer_tilemap_destroy", {7}).Show("layer_tilemap_exists", {4, 7}).Show("layer_tilemap_destroy", {999});
    k.Show("layer_tilemap_destroy", {});
    // Tile data words.
    for (double w : {0.0, 5.0, Mirror + Flip + Rotate + 3, -1.0, 524288.0 + 2}) {
        // The index is the low 19 bits: -1 gives 524287, and 524288 + 2 gives 2. tile_set_empty
        // clears the index and keeps the other bits, so 524290 becomes 524288.
        k.Each({"tile_get_empty", "tile_get_index", "tile_get_flip", "tile_get_mirror", "tile_get_rotate",
                "tile_set_empty"},
               w);
        // A setter changes only its own bits: 1879048195, three flags and index 3, becomes
        // 1879048201 with index 9. For the flags 0.6 counts as set.
        k.Show("tile_set_index", {w, 9}).Show("tile_set_flip", {w, 1}).Show("tile_set_mirror", {w, 0.6});
        // 0.5 counts as not set, so it clears the rotate bit: 1879048195 - 1073741824 = 805306371.
        // The flip with 0 clears 536870912 in the same way and gives 1342177283.
        k.Show("tile_set_rotate", {w, 0.5}).Show("tile_set_flip", {w, 0});
    }
    // The five getters report themselves under names that begin with tilemap_, the setters under
    // their own.
    k.Show("tile_get_empty", {}).Show("tile_get_index", {1, 2}).Show("tile_get_flip", {}).Show("tile_get_mirror", {});
    k.Show("tile_get_rotate", {}).Show("tile_set_empty", {}).Show("tile_set_index", {1}).Show("tile_set_flip", {1});
    k.Show("tile_set_mirror", {1}).Show("tile_set_rotate", {1});
    // Text that reads as a number is accepted: "12" has its index replaced by 1, and "7" answers
    // 7.
    k.Show("tile_set_index", {"12", 1}).Show("tile_get_index", {"7"});
    k.Show("tilemap_x", {3, "text"});
    const Printed p = RunInRoom(k);
    EXPECT_EQ(p.output,
              "3\n3\n-1\n-1\nERROR!!! :: layer_tilemap_get_id() - wrong number of arguments\n-1\n1\n1\n0\n"
              "ERROR!!! :: layer_tilemap_exists() - wrong number of arguments\n0\n0\n4\n3\n0\n0\n8\n8\n0\n"
              "2147483647\n7\n8\n9\n-1\nERROR!!! :: layer_tilemap_create() - wrong number of arguments\n-1\n0\n3\n"
              "2\n1\n2\n8\n8\n0\n2147483647\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n1\n2.50\n-3\n"
              "ERROR!!! :: tilemap_get_tile_width() - could not find tileset for this map\n-1\n-1\n-1\n"
              "ERROR!!! :: tilemap_x() - wrong number of arguments\n-1\n"
              "ERROR!!! :: tilemap_get_x() - wrong number of arguments\n-1\n-1\n3\n-1\n"
              "ERROR!!! :: tilemap_set_mask() - wrong number of arguments\n-1\n"
              "ERROR!!! :: tilemap_get_mask() - wrong number of arguments\n-1\n"
              "ERROR!!! :: tilemap_get_frame() - wrong number of arguments\n-1\n3\n-1\n-1\n-1\n"
              "ERROR!!! :: tilemap_get() - tilemap element corrupted\n-1\n"
              "ERROR!!! :: tilemap_get() - wrong number of arguments\n-1\n1\n1\n1\n3\n1\n268435458\n1\n0\n0\n0\n"
              "ERROR!!! :: tilemap_set() - wrong number of arguments\n\n0\n0\n-1\n-1\n4\n0\n4\n0\n3\n1\n3\n3\n-1\n"
              "-1\n-1\n0\n2\n-1\n-1\nERROR!!! :: tilemap_get_at_pixel() - tilemap element corrupted\n-1\n-1\n"
              "ERROR!!! :: tilemap_get_cell_y_at_pixel() - tilemap element corrupted\n-1\n1\n3\n0\n1\n0\n"
              "ERROR!!! :: tilemap_set_at_pixel() - tilemap element corrupted\n\n0\n"
              "ERROR!!! :: tilemap_get_at_pixel() - wrong number of arguments\n-1\n"
              "ERROR!!! :: tilemap_set_at_pixel() - wrong number of arguments\n0\n"
              "ERROR!!! :: tilemap_get_cell_x_at_pixel() - wrong number of arguments\n-1\n"
              "ERROR!!! :: tilemap_get_cell_y_at_pixel() - wrong number of arguments\n-1\n-1\n"
              "ERROR!!! :: tilemap_get_at_pixel() - could not find tileset for this map\n-1\n"
              "ERROR!!! :: tilemap_get_tile_height() - could not find tileset for this map\n-1\n1\n-1\n-1\n2\n-1\n"
              "-1\n2\nERROR!!! :: tilemap_clear() - tilemap element corrupted\n-1\n-1\n"
              "ERROR!!! :: tilemap_clear() - wrong number of arguments\n-1\n-1\n"
              "ERROR!!! :: draw_tilemap() - tilemap element corrupted\n-1\n"
              "ERROR!!! :: draw_tilemap() - wrong number of arguments\n-1\n-1\n-1\n"
              "ERROR!!! :: draw_tile() - wrong number of arguments\n-1\n2147483647\n-1\n1\n1\n6\n"
              "ERROR!!! :: tilemap_set_global_mask() - wrong number of arguments\n-1\n-1\n4294967295\n-1\n-1\n0\n"
              "-1\nERROR!!! :: layer_tilemap_destroy() - wrong number of arguments\n-1\n1\n0\n0\n0\n0\n0\n9\n"
              "536870912\n268435456\n0\n0\n0\n5\n0\n0\n0\n0\n9\n536870917\n268435461\n5\n5\n0\n3\n1\n1\n1\n"
              "1879048192\n1879048201\n1879048195\n1879048195\n805306371\n1342177283\n0\n524287\n1\n1\n1\n-524288\n"
              "-524279\n-1\n-1\n-1073741825\n-536870913\n0\n2\n0\n0\n0\n524288\n524297\n537395202\n268959746\n"
              "524290\n524290\nERROR!!! :: tilemap_tile_get_empty() - wrong number of arguments\n-1\n"
              "ERROR!!! :: tilemap_tile_get_index() - wrong number of arguments\n-1\n"
              "ERROR!!! :: tilemap_tile_get_flip() - wrong number of arguments\n-1\n"
              "ERROR!!! :: tilemap_tile_get_mirror() - wrong number of arguments\n-1\n"
              "ERROR!!! :: tilemap_tile_get_rotate() - wrong number of arguments\n-1\n"
              "ERROR!!! :: tile_set_empty() - wrong number of arguments\n-1\n"
              "ERROR!!! :: tile_set_index() - wrong number of arguments\n-1\n"
              "ERROR!!! :: tile_set_flip() - wrong number of arguments\n-1\n"
              "ERROR!!! :: tile_set_mirror() - wrong number of arguments\n-1\n"
              "ERROR!!! :: tile_set_rotate() - wrong number of arguments\n-1\n1\n7\n"
              "ERROR!!! :: ############################################################################################\n"
              "FATAL ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "tilemap_x argument 2 incorrect type (string) expecting a Number (ZuGF)\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n");
    // Finding a tilemap on the layer "Back" leaves a notice, but asking for it on the missing
    // layer 99 does not. Calls that report in the output, such as those on map 8, appear here only
    // for tilemap_set, which treats an empty map as a notice.
    EXPECT_EQ(p.notices,
              "layer_tilemap_get_id() - specified tilemap not found\n"
              "layer_tilemap_exists() - specified tilemap not found\n"
              "layer_tilemap_create() - could not find specified layer in current room\n"
              "tilemap_get_frame() - couldn't find specified tilemap\n"
              "tilemap_get_mask() - couldn't find specified tilemap\n"
              "tilemap_set_mask() - couldn't find specified tilemap\n"
              "tilemap_get() - couldn't find specified tilemap\ntilemap_set() - couldn't find specified tilemap\n"
              "tilemap_set() - tilemap is 0 by 0, not setting anything\n"
              "tilemap_set() - tile index outside tile set size\n"
              "tilemap_get_at_pixel() - couldn't find specified tilemap\n"
              "tilemap_get_cell_x_at_pixel() - couldn't find specified tilemap\n"
              "tilemap_set_at_pixel() - couldn't find specified tilemap\n"
              "draw_tilemap() - couldn't find specified tilemap\ndraw_tile() - couldn't find specified tilemap\n"
              "draw_tile() - tile index outside tile set count\n");
}

TEST(LayerBuiltinsRun, ScriptsDrawTilesWhereAsked)
{
    CLayerCalls k;
    k.Text("@mark").Print();
    // The answer is dropped instead of printed, which keeps the stack level and leaves just the
    // pixel values in the output.
    auto drop = [&](const std::string& name, const std::vector<Arg>& args) {
        k.Push(args).Call(name, uint16_t(args.size())).Drop();
    };
    // The id that this call answers is dropped; the calls below rely on the first surface having
    // id 0.
    drop("surface_create", {32, 32});
    drop("surface_set_target", {0});
    // The clear gives every pixel a known 0, so a drawn pixel can be told from an untouched one.
    drop("draw_clear", {0});
    // Tile 1 of the set at (8, 16); at (24, 0) the empty index draws nothing.
    drop("draw_tile", {0, 1, 0, 8, 16});
    drop("draw_tile", {0, 0, 0, 24, 0});
    // The target is released before the pixels are read, so that the drawing is finished by then.
    drop("surface_reset_target", {});
    // The tile covers x 8 to 15 and y 16 to 23. The first two points are its opposite corners and
    // read 16711680; the next three lie just outside and read 0, and so does 26, 2, where the
    // empty tile was asked for.
    for (auto [x, y] : {std::pair{8, 16}, {15, 23}, {7, 16}, {8, 15}, {16, 24}, {26, 2}})
        k.Show("surface_getpixel", {0, double(x), double(y)});
    const Printed p = RunInRoom(k);
    EXPECT_EQ(p.output,
              "16711680\n16711680\n0\n0\n0\n0\n");
}

TEST(LayerBuiltinsRun, LegacyTilesAnswerAsBefore)
{
    const std::vector<const char*> getters = {
        "tile_get_x",     "tile_get_y",      "tile_get_left",   "tile_get_top",   "tile_get_width",
        "tile_get_height", "tile_get_depth", "tile_get_visible", "tile_get_xscale", "tile_get_yscale",
        "tile_get_blend", "tile_get_alpha",  "tile_get_background"};
    CLayerCalls k;
    k.Text("@mark").Print();
    // A depth without tiles answers a list holding a single 0, not an empty list.
    k.Show("tile_get_count", {}).Show("tile_get_ids", {}).Show("tile_get_ids_at_depth", {5});
    k.Show("tile_get_id", {0}).Show("tile_exists", {10000001});
    // The room's own tile, then added ones.
    k.Show("tile_add", {0, 1, 2, 8, 4, 10.5, 20, 5}).Show("tile_add", {0, 0, 0, 16, 16, 100, 100, 5});
    // Background 7 does not exist: the call prints an error report and answers -1, and the count
    // below stays at 4, the room's tile and three added ones.
    k.Show("tile_add", {0, 0, 0, 16, 16, 0, 0, -3}).Show("tile_add", {7, 0, 0, 8, 8, 0, 0, 0});
    // The argument is reported as an error and the answer is then 0. The older builtins print the
    // long form of the report, but it is headed ERROR, so the script goes on.
    k.Show("tile_get_count", {}).Show("tile_get_ids", {}).Show("tile_get_ids", {1});
    k.Show("tile_get_ids_at_depth", {5}).Show("tile_get_ids_at_depth", {6});
    // Positions -1 and 4 lie outside the list of four and answer -1. Positions 0 and 1 both answer
    // 10000001, so OnTile passes the same id for either of them.
    for (double i : {-1, 0, 1, 2, 3, 4}) k.Show("tile_get_id", {i});
    k.OnTile("tile_exists", 0, {}).Show("tile_exists", {12345});
    // The room's own values are printed here: position 1, 2, region 0, 0, 8, 8, depth 4.
    for (const char* name : getters) k.OnTile(name, 0, {});
    // Setters on the second tile.
    k.OnTile("tile_set_position", 1, {3.5, -4}).OnTile("tile_set_region", 1, {1, 2, 3, 4});
    k.OnTile("tile_set_depth", 1, {9}).OnTile("tile_set_visible", 1, {0}).OnTile("tile_set_scale", 1, {2, -1});
    k.OnTile("tile_set_blend", 1, {-16776961}).OnTile("tile_set_alpha", 1, {0.25});
    k.OnTile("tile_set_background", 1, {3});
    for (const char* name : getters) k.OnTile(name, 1, {});
    // A missing tile: reported, getters answer 0.
    k.Show("tile_get_x", {999}).Show("tile_set_alpha", {999, 1}).Show("tile_delete", {999});
    // The tile is looked up first, so the report says that it does not exist and the text is not
    // complained about.
    k.Show("tile_set_position", {999, "text", 1});
    // Layers of tiles by depth.
    k.Show("tile_layer_hide", {5}).OnTile("tile_get_visible", 1, {}).Show("tile_layer_show", {5});
    k.OnTile("tile_get_visible", 1, {}).Show("tile_layer_shift", {5, 10, -10}).OnTile("tile_get_x", 1, {});
    k.Show("tile_layer_depth", {5, 6}).OnTile("tile_get_depth", 1, {}).Show("tile_get_ids_at_depth", {6});
    // Both points miss. The tile added at 10.5, 20 was shifted to 20.5, 10 and is 8 wide, so it
    // ends at 28.5, left of 30; the one added at 100, 100 now starts at 110, 90.
    k.Show("tile_layer_find", {6, 30, 20}).Show("tile_layer_find", {6, 500, 500});
    // Nothing lies at that point, so nothing is deleted and the count stays at 4.
    k.Show("tile_layer_delete_at", {6, 30, 20}).Show("tile_get_count", {});
    // The two tiles brought to depth 6 go together, leaving 2.
    k.Show("tile_layer_delete", {6}).Show("tile_get_count", {});
    // Deleting the first in the list leaves the tile at depth -3, the only one no earlier call had
    // touched.
    k.OnTile("tile_delete", 0, {}).Show("tile_get_count", {}).Show("tile_get_ids", {});
    const std::vector<RoomTileDesc> tiles{{.x = 1, .y = 2, .background = 0, .width = 8, .height = 8, .depth = 4,
                                           .id = 10000001}};
    RoomDesc room;
    room.format = 1;
    room.tiles = tiles;
    HeaderDesc h;
    h.majorVersion = 1;
    const Printed p = RunGame(k, h, [](CArchiveWriter& w) { AddArt(w, false); }, room);
    EXPECT_EQ(p.output,
              "1\n{ { 10000001 },  }\n{ { 0 },  }\n10000001\n1\n10000001\n10000002\n10000003\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Background does not exist.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n-1\n"
              "4\n{ { 10000001,10000001,10000002,10000003 },  }\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\nIncorrect argument count\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "{ { 10000001,10000002 },  }\n{ { 0 },  }\n-1\n10000001\n10000001\n10000002\n10000003\n-1\n1\n0\n1\n"
              "2\n0\n0\n8\n8\n4\n1\n1\n1\n16777215\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n3.50\n-4\n1\n2\n3\n4\n9\n0\n2\n"
              "-1\n-16776961\n0.25\n3\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\nTile does not exist.\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\nTile does not exist.\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\nTile does not exist.\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\nTile does not exist.\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "0\n0\n0\n0\n0\n3.50\n0\n9\n{ { 10000001,10000002 },  }\n-1\n-1\n0\n4\n0\n2\n0\n1\n"
              "{ { 10000003 },  }\n");
    // The legacy tile calls write their errors to the output, so the log has no notice from them.
    EXPECT_EQ(p.notices, "");
}

} // namespace LayerBuiltins_e2e_test
