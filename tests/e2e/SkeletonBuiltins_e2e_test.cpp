// The skeleton builtins as a game meets them from room creation code, where
// the calling instance has no skeleton: each answers its "none" value
// without reading its arguments, the drawing builtins answer -1 for sprites
// that are not skeletons and for a missing instance, and the listing
// builtins report a sprite that is not a skeleton and answer -1.
#include <variant>

#include "e2e/BuiltinCalls.h"

namespace SkeletonBuiltins_e2e_test {

using namespace archive;

namespace {

using Arg = std::variant<double, std::string>;

// Arg holds a number or a text, so one braced list can mix both. Numbers are written as doubles
// (0.0, not 0) because turning an int into the variant's double is a narrowing conversion that
// current standard libraries refuse. Show returns CSkeletonCalls&, which lets the calls be
// chained.
struct CSkeletonCalls : CBuiltinCalls {
    // Prints name(args) as it is.
    CSkeletonCalls& Show(const std::string& name, const std::vector<Arg>& args)
    {
        // Arguments go on the stack last first, so the list can be written in script order: {99.0,
        // "walk"} pushes "walk", then 99, which leaves the first argument on top. An empty list
        // pushes nothing.
        for (auto it = args.rbegin(); it != args.rend(); ++it) {
            // get_if gives null when the variant holds the text, and with just two alternatives
            // the std::get in the else branch cannot throw.
            if (const double* d = std::get_if<double>(&*it)) Num(*d);
            else Text(std::get<std::string>(*it));
        }
        // The count must equal the number of values pushed above, since the call is told how many
        // arguments it has.
        Call(name, uint16_t(args.size())).Print();
        return *this;
    }
};

} // namespace

// The calls are recorded in k and their answers compared as one text, so the order of the Show
// calls is the order of the expected lines. Adding, removing or moving a call means changing the
// same place in the expected text.
TEST(SkeletonBuiltinsRun, WithoutASkeletonEachAnswersAsBefore)
{
    CSkeletonCalls k;
    k.Text("@mark").Print();
    k.Show("shader_enable_corner_id", {1.0}).Show("shader_enable_corner_id", {0.0});
    k.Show("skeleton_animation_set", {"walk"}).Show("skeleton_animation_set", {5.0});  // no skeleton: not read
    k.Show("skeleton_animation_set_ext", {"walk", 0.0}).Show("skeleton_animation_get", {});
    k.Show("skeleton_animation_get_ext", {1.0}).Show("skeleton_animation_mix", {"a", "b", 0.5});
    k.Show("skeleton_animation_clear", {0.0}).Show("skeleton_animation_get_duration", {"walk"});
    k.Show("skeleton_animation_get_frames", {"walk"}).Show("skeleton_animation_get_frame", {0.0});
    k.Show("skeleton_animation_set_frame", {0.0, 3.0});
    k.Show("skeleton_skin_set", {"default", 0.0}).Show("skeleton_skin_get", {0.0, 0.0});
    // A text and a number as second argument both give -1, so the argument's kind makes no
    // difference here.
    k.Show("skeleton_attachment_set", {"arm", "arm"}).Show("skeleton_attachment_set", {"arm", 0.0});
    k.Show("skeleton_attachment_get", {"arm", 0.0});
    k.Show("skeleton_attachment_create", {"a", 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 0.0});
    k.Show("skeleton_collision_draw_set", {1.0});
    // These four answers follow those of skeleton_attachment_create and
    // skeleton_collision_draw_set, which makes six lines of -1 in a row.
    for (const char* bone : {"skeleton_bone_data_get", "skeleton_bone_data_set", "skeleton_bone_state_get",
                             "skeleton_bone_state_set"})
        k.Show(bone, {"arm", 0.0});
    // The outer two answer arrays rather than a number: one row of four zeros for the minmax, and
    // one row with a single 0 for the bounds.
    k.Show("skeleton_get_minmax", {}).Show("skeleton_get_num_bounds", {}).Show("skeleton_get_bounds", {0.0});
    // One list of eleven arguments serves three builtins; 99 stands first, as the sprite or, for
    // draw_skeleton_instance, the instance.
    const std::vector<Arg> draw{99.0, "walk", "default", 0.0, 10.0, 20.0, 1.0, 1.0, 0.0, 16777215.0, 1.0};
    k.Show("draw_skeleton", draw).Show("draw_skeleton_time", draw).Show("draw_skeleton_instance", draw);
    k.Show("draw_skeleton_instance", {-1.0, "walk", "default", 0.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 1.0});
    k.Show("draw_skeleton_collision", {99.0, "walk", 0.0, 10.0, 20.0, 1.0, 1.0, 0.0, 16777215.0});
    // These reports are headed ERROR, not FATAL ERROR: the run goes on, and -1 is printed after
    // each.
    k.Show("skeleton_animation_list", {99.0, 0.0}).Show("skeleton_skin_list", {-1.0, 0.0});
    // The report for this call names skeleton_slot_map, not the name called.
    k.Show("skeleton_slot_data", {99.0, 0.0});
    k.Show("skeleton_animation_list", {"x", 0.0});  // a text as the sprite: not a skeleton either
    // An empty line is an empty text as answer: the two after the first -1 come from
    // skeleton_animation_get and skeleton_animation_get_ext.
    EXPECT_EQ(PrintedBetweenMarks(k),
              "0\n0\n0\n0\n-1\n\n\n-1\n0\n0\n0\n0\n0\n-1\n\n-1\n-1\n\n-1\n-1\n-1\n-1\n-1\n-1\n{ { 0,0,0,0 },  }\n0\n"
              "{ { 0, },  }\n-1\n-1\n-1\n-1\n-1\n"
              "ERROR!!! :: ##########################################################################################"
              "##\nERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "skeleton_animation_list: Sprite is not a Skeleton\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n-1\n"
              "ERROR!!! :: ##########################################################################################"
              "##\nERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "skeleton_skin_list: Sprite is not a Skeleton\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n-1\n"
              "ERROR!!! :: ##########################################################################################"
              "##\nERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "skeleton_slot_map: Sprite is not a Skeleton\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n-1\n"
              "ERROR!!! :: ##########################################################################################"
              "##\nERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "skeleton_animation_list: Sprite is not a Skeleton\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n-1\n");
}

} // namespace SkeletonBuiltins_e2e_test
