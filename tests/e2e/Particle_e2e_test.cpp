// A game's creation code makes square particles, steps its system once and
// draws it into a surface: the pixels read back show each particle where
// the update left it, in its type's colour, and nothing beside it.
#include "e2e/BuiltinCalls.h"
#include "e2e/InputEvents.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Graphics/BuiltinImage_Shapes.h"
#include "Particle/Particle_Shape.h"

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

// The runner works out a shape's image the first time a particle of that
// shape is drawn. A star and a snowflake, full size and white on the black
// room, drawn by the room every frame for twenty frames: at every probe where
// the shape's own pixels are wholly covered or wholly clear for a pixel
// round, each frame shows white or the room, the first frame as the last.
TEST(ParticleGameRun, ShapesDrawTheirOwnPixelsInEveryFrame)
{
    struct Placed {
        int shape;
        double x, y;
    };
    const Placed placed[] = {{ParticleShape_Star, 48, 48}, {ParticleShape_Snow, 128, 48}};
    struct Probe {
        double x, y, expected;
    };
    std::vector<Probe> probes;
    for (const Placed& p : placed) {
        std::vector<uint32_t> pixels(size_t(BuiltinShape_Size) * BuiltinShape_Size);
        BuiltinImage_ShapePixels(p.shape, pixels.data());
        auto alpha = [&](int x, int y) { return pixels[size_t(y) * BuiltinShape_Size + size_t(x)] >> 24; };
        std::vector<Probe> lit, clear;
        for (int y = 2; y < 62; ++y)
            for (int x = 2; x < 62; ++x) {
                bool all = true, none = true;
                for (int ny = y - 1; ny <= y + 1; ++ny)
                    for (int nx = x - 1; nx <= x + 1; ++nx) {
                        all = all && alpha(nx, ny) == 255;
                        none = none && alpha(nx, ny) == 0;
                    }
                // Each shape sits centred on its particle, one room pixel a pixel.
                if (all) lit.push_back({p.x + x - 32, p.y + y - 32, 16777215.0});
                if (none) clear.push_back({p.x + x - 32, p.y + y - 32, 0.0});
            }
        // Eight of each, spread over the shape.
        for (const std::vector<Probe>* some : {&lit, &clear})
            for (size_t k = 0; k < 8 && !some->empty(); ++k) probes.push_back((*some)[k * some->size() / 8]);
        ASSERT_GE(lit.size(), 8u) << p.shape;
        ASSERT_GE(clear.size(), 8u) << p.shape;
    }

    constexpr int kFrames = 20;
    CEventGame game;
    game.room.width = 176;
    game.room.height = 96;
    game.room.colour = 0;
    CBuiltinCalls& create = game.On(0, 0);
    create.Call("part_system_create", 0).Drop();
    for (int type = 0; type < 2; ++type) {
        create.Call("part_type_create", 0).Drop();
        create.Nums({double(type), double(placed[type].shape)}).Call("part_type_shape", 2).Drop();
        create.Nums({double(type), 1, 1, 0, 0}).Call("part_type_size", 5).Drop();
        create.Nums({double(type), 16777215}).Call("part_type_colour1", 2).Drop();
        create.Nums({double(type), 1000, 1000}).Call("part_type_life", 3).Drop();
        create.Nums({0, placed[type].x, placed[type].y, double(type), 1}).Call("part_particles_create", 5).Drop();
    }
    create.Nums({0, kFrames}).Call("alarm_set", 2).Drop();
    game.On(2, 0).Call("game_end", 0).Drop();
    CBuiltinCalls& gui = game.On(8, 64);
    for (const Probe& p : probes) gui.Nums({0, p.x, p.y}).Call("surface_getpixel", 3).Print();

    HeaderDesc h;
    h.majorVersion = 2;
    h.windowWidth = 176;
    h.windowHeight = 96;
    CGameRun run;
    const CGameRun::Result r = run.Run(game.Game(h), BrantleSeconds(20));
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    const std::vector<double> v = PrintedNumbers(r.output);
    ASSERT_EQ(v.size() % probes.size(), 0u) << r.output;
    const size_t frames = v.size() / probes.size();
    ASSERT_GE(frames, size_t(kFrames - 1)) << r.output;
    for (size_t f = 0; f < frames; ++f)
        for (size_t i = 0; i < probes.size(); ++i)
            ASSERT_EQ(v[f * probes.size() + i], probes[i].expected)
                << "frame " << f << " at (" << probes[i].x << ", " << probes[i].y << ")";
}

}  // namespace Particle_e2e_test
