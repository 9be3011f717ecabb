// The packed game archive against what the game's code relies on: the
// indexes, sizes, frame counts and origins below are written from the
// game's description of its first two rooms, not taken from the manifest,
// so a manifest edit that breaks the game fails here.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Content/PackedArchive.h"
#include "generated/VarnholtIds.h"
#include "TestPaths.h"

namespace VarnholtContent_test {

namespace {

// Checks the built archive by finding records by name and comparing the words at fixed offsets
// inside them with tables written out in each test. The tests share one archive, read on first use
// and never changed, so they can run in any order or alone. Most follow the same path: a name
// gives a record's offset and index, the record gives offsets of lists or page entries, and those
// give the values compared. An ASSERT guards a step that later reads depend on; an EXPECT lets the
// remaining values still be reported.
const CPackedArchive& Packed()
{
    // Read from disk once, at the first call. A file that cannot be read gives an empty archive,
    // in which lookups find nothing, so the tests fail at their first checks instead of crashing.
    static const CPackedArchive archive(CPackedArchive::ReadFile(VARNHOLT_ARCHIVE));
    return archive;
}

// The generated ids are the game's names for these indexes: the code and
// the archive agree only if both say the same.
static_assert(varnholt::obj_game_control == 1 && varnholt::obj_character_generator == 3 &&
              varnholt::obj_story == 6);
// Checked while compiling: a generated header with other numbers stops the build before any test
// runs. The room test below holds the archive to the same two indexes.
static_assert(varnholt::rm_setup == 0 && varnholt::rm_mainmenu == 1);
// The sprite test below finds these three bars by name and compares their sizes, not their
// indexes, so their numbers are pinned here.
static_assert(varnholt::spr_ui_element_progressbar == 96 && varnholt::spr_ui_element_progressbar_rev == 97 &&
              varnholt::spr_ui_element_progressbar_transp == 98);
// Index 4 is not pinned: the font test below likewise asks only that font_resources exists,
// wherever it lies.
static_assert(varnholt::font_debug == 0 && varnholt::font_description == 1 && varnholt::font_menu == 2 &&
              varnholt::font_dialog == 3 && varnholt::font_resources_bold == 5);

// Tags steps from chunk to chunk by each stored size, so a wrong size also shows up here, as a
// wrong or missing tag after it.
TEST(VarnholtContent, ChunksAreTheOnesTheLoaderReadsInArchiveOrder)
{
    const CPackedArchive& a = Packed();
    // The tag below is read straight from the buffer, without the bounds check of U32, so the
    // header must be known to be there first.
    ASSERT_GT(a.Bytes().size(), 8u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.Bytes().data()), 4), "FORM");
    // The size word leaves out the eight bytes of tag and size before the content: an archive of
    // 1000 bytes stores 992.
    EXPECT_EQ(a.U32(4), a.Bytes().size() - 8);
    EXPECT_EQ(a.Tags(), (std::vector<std::string>{"GEN8", "OPTN", "SOND", "SPRT", "BGND", "PATH", "SCPT", "SHDR",
                                                   "FONT", "TMLN", "OBJT", "ROOM", "TPAG", "STRG", "TXTR", "AUDO"}));
    // The game starts in its set-up room, then the main menu; the intro, the
    // game room and the rest follow in index order.
    auto gen8 = a.Chunk("GEN8");
    ASSERT_TRUE(gen8);
    // The room order lies 0x80 bytes into the chunk's data: a count, then one word per room, so
    // room 0 is at order + 4 and room 7 at order + 32.
    const size_t order = gen8->first + 0x80;
    ASSERT_EQ(a.U32(order), 8u);
    for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(a.U32(order + 4 + 4 * i), i);
}

