// The crew's and the capsules' skeletal sprites as the game meets them: each
// is a skeleton with the animations and skins the crew and capsule code ask
// for, each animation as many frames long as that code counts on at 60 a
// second, and a member posed at the game's scale 0.5 is hit at its chest and
// missed just above its head, walking, at the axe's last stroke and lying
// dead.
#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Animation/Kit/SkSkeleton.h"
#include "Animation/SkeletonInstance.h"
#include "Animation/SkeletonKitState.h"
#include "Code/Builtin_Table.h"
#include "Code/RValue.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/ReadBack.h"
#include "Graphics/Surface.h"
#include "Graphics/TextureList.h"
#include "Graphics_API/ImageCodec.h"
#include "Object/Instance.h"
#include "Platform/MemoryManager.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Table.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace CrewRigs_test {

namespace {

using vg::CVarnholtGame;

// A builtin's result: a real, or a text.
struct Result {
    double real = -1;
    std::string text;
};

Result Call(const char* name, std::vector<RValue> args, CInstance* self = nullptr)
{
    std::vector<RValue*> pointers;
    for (RValue& v : args) pointers.push_back(&v);
    RValue r;
    RValue_SetReal(&r, -1);
    int32_t id = -1;
    if (!Builtin_FindByName(name, &id)) {
        ADD_FAILURE() << "no builtin " << name;
        return {};
    }
    Builtin_CallById(self, self, &r, int32_t(args.size()), id, pointers.data());
    Result out;
    if (RValue_Kind(&r) == VALUE_STRING) out.text = RValue_GetText(&r);
    else out.real = kit::Num(r);
    RValue_Release(&r);
    for (RValue& v : args) RValue_Release(&v);
    return out;
}

RValue N(double v)
{
    RValue r;
    RValue_SetReal(&r, v);
    return r;
}

RValue S(const char* text)
{
    RValue r;
    RValue_SetUndefined(&r);
    RValue_InitString(&r, text);
    return r;
}

// The names a sprite's skeleton lists (skeleton_animation_list or
// skeleton_skin_list).
std::set<std::string> Names(const char* builtin, int sprite)
{
    const double list = Call("ds_list_create", {}).real;
    Call(builtin, {N(sprite), N(list)});
    std::set<std::string> names;
    const int n = int(Call("ds_list_size", {N(list)}).real);
    for (int k = 0; k < n; ++k) names.insert(Call("ds_list_find_value", {N(list), N(k)}).text);
    Call("ds_list_destroy", {N(list)});
    return names;
}

const int kCrew[] = {varnholt::spr_halun, varnholt::spr_mireva, varnholt::spr_brek,    varnholt::spr_nyra,
                     varnholt::spr_olva,  varnholt::spr_dorvick, varnholt::spr_corb, varnholt::spr_ravmund};

class VarnholtCrewRigs : public CVarnholtGame {
protected:
    // An instance showing the sprite, placed at (x, y) at the crew's scale.
    CInstance* Show(int sprite, double scale)
    {
        if (m_shown < 0) m_shown = Call("instance_create", {N(1000), N(800), N(varnholt::obj_capsule_front)}).real;
        CInstance* i = Instance("obj_capsule_front");
        i->FreeSkeleton();
        i->m_spriteIndex = sprite;
        i->m_x = 1000;
        i->m_y = 800;
        i->m_imageXScale = i->m_imageYScale = float(scale);
        i->m_imageIndex = 0;
        i->m_bboxDirty = 1;
        return i;
    }
    double m_shown = -1;
};

// Every skeleton the game's code names, with the frame counts it relies on.
TEST_F(VarnholtCrewRigs, CrewAndCapsulesAreSkeletonsWithTheirAnimationsSkinsAndLengths)
{
    Start();
    // At least this many frames: the felling's strokes and its end, the
    // delivery sound after 60, the harvest after 20, the last six frames of
    // a death; about 1,006 frames make one load per felling.
    const struct {
        const char* name;
        int least, most;
    } crewAnimations[] = {
        {"walk", 2, 600},       {"idle_1", 2, 600},      {"timberman", 1000, 1012}, {"botanic", 27, 600},
        {"unload", 67, 600},    {"food", 2, 600},        {"sitting_loop", 2, 600},  {"death_1", 7, 600},
        {"death_2", 7, 600},    {"death_1_perm", 1, 600}, {"death_2_perm", 1, 600},
    };
    std::set<std::string> crewNames, crewSkins = {"inside_1", "inside_2", "suit"};
    for (const auto& a : crewAnimations) crewNames.insert(a.name);
    for (int sprite : kCrew) {
        SCOPED_TRACE(Call("sprite_get_name", {N(sprite)}).text);
        const CSprite* s = Sprite_Get(sprite);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->m_kind, SpriteKind_Skeleton);
        const std::set<std::string> animations = Names("skeleton_animation_list", sprite);
        EXPECT_TRUE(std::includes(animations.begin(), animations.end(), crewNames.begin(), crewNames.end()));
        const std::set<std::string> skins = Names("skeleton_skin_list", sprite);
        EXPECT_TRUE(std::includes(skins.begin(), skins.end(), crewSkins.begin(), crewSkins.end()));
        // The figure's box with the root at the feet: the body's centre lies 9 units right of it.
        EXPECT_EQ(Call("sprite_get_height", {N(sprite)}).real, Call("sprite_get_yoffset", {N(sprite)}).real);
        EXPECT_EQ(Call("sprite_get_width", {N(sprite)}).real / 2 - Call("sprite_get_xoffset", {N(sprite)}).real, 9);
        CInstance* self = Show(sprite, 0.5);
        for (const auto& a : crewAnimations) {
            const double frames = Call("skeleton_animation_get_frames", {S(a.name)}, self).real;
            EXPECT_GE(frames, a.least) << a.name;
            EXPECT_LE(frames, a.most) << a.name;
        }
    }
    const struct {
        int sprite;
        const char* prefix;
    } capsules[] = {{varnholt::spr_capsule_back, "back_"}, {varnholt::spr_capsule_front, "front_"}};
    for (const auto& c : capsules) {
        SCOPED_TRACE(c.prefix);
        EXPECT_EQ(Sprite_Get(c.sprite)->m_kind, SpriteKind_Skeleton);
        EXPECT_EQ(Call("sprite_get_width", {N(c.sprite)}).real, 117);
        EXPECT_EQ(Call("sprite_get_height", {N(c.sprite)}).real, 461);
        EXPECT_EQ(Call("sprite_get_xoffset", {N(c.sprite)}).real, 56);
        EXPECT_EQ(Call("sprite_get_yoffset", {N(c.sprite)}).real, 193);
        CInstance* self = Show(c.sprite, 1);
        for (int k = 0; k < 4; ++k) {
            const std::string name = c.prefix + std::to_string(k);
            EXPECT_GT(Call("skeleton_animation_get_frames", {S(name.c_str())}, self).real, 5) << name;
        }
    }
    // The back half is hovered as a facility: anywhere on the capsule, not
    // above it.
    CInstance* capsule = Show(varnholt::spr_capsule_back, 1);
    Call("skeleton_animation_set", {S("back_2")}, capsule);
    const struct {
        double dx, dy;
        bool hit;
    } points[] = {{0, 0, true}, {0, -180, true}, {0, 250, true}, {-50, 100, true}, {0, -203, false}, {75, 0, false}};
    for (const auto& p : points)
        EXPECT_EQ(Call("position_meeting", {N(capsule->m_x + p.dx), N(capsule->m_y + p.dy), N(m_shown)}).real,
                  p.hit ? 1 : 0)
            << p.dx << ", " << p.dy;
}

