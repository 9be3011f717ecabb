// The whole of the game's archive against what the game's design fixes:
// how many objects, sprites and sounds there are, the indexes that code and
// saves rely on, and the sizes, origins, frame counts and object
// definitions the drawing and the hit tests are written against. The
// tables here are written from the design, not read from the manifest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Content/PackedArchive.h"
#include "TestPaths.h"

namespace VarnholtManifest_test {

namespace {

// The archive is read from disk on the first call and kept in a function-local static, so the
// tests of this file share one const copy and its cost is paid once. The tests only read from it,
// which keeps them independent of the order they run in.
const CPackedArchive& Packed()
{
    static const CPackedArchive archive(CPackedArchive::ReadFile(VARNHOLT_ARCHIVE));
    return archive;
}

// A record value of 0 stands for an empty slot, and the others are summed as 1 each: {40, 0, 96}
// gives 2, while the vector's size would still be 3.
size_t Filled(const std::vector<uint32_t>& records)
{
    size_t n = 0;
    for (uint32_t r : records) n += r != 0;
    return n;
}

// Size and filled count are both held to the same number, because neither is enough alone. With
// 415 sprite slots of which one is 0, the size still matches and only Filled, at 414, shows the
// hole.
TEST(VarnholtManifest, EveryObjectSpriteAndSoundIsThereWithoutHoles)
{
    const CPackedArchive& a = Packed();
    const struct {
        const char* tag;
        size_t count;
    } kinds[] = {{"OBJT", 161}, {"SPRT", 415}, {"SOND", 78}};
    // The checks in this loop are EXPECTs, so a wrong count for objects does not keep sprites and
    // sounds from being checked in the same run; the trace tells which tag failed.
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.tag);
        const std::vector<uint32_t> records = a.Records(k.tag);
        EXPECT_EQ(records.size(), k.count);
        EXPECT_EQ(Filled(records), k.count) << "no empty slot between the fixed indexes";
    }
}

// Looks each resource up by name and compares the index that comes back through the third
// argument. Adding or removing a resource ahead of one of these shifts its index and fails here,
// even though the name is still found.
TEST(VarnholtManifest, FixedIndexesHoldTheirResources)
{
    const struct {
        const char* tag;
        const char* name;
        int index;
    } cases[] = {
        {"OBJT", "obj_game_control", 1},
        {"OBJT", "obj_character_generator", 3},
        {"OBJT", "obj_story", 6},
        {"OBJT", "obj_ui_kill", 54},
        {"OBJT", "obj_ui_flyaway", 55},
        {"OBJT", "obj_ui_main", 56},
        {"OBJT", "obj_ui_work", 59},
        {"OBJT", "obj_ui_rest", 64},
        {"OBJT", "obj_ui_eat", 65},
        {"OBJT", "obj_ui_learn", 67},
        {"OBJT", "obj_parent_active", 79},
        {"OBJT", "obj_furnance", 80},
        {"OBJT", "obj_wood", 81},
        {"OBJT", "obj_heater", 82},
        {"OBJT", "obj_heat_layer", 83},
        {"OBJT", "obj_parent_ui", 106},
        {"OBJT", "obj_NotificationPanel", 157},
        {"SPRT", "spr_notification_icon", 58},
        {"SPRT", "spr_halun", 59},
        {"SPRT", "spr_mireva", 60},
        {"SPRT", "spr_brek", 61},
        {"SPRT", "spr_nyra", 62},
        {"SPRT", "spr_olva", 63},
        {"SPRT", "spr_dorvick", 64},
        {"SPRT", "spr_corb", 65},
        {"SPRT", "spr_ravmund", 66},
        {"SPRT", "spr_ui_element_progressbar", 96},
        {"SPRT", "spr_ui_element_progressbar_rev", 97},
        {"SPRT", "spr_ui_element_progressbar_transp", 98},
        {"SPRT", "spr_lights_heater", 133},
        {"SOND", "snd_button_pressed", 23},
        {"SOND", "snd_button_released", 24},
        {"SOND", "snd_notification_on", 61},
        {"SOND", "snd_notification_off", 62},
    };
    const CPackedArchive& a = Packed();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each row to a value no row expects, so an index carried over from the previous
        // lookup can never satisfy the comparison.
        int index = -1;
        EXPECT_NE(a.Named(c.tag, c.name, &index), 0u);
        EXPECT_EQ(index, c.index);
    }
}