// Placements are compared by position in the room's list, so the order of the rows matters as well
// as their values.
TEST(VarnholtContent, RoomsHaveTheirIndexSizeSpeedAndPlacements)
{
    struct Placement { const char* object; int x, y, creationCode; float xscale, yscale; };
    struct Case { const char* room; int index; std::vector<Placement> placements; };
    const std::vector<Case> cases = {
        {"rm_setup", 0, {{"obj_setup", 0, 0, -1, 1, 1}, {"obj_steam_screenshot", 64, 0, -1, 1, 1}}},
        {"rm_mainmenu", 1,
         {{"obj_mainmenu", 32, -32, -1, 1, 1},          {"obj_texts", 0, -32, -1, 1, 1},
          {"obj_input", 64, -32, -1, 1, 1},             {"obj_fader", 96, -32, -1, 1, 1},
          {"obj_button_new_game", 108, 400, -1, 1, 1},  {"obj_button_continue", 108, 470, -1, 1, 1},
          {"obj_button_survival", 108, 540, -1, 1, 1},  {"obj_button_options", 108, 610, -1, 1, 1},
          {"obj_button_exit", 108, 680, -1, 1, 1},      {"obj_button_back", -132, 1028, -1, 1, 1},
          {"obj_button_left", -164, 968, -1, 1, 1},     {"obj_button_right", -128, 968, -1, 1, 1},
          {"obj_settings_active", -576, 410, 430, 1, 1}, {"obj_settings_active", -576, 525, 431, 1, 1},
          {"obj_settings_active", -576, 648, 432, 1, 1}, {"obj_settings_active", -596, -288, 433, 1, 1},
          {"obj_settings_active", -568, 767, 435, 1, 1}, {"obj_settings_active", -568, 888, 436, 1, 1},
          {"obj_settings_active", -568, 1000, 434, 0.45f, 0.7f},
          {"obj_normal", -1008, 660, -1, 1, 1},         {"obj_hard", -1008, 780, -1, 1, 1},
          {"obj_button_back_newgame", -148, 1136, -1, 1, 1}, {"obj_Test_SteamOvelay", 0, -64, -1, 1, 1}}},
    };
    const CPackedArchive& a = Packed();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        int index = -1;
        // The index is written only when the name is found, and an offset of 0 means it was not;
        // the assertion stops the test before offsets are added to 0.
        const uint32_t r = a.Named("ROOM", c.room, &index);
        ASSERT_NE(r, 0u);
        EXPECT_EQ(index, c.index);
        // Width, height and speed are neighbouring words of the record.
        EXPECT_EQ(a.I32(r + 8), 1920);
        EXPECT_EQ(a.I32(r + 12), 1080);
        EXPECT_EQ(a.I32(r + 16), 60);
        EXPECT_EQ(a.U32(r + 24), 0u) << "black";
        // This word is itself an offset in the archive. It leads to a count followed by one offset
        // per placement, so placement 2 is found through the word at list + 12.
        const uint32_t list = a.U32(r + 48);
        // The loop runs over the expected rows, so a shorter list in the archive would have it
        // take unrelated bytes for offsets.
        ASSERT_EQ(a.U32(list), c.placements.size());
        for (size_t i = 0; i < c.placements.size(); ++i) {
            const Placement& p = c.placements[i];
            const uint32_t e = a.U32(list + 4 + 4 * uint32_t(i));
            SCOPED_TRACE(std::to_string(i) + " " + p.object);
            int object = -1;
            // A placement stores its object as an index, not a name. Looking the index up lets
            // objects without a fixed number move, as long as the placements follow them.
            a.Named("OBJT", p.object, &object);
            EXPECT_EQ(a.I32(e + 8), object);
            EXPECT_EQ(a.I32(e), p.x);
            EXPECT_EQ(a.I32(e + 4), p.y);
            EXPECT_EQ(a.I32(e + 16), p.creationCode);
            EXPECT_FLOAT_EQ(a.F32(e + 20), p.xscale);
            EXPECT_FLOAT_EQ(a.F32(e + 24), p.yscale);
        }
    }
    // The main menu's four layers, back to front.
    const uint32_t menu = a.Named("ROOM", "rm_mainmenu");
    // Built like the placement list: a count, then an offset per layer. The first four slots are
    // read in order, so swapping two layers fails even if both are present.
    const uint32_t layers = a.U32(menu + 40);
    const struct { const char* name; int y; } expected[] = {
        {"bkg_menu_back", 0}, {"bkg_menu_middle", -90}, {"bkg_menu_middle2", -90}, {"bkg_menu_front", 0}};
    for (uint32_t i = 0; i < 4; ++i) {
        const uint32_t b = a.U32(layers + 4 + 4 * i);
        int index = -1;
        // The lookup has to come before the comparison with b + 8, since it fills in the index
        // that the layer is expected to hold.
        EXPECT_NE(a.Named("BGND", expected[i].name, &index), 0u) << expected[i].name;
        EXPECT_EQ(a.U32(b), 1u) << "visible " << expected[i].name;
        EXPECT_EQ(a.I32(b + 8), index) << expected[i].name;
        EXPECT_EQ(a.I32(b + 12), 0) << expected[i].name;
        EXPECT_EQ(a.I32(b + 16), expected[i].y) << expected[i].name;
    }
}