// Pointer tests against each member's posed body: the chest is inside, 10
// px above the head is outside, in each skin and in every pose the game
// tests, facing either way.
TEST_F(VarnholtCrewRigs, APosedMemberIsHitAtItsChestAndMissedAboveItsHead)
{
    Start();
    const struct {
        const char* animation;
        float frame;
    } poses[] = {{"walk", 0}, {"walk", 37}, {"timberman", 946}, {"death_1_perm", 0}, {"death_2_perm", 12}};
    for (int sprite : kCrew)
        for (const char* skin : {"inside_1", "inside_2", "suit"})
            for (const auto& p : poses)
                for (double facing : {0.5, -0.5}) {
                    SCOPED_TRACE(std::to_string(sprite) + " " + skin + " " + p.animation + " " + std::to_string(p.frame) +
                                 (facing < 0 ? " facing left" : " facing right"));
                    CInstance* self = Show(sprite, 0.5);
                    self->m_imageXScale = float(facing);
                    Call("skeleton_skin_set", {S(skin), N(0)}, self);
                    Call("skeleton_animation_set", {S(p.animation)}, self);
                    self->m_imageIndex = p.frame;
                    self->m_bboxDirty = 1;
                    const double id = m_shown;
                    // Posed as the tests pose it, the bones give the points.
                    self->GetSkeleton()->Pose(int32_t(p.frame), self->m_x, self->m_y, self->m_imageXScale,
                                              self->m_imageYScale, 0, self);
                    SkSkeleton* skeleton = self->GetSkeleton()->Kit()->skeleton.get();
                    skeleton->UpdateWorldTransform();
                    const SkBone* chest = skeleton->FindBone("chest");
                    const SkBone* head = skeleton->FindBone("head");
                    ASSERT_TRUE(chest && head);
                    // The head's middle lies 40 units along its bone, and it
                    // reaches 42 units from there: 21 px at scale 0.5.
                    const double headX = head->worldX + head->a * 40, headY = head->worldY + head->c * 40;
                    EXPECT_EQ(Call("position_meeting", {N(chest->worldX), N(chest->worldY), N(id)}).real, 1);
                    EXPECT_EQ(Call("position_meeting", {N(headX), N(headY - 21 - 10), N(id)}).real, 0);
                    // The head itself is within the body's box too.
                    EXPECT_EQ(Call("position_meeting", {N(headX), N(headY), N(id)}).real, 1);
                }
}