TEST(VarnholtManifest, NamesAreSpelledAsTheGameSpellsThem)
{
    // Misspellings the game's code uses as names; a "corrected" one would
    // leave the code's lookups empty. One object carries a sprite's name.
    const CPackedArchive& a = Packed();
    // Only presence matters here, so the index argument is left out. The name is streamed into the
    // message because these loops set no trace.
    for (const char* object : {"obj_furnance", "obj_labolatory", "obj_middlegorund_back", "obj_draw_powerpland",
                               "obj_debuger", "obj_Test_SteamOvelay", "spr_light_powerplant2", "postprocess"})
        EXPECT_NE(a.Named("OBJT", object), 0u) << object;
    for (const char* sprite : {"spr_furnance", "spr_labolatory_backgrounds", "spr_intro_mirevaa", "sp_noise",
                               "spr_varnholt_1", "spr_varnholt_12", "spr_pause_help_12", "spr_exit_12"})
        EXPECT_NE(a.Named("SPRT", sprite), 0u) << sprite;
    // Names are looked up per tag: the same string must be found under OBJT above and be absent
    // under SPRT. The sprite that object wears is spr_lights_powerplant2, with an s after light,
    // as the object table further down has it.
    EXPECT_EQ(a.Named("SPRT", "spr_light_powerplant2"), 0u) << "an object's name, not a sprite's";
    EXPECT_EQ(a.Named("SPRT", "spr_varnholt_0"), 0u) << "the apparitions count from 1";
    EXPECT_NE(a.Named("SOND", "snd_furnance"), 0u);
}