// Sprites and parents are stored as indexes, so each expected name is first turned into the index
// the archive gives it.
TEST(VarnholtContent, ObjectsHaveTheirFixedIndexesSpritesDepthsAndParents)
{
    // An index of -1 means the code relies on no fixed number: the object must exist, but its
    // index is not compared.
    struct Case { const char* object; int index; const char* sprite; int depth; bool persistent; bool visible; const char* parent; };
    // A sprite of "" is none.
    const std::vector<Case> cases = {
        {"obj_game_control", 1, "spr_control", -200, false, true, nullptr},
        {"obj_character_generator", 3, "spr_generator", 0, false, true, nullptr},
        {"obj_story", 6, "spr_story", 0, false, true, nullptr},
        {"obj_steam_screenshot", -1, "", 0, true, true, nullptr},
        {"obj_Test_SteamOvelay", -1, "", 0, false, true, nullptr},
        {"obj_fader", -1, "spr_fader", 0, false, true, nullptr},
        {"obj_setup", -1, "spr_setup", 0, false, true, nullptr},
        {"obj_texts", -1, "spr_texts", 0, true, true, nullptr},
        {"obj_input", -1, "spr_input", 0, false, true, nullptr},
        {"obj_mainmenu", -1, "spr_mainmenu", 0, false, true, nullptr},
        {"obj_parent_mainmenu", -1, "spr_parent", 0, false, true, nullptr},
        {"obj_button_new_game", -1, "spr_new_game_0", 0, false, true, "obj_parent_mainmenu"},
        {"obj_button_continue", -1, "spr_continue_0", 0, false, true, "obj_parent_mainmenu"},
        {"obj_button_survival", -1, "spr_survival_0", 0, false, true, "obj_parent_mainmenu"},
        {"obj_button_options", -1, "spr_options_0", 0, false, true, "obj_parent_mainmenu"},
        {"obj_button_exit", -1, "spr_exit_0", 0, false, true, "obj_parent_mainmenu"},
        {"obj_button_back", -1, "spr_settings_back", -1, false, true, nullptr},
        {"obj_button_back_newgame", -1, "spr_settings_back", -1, false, true, nullptr},
        {"obj_button_left", -1, "spr_settings_left", -1, false, true, nullptr},
        {"obj_button_right", -1, "spr_settings_right", -1, false, true, nullptr},
        {"obj_settings_active", -1, "spr_settings_active", 0, false, false, nullptr},
        {"obj_normal", -1, "spr_new_game_choice", -1, false, true, nullptr},
        {"obj_hard", -1, "spr_new_game_choice", -1, false, true, nullptr},
        {"obj_original", -1, "spr_new_game_choice", -1, false, true, nullptr},
        {"obj_button_yes", -1, "spr_new_game_choice", -1, false, true, nullptr},
        {"obj_button_no", -1, "spr_new_game_choice", -1, false, true, nullptr},
        {"obj_survival", -1, "spr_survival", 0, false, true, nullptr},
    };
    const CPackedArchive& a = Packed();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        int index = -1;
        const uint32_t o = a.Named("OBJT", c.object, &index);
        ASSERT_NE(o, 0u);
        if (c.index >= 0) {
            EXPECT_EQ(index, c.index);
        }
        // Stays -1 for an object without a sprite, which is the value its record must then hold.
        int sprite = -1;
        if (*c.sprite) {
            EXPECT_NE(a.Named("SPRT", c.sprite, &sprite), 0u);
        }
        EXPECT_EQ(a.I32(o + 4), sprite);
        EXPECT_EQ(a.U32(o + 8), c.visible ? 1u : 0u);
        EXPECT_EQ(a.U32(o + 12), 0u) << "not solid";
        EXPECT_EQ(a.I32(o + 16), c.depth);
        EXPECT_EQ(a.U32(o + 20), c.persistent ? 1u : 0u);
        // The record of an object without a parent holds -100, not -1. For obj_button_exit the
        // lookup replaces it with the index of obj_parent_mainmenu.
        int parent = -100;
        if (c.parent) a.Named("OBJT", c.parent, &parent);
        EXPECT_EQ(a.I32(o + 24), parent);
    }
}

