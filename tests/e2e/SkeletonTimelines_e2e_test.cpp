// A game drawing six skeleton sprites with draw_skeleton_time into a
// surface, each twice: at rest and half way through an animation that
// reorders slots, turns an arm with IK, deforms a mesh, shears a bone,
// takes a clipping polygon away, or lays a bone along a path. The pixels read back are where the poses
// worked out by hand put the red and blue halves of the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "Animation/SkeletonTexts.h"
#include "e2e/InputEvents.h"

namespace SkeletonTimelines_e2e_test {

namespace {

constexpr int kRed = 255;  // as surface_getpixel gives colours
constexpr int kBlue = 16711680;
constexpr int kClear = 0;

// Page: left half red, right half blue.
std::string Atlas()
{
    return "\npage.png\nsize: 16,16\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n"
           "red\n  xy: 0, 0\n  size: 8, 16\nblue\n  xy: 8, 0\n  size: 8, 16\n";
}

// A do-nothing key pair giving "rest" its second of length.
const char* kRest = R"("rest": {"bones": {"root": {"rotate": [{"time": 0}, {"time": 1}]}}})";

// Blue over red; "swap" puts red on top.
std::string OrderJson()
{
    return std::string(R"({"bones": [{"name": "root"}],
      "slots": [{"name": "under", "bone": "root", "attachment": "red"},
                {"name": "over", "bone": "root", "attachment": "blue"}],
      "skins": {"default": {"under": {"red": {"width": 16, "height": 16}},
                            "over": {"blue": {"width": 16, "height": 16}}}},
      "animations": {)") + kRest + R"(, "swap": {"drawOrder": [
        {"time": 0, "offsets": [{"slot": "under", "offset": 1}]},
        {"time": 1, "offsets": [{"slot": "under", "offset": 1}]}]}}})";
}

// upper (16 long) then lower with a blue bar along it; the goal 16 right
// and 16 up. Without IK lower lies along x; "reach" bends it up to the goal.
std::string IkJson()
{
    return std::string(R"({"bones": [{"name": "root"}, {"name": "upper", "parent": "root", "length": 16},
        {"name": "lower", "parent": "upper", "x": 16, "length": 16},
        {"name": "goal", "parent": "root", "x": 16, "y": 16}],
      "ik": [{"name": "reach", "bones": ["upper", "lower"], "target": "goal", "mix": 0}],
      "slots": [{"name": "bar", "bone": "lower", "attachment": "blue"}],
      "skins": {"default": {"bar": {"blue": {"x": 8, "width": 16, "height": 4}}}},
      "animations": {)") + kRest + R"(, "reach": {"ik": {"reach": [{"time": 0}, {"time": 1}]}}}})";
}

// A red 16 x 16 mesh above and right of the root; "stretch" moves its right
// side 16 further right.
std::string DeformJson()
{
    return std::string(R"({"bones": [{"name": "root"}],
      "slots": [{"name": "m", "bone": "root", "attachment": "quad"}],
      "skins": {"default": {"m": {"quad": {"type": "mesh", "path": "red", "uvs": [0, 1, 1, 1, 1, 0, 0, 0],
        "triangles": [0, 1, 2, 2, 3, 0], "vertices": [0, 0, 16, 0, 16, 16, 0, 16]}}}},
      "animations": {)") + kRest + R"(, "stretch": {"deform": {"default": {"m": {"quad": [
        {"time": 0, "offset": 2, "vertices": [16, 0, 16, 0]},
        {"time": 1, "offset": 2, "vertices": [16, 0, 16, 0]}]}}}}}})";
}

// A red 16 x 16 square on "lean"; "lean" shears its y axis 45 degrees.
std::string ShearJson()
{
    return std::string(R"({"bones": [{"name": "root"}, {"name": "lean", "parent": "root"}],
      "slots": [{"name": "s", "bone": "lean", "attachment": "red"}],
      "skins": {"default": {"s": {"red": {"width": 16, "height": 16}}}},
      "animations": {)") + kRest + R"(, "lean": {"bones": {"lean": {"shear": [
        {"time": 0, "y": 45}, {"time": 1, "y": 45}]}}}}})";
}

// A red 32 x 32 square clipped to the triangle below its rising diagonal,
// then a small blue square up right, after the clipping's end slot; "open"
// takes the clipping attachment away.
std::string ClipJson()
{
    return std::string(R"({"bones": [{"name": "root"}],
      "slots": [{"name": "mask", "bone": "root", "attachment": "tri"},
                {"name": "inside", "bone": "root", "attachment": "red"},
                {"name": "after", "bone": "root", "attachment": "blue"}],
      "skins": {"default": {
        "mask": {"tri": {"type": "clipping", "end": "inside", "vertices": [-16, -16, 16, -16, -16, 16]}},
        "inside": {"red": {"width": 32, "height": 32}},
        "after": {"blue": {"x": 12, "y": 12, "width": 6, "height": 6}}}},
      "animations": {)") + kRest + R"(, "open": {"slots": {"mask": {"attachment": [
        {"time": 0, "name": null}, {"time": 1, "name": null}]}}}}})";
}