TEST(VarnholtManifest, SpritesHaveTheSizesOriginsAndFramesTheDrawingUses)
{
    // A frame count or origin the design leaves open is kAny.
    constexpr int kAny = -99999;
    // The wildcard has to lie far outside real values, since a small negative number would collide
    // with data: origins here go down to -11 (spr_skip), and -1 and -2 occur as well.
    struct Case {
        const char* sprite;
        // Rows give the frame count before the origins, but the record holds it after them. A new
        // row must follow this order; the arrays in the loop below do the rearranging.
        int width, height, frames, xorigin, yorigin;
    };
    const Case cases[] = {
        {"spr_notification_icon", 40, 40, 14, 20, 20},
        {"spr_furnance", 153, 301, 2, 91, 109},
        {"spr_wood", 335, 313, 6, 128, 192},
        {"spr_fire", 45, 14, 7, 22, 7},
        {"spr_wood_level", 98, 22, 4, 49, 21},
        {"spr_heater1", 292, 66, 2, 35, 1},
        {"spr_heater2", 85, 228, 2, 42, 63},
        {"spr_heater_fan", 17, 17, 1, 8, 8},
        {"spr_footsteps", 218, 320, 14, 0, 0},
        {"spr_camera", 45, 27, 1, 18, 13},
        {"spr_restart", 399, 35, 2, 0, 0},
        {"spr_tree1", 415, 415, 6, 377, 312},
        {"spr_tree6", 703, 589, 11, 497, 465},
        {"spr_waypoint", 111, 250, 1, 55, 125},
        {"spr_waypoint_wastes1", 1383, 422, 6, 205, 186},
        {"spr_module_end", 67, 54, 2, 33, 0},
        {"spr_ui_background", 496, 350, 1, 105, 130},
        {"spr_ui_background_pad", 496, 350, 1, 105, 130},
        {"spr_ui_test", 496, 300, 1, 105, 179},
        {"spr_ui_main", 98, 226, 1, 48, 113},
        {"spr_ui_state_end", 97, 97, 16, 48, 48},
        {"spr_cp_pause", 60, 60, 2, 0, 0},
        {"spr_help", 1920, 1080, 3, 0, 0},
        {"spr_skip", 50, 50, 2, 13, -11},
        {"spr_intro_box2", 1840, 917, 3, 0, 0},
        {"spr_outro_box3", 646, 428, 7, 0, 0},
        {"spr_lights_capsule", 35, 33, 4, 0, 0},
        {"spr_lights_heater", 40, 34, 4, 0, 0},
        {"spr_portrait_tutorial", 392, 140, 7, 196, 70},
        {"spr_controler", 82, 81, 2, 0, 0},
        {"sp_Fog_01", 2048, 512, 1, 0, 0},
        {"sp_Fog_Mask", 2048, 256, 2, 0, 0},
        {"sp_SnowOverlay_01", 2048, 2048, 1, 0, 0},
        {"sp_SnowOverlay_03", 2048, 2048, 1, 0, 0},
        {"sp_SnowOverlay_02", 2048, 2048, 1, 0, 0},
        {"sp_Fog_02", 2048, 512, 1, 0, 0},
        {"sp_Fog_blizzard", 2048, 512, 1, 0, 0},
        // The story box and its pictures.
        {"spr_portrait", 213, 235, 12, kAny, kAny},
        {"spr_dialog_box_up", 1474, 14, 1, kAny, kAny},
        {"spr_dialog_box_middle", 1474, 156, 1, kAny, kAny},
        {"spr_dialog_box_down", 1474, 14, 1, kAny, kAny},
        {"spr_portrait_tutorial_pad", 554, 141, 7, 277, 70},
        // Waypoints and trees.
        {"spr_gatepoint", 111, 250, 1, 55, 125},
        {"spr_tree2", 626, 636, 7, 575, 525},
        {"spr_tree3", 724, 738, 6, 640, 600},
        {"spr_tree4", 668, 684, 9, 632, 568},
        {"spr_tree5", 535, 559, 7, 119, 437},
        {"spr_waypoint_wastes2", 964, 457, 6, 225, 174},
        {"spr_waypoint_wastes3", 1454, 313, 6, 225, 174},
        // Lights, one frame each.
        {"spr_white", 512, 512, 1, 0, 0},
        {"spr_light_window", 695, 321, 1, 0, 0},
        {"spr_light_heatlight", 200, 240, 1, 167, 42},
        {"spr_lights_ship", 1364, 1224, 1, 0, 0},
        {"spr_lights_powerplant2", 841, 850, 1, 0, 0},
        {"spr_lights_window_shadow", 738, 273, 1, 0, 0},
        {"spr_lights_weather", 512, 512, 1, 506, 512},
        {"spr_lights_ai", 209, 192, 1, 121, 106},
        {"spr_light_scanner", 1024, 388, 1, 864, 2},
        {"spr_light_scanner_red", 1024, 388, 1, 864, 2},
        {"spr_light_monolith", 366, 583, 1, -1, 128},
        {"spr_light_monolith_red", 366, 583, 1, -1, 128},
        // Facilities.
        {"spr_wood_indicator", 28, 31, 1, 14, 15},
        {"spr_heatlayer_1", 661, 432, kAny, 0, 0},
        {"spr_heatlayer_2", 744, 430, kAny, 0, 0},
        {"spr_heatlayer_3", 1861, 427, kAny, 0, -2},
        {"spr_heatlayer_4", 571, 447, kAny, 0, 14},
        {"spr_ui_active", 140, 230, kAny, 50, 113},
        {"spr_ui_active_icon", kAny, kAny, 16, 48, 48},
        {"spr_ui_repair_key", 60, 60, kAny, 30, 30},
        {"spr_ui_upgrade", 60, 60, kAny, 30, 30},
        {"spr_capsule_back", 117, 461, kAny, 56, 193},
        {"spr_capsule_front", 117, 461, kAny, 56, 193},
        {"spr_module1", 465, 180, kAny, 220, 29},
        {"spr_module2", 194, 161, kAny, 139, 20},
        {"spr_module3", 343, 171, kAny, 290, 24},
        {"spr_radio", 171, 342, 1, 115, 205},
        {"spr_grave1", 412, 194, 1, 198, 82},
        {"spr_grave2", 412, 194, 1, 197, 68},
        {"spr_grave3", 412, 194, 1, 232, 85},
        {"spr_camcorder", 48, 38, 2, 24, 19},
        // The control bar, the pause menu and the restart screen.
        {"spr_camera_point", 68, 40, kAny, kAny, kAny},
        {"spr_control_panel", 490, 60, 1, 490, 60},
        {"spr_cp_rewind", 60, 60, 2, 0, 0},
        {"spr_cp_rewind_stop", 60, 60, 1, 0, 0},
        {"spr_weather_box_icon", 60, 60, 4, 0, 0},
        {"spr_ui_resources", 489, 60, 2, 0, 60},
        {"spr_ui_energy", 60, 60, 2, 0, 60},
        {"spr_map_people", 60, 97, 1, 23, 95},
        {"spr_ui_state_mini", 60, 97, 5, 23, 97},
        {"spr_map_active", 60, 97, 1, 23, 95},
        {"spr_map_energy", 60, 97, 1, 23, 95},
        {"spr_loading_wheel", 29, 29, 1, 14, 14},
        {"spr_pause_continue_0", 252, 35, 1, kAny, kAny},
        {"spr_pause_back_0", 360, 35, 1, kAny, kAny},
        {"spr_pause_help_0", 123, 33, 1, kAny, kAny},
        {"spr_button_console_back", 31, 31, 2, 15, 15},
        {"spr_button_console_accept", 31, 31, 2, 15, 15},
        {"spr_go_skull", 40, 55, 1, 20, 27},
        {"spr_go_crown", 43, 55, 1, 21, 27},
        // The crew panels.
        {"spr_ui_element_left", 61, 105, 1, 30, 52},
        {"spr_ui_back", 240, 60, 1, 30, 30},
        {"spr_ui_element_right", 60, 60, 2, 31, 30},
        {"spr_ui_element_up", 61, 60, 1, 30, 30},
        {"spr_ui_timberman", 60, 60, 2, 30, 30},
        {"spr_ui_botanic", 60, 60, 2, 30, 30},
        {"spr_ui_scout", 60, 60, 2, 30, 30},
        {"spr_ui_engineer", 60, 60, 2, 30, 30},
        {"spr_ui_work", 60, 60, 1, 30, 30},
        {"spr_ui_learn", 60, 60, 1, 30, 30},
        {"spr_ui_dead", 120, 200, 1, 60, 60},
        {"spr_ui_dead_burry", 60, 60, 1, 30, 30},
        {"spr_ui_dead_eat", 60, 60, 1, 30, 30},
        {"spr_ui_death", 60, 60, 1, 30, 30},
        {"spr_ui_flyaway", 60, 60, 1, 30, 30},
        {"spr_ui_rest", 60, 60, 1, 30, 30},
        {"spr_ui_eat", 60, 60, 1, 30, 30},
        {"spr_ui_marker", 60, 60, 1, 30, 30},
        {"spr_ui_rest_sleep", 60, 60, 1, 30, 30},
        {"spr_ui_eat_fridge", 60, 60, 1, 30, 30},
        {"spr_ui_rollover", 60, 60, 1, 30, 30},
        // Cutscenes, tools and the easing room.
        {"spr_cutscenes", 32, 32, kAny, kAny, kAny},
        {"spr_draw", 32, 32, kAny, 0, 0},
        {"spr_outro_credits1", 1024, 1720, 1, 0, 0},
        {"spr_outro_credits2", 1024, 1409, 1, 0, 0},
        {"spr_square_32", 32, 32, 1, 16, 16},
        {"spr_square_64", 64, 64, 1, 32, 32},
        {"spr_circle_64", 64, 64, 1, 32, 32},
        {"spr_square_66", 66, 66, 1, 33, 33},
        {"spr_intro_box1", 1840, 917, 2, 0, 0},
        {"spr_intro_box3", 1840, 917, 1, 0, 0},
        {"spr_intro_box4", 1840, 917, 3, 0, 0},
        {"spr_intro_mask", 1920, 1080, 1, 0, 0},
        {"spr_intro_background", 1844, 919, kAny, 2, 917},
        {"spr_intro_halun", 551, 1024, 3, 275, 1024},
        {"spr_intro_mirevaa", 551, 1024, 3, 275, 1024},
        {"spr_intro_brek", 551, 1024, 3, 275, 1024},
        {"spr_intro_nyra", 551, 1024, 3, 275, 1024},
        {"spr_intro_olva", 551, 1024, 3, 275, 1024},
        {"spr_intro_dorvick", 551, 1024, 3, 275, 1024},
        {"spr_intro_corb", 551, 1024, 3, 275, 1024},
        {"spr_intro_ravmund", 551, 1024, 3, 275, 1024},
        {"spr_outro_box1", 1840, 917, 4, 0, 0},
        {"spr_outro_box2", 599, 646, 2, 0, 0},
        {"spr_outro_box4", 682, 917, 2, 0, 0},
        {"spr_outro_box5", 1840, 919, 4, 0, 0},
    };
    const CPackedArchive& a = Packed();
    // One missing sprite ends the whole test, not just its row, because the lookup check in this
    // loop is an ASSERT.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        const uint32_t s = a.Named("SPRT", c.sprite);
        // Must come before the reads: s is a byte offset into the archive, so with 0 the loop
        // would compare bytes near the start of the file and bury the real cause under five
        // misleading failures.
        ASSERT_NE(s, 0u);
        // given, what and at run in parallel, entry k of each describing the same property. For
        // spr_skip given is {50, 50, 13, -11, 2}, so k = 3 expects -11 at offset 52 and reports it
        // as the y origin.
        const int given[] = {c.width, c.height, c.xorigin, c.yorigin, c.frames};
        const char* what[] = {"width", "height", "x origin", "y origin", "frames"};
        // Byte offsets from the start of the sprite record. The gap between 8 and 48 includes the
        // collision box, which has a test of its own.
        const uint32_t at[] = {4, 8, 48, 52, 56};
        // The bound is written out, so a further property needs an entry in all three arrays and a
        // higher limit here.
        for (int k = 0; k < 5; ++k)
            if (given[k] != kAny) {
                // Read as signed, since an origin may lie outside the picture: spr_light_monolith
                // has x origin -1.
                EXPECT_EQ(a.I32(s + at[k]), given[k]) << what[k];
            }
    }
    // The apparitions: three frames each, the sixth four.
    for (int n = 1; n <= 12; ++n) {
        // The number is joined on without padding, giving spr_varnholt_1 to spr_varnholt_12. Each
        // is a sprite of its own with its own frame count, separate from the frames inside it.
        const uint32_t s = a.Named("SPRT", "spr_varnholt_" + std::to_string(n));
        ASSERT_NE(s, 0u) << n;
        EXPECT_EQ(a.I32(s + 56), n == 6 ? 4 : 3) << "spr_varnholt_" << n;
    }
}