TEST(VarnholtContent, SpritesHaveTheirSizesFramesAndOrigins)
{
    // The name is a std::string because the label names below are built at run time; a plain
    // pointer to them would outlive the text.
    struct Case { std::string sprite; int width, height, frames, xorigin, yorigin; };
    std::vector<Case> cases = {
        {"spr_quov", 647, 165, 1, 350, 114},
        {"spr_tamberlow", 1060, 131, 5, 530, 93},
        {"spr_mainmenu", 32, 32, 1, 0, 0},
        {"spr_parent", 32, 32, 1, 0, 0},
        {"spr_input", 32, 32, 1, 0, 0},
        {"spr_title", 1920, 1080, 1, 0, 0},
        {"spr_settings_volume", 252, 21, 11, 0, 0},
        {"spr_new_game_choice", 150, 60, 1, 0, 0},
        {"spr_survival", 200, 60, 2, 100, 30},
        {"spr_menu_indicator", 40, 45, 2, 7, -16},
        {"spr_menu_background", 512, 48, 5, 0, 17},
        {"spr_settings_active", 370, 90, 1, 0, 0},
        {"spr_ui_element_progressbar", 100, 15, 100, 50, 9},
        {"spr_ui_element_progressbar_rev", 100, 15, 100, 50, 9},
        {"spr_ui_element_progressbar_transp", 100, 15, 100, 50, 9},
    };
    // One label sprite per language for each main entry.
    for (int n = 0; n <= 12; ++n) {
        // The numbers run from 0 to 12 inclusive, thirteen languages with five labels each, which
        // adds 65 cases to the 15 above. The survival label is wider than the other four.
        const std::string k = std::to_string(n);
        cases.push_back({"spr_new_game_" + k, 317, 45, 1, 0, 0});
        cases.push_back({"spr_continue_" + k, 317, 45, 1, 0, 0});
        cases.push_back({"spr_survival_" + k, 587, 45, 1, 0, 0});
        cases.push_back({"spr_options_" + k, 317, 45, 1, 0, 0});
        cases.push_back({"spr_exit_" + k, 317, 45, 1, 0, 0});
    }
    const CPackedArchive& a = Packed();
    // The extent of this chunk is used below to tell a real page entry from a stray offset.
    auto tpag = a.Chunk("TPAG");
    ASSERT_TRUE(tpag);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        const uint32_t s = a.Named("SPRT", c.sprite);
        ASSERT_NE(s, 0u);
        EXPECT_EQ(a.I32(s + 4), c.width);
        EXPECT_EQ(a.I32(s + 8), c.height);
        EXPECT_EQ(a.I32(s + 48), c.xorigin);
        EXPECT_EQ(a.I32(s + 52), c.yorigin);
        // The frame count sits directly before the frame offsets. It must match before the loop,
        // which reads as many offsets as the table expects.
        ASSERT_EQ(a.I32(s + 56), c.frames);
        // Each frame is a page entry of the sprite's size.
        for (int f = 0; f < c.frames; ++f) {
            // One word per frame from s + 60 on: the fifth frame of spr_tamberlow, f = 4, is at s
            // + 76.
            const uint32_t item = a.U32(s + 60 + 4 * uint32_t(f));
            ASSERT_GE(item, tpag->first);
            ASSERT_LT(item, tpag->first + tpag->second);
            // Sizes in a page entry are 16-bit, unlike the 32-bit ones in the sprite's record.
            // Requiring them equal means that a frame stored with its borders trimmed fails.
            EXPECT_EQ(a.U16(item + 4), c.width);
            EXPECT_EQ(a.U16(item + 6), c.height);
        }
    }
    // Two frames for the settings back button: plain and selected.
    EXPECT_EQ(a.I32(a.Named("SPRT", "spr_settings_back") + 56), 2);
    // The settings value field is 264 wide: the menu places text by it.
    EXPECT_EQ(a.I32(a.Named("SPRT", "spr_settings_background") + 4), 264);
}

