// A game's creation code makes square particles, steps its system once and
// draws it into a surface: the pixels read back show each particle where
// the update left it, in its type's colour, and nothing beside it.
#include "e2e/BuiltinCalls.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace Particle_e2e_test {

using namespace archive;

TEST(ParticleGameRun, SquareParticlesDrawWhereTheUpdateLeftThem)
{
    CBuiltinCalls c;
    c.Nums({32, 32}).Call("surface_create", 2).Drop();
    c.Call("part_system_create", 0).Drop();  // system 0
    c.Call("part_type_create", 0).Drop();    // type 0
    c.Nums({0, 2}).Call("part_type_shape", 2).Drop();
    c.Nums({0, 0.1, 0.1, 0, 0}).Call("part_type_size", 5).Drop();
    c.Nums({0, 255}).Call("part_type_colour1", 2).Drop();
    c.Nums({0, 10, 10, 0, 1}).Call("part_particles_create", 5).Drop();
    // The second particle moves 5 pixels right in the update.
    c.Nums({0, 5, 5, 0, 0}).Call("part_type_speed", 5).Drop();
    c.Nums({0, 10, 24, 0, 1}).Call("part_particles_create", 5).Drop();
    c.Num(0).Call("part_system_update", 1).Drop();
    c.Num(0).Call("surface_set_target", 1).Drop();
    c.Num(0).Call("draw_clear", 1).Drop();
    c.Num(0).Call("part_system_drawit", 1).Drop();
    c.Call("surface_reset_target", 0).Drop();
    const int probes[][2] = {{10, 10}, {20, 10}, {15, 24}, {10, 24}, {12, 22}, {18, 24}};
    for (const auto& p : probes) c.Nums({0, double(p[0]), double(p[1])}).Call("surface_getpixel", 3).Print();
    c.Num(0).Call("part_particles_count", 1).Print();

    HeaderDesc h;
    h.majorVersion = 2;
    h.windowWidth = 64;
    h.windowHeight = 48;
    const CGameRun::Result r = c.Run(h);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    std::istringstream lines(r.output);
    std::vector<double> v;
    for (std::string line; std::getline(lines, line);) {
        char* end = nullptr;
        const double d = std::strtod(line.c_str(), &end);
        if (!line.empty() && end && *end == '\0') v.push_back(d);
    }
    ASSERT_GE(v.size(), 7u) << r.output;
    const size_t at = v.size() - 7;
    EXPECT_EQ(v[at], 255) << "on the still particle";
    EXPECT_EQ(v[at + 1], 0) << "beside it";
    EXPECT_EQ(v[at + 2], 255) << "on the moved particle";
    EXPECT_EQ(v[at + 3], 0) << "where it started";
    EXPECT_EQ(v[at + 4], 255) << "inside its 6.4-pixel square";
    EXPECT_EQ(v[at + 5], 0) << "past its right edge";
    EXPECT_EQ(v[at + 6], 2);
}

TEST(ParticleGameRun, EffectsFillTheirOwnSystems)
{
    // The first effect makes the below system (id 0), then the above one.
    CBuiltinCalls c;
    c.Nums({3, 50, 50, 2, 255}).Call("effect_create_above", 5).Drop();  // a large firework
    c.Nums({0, 50, 50, 0, 255}).Call("effect_create_below", 5).Drop();  // a small explosion
    c.Num(0).Call("part_particles_count", 1).Print();
    c.Num(1).Call("part_particles_count", 1).Print();
    c.Num(35).Call("part_type_exists", 1).Print();
    c.Call("effect_clear", 0).Drop();
    c.Num(1).Call("part_particles_count", 1).Print();

    HeaderDesc h;
    h.majorVersion = 2;
    const CGameRun::Result r = c.Run(h);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    std::istringstream lines(r.output);
    std::vector<double> v;
    for (std::string line; std::getline(lines, line);) {
        char* end = nullptr;
        const double d = std::strtod(line.c_str(), &end);
        if (!line.empty() && end && *end == '\0') v.push_back(d);
    }
    ASSERT_GE(v.size(), 4u) << r.output;
    const size_t at = v.size() - 4;
    EXPECT_EQ(v[at], 21) << "20 explosion particles and the core";
    EXPECT_EQ(v[at + 1], 250);
    EXPECT_EQ(v[at + 2], 0) << "35 types, ids 0 to 34";
    EXPECT_EQ(v[at + 3], 0);
}

}  // namespace Particle_e2e_test