// Because both ends count, a box over a whole picture ends one short of its size: spr_restart is
// 399 × 35 and its box runs to column 398 and row 34. Other boxes are deliberately smaller than
// the picture, such as rows 25 to 328 of the 350 in spr_ui_background.
TEST(VarnholtManifest, HitAreasHaveTheBoxesTheDesignGives)
{
    // Columns left..right and rows top..bottom of each sprite's collision
    // box, both ends included.
    const struct {
        const char* sprite;
        // Rows are written as two corners, left and top, then right and bottom. The record has
        // another order, so the reads below are not in the order of these fields.
        int left, top, right, bottom;
    } cases[] = {
        {"spr_ui_background", 0, 25, 495, 328},
        {"spr_ui_background_pad", 0, 0, 495, 85},
        {"spr_ui_test", 124, 25, 459, 74},
        {"spr_ui_dead", 0, 58, 119, 160},
        {"spr_ui_dead_burry", 0, 0, 59, 59},
        {"spr_settings_active", 0, 0, 369, 89},
        {"spr_new_game_choice", 0, 0, 149, 59},
        {"spr_restart", 0, 0, 398, 34},
        {"spr_camera", 0, 0, 44, 26},
    };
    const CPackedArchive& a = Packed();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sprite);
        const uint32_t s = a.Named("SPRT", c.sprite);
        ASSERT_NE(s, 0u);
        // The four sides lie in the record as left, right, bottom, top, at 12, 16, 20 and 24.
        // Reading them in the table's order would swap values: for spr_ui_test, 16 holds the right
        // side 459, not the top 25.
        EXPECT_EQ(a.I32(s + 12), c.left);
        EXPECT_EQ(a.I32(s + 16), c.right);
        EXPECT_EQ(a.I32(s + 20), c.bottom);
        EXPECT_EQ(a.I32(s + 24), c.top);
    }
}