// Each font is held to the same sample of characters, one or two from each range of letters,
// rather than to a full list.
TEST(VarnholtContent, FontsHaveTheirIndexesAndTheGlyphsOfEveryLanguageBelowTen)
{
    const struct { const char* name; int index; } fonts[] = {
        {"font_debug", 0}, {"font_description", 1}, {"font_menu", 2},
        {"font_dialog", 3}, {"font_resources", -1}, {"font_resources_bold", 5}};
    // Latin, Latin-1 (é, °), Latin Extended-A (Ł, ő), Cyrillic (Ж).
    const uint16_t wanted[] = {'A', 'z', 0xE9, 0xB0, 0x141, 0x151, 0x416};
    const CPackedArchive& a = Packed();
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.name);
        int index = -1;
        const uint32_t r = a.Named("FONT", f.name, &index);
        ASSERT_NE(r, 0u);
        if (f.index >= 0) {
            EXPECT_EQ(index, f.index);
        }
        // The glyph count is followed by one offset per glyph, starting at r + 44.
        const uint32_t count = a.U32(r + 40);
        ASSERT_GT(count, 300u);
        std::vector<uint16_t> characters;
        // Two steps per glyph: the table gives the glyph's offset, and the first 16 bits found
        // there are its character code.
        for (uint32_t g = 0; g < count; ++g) characters.push_back(a.U16(a.U32(r + 44 + 4 * g)));
        // The binary search below gives a meaningful answer only on sorted codes, so the order is
        // checked first.
        EXPECT_TRUE(std::is_sorted(characters.begin(), characters.end()));
        for (uint16_t c : wanted)
            EXPECT_TRUE(std::binary_search(characters.begin(), characters.end(), c)) << "character " << c;
    }
}

TEST(VarnholtContent, SoundsArePresentAsOggInTheArchive)
{
    const CPackedArchive& a = Packed();
    // A sound's record holds no audio, only a position in this list, whose items are offsets of
    // the sound data.
    const std::vector<uint32_t> audio = a.Records("AUDO");
    for (const char* name : {"snd_music_mainmenu", "snd_glitch_logo", "snd_click_hover", "snd_click1",
                             "snd_controler_switch"}) {
        SCOPED_TRACE(name);
        const uint32_t s = a.Named("SOND", name);
        ASSERT_NE(s, 0u);
        // Read as signed, so that a negative entry is caught before the conversion to size_t would
        // turn it into a huge index.
        const int32_t entry = a.I32(s + 32);
        ASSERT_GE(entry, 0);
        ASSERT_LT(size_t(entry), audio.size());
        const uint32_t at = audio[size_t(entry)];
        // The data starts with its length. More than four bytes are required, so that the mark
        // compared next belongs to this sound and not to what follows it.
        ASSERT_GT(a.U32(at), 4u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&a.Bytes()[at + 4]), 4), "OggS");
    }
}

