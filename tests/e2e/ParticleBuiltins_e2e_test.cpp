// The particle builtins as a game meets them: types and their settings,
// systems, particles, emitters and the ready-made effects, called by a
// written game with ordinary and edge arguments (missing ids, a destroyed
// type, a layer that is not there, text where a number goes); every answer
// is printed, with the particle counts that show what the calls did.
#include "e2e/BuiltinCalls.h"

namespace ParticleBuiltins_e2e_test {

using namespace archive;

namespace {

// Records calls for the written game. Nothing runs while the chain is built, so the answers can
// only be checked from the printed output. Show and Count return this type so that they can be
// chained; a chain that has gone through Text, Num or Call has the base type and has to start
// again from k.
struct CParticleCalls : CBuiltinCalls {
    CParticleCalls& Show(const std::string& name, const std::vector<double>& args)
    {
        Nums(args);
        Call(name, uint16_t(args.size()));
        Print();
        return *this;
    }
    // Prints the live particles of one system, the visible effect of calls that themselves just
    // answer 0. A missing system counts as 0.
    CParticleCalls& Count(double system) { return Show("part_particles_count", {system}); }
};

// The calls as the creation code of a newer-format room with two layers,
// "Sparks" (id 7, depth 50) and "Smoke" (id 8, depth -20); the output after
// the first mark, as above.
std::string PrintedOnLayers(CParticleCalls& k)
{
    HeaderDesc h;
    h.majorVersion = 2;
    h.roomOrder = {0};
    // The test has already recorded its opening mark and its calls, so this is the closing mark.
    k.Text("@mark").Print();
    CArchiveWriter w = MinimalArchive(h, {});
    // The only code entry, which is why the room below names creation code 0. The later text
    // patching needs this same list together with the starts returned for it.
    const std::vector<CCallCode> code{{"brl_RoomCC_first_Create", &k}};
    const std::vector<Label> starts = WriteCallCode(w, code);
    RoomDesc room{.name = "first", .creationCode = 0, .format = 2};
    room.layers = {RoomLayerDesc{.name = "Sparks", .id = 7, .type = 2, .depth = 50},
                   RoomLayerDesc{.name = "Smoke", .id = 8, .type = 2, .depth = -20}};
    WriteRooms(w, {room});
    PatchCallTexts(w, code, starts);
    CGameRun run;
    const std::string output = run.Run(w, 30).output;
    const size_t from = output.find("@mark\n");
    // Returning the whole output makes the comparison fail with the run's own messages in view.
    if (from == std::string::npos) return "(no mark)\n" + output;
    size_t to = output.rfind("@mark\n");
    // With a single mark, as when the run stops before the closing one, the last mark is also the
    // first, and the rest of the output is taken.
    if (to == from) to = output.size();
    // 6 is the length of the mark with its newline.
    return output.substr(from + 6, to - from - 6);
}

} // namespace

TEST(ParticleBuiltinsRun, TypesSystemsEmittersAndEffectsAnswerAsBefore)
{
    CParticleCalls k;
    k.Text("@mark").Print();
    // Types: two made, one destroyed; every setter on the first.
    k.Show("part_type_create", {}).Show("part_type_create", {});
    // Ids are handed out from 0, so 0 and 1 exist, while 7 and -1 answer 0. Type 1 answers 0 once
    // destroyed and stays missing for the particle calls further down.
    k.Show("part_type_exists", {0}).Show("part_type_exists", {1}).Show("part_type_exists", {7});
    k.Show("part_type_exists", {-1}).Show("part_type_destroy", {1}).Show("part_type_exists", {1});
    k.Show("part_type_shape", {0, 1}).Show("part_type_sprite", {0, -1, 1, 0, 1});
    k.Show("part_type_size", {0, 1, 2, 0.5, 0.25}).Show("part_type_scale", {0, 2, 3});
    k.Show("part_type_life", {0, 30, 60}).Show("part_type_step", {0, 1, 0});
    k.Show("part_type_death", {0, 2, 0}).Show("part_type_speed", {0, 1, 2, -0.1, 0});
    k.Show("part_type_direction", {0, 0, 360, 1, 2}).Show("part_type_orientation", {0, 0, 90, 1, 0, 1});
    k.Show("part_type_gravity", {0, 0.2, 270});
    k.Show("part_type_color_mix", {0, 255, 65280}).Show("part_type_colour_mix", {0, 255, 65280});
    k.Show("part_type_color_rgb", {0, 0, 255, 10, 20, 30, 40});
    k.Show("part_type_colour_rgb", {0, 0, 255, 10, 20, 30, 40});
    k.Show("part_type_color_hsv", {0, 0, 255, 10, 20, 30, 40});
    k.Show("part_type_colour_hsv", {0, 0, 255, 10, 20, 30, 40});
    k.Show("part_type_color1", {0, 16777215}).Show("part_type_colour1", {0, -1});
    k.Show("part_type_color2", {0, 255, 65280}).Show("part_type_colour2", {0, 255, 65280});
    k.Show("part_type_color3", {0, 1, 2, 3}).Show("part_type_color", {0, 1, 2, 3});
    k.Show("part_type_colour3", {0, 1, 2, 3}).Show("part_type_colour", {0, 1, 2, 3});
    k.Show("part_type_alpha1", {0, 0.5}).Show("part_type_alpha2", {0, 1, 0});
    k.Show("part_type_alpha3", {0, 1, 0.5, 0}).Show("part_type_alpha", {0, 1, 0.5, 0});
    k.Show("part_type_blend", {0, 1}).Show("part_type_shape", {9, 1}).Show("part_type_clear", {0});
    // The clear just above drops the earlier step and death settings, which would spawn extra
    // particles. A fixed life of 100 steps then outlasts the few updates below, so the counts
    // change only through the calls under test.
    k.Show("part_type_life", {0, 100, 100});
    // Systems and their settings.
    k.Show("part_system_create", {}).Show("part_system_exists", {0}).Show("part_system_exists", {3});
    k.Show("part_system_draw_order", {0, 1}).Show("part_system_depth", {0, -5});
    k.Show("part_system_position", {0, 4.5, -3}).Show("part_system_automatic_update", {0, 0});
    // With automatic update and drawing off, the system steps and draws when the calls below ask
    // for it.
    k.Show("part_system_automatic_draw", {0, 0});
    // Particles: made, counted, stepped, cleared; none in a missing system.
    k.Show("part_particles_create", {0, 10, 20, 0, 5}).Count(0);
    // The counts build up as 5, then 5 + 3 = 8, then 8 + 2 = 10.
    k.Show("part_particles_create_color", {0, 10, 20, 0, 255, 3}).Count(0);
    k.Show("part_particles_create_colour", {0, 10, 20, 0, -1, 2}).Count(0);
    // Type 1 was destroyed, so a message is printed and the count stays 10. Amounts of 0 and -3 on
    // the next line also add nothing, but without a message.
    k.Show("part_particles_create", {0, 10, 20, 1, 4}).Count(0);
    k.Show("part_particles_create", {0, 10, 20, 0, 0}).Show("part_particles_create", {0, 10, 20, 0, -3}).Count(0);
    k.Show("part_particles_create", {6, 10, 20, 0, 5}).Count(6);
    k.Show("part_system_update", {0}).Count(0).Show("part_system_drawit", {0});
    k.Show("part_particles_clear", {0}).Count(0);
    // Emitters: bursts add particles, a stream adds them as the system steps.
    k.Show("part_emitter_create", {0}).Show("part_emitter_create", {0}).Show("part_emitter_create", {5});
    k.Show("part_emitter_exists", {0, 0}).Show("part_emitter_exists", {0, 1}).Show("part_emitter_exists", {0, 4});
    k.Show("part_emitter_region", {0, 0, 0, 100, 0, 50, 1, 2});
    k.Show("part_emitter_burst", {0, 0, 0, 6}).Count(0);
    // The stream adds nothing until the system steps: 6 from the burst plus 2 from one update
    // gives 8.
    k.Show("part_emitter_stream", {0, 1, 0, 2}).Show("part_system_update", {0}).Count(0);
    // Clearing emitter 1 stops its stream, so another update leaves 8 instead of reaching 10.
    k.Show("part_emitter_clear", {0, 1}).Show("part_system_update", {0}).Count(0);
    k.Show("part_emitter_destroy", {0, 0}).Show("part_emitter_exists", {0, 0});
    k.Show("part_emitter_destroy_all", {0}).Show("part_emitter_exists", {0, 1});
    k.Show("part_system_clear", {0}).Count(0);
    // Layers: a layer the room does not have.
    k.Show("part_system_get_layer", {0});
    // Single pushes go last argument first, so this call is system 0 with layer "nowhere". All six
    // answers in this group are -1.
    k.Text("nowhere").Num(0).Call("part_system_layer", 2).Print();
    k.Num(0).Text("nowhere").Call("part_system_create_layer", 2).Print();
    k.Text("nowhere").Call("part_system_create_layer", 1).Print();
    k.Show("part_system_create_layer", {12345, 1}).Show("part_system_get_layer", {0});
    // Effects: the ready-made systems below and above.
    k.Show("effect_create_below", {0, 50, 50, 1, 255}).Show("effect_create_above", {3, 60, 40, 2, 65280});
    k.Show("effect_create_above", {99, 0, 0, 0, 0}).Show("effect_clear", {});
    k.Show("part_system_destroy", {0}).Show("part_system_exists", {0}).Count(0);
    // The destroyed system's id is free again, so this prints 0 and not a new number.
    k.Show("part_system_create", {});
    // Text where a number goes: reported.
    k.Nums({0.5, 0.5, 2}).Text("big").Num(0).Call("part_type_size", 5).Print();
    EXPECT_EQ(PrintedBetweenMarks(k),
              "0\n1\n1\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"
              "0\n0\n0\n0\n0\n0\n0\n0\n0\n1\n0\n0\n0\n0\n0\n0\n0\n5\n0\n8\n0\n10\n"
              "part_particles_create :: particle type does not exist!\n0\n10\n0\n0\n10\n"
              "part_particles_create :: particle system does not exist!\n0\n0\n0\n10\n0\n0\n0\n0\n1\n-1\n1\n1\n0\n"
              "0\n0\n6\n0\n0\n8\n0\n0\n8\n0\n0\n0\n0\n0\n0\n-1\n-1\n-1\n-1\n-1\n-1\n0\n0\n0\n0\n0\n0\n0\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "FATAL ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "part_type_size argument 2 incorrect type (string) expecting a Number (ZuGF)\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n");
}

TEST(ParticleBuiltinsRun, SystemsOnLayersAnswerAsBefore)
{
    CParticleCalls k;
    k.Text("@mark").Print();
    k.Num(0).Text("Sparks").Call("part_system_create_layer", 2).Print();  // system 0
    k.Show("part_system_get_layer", {0}).Show("part_system_create_layer", {8, 1});  // system 1
    k.Show("part_system_get_layer", {1}).Show("part_system_create_layer", {9, 1});
    // part_system_layer prints -1 whether or not the move worked, so each one is followed by a
    // query. Here system 0 goes from layer 7 to 8.
    k.Text("Smoke").Num(0).Call("part_system_layer", 2).Print();
    k.Show("part_system_get_layer", {0}).Show("part_system_layer", {1, 7}).Show("part_system_get_layer", {1});
    // The room has no "Fog" layer, so system 1 stays on layer 7.
    k.Text("Fog").Num(1).Call("part_system_layer", 2).Print();
    k.Show("part_system_get_layer", {1}).Show("part_system_layer", {5, 8});
    // Setting a depth takes the system off its layer: the query gives -1 although 50 is also the
    // depth of "Sparks".
    k.Show("part_system_depth", {0, 50}).Show("part_system_get_layer", {0});
    k.Show("part_system_create", {}).Show("part_system_get_layer", {2});
    // No type has been made yet in this run, so the first attempt prints a message and adds
    // nothing. The same call after part_type_create gives the count of 3.
    k.Show("part_particles_create", {0, 5, 5, 0, 3}).Show("part_type_create", {});
    k.Show("part_particles_create", {0, 5, 5, 0, 3}).Show("part_particles_count", {0});
    k.Show("part_system_destroy", {0}).Show("part_system_exists", {0}).Show("part_system_exists", {1});
    // The form with the layer alone reuses the id freed by the destroy, so system 0 is back, on
    // layer 7.
    k.Text("Sparks").Call("part_system_create_layer", 1).Print();
    k.Show("part_system_get_layer", {0});
    EXPECT_EQ(PrintedOnLayers(k),
              "0\n7\n1\n8\n-1\n-1\n8\n-1\n7\n-1\n7\n-1\n0\n-1\n2\n-1\n"
              "part_particles_create :: particle type does not exist!\n0\n0\n0\n3\n0\n0\n1\n0\n7\n");
}

// Particles drawn into a surface by part_system_drawit and read back: a red
// square type at (8, 8), the same type tinted green at (24, 8), an additive
// half-alpha type over both at (16, 24), and the pixels around them.
TEST(ParticleBuiltinsRun, DrawnParticlesReadBackFromASurface)
{
    CParticleCalls k;
    k.Text("@mark").Print();
    // Discards the answers of the setup calls, so the output holds the ten probed pixels and
    // nothing else.
    const auto drop = [&k](const std::string& name, const std::vector<double>& args) {
        k.Nums(args).Call(name, uint16_t(args.size())).Drop();
    };
    drop("surface_create", {32, 32});
    drop("part_type_create", {});
    drop("part_type_shape", {0, 1});  // a square
    // At this size the square covers 8 pixels, from 4 before its centre to 3 after it: around (8,
    // 8), the probe at (10, 10) is red and the one at (12, 8) is empty.
    drop("part_type_size", {0, 0.125, 0.125, 0, 0});
    drop("part_type_colour1", {0, 0x0000FF});
    drop("part_type_life", {0, 100, 100});
    drop("part_type_create", {});
    drop("part_type_shape", {1, 1});
    drop("part_type_size", {1, 0.125, 0.125, 0, 0});
    // Colours keep red in the low byte, so this is blue and 0x0000FF above is red.
    drop("part_type_colour1", {1, 0xFF0000});
    drop("part_type_alpha1", {1, 0.5});
    drop("part_type_blend", {1, 1});
    drop("part_type_life", {1, 100, 100});
    drop("part_system_create", {});
    drop("part_system_automatic_draw", {0, 0});
    drop("part_particles_create", {0, 8, 8, 0, 1});
    drop("part_particles_create_colour", {0, 24, 8, 0, 0x00FF00, 1});
    drop("part_particles_create", {0, 16, 24, 0, 1});
    // Made after the red particle at the same spot so that it blends over it. Adding half of blue
    // to red gives 0x7F00FF, printed as 8323327; ordinary blending would have dimmed the red.
    drop("part_particles_create", {0, 16, 24, 1, 1});
    drop("surface_set_target", {0});
    // Clearing to 0 gives the probes outside the squares a known value.
    drop("draw_clear", {0});
    drop("part_system_drawit", {0});
    drop("surface_reset_target", {});
    const int probes[][2] = {{8, 8},  {6, 6},   {10, 10}, {12, 8}, {24, 8},
                             {21, 8}, {16, 24}, {16, 20}, {0, 0},  {31, 31}};
    for (const auto& p : probes) k.Show("surface_getpixel", {0, double(p[0]), double(p[1])});
    EXPECT_EQ(PrintedBetweenMarks(k), "255\n255\n255\n0\n65280\n65280\n8323327\n8323327\n0\n0\n");
}

} // namespace ParticleBuiltins_e2e_test