// The two fonts differ in name, index and bold flag but share the size, so exchanging their
// records would show up in both the index and the flag.
TEST(VarnholtManifest, ResourceFontsAreNinePointRegularAndBold)
{
    const struct {
        const char* font;
        int index, size;
        bool bold;
    } cases[] = {{"font_resources", 4, 9, false}, {"font_resources_bold", 5, 9, true}};
    const CPackedArchive& a = Packed();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font);
        int index = -1;
        const uint32_t f = a.Named("FONT", c.font, &index);
        ASSERT_NE(f, 0u);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(a.I32(f + 8), c.size);
        // The flag is a full 32-bit word compared with exactly 0 or 1; some other non-zero value
        // would fail even though it might count as true elsewhere.
        EXPECT_EQ(a.U32(f + 12), c.bold ? 1u : 0u);
        EXPECT_EQ(a.U32(f + 16), 0u) << "not italic";
    }
}

// Object records refer to sprites and parents by index, so the names in the table are first turned
// into indexes through the same archive. The test therefore checks the links themselves and does
// not depend on where the sprites and objects stand.
TEST(VarnholtManifest, ObjectsHaveTheirSpritesParentsDepthsAndVisibility)
{
    struct Case {
        const char* object;
        const char* sprite;  // "" for none
        const char* parent;  // "" for none
        int depth;
        // The object's own flag as stored in its record. Several rows with a sprite are still
        // invisible, such as obj_camera and obj_light_box, so a sprite does not imply true here.
        bool visible;
    };
    const Case cases[] = {
        {"obj_parent_active", "spr_parent", "", -10, true},
        {"obj_furnance", "spr_furnance", "obj_parent_active", -10, true},
        {"obj_wood", "spr_wood", "obj_parent_active", -1, true},
        {"obj_heater", "spr_heater1", "obj_parent_active", -10, true},
        {"obj_radio", "spr_radio", "obj_parent_active", -10, true},
        {"obj_camera", "spr_camera", "", -300, false},
        {"obj_pad_camera", "spr_camera_point", "", -300, false},
        {"obj_control_panel", "spr_control_panel", "", -100, true},
        {"obj_ui_main", "spr_ui_background", "obj_parent_ui", -100, true},
        {"obj_ui_test", "spr_ui_test", "obj_parent_ui", -100, true},
        {"obj_ui_dead", "spr_ui_dead", "obj_parent_ui", -115, true},
        {"obj_ui_work_scout", "spr_ui_scout", "obj_parent_ui_work", -101, true},
        {"obj_ui_learn_engineer", "spr_ui_engineer", "obj_parent_ui_learn", -101, true},
        {"obj_parent_ui", "spr_parent", "obj_par_popup", 0, true},
        {"obj_par_clickable_ui", "spr_parent", "obj_par_popup", 0, true},
        {"obj_light_box", "spr_white", "obj_light_inside", -14, false},
        {"spr_light_powerplant2", "spr_lights_powerplant2", "obj_light_outside", -14, false},
        {"obj_waypoint_forest", "spr_tree1", "obj_parent_waypoint", -11, true},
        {"obj_waypoint_wasteland", "spr_waypoint_wastes1", "obj_parent_waypoint", -21, true},
        {"obj_gate_ppleft", "spr_gatepoint", "obj_gate", 0, true},
        {"obj_Fog", "sp_Fog_Mask", "", -90, true},
        {"obj_Snow", "sp_SnowOverlay_01", "", -50, true},
        {"obj_varnholt", "spr_varnholt", "", 55, true},
        {"obj_NotificationPanel", "", "", -20000, true},
        {"obj_intro_next", "spr_skip", "", -19, true},
        {"obj_outro_box5", "spr_outro_box5", "", -10, true},
        {"obj_floor", "spr_square_66", "", 0, true},
    };
    const CPackedArchive& a = Packed();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        const uint32_t o = a.Named("OBJT", c.object);
        ASSERT_NE(o, 0u);
        // These starting values are also the expected ones when the table names nothing: a record
        // without a sprite holds -1, one without a parent -100. For obj_NotificationPanel both
        // lookups are skipped and the record is compared with exactly these two numbers.
        int sprite = -1, parent = -100;
        // Tests the first character, so an empty string skips the lookup. The fields must not be
        // null, as they are dereferenced here.
        if (*c.sprite) {
            // The lookup is checked on its own, so a name missing from the archive is reported as
            // such and not merely as a differing index.
            EXPECT_NE(a.Named("SPRT", c.sprite, &sprite), 0u);
        }
        if (*c.parent) {
            EXPECT_NE(a.Named("OBJT", c.parent, &parent), 0u);
        }
        EXPECT_EQ(a.I32(o + 4), sprite);
        EXPECT_EQ(a.U32(o + 8), c.visible ? 1u : 0u);
        // Depths are signed and span a wide range in the table, from -20000 for
        // obj_NotificationPanel to 55 for obj_varnholt.
        EXPECT_EQ(a.I32(o + 16), c.depth);
        // Only the direct parent is stored and compared. A longer chain needs a row per link:
        // obj_ui_main names obj_parent_ui, whose own row names obj_par_popup.
        EXPECT_EQ(a.I32(o + 24), parent);
    }
}