// The pictures only the menu, the cutscenes or the game-over screen draw lie
// on pages of their own, so the base never makes those pages, nor they the
// base's; within the base, what the help, the glitches, survival mode, the far
// forest, the risen monolith and a pad's tutorial draw lies apart from what
// every frame of the base draws, and the
// menu's and the pause menu's small pictures apart from both.
TEST(VarnholtContent, MenuStoryAndGameOverPicturesHavePagesOfTheirOwn)
{
    const CPackedArchive& a = Packed();
    // Collects the numbers of the pages the named pictures lie on. A sprite adds the page of each
    // of its frames, since they may be spread over several; the set drops repeats.
    const auto pagesOf = [&](std::initializer_list<const char*> sprites) {
        std::set<int> pages;
        for (const std::string name : sprites) {
            // A background's and a font's page entry follow their first words.
            const bool background = name.starts_with("bkg_"), font = name.starts_with("font_");
            const uint32_t s = a.Named(background ? "BGND" : font ? "FONT" : "SPRT", name);
            EXPECT_NE(s, 0u) << name;
            // A missing name is already reported above; going on with offset 0 would read the
            // archive's header as a record.
            if (!s) continue;
            // The offset of the page entry is 16 bytes into a background and 28 into a font. In
            // the entry itself the page number is at 20 for all three kinds.
            if (background || font) pages.insert(a.U16(a.U32(s + (background ? 16 : 28)) + 20));
            else
                for (int f = 0; f < a.I32(s + 56); ++f) pages.insert(a.U16(a.U32(s + 60 + 4 * uint32_t(f)) + 20));
        }
        return pages;
    };
    // A failure names groups by their position here, counted from 0 for the base to 10 for the
    // pad's tutorial, so a new group is best added at the end.
    const std::set<int> groups[] = {
        pagesOf({"spr_furnance", "spr_control_panel", "spr_fridge", "spr_middle03", "spr_powerplant_front"}),
        pagesOf({"spr_new_game_0", "spr_exit_12", "spr_title", "spr_quov", "spr_tamberlow", "bkg_menu_back"}),
        pagesOf({"spr_intro_box1", "spr_intro_nyra", "spr_outro_box5", "spr_outro_credits2"}),
        pagesOf({"spr_go_skull", "spr_footsteps", "bkg_gameover_sky"}),
        pagesOf({"spr_menu_background", "spr_cursor", "spr_pause_back_0", "spr_settings_back", "font_menu", "font_dialog"}),
        pagesOf({"spr_help"}),
        pagesOf({"spr_varnholt_1", "spr_varnholt_12"}),
        pagesOf({"spr_middle03_survival", "spr_middle_ship_survival"}),
        pagesOf({"spr_tree1", "spr_tree6", "spr_waypoint_wastes1"}),
        pagesOf({"spr_monolith_mask2", "spr_light_scanner_red"}),
        pagesOf({"spr_portrait_tutorial_pad", "spr_ui_background_pad"}),
    };
    // Starting j after i compares each pair once, 55 pairs for the 11 groups, and never a group
    // with itself.
    for (size_t i = 0; i < std::size(groups); ++i)
        for (size_t j = i + 1; j < std::size(groups); ++j)
            for (int page : groups[i]) EXPECT_EQ(groups[j].count(page), 0u) << "groups " << i << " and " << j << " share page " << page;
}

// The glitch shader reads sp_noise's texture whole as its displacement map:
// the noise lies alone at the corner of a page of its own, so no other
// picture is read as noise.
TEST(VarnholtContent, TheNoiseTextureIsAPageOfItsOwn)
{
    const CPackedArchive& a = Packed();
    const uint32_t noise = a.Named("SPRT", "sp_noise");
    ASSERT_NE(noise, 0u);
    // The first frame's page entry; its first two 16-bit fields are the position on the page,
    // which must be the corner.
    const uint32_t item = a.U32(noise + 60);
    EXPECT_EQ(a.U16(item), 0);
    EXPECT_EQ(a.U16(item + 2), 0);
    const int page = a.U16(item + 20);
    for (uint32_t s : a.Records("SPRT")) {
        // Empty slots have no record to read, and the noise itself naturally lies on its own page.
        if (s == 0 || s == noise) continue;
        for (int f = 0; f < a.I32(s + 56); ++f) EXPECT_NE(a.U16(a.U32(s + 60 + 4 * uint32_t(f)) + 20), page);
    }
}

TEST(VarnholtContent, TexturePagesArePngImages)
{
    const CPackedArchive& a = Packed();
    const std::vector<uint32_t> pages = a.Records("TXTR");
    // Without this, an archive with no pages would pass, as the loop would have nothing to check.
    ASSERT_FALSE(pages.empty());
    // The signature that opens a PNG file, compared as raw bytes.
    const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (uint32_t p : pages) {
        const uint32_t image = a.U32(p + 4);
        // The comparison below reads eight bytes straight from the buffer, so their end is checked
        // here. The offset is widened first, so that adding 8 cannot wrap around in 32 bits.
        ASSERT_LE(size_t(image) + 8, a.Bytes().size());
        EXPECT_EQ(std::memcmp(&a.Bytes()[image], png, 8), 0);
    }
}

} // namespace

}  // namespace VarnholtContent_test