// The crew and the capsules as they are drawn: every member in every skin
// stands on its feet walking through a whole stride, at the axe's stroke and
// lying dead, wears a snow suit of its own colour, and the member lying in a
// capsule is seen through its front half. With VARNHOLT_SHOTS=1 each sheet
// is saved in the test folder as a picture ("rig_<member>.png",
// "rig_capsule.png").

// A surface's pixels (0xAARRGGBB, top row first), saved as a picture of
// that name in the test folder when pictures are asked for.
struct Sheet {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(double x, double y) const
    {
        const int ix = int(x), iy = int(y);
        return ix < 0 || iy < 0 || ix >= width || iy >= height ? 0 : pixels[size_t(iy) * size_t(width) + size_t(ix)];
    }
    bool Solid(double x, double y) const { return (At(x, y) >> 24) > 128; }
    // The lowest and the highest row with a solid pixel in the rectangle
    // [x0, x1) x [y0, y1); -1 for none.
    int LowestSolid(int x0, int x1, int y0, int y1) const
    {
        for (int y = std::min(height, y1) - 1; y >= std::max(0, y0); --y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
                if (Solid(x, y)) return y;
        return -1;
    }
    int RightmostSolid(int x0, int x1, int y0, int y1) const
    {
        for (int x = std::min(width, x1) - 1; x >= std::max(0, x0); --x)
            for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
                if (Solid(x, y)) return x;
        return -1;
    }
    int HighestSolid(int x0, int x1, int y0, int y1) const
    {
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
                if (Solid(x, y)) return y;
        return -1;
    }
};

Sheet ReadSurface(int surface, int width, int height, const std::string& png)
{
    Sheet s;
    s.width = width;
    s.height = height;
    PlatformTexture* texture = TextureList_GetHandle(SurfaceTable_GetTexture(surface));
    if (!texture) {
        ADD_FAILURE() << "no surface " << surface;
        return s;
    }
    uint32_t* block = D3DTexture_ReadPixels(texture, 0, 0, width, height);
    if (!block) {
        ADD_FAILURE() << "nothing read back";
        return s;
    }
    s.pixels.assign(block, block + size_t(width) * size_t(height));
    MemoryManager_Free(block);
    if (!CVarnholtGame::ShotsWanted()) return s;
    std::vector<uint32_t> rgba = s.pixels;
    Image_SwapRedBlue(rgba.data(), rgba.size());
    std::vector<uint8_t> encoded;
    if (PNG_Encode(rgba.data(), width, height, encoded))
        std::ofstream(::testing::TempDir() + png, std::ios::binary)
            .write(reinterpret_cast<const char*>(encoded.data()), std::streamsize(encoded.size()));
    return s;
}

constexpr double kScale = 0.5;

class VarnholtCrewRigDrawing : public CVarnholtGame {
protected:
    // Draws into the surface, cleared first, through the calls given.
    template <class F>
    Sheet Draw(int width, int height, const std::string& png, F draw)
    {
        const int surface = int(Call("surface_create", {N(width), N(height)}).real);
        Call("surface_set_target", {N(surface)});
        Call("draw_clear_alpha", {N(0), N(0)});
        draw();
        Call("surface_reset_target", {});
        Sheet s = ReadSurface(surface, width, height, png);
        Call("surface_free", {N(surface)});
        return s;
    }
    static void Skeleton(int sprite, const char* animation, const char* skin, double frame, double x, double y,
                         double scale = kScale)
    {
        Call("draw_skeleton", {N(sprite), S(animation), S(skin), N(frame), N(x), N(y), N(scale), N(scale), N(0),
                               N(0xFFFFFF), N(1)});
    }
};

TEST_F(VarnholtCrewRigDrawing, MembersAndCapsulesAreDrawnInEverySkinAndPose)
{
    vg::GameOptions o;
    o.pixels = true;
    Start(o);
    const std::pair<int, const char*> crew[] = {
        {varnholt::spr_halun, "halun"}, {varnholt::spr_mireva, "mireva"},   {varnholt::spr_brek, "brek"},
        {varnholt::spr_nyra, "nyra"},   {varnholt::spr_olva, "olva"},       {varnholt::spr_dorvick, "dorvick"},
        {varnholt::spr_corb, "corb"},   {varnholt::spr_ravmund, "ravmund"},
    };
    const char* skins[] = {"inside_1", "inside_2", "suit"};
    // A sheet per member: a row per skin; walking through its stride (five
    // frames of sixty), at the axe's last stroke, then lying dead both ways
    // (a body lies 220 px long).
    constexpr int ground = 300, rowHeight = 330;
    struct Pose {
        const char* animation;
        double frame;
        int width;
        double x = 0;
    };
    std::vector<Pose> poses;
    for (int f = 0; f < 60; f += 12) poses.push_back({"walk", double(f), 120});
    poses.push_back({"timberman", 931, 200});
    poses.push_back({"timberman", 946, 360});
    poses.push_back({"death_1_perm", 0, 300});
    poses.push_back({"death_2_perm", 0, 400});
    int width = 0;
    for (Pose& p : poses) {
        p.x = width + p.width / 2.0;
        width += p.width;
    }
    const int height = rowHeight * 3;
    std::set<uint32_t> suits;
    for (const auto& one : crew) {
        // (Named, not bound: a lambda below uses them.)
        const auto sprite = one.first;
        const char* const name = one.second;
        SCOPED_TRACE(name);
        const Sheet s = Draw(width, height, std::string("rig_") + name + ".png", [&] {
            for (int k = 0; k < 3; ++k)
                for (const Pose& p : poses) Skeleton(sprite, p.animation, skins[k], p.frame, p.x, rowHeight * k + ground);
        });
        std::map<std::string, uint32_t> chest;
        for (int k = 0; k < 3; ++k) {
            const int y0 = rowHeight * k + ground;
            for (size_t n = 0; n < poses.size(); ++n) {
                const Pose& p = poses[n];
                SCOPED_TRACE(std::string(skins[k]) + " " + p.animation + " " + std::to_string(p.frame));
                const int left = int(p.x) - p.width / 2, right = int(p.x) + p.width / 2;
                // Feet (or the body) on the ground: the lowest drawn row within a few pixels of the root.
                EXPECT_NEAR(s.LowestSolid(left, right, y0 - 300, y0 + 20), y0, p.animation[0] == 'd' ? 8 : 4);
                const int highest = s.HighestSolid(left, right, y0 - 300, y0 + 20);
                const std::string animation = p.animation;
                if (animation == "walk") {
                    // Standing: the head's top 220 px up (440 units at 0.5), the chest solid.
                    EXPECT_NEAR(highest, y0 - 220, 8);
                    EXPECT_TRUE(s.Solid(p.x + 4.5, y0 - 150));
                    if (n == 0) chest[skins[k]] = s.At(p.x + 4.5 + 8, y0 - 150) & 0xFFFFFFu;
                } else if (p.frame == 931) {
                    // A quarter second before the stroke the axe is raised over the head.
                    EXPECT_LT(highest, y0 - 240);
                } else if (p.frame == 946) {
                    // At the stroke it reaches out in front, well past the arms' length.
                    EXPECT_GT(s.RightmostSolid(left, right, y0 - 300, y0 + 20), p.x + 60);
                    EXPECT_GT(highest, y0 - 230);
                } else {
                    // Lying: no part of the body more than 60 px off the ground.
                    EXPECT_GT(highest, y0 - 60);
                }
            }
        }
        // The snow suit is another colour than the clothes worn inside.
        EXPECT_NE(chest["suit"], chest["inside_1"]);
        EXPECT_NE(chest["suit"], chest["inside_2"]);
        suits.insert(chest["suit"]);
    }
    // One look per member: eight suits of eight colours.
    EXPECT_EQ(suits.size(), 8u);

    // Back half, the member (as the crew lie in it: feet 220 px below the
    // capsule's origin), front half; closing through "_1", then closed "_2".
    const std::vector<std::pair<int, double>> steps = {{0, 0}, {1, 0}, {1, 20}, {1, 40}, {1, 59}, {2, 0}, {2, 60}, {3, 30}};
    constexpr int cell = 130, top = 200;
    auto sheet = [&](bool member, const std::string& png) {
        return Draw(cell * int(steps.size()), 480 + top, png, [&] {
            for (size_t k = 0; k < steps.size(); ++k) {
                const double x = cell * (double(k) + 0.5), y = top;
                const std::string n = std::to_string(steps[k].first);
                Skeleton(varnholt::spr_capsule_back, ("back_" + n).c_str(), "", steps[k].second, x, y, 1);
                if (member) Skeleton(varnholt::spr_brek, "idle_1", "inside_1", 0, x - 4.5, y + 220);
                Skeleton(varnholt::spr_capsule_front, ("front_" + n).c_str(), "", steps[k].second, x, y, 1);
            }
        });
    };
    const Sheet with = sheet(true, "rig_capsule.png");
    const Sheet without = sheet(false, "rig_capsule_empty.png");
    for (size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(k);
        const double x = cell * (double(k) + 0.5);
        // The capsule spans 461 px from 193 above its origin.
        EXPECT_TRUE(with.Solid(x, top - 180));
        EXPECT_TRUE(with.Solid(x, top + 260));
        EXPECT_FALSE(with.Solid(x, top - 200));
        // The member's chest shows through the front, open or closed.
        EXPECT_NE(with.At(x, top + 70), without.At(x, top + 70));
    }
    // Closed, the front's pane lies over the member: the open and the
    // closed capsule differ there.
    EXPECT_NE(with.At(cell * 0.5, top + 70), with.At(cell * 5.5, top + 70));
}

} // namespace

}  // namespace CrewRigs_test