// Two zoom sounds pin the lowered volumes, and snd_button_pressed stands beside them as an
// ordinary sound at full volume.
TEST(VarnholtManifest, ZoomSoundsCarryTheirArchiveVolumes)
{
    const CPackedArchive& a = Packed();
    // The zoom sounds carry their archive volumes; everything else plays at 1.
    const struct {
        const char* sound;
        float volume;
    } volumes[] = {{"snd_zoomin", 0.3f}, {"snd_zoomout", 0.27f}, {"snd_button_pressed", 1.0f}};
    for (const auto& v : volumes) {
        SCOPED_TRACE(v.sound);
        const uint32_t s = a.Named("SOND", v.sound);
        ASSERT_NE(s, 0u);
        // Volumes such as 0.3 and 0.27 have no exact binary form, so the comparison allows the few
        // units in the last place that EXPECT_FLOAT_EQ permits.
        EXPECT_FLOAT_EQ(a.F32(s + 20), v.volume);
    }
}

TEST(VarnholtManifest, RoomsHaveTheirSizesSpeedsViewsAndPhysics)
{
    // The part of the room that is seen, then the size of the port it is shown in. In rm_game 5760
    // × 3240 goes into 1920 × 1080, so three room units fall on one port pixel each way.
    struct View {
        int x, y, w, h, portW, portH;
        const char* follow;  // "" for none
    };
    struct Case {
        const char* room;
        int index, width, height, speed;
        // When this is false the row leaves view as {}, whose follow is a null pointer and not an
        // empty string; view may then not be read.
        bool views;
        View view;
        // The gravity and metres that follow are compared only when this is true; the zeros in the
        // other rows are fillers and say nothing about those records.
        bool physics;
        float gravityX, gravityY, metres;
    };
    const Case cases[] = {
        {"rm_setup", 0, 1920, 1080, 60, false, {}, false, 0, 0, 0},
        {"rm_mainmenu", 1, 1920, 1080, 60, false, {}, false, 0, 0, 0},
        {"rm_intro", 2, 1920, 1080, 60, true, {0, 0, 1920, 1080, 1920, 1080, ""}, false, 0, 0, 0},
        {"rm_game", 3, 23040, 3240, 60, true, {5000, 0, 5760, 3240, 1920, 1080, "obj_camera"}, false, 0, 0, 0},
        {"rm_outro", 4, 1920, 1080, 60, true, {0, 0, 1920, 1080, 1920, 1080, ""}, false, 0, 0, 0},
        {"rm_gameover", 5, 1920, 1080, 60, true, {0, 0, 1920, 1080, 1920, 1080, ""}, false, 0, 0, 0},
        {"rm_twines", 6, 960, 540, 60, true, {0, 0, 960, 540, 960, 540, ""}, true, 0, 100, 0.1f},
        {"Example", 7, 640, 480, 30, false, {}, false, 0, 0, 0},
    };
    const CPackedArchive& a = Packed();
    // Together with the eight rows, indexed 0 to 7, this makes the table cover the whole room
    // list; a room added to the archive fails here until it has a row.
    EXPECT_EQ(a.Records("ROOM").size(), 8u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        int index = -1;
        const uint32_t r = a.Named("ROOM", c.room, &index);
        ASSERT_NE(r, 0u);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(a.I32(r + 8), c.width);
        EXPECT_EQ(a.I32(r + 12), c.height);
        EXPECT_EQ(a.I32(r + 16), c.speed);
        // Only the lowest bit of this 16-bit word is compared. The mask keeps other bits from
        // affecting the result.
        EXPECT_EQ(a.U16(r + 36) & 1, c.views ? 1 : 0) << "views enabled";
        // The room holds the offset of its view list, not the views. The list starts with a count,
        // followed by one 32-bit offset per view, so reaching a view takes two further reads.
        const uint32_t views = a.U32(r + 44);
        // Eight views are expected in each room, also where views are off. The ASSERT precedes the
        // next read, which relies on the list having a first entry.
        ASSERT_EQ(a.U32(views), 8u);
        const uint32_t v = a.U32(views + 4);
        // Separate from the room's own flag above: the room switches views on, and the view says
        // whether it is visible. The table expects the two to agree.
        EXPECT_EQ(a.U32(v), c.views ? 1u : 0u) << "view 0 visible";
        // Guards the dereference of follow below as well as the numbers, because rows without
        // views hold a null pointer there.
        if (c.views) {
            EXPECT_EQ(a.I32(v + 4), c.view.x);
            EXPECT_EQ(a.I32(v + 8), c.view.y);
            EXPECT_EQ(a.I32(v + 12), c.view.w);
            EXPECT_EQ(a.I32(v + 16), c.view.h);
            EXPECT_EQ(a.I32(v + 28), c.view.portW);
            EXPECT_EQ(a.I32(v + 32), c.view.portH);
            // The value expected when the view follows nothing. Only rm_game replaces it, with the
            // index of obj_camera.
            int follow = -1;
            if (*c.view.follow) {
                EXPECT_NE(a.Named("OBJT", c.view.follow, &follow), 0u);
            }
            EXPECT_EQ(a.I32(v + 52), follow);
        }
        EXPECT_EQ(a.U32(r + 56), c.physics ? 1u : 0u);
        // Of these rooms only rm_twines gets here, with gravity 0 across and 100 down the y axis
        // and a scale of 0.1.
        if (c.physics) {
            EXPECT_FLOAT_EQ(a.F32(r + 76), c.gravityX);
            EXPECT_FLOAT_EQ(a.F32(r + 80), c.gravityY);
            EXPECT_FLOAT_EQ(a.F32(r + 84), c.metres);
        }
    }
}

