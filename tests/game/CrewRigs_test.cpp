// The crew's and the capsules' skeletal sprites as the game meets them: each
// is a skeleton with the animations and skins the crew and capsule code ask
// for, each animation as many frames long as that code counts on at 60 a
// second, and a member posed at the game's scale 0.5 is hit at its chest and
// missed just above its head, walking, at the axe's last stroke and lying
// dead.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Animation/Kit/SkSkeleton.h"
#include "Animation/SkeletonInstance.h"
#include "Animation/SkeletonKitState.h"
#include "Code/Builtin_Table.h"
#include "Code/RValue.h"
#include "Object/Instance.h"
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
    ASSERT_TRUE(FramesUntilRoom(1)) << Log();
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
    // above it. (Skeletons are tested posed as drawn, y growing down.)
    Call("draw_skeleton", {N(varnholt::spr_capsule_back), S("back_0"), S(""), N(0), N(100), N(100), N(1), N(1), N(0),
                           N(0xFFFFFF), N(1)});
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

// Pointer tests against the posed body: the chest is inside, 10 px above
// the head is outside, in each skin and in every pose the game tests.
TEST_F(VarnholtCrewRigs, APosedMemberIsHitAtItsChestAndMissedAboveItsHead)
{
    Start();
    ASSERT_TRUE(FramesUntilRoom(1)) << Log();
    const struct {
        const char* animation;
        float frame;
    } poses[] = {{"walk", 0}, {"walk", 37}, {"timberman", 946}, {"death_1_perm", 0}, {"death_2_perm", 12}};
    // The game draws its crew every frame before the pointer meets them:
    // skeletons are posed with y growing down from the first drawing on.
    Call("draw_skeleton", {N(varnholt::spr_brek), S("walk"), S("suit"), N(0), N(100), N(100), N(0.5), N(0.5), N(0),
                           N(0xFFFFFF), N(1)});
    for (int sprite : {varnholt::spr_halun, varnholt::spr_olva, varnholt::spr_ravmund})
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

} // namespace

}  // namespace CrewRigs_test