// A blue bar along "b1"; "follow" turns on a path constraint that stands
// b1 half way up a straight path 24 long rising from the root.
std::string PathJson()
{
    return std::string(R"({"bones": [{"name": "root"}, {"name": "b1", "parent": "root", "length": 16}],
      "path": [{"name": "follow", "bones": ["b1"], "target": "p", "position": 0.5, "rotateMix": 0,
                "translateMix": 0}],
      "slots": [{"name": "p", "bone": "root", "attachment": "rise"},
                {"name": "bar", "bone": "b1", "attachment": "blue"}],
      "skins": {"default": {"p": {"rise": {"type": "path", "vertexCount": 6,
                                           "vertices": [0, -1, 0, 0, 0, 8, 0, 16, 0, 24, 0, 25]}},
                            "bar": {"blue": {"x": 8, "width": 16, "height": 4}}}},
      "animations": {)") + kRest + R"(, "follow": {"path": {"follow": {"mix": [{"time": 0}, {"time": 1}]}}}}})";
}

archive::SpriteDesc Sprite(const std::string& json, const char* name)
{
    std::vector<uint32_t> page(256);
    for (int i = 0; i < 256; ++i) page[size_t(i)] = i % 16 < 8 ? 0xFFFF0000u : 0xFF0000FFu;
    archive::SpriteDesc s = SkeletonSpriteDesc(json, Atlas(), name);
    s.texture = ArchiveImage_Png(16, 16, page);
    return s;
}

struct Probe {
    const char* what;
    int x, y;
    int colour;
};

TEST(SkeletonTimelinesGameRun, PosesDrawWhereTheirTimelinesPutThem)
{
    CEventGame game;
    game.more = [](archive::CArchiveWriter& w) {
        archive::WriteSprites(w,
                              {Sprite(OrderJson(), "spr_order"), Sprite(IkJson(), "spr_ik"),
                               Sprite(DeformJson(), "spr_deform"), Sprite(ShearJson(), "spr_shear"),
                               Sprite(ClipJson(), "spr_clip"), Sprite(PathJson(), "spr_path")},
                              false);
    };
    // sprite, animation, x, y of each draw, half a second in.
    const struct {
        int sprite;
        const char* animation;
        int x, y;
    } draws[] = {
        {0, "rest", 16, 24}, {0, "swap", 48, 24},     {1, "rest", 80, 40},   {1, "reach", 128, 40},
        {2, "rest", 176, 40}, {2, "stretch", 216, 40}, {3, "rest", 24, 72},   {3, "lean", 64, 72},
        {4, "rest", 232, 72}, {4, "open", 280, 72},   {5, "rest", 120, 88}, {5, "follow", 170, 88},
    };
    const std::vector<Probe> probes = {
        {"order: blue on top", 16, 24, kBlue},
        {"order: red on top", 48, 24, kRed},
        {"IK off: lower along x", 104, 40, kBlue},
        {"IK off: nothing above the elbow", 96, 32, kClear},
        {"IK on: lower not along x", 152, 40, kClear},
        {"IK on: lower up to the goal", 144, 32, kBlue},
        {"deform off: the quad", 184, 32, kRed},
        {"deform off: nothing right of it", 200, 32, kClear},
        {"deform on: stretched right", 240, 32, kRed},
        {"shear off: right edge", 30, 68, kRed},
        {"shear off: nothing left", 14, 68, kClear},
        {"shear on: leaning left", 54, 68, kRed},
        {"shear on: right edge gone", 70, 68, kClear},
        {"clip: inside the triangle", 224, 80, kRed},
        {"clip: outside the triangle", 236, 68, kClear},
        {"clip: after the end slot", 244, 60, kBlue},
        {"no clip: inside", 272, 80, kRed},
        {"no clip: the whole square", 284, 68, kRed},
        {"no clip: after", 292, 60, kBlue},
        {"path off: the bar along x", 128, 88, kBlue},
        {"path on: the bar not along x", 178, 88, kClear},
        {"path on: the bar up the path", 170, 68, kBlue},
    };
    CBuiltinCalls& create = game.On(0, 0);
    create.Nums({320, 96}).Call("surface_create", 2).Drop();
    create.Num(0).Call("surface_set_target", 1).Drop();
    create.Num(0).Call("draw_clear", 1).Drop();
    for (const auto& d : draws) {
        // Arguments go on last first.
        create.Nums({0.5, double(d.x), double(d.y), 1, 1, 0, 16777215, 1}).Text("default").Text(d.animation);
        create.Num(d.sprite).Call("draw_skeleton_time", 11).Drop();
    }
    create.Call("surface_reset_target", 0).Drop();
    create.Text("pixels").Print();
    for (const Probe& p : probes) create.Nums({0, double(p.x), double(p.y)}).Call("surface_getpixel", 3).Print();
    create.Call("game_end", 0).Drop();
    archive::HeaderDesc h;
    h.majorVersion = 1;
    CGameRun run;
    const CGameRun::Result r = run.Run(game.Game(h), 20);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    std::istringstream lines(r.output);
    std::vector<std::string> out;
    for (std::string line; std::getline(lines, line);) out.push_back(line);
    const auto marker = std::find(out.begin(), out.end(), "pixels");
    ASSERT_GE(out.end() - marker, std::ptrdiff_t(probes.size()) + 1) << r.output << r.debugOutput;
    for (size_t i = 0; i < probes.size(); ++i)
        EXPECT_EQ(marker[std::ptrdiff_t(i) + 1], std::to_string(probes[i].colour))
            << probes[i].what << " at " << probes[i].x << ", " << probes[i].y;
}

}  // namespace

}  // namespace SkeletonTimelines_e2e_test