// The loop index picks both the expected layer and the slot in the room's list, so the order is
// tested along with the contents: sky and land exchanged would fail even with the right positions.
TEST(VarnholtManifest, GameOverRoomLaysItsThreeBackgroundsBackToFront)
{
    const struct {
        const char* background;
        int x, y, width, height;
    } layers[] = {
        {"bkg_gameover_sky", 0, 0, 1920, 1080},
        {"bkg_gameover_monolith", 720, 90, 471, 559},
        {"bkg_gameover_land", 0, 427, 1920, 653},
    };
    const CPackedArchive& a = Packed();
    const uint32_t r = a.Named("ROOM", "rm_gameover");
    ASSERT_NE(r, 0u);
    const uint32_t list = a.U32(r + 40);
    // At least three, not exactly three, since the list may have further slots; those are not
    // looked at.
    ASSERT_GE(a.U32(list), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(layers[i].background);
        // Skips the 4-byte count and then i offsets of 4 bytes each: the land, with i = 2, is
        // found through list + 12.
        const uint32_t b = a.U32(list + 4 + 4 * i);
        int index = -1;
        const uint32_t record = a.Named("BGND", layers[i].background, &index);
        ASSERT_NE(record, 0u);
        EXPECT_EQ(a.U32(b), 1u) << "visible";
        // The layer stores the background's index, while its picture is reached through the
        // background record found by name. Both come from the one lookup above.
        EXPECT_EQ(a.I32(b + 8), index);
        EXPECT_EQ(a.I32(b + 12), layers[i].x);
        // For the land this is 427, and with its height of 653 the picture ends at 1080, the
        // bottom edge of the room. A change to either number alone would break that fit.
        EXPECT_EQ(a.I32(b + 16), layers[i].y);
        // The picture's whole size, as its page entry gives it.
        const uint32_t item = a.U32(record + 16);
        // Checked before use, since an offset of 0 would make the size reads below land near the
        // start of the archive.
        ASSERT_NE(item, 0u);
        // The sizes in the page entry are 16-bit, unlike the 32-bit fields of the layer, so U16 is
        // needed to keep width and height apart.
        EXPECT_EQ(a.U16(item + 16), layers[i].width);
        EXPECT_EQ(a.U16(item + 18), layers[i].height);
    }
}

