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

const CPackedArchive& Packed()
{
    static const CPackedArchive archive(CPackedArchive::ReadFile(VARNHOLT_ARCHIVE));
    return archive;
}

size_t Filled(const std::vector<uint32_t>& records)
{
    size_t n = 0;
    for (uint32_t r : records) n += r != 0;
    return n;
}

TEST(VarnholtManifest, EveryObjectSpriteAndSoundIsThereWithoutHoles)
{
    const CPackedArchive& a = Packed();
    const struct {
        const char* tag;
        size_t count;
    } kinds[] = {{"OBJT", 161}, {"SPRT", 415}, {"SOND", 78}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.tag);
        const std::vector<uint32_t> records = a.Records(k.tag);
        EXPECT_EQ(records.size(), k.count);
        EXPECT_EQ(Filled(records), k.count) << "no empty slot between the fixed indexes";
    }
}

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
    for (const char* object : {"obj_furnance", "obj_labolatory", "obj_middlegorund_back", "obj_draw_powerpland",
                               "obj_debuger", "obj_Test_SteamOvelay", "spr_light_powerplant2", "postprocess"})
        EXPECT_NE(a.Named("OBJT", object), 0u) << object;
    for (const char* sprite : {"spr_furnance", "spr_labolatory_backgrounds", "spr_intro_mirevaa", "sp_noise",
                               "spr_varnholt_1", "spr_varnholt_12", "spr_pause_help_12", "spr_exit_12"})
        EXPECT_NE(a.Named("SPRT", sprite), 0u) << sprite;
    EXPECT_EQ(a.Named("SPRT", "spr_light_powerplant2"), 0u) << "an object's name, not a sprite's";
    EXPECT_EQ(a.Named("SPRT", "spr_varnholt_0"), 0u) << "the apparitions count from 1";
    EXPECT_NE(a.Named("SOND", "snd_furnance"), 0u);
}

TEST(VarnholtManifest, SpritesHaveTheSizesOriginsAndFramesTheDrawingUses)
{
    struct Case {
        const char* sprite;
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
    };
    const CPackedArchive& a = Packed();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        const uint32_t s = a.Named("SPRT", c.sprite);
        ASSERT_NE(s, 0u);
        EXPECT_EQ(a.I32(s + 4), c.width);
        EXPECT_EQ(a.I32(s + 8), c.height);
        EXPECT_EQ(a.I32(s + 48), c.xorigin);
        EXPECT_EQ(a.I32(s + 52), c.yorigin);
        EXPECT_EQ(a.I32(s + 56), c.frames);
    }
}

TEST(VarnholtManifest, ObjectsHaveTheirSpritesParentsDepthsAndVisibility)
{
    struct Case {
        const char* object;
        const char* sprite;  // "" for none
        const char* parent;  // "" for none
        int depth;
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
        int sprite = -1, parent = -100;
        if (*c.sprite) {
            EXPECT_NE(a.Named("SPRT", c.sprite, &sprite), 0u);
        }
        if (*c.parent) {
            EXPECT_NE(a.Named("OBJT", c.parent, &parent), 0u);
        }
        EXPECT_EQ(a.I32(o + 4), sprite);
        EXPECT_EQ(a.U32(o + 8), c.visible ? 1u : 0u);
        EXPECT_EQ(a.I32(o + 16), c.depth);
        EXPECT_EQ(a.I32(o + 24), parent);
    }
}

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
        EXPECT_FLOAT_EQ(a.F32(s + 20), v.volume);
    }
}

TEST(VarnholtManifest, RoomsHaveTheirSizesSpeedsViewsAndPhysics)
{
    struct View {
        int x, y, w, h, portW, portH;
        const char* follow;  // "" for none
    };
    struct Case {
        const char* room;
        int index, width, height, speed;
        bool views;
        View view;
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
        EXPECT_EQ(a.U16(r + 36) & 1, c.views ? 1 : 0) << "views enabled";
        const uint32_t views = a.U32(r + 44);
        ASSERT_EQ(a.U32(views), 8u);
        const uint32_t v = a.U32(views + 4);
        EXPECT_EQ(a.U32(v), c.views ? 1u : 0u) << "view 0 visible";
        if (c.views) {
            EXPECT_EQ(a.I32(v + 4), c.view.x);
            EXPECT_EQ(a.I32(v + 8), c.view.y);
            EXPECT_EQ(a.I32(v + 12), c.view.w);
            EXPECT_EQ(a.I32(v + 16), c.view.h);
            EXPECT_EQ(a.I32(v + 28), c.view.portW);
            EXPECT_EQ(a.I32(v + 32), c.view.portH);
            int follow = -1;
            if (*c.view.follow) {
                EXPECT_NE(a.Named("OBJT", c.view.follow, &follow), 0u);
            }
            EXPECT_EQ(a.I32(v + 52), follow);
        }
        EXPECT_EQ(a.U32(r + 56), c.physics ? 1u : 0u);
        if (c.physics) {
            EXPECT_FLOAT_EQ(a.F32(r + 76), c.gravityX);
            EXPECT_FLOAT_EQ(a.F32(r + 80), c.gravityY);
            EXPECT_FLOAT_EQ(a.F32(r + 84), c.metres);
        }
    }
}

TEST(VarnholtManifest, GameRoomPlacesTheStoryFirstAndItsCodedPlacements)
{
    struct Placement {
        const char* object;
        int x, y, code;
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
    auto objectOf = [&](const char* name) {
        int index = -1;
        a.Named("OBJT", name, &index);
        return index;
    };
    ASSERT_GE(count, 3u);
    EXPECT_EQ(a.I32(a.U32(list + 4) + 8), objectOf("obj_story")) << "the story is created first";
    EXPECT_EQ(a.I32(a.U32(list + 8) + 8), objectOf("obj_game_control"));
    EXPECT_EQ(a.I32(a.U32(list + 12) + 8), objectOf("obj_character_generator"));
    int codedSeen = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t e = a.U32(list + 4 + 4 * i);
        const int code = a.I32(e + 16);
        if (code < 0) continue;
        ++codedSeen;
        const Placement* p = nullptr;
        for (const Placement& c : coded)
            if (c.code == code) p = &c;
        ASSERT_NE(p, nullptr) << "unexpected code " << code;
        SCOPED_TRACE(std::to_string(code) + " " + p->object);
        EXPECT_EQ(a.I32(e + 8), objectOf(p->object));
        EXPECT_EQ(a.I32(e), p->x);
        EXPECT_EQ(a.I32(e + 4), p->y);
        EXPECT_FLOAT_EQ(a.F32(e + 20), p->xscale);
        EXPECT_FLOAT_EQ(a.F32(e + 24), p->yscale);
    }
    EXPECT_EQ(codedSeen, 23);
}

} // namespace

}  // namespace VarnholtManifest_test
