// A newer-format game puts particle systems on room layers by name, by id
// and by depth: the room's layer pass draws each system in its layer's
// place, read back from the application surface in the Draw GUI event.
#include "e2e/InputEvents.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace ParticleLayers_e2e_test {

using namespace archive;

namespace {

// The lines of the output that are numbers, in order.
// A type of square particles of that colour, side 64 × size, that stay put.
void SquareType(CBuiltinCalls& c, int type, double size, double colour)
{
    c.Call("part_type_create", 0).Drop();
    c.Nums({double(type), 2}).Call("part_type_shape", 2).Drop();
    c.Nums({double(type), size, size, 0, 0}).Call("part_type_size", 5).Drop();
    c.Nums({double(type), colour}).Call("part_type_colour1", 2).Drop();
}

} // namespace

TEST(ParticleLayerGameRun, SystemsDrawInTheirLayersPlaces)
{
    constexpr double Red = 255, Green = 65280, Blue = 16711680, Yellow = 65535;
    CEventGame game;
    CBuiltinCalls& create = game.On(0, 0);
    // From the back: a red fill over the whole room (300), then Under (250),
    // Mid (200) and Cover (150) holding particle systems; the instance's own
    // layer is at depth 0, where part_system_create puts a system.
    create.Text("Back").Num(300).Call("layer_create", 2).Drop();
    create.Text("Under").Num(250).Call("layer_create", 2).Drop();
    create.Text("Mid").Num(200).Call("layer_create", 2).Drop();
    create.Text("Cover").Num(150).Call("layer_create", 2).Drop();
    create.Text("Under").Call("layer_get_id", 1).Print();
    create.Text("Mid").Call("layer_get_id", 1).Print();
    create.Num(Red).Num(-1).Text("Back").Call("layer_background_create", 2).Call("layer_background_blend", 2).Drop();
    SquareType(create, 0, 0.25, Green);   // 16 × 16
    SquareType(create, 1, 0.5, Blue);     // 32 × 32
    SquareType(create, 2, 0.25, Yellow);
    SquareType(create, 3, 0.5, Yellow);
    create.Num(0).Text("mid").Call("part_system_create_layer", 2).Print();  // system 0, by name
    create.Num(0).Call("part_system_get_layer", 1).Print();                 // Mid
    create.Call("part_system_create", 0).Print();                           // system 1 at depth 0
    create.Text("Under").Call("layer_get_id", 1).Num(1).Call("part_system_layer", 2).Print();  // -1, yet moved
    create.Num(1).Call("part_system_get_layer", 1).Print();                 // Under
    create.Call("part_system_create", 0).Drop();                            // system 2
    create.Nums({2, 400}).Call("part_system_depth", 2).Drop();              // behind Back
    create.Nums({99, 0}).Call("part_system_create_layer", 2).Print();       // -1: no layer 99
    create.Call("part_system_create", 0).Drop();                            // system 3, cleared below
    create.Num(1).Text("Cover").Call("layer_get_id", 1).Call("part_system_create_layer", 2).Print();  // 4, by id
    create.Nums({0, 100, 100, 0, 1}).Call("part_particles_create", 5).Drop();
    create.Nums({0, 200, 100, 0, 1}).Call("part_particles_create", 5).Drop();
    create.Nums({1, 200, 100, 1, 1}).Call("part_particles_create", 5).Drop();  // a blue ring round the green
    create.Nums({2, 300, 100, 2, 1}).Call("part_particles_create", 5).Drop();  // hidden by Back
    create.Nums({3, 400, 100, 2, 1}).Call("part_particles_create", 5).Drop();
    create.Num(3).Call("part_system_clear", 1).Drop();
    create.Nums({3, 400, 100, 2, 1}).Call("part_particles_create", 5).Drop();  // kept but not drawn
    create.Nums({4, 100, 100, 3, 1}).Call("part_particles_create", 5).Drop();  // covers the first green

    CBuiltinCalls& gui = game.On(8, 64);
    gui.Num(0).Call("surface_get_width", 1).Print();
    const double probes[][2] = {{100, 100}, {200, 100}, {186, 100}, {300, 100}, {400, 100}, {150, 150}};
    for (const auto& p : probes) gui.Nums({0, p[0], p[1]}).Call("surface_getpixel", 3).Print();
    gui.Call("game_end", 0).Drop();

    HeaderDesc h;
    h.majorVersion = 2;
    h.windowWidth = 640;
    h.windowHeight = 480;
    CGameRun run;
    const CGameRun::Result r = run.Run(game.Game(h), 20);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    const std::vector<double> v = PrintedNumbers(r.output);
    ASSERT_GE(v.size(), 2u) << r.output;
    const double under = v[0], mid = v[1];
    // Surface 0 is the application surface, as wide as the window.
    const std::vector<double> expected{under, mid, 0, mid, 1, -1, under, -1, 4, 640,
                                       Yellow, Green, Blue, Red, Red, Red};
    EXPECT_EQ(v, expected) << r.output << r.debugOutput;
}

}  // namespace ParticleLayers_e2e_test