// Covers three things about the instance list: its length, the objects in its first three places,
// and each entry with a creation code. The remaining entries are only counted.
TEST(VarnholtManifest, GameRoomPlacesTheStoryFirstAndItsCodedPlacements)
{
    struct Placement {
        const char* object;
        // code identifies the row. Several placements share an object, such as the two heaters, so
        // the object name alone could not tell which position to expect.
        int x, y, code;
        // Only the snow and the fog are stretched. The snow's sprite is 2048 wide, and 2048 ×
        // 11.254 is about 23048, just over the room's width of 23040.
        float xscale, yscale;
    };
    // The placements that carry an instance creation code, by code id.
    const Placement coded[] = {
        {"obj_heater", 8608, 2458, 438, 1, 1},
        {"obj_heater", 10935, 2454, 439, 1, 1},
        {"obj_waypoint_forest", 2604, 2772, 440, 1, 1},
        {"obj_heat_layer", 8120, 1000, 441, 1, 1},
        {"obj_heat_layer", 8790, 1000, 442, 1, 1},
        {"obj_heat_layer", 10584, 1000, 443, 1, 1},
        {"obj_heat_layer", 7524, 1000, 444, 1, 1},
        {"obj_waypoint_wasteland", 13246, 2761, 445, 1, 1},
        {"obj_light_window", 9918, 3492, 446, 1, 1},
        {"obj_waypoint_wasteland", 17460, 2795, 447, 1, 1},
        {"obj_waypoint_wasteland", 20555, 2755, 448, 1, 1},
        {"obj_waypoint_forest", 3175, 2782, 449, 1, 1},
        {"obj_waypoint_forest", 2300, 2775, 450, 1, 1},
        {"obj_waypoint_wasteland", 23300, 2754, 451, 1, 1},
        {"obj_capsule_back", 8426, 2530, 452, 1, 1},
        {"obj_capsule_back", 8258, 2530, 453, 1, 1},
        {"obj_waypoint_forest", 3959, 2781, 454, 1, 1},
        {"obj_waypoint_forest", 4506, 2786, 455, 1, 1},
        {"obj_waypoint_forest", 1815, 2764, 456, 1, 1},
        {"obj_waypoint_forest", -300, 2787, 457, 1, 1},
        {"obj_light_ship", 4871, 1728, 458, 1, 1},
        {"obj_Snow", 0, 3600, 459, 11.254f, 1.69678f},
        {"obj_Fog", 107, 4842, 460, 11.27f, 13.702f},
    };
    const CPackedArchive& a = Packed();
    const uint32_t r = a.Named("ROOM", "rm_game");
    ASSERT_NE(r, 0u);
    const uint32_t list = a.U32(r + 48);
    const uint32_t count = a.U32(list);
    EXPECT_EQ(count, 75u);
    // Instance entries name their object by index, so expected names are converted through this
    // before comparing.
    auto objectOf = [&](const char* name) {
        int index = -1;
        a.Named("OBJT", name, &index);
        return index;
    };
    // A count other than 75 is only noted above and the test goes on; this one stops it, because
    // the next three reads need three entries.
    ASSERT_GE(count, 3u);
    // The inner read fetches the offset of the first entry, and the object index lies 8 bytes into
    // that entry. The next two lines do the same for the second and third.
    EXPECT_EQ(a.I32(a.U32(list + 4) + 8), objectOf("obj_story")) << "the story is created first";
    EXPECT_EQ(a.I32(a.U32(list + 8) + 8), objectOf("obj_game_control"));
    EXPECT_EQ(a.I32(a.U32(list + 12) + 8), objectOf("obj_character_generator"));
    int codedSeen = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t e = a.U32(list + 4 + 4 * i);
        const int code = a.I32(e + 16);
        // A negative code marks an entry without creation code. Such entries are passed over and
        // do not count towards the total at the end.
        if (code < 0) continue;
        ++codedSeen;
        // Codes are unique in the table, so at most one row matches and the search need not stop
        // early. The pointer refers into coded, which outlives the loop.
        const Placement* p = nullptr;
        for (const Placement& c : coded)
            if (c.code == code) p = &c;
        // Has to stand before the trace, which already dereferences p. An entry whose code is not
        // in the table ends the test with that code in the message.
        ASSERT_NE(p, nullptr) << "unexpected code " << code;
        SCOPED_TRACE(std::to_string(code) + " " + p->object);
        EXPECT_EQ(a.I32(e + 8), objectOf(p->object));
        EXPECT_EQ(a.I32(e), p->x);
        EXPECT_EQ(a.I32(e + 4), p->y);
        // Scales are stored as 32-bit floats and compared with float tolerance; the positions
        // above are integers and must match exactly.
        EXPECT_FLOAT_EQ(a.F32(e + 20), p->xscale);
        EXPECT_FLOAT_EQ(a.F32(e + 24), p->yscale);
    }
    // The loop checks only the entries it meets, so a placement missing from the room would pass
    // it unnoticed; here it shows as 22. The number equals the rows of coded, codes 438 to 460,
    // and must change with them.
    EXPECT_EQ(codedSeen, 23);
}

} // namespace

}  // namespace VarnholtManifest_test
