/*
 * Calls sprite builtins by name through CSpriteDrawTest and checks their answers, their console
 * messages and the masks and boxes they leave on the sprite. Sprites come from two sources:
 * archive records passed to Load, or pixel rows that SpriteOfFrames turns into run-time sprites.
 * Tests using run-time sprites still call Load with an empty list first, because the table fixture
 * it creates empties the sprite table when the test ends. Console text is compared whole, so an
 * unexpected extra message fails a test too.
 */
#include "Code/ValueArray.h"
#include "Graphics/CBitmap32.h"
#include "Graphics/TexturePageItem.h"
#include "Sprite/SpriteDrawFixture.h"
#include "Sprite/Sprite_Add.h"
#include "Sprite/Sprite_Table.h"

namespace Sprite_Builtins_test {

namespace {

// A run-time sprite of frames given as rows ('#' opaque white, '.' clear).
int32_t SpriteOfFrames(const std::vector<std::vector<std::string>>& frames)
{
    // The first row of the first frame sets the size for all, so there must be at least one frame
    // with one row, and no frame may be smaller.
    const int h = int(frames[0].size()), w = int(frames[0][0].size()), n = int(frames.size());
    // Frames lie side by side in one image w * n pixels wide. With three 4 x 3 frames, pixel (3,
    // 2) of frame 2 is at 2 * 12 + 2 * 4 + 3 = 35, the last of 36.
    std::vector<uint32_t> strip(size_t(w) * size_t(n) * size_t(h), 0);
    for (int f = 0; f < n; ++f)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (frames[size_t(f)][size_t(y)][size_t(x)] == '#')
                    strip[size_t(y) * size_t(w * n) + size_t(f * w + x)] = 0xFFFFFFFFu;
    const int32_t id = Sprite_CreateEmpty();
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(Sprite_Get(id)->LoadFromPixels(strip.data(), w * n, h, n, true, true, false, 0, 0, true));
    return id;
}

// Masks hold one byte per pixel, m_width bytes to a row. Turning them into text lets a failed
// comparison print both shapes.
std::vector<std::string> Rows(const CSprite& s, int k)
{
    std::vector<std::string> out;
    for (int y = 0; y < s.m_height; ++y) {
        std::string row;
        for (int x = 0; x < s.m_width; ++x) row += s.m_masks[k].data[y * s.m_width + x] ? '#' : '.';
        out.push_back(row);
    }
    return out;
}

using R = std::vector<std::string>;

TEST_F(CSpriteDrawTest, GettersOfMissingSpritesAnswerMinusOne)
{
    Load({Sprite("spr_a", 8, 6, 2, 3, 2)});
    EXPECT_EQ(Num("sprite_get_width", {N(-1)}), -1);
    EXPECT_EQ(Num("sprite_exists", {N(-1)}), 0);
    EXPECT_EQ(Num("sprite_exists", {N(0)}), 1);
    EXPECT_EQ(Num("sprite_get_transparent", {N(5)}), -1);
    EXPECT_EQ(Num("sprite_get_transparent", {N(0)}), 1);
    EXPECT_EQ(Num("sprite_get_number", {N(0)}), 2);
    EXPECT_EQ(Num("sprite_get_yoffset", {N(0)}), 3);
    EXPECT_EQ(Num("sprite_get_tpe", {N(0), N(0)}), 0);
    // sprite_get_speed is registered for the newer format alone. Registering again leaves the
    // loaded sprites in place.
    RegisterAs(800, true);
    EXPECT_EQ(Num("sprite_get_speed", {N(9)}), -1);
    // Comparing the whole text also proves that the getters above printed nothing for their
    // missing sprites.
    EXPECT_EQ(m_console.text, "Sprite id 9 not found\n");
    // The seven-argument sprite_replace_alpha belongs to the older generation, so the builtins are
    // registered once more.
    RegisterAs(700, false);
    // A loaded sprite given none.png and, below, an index outside the table both answer -1.
    EXPECT_EQ(Num("sprite_replace_alpha", {N(0), S("none.png"), N(1), N(0), N(0), N(0), N(0)}), -1);
    EXPECT_EQ(Num("sprite_replace_alpha", {N(4), S("none.png"), N(1), N(0), N(0), N(0), N(0)}), -1);
}

// Which sprite builtins exist, and with how many arguments, follows the
// archive's generation (older archives call the longer forms and the forms
// that keep the image's alpha) and its format (playback speed exists in the
// newer format only).
TEST_F(CSpriteDrawTest, RegisteredFormsFollowTheGenerationAndFormat)
{
    const char* names[] = {"sprite_add", "sprite_create_from_screen", "sprite_add_from_screen",
                           "sprite_create_from_surface", "sprite_add_from_surface", "sprite_replace",
                           "sprite_add_sprite", "sprite_replace_sprite", "sprite_save_strip", "sprite_add_alpha",
                           "sprite_replace_alpha", "sprite_set_speed", "sprite_get_speed_type", "sprite_get_speed",
                           "sprite_exists", "sprite_delete"};
    // Generation decides the argument counts and which of the alpha or sprite-copy forms exist;
    // the format adds just the three speed builtins. In the first row sprite_add takes 6 arguments
    // and sprite_add_alpha is absent.
    struct Case {
        int generation;
        bool newer;
        const char* rows;  // "count" per name above, "-" when absent
    } cases[] = {
        {800, false, "6 8 7 9 8 7 1 2 2 - - - - - 1 1"},
        {700, false, "8 10 5 11 6 9 - - - 6 7 - - - 1 1"},
        {800, true, "6 8 7 9 8 7 1 2 2 - - 3 1 1 1 1"},
        {700, true, "8 10 5 11 6 9 - - - 6 7 3 1 1 1 1"},
    };
    for (const Case& c : cases) {
        RegisterAs(c.generation, c.newer);
        std::string rows;
        for (const char* name : names) {
            std::string counts;
            // The whole list is scanned instead of looking the name up, so a name registered twice
            // shows as "6/8" and fails the comparison.
            for (int32_t id = 0; id < Builtin_GetCount(); ++id)
                if (std::string(Builtin_GetEntry(id)->name) == name)
                    counts += (counts.empty() ? "" : "/") + std::to_string(Builtin_GetEntry(id)->argumentCount);
            rows += (rows.empty() ? "" : " ") + (counts.empty() ? std::string("-") : counts);
        }
        EXPECT_EQ(rows, c.rows) << c.generation << (c.newer ? " newer" : " older");
    }
}

TEST_F(CSpriteDrawTest, PrefetchMultiSkipsEntriesOfTheWrongType)
{
    Load({Sprite("spr_a", 8, 8, 0, 0, 1), Sprite("spr_b", 8, 8, 0, 0, 1)});
    RValue list = vt::Make(VALUE_ARRAY);
    list.pArr = ValueArray_Create(nullptr);
    RValue zero = N(0), one = N(1);
    RValue text = S("a");
    ValueArray_SetElement(&list, &zero, 0);
    // The string sits between two valid indices, so the test shows that a bad entry is reported by
    // its position while the call still answers 0.
    ValueArray_SetElement(&list, &text, 1);
    ValueArray_SetElement(&list, &one, 2);
    // Hands the array to TearDown for release.
    m_owned.push_back(list);
    EXPECT_EQ(Num("sprite_prefetch_multi", {list}), 0);
    EXPECT_EQ(m_console.text, "sprite_prefetch_multi: array entry 1 has wrong type\n");
    m_console.text.clear();
    // An argument that is no array at all fails the call with -1, unlike a single bad entry.
    EXPECT_EQ(Num("sprite_prefetch_multi", {N(3)}), -1);
    EXPECT_EQ(m_console.text, "sprite_prefetch_multi: parameter should be array of sprite indices\n");
    m_console.text.clear();
    // A missing sprite is reported here, yet the answer stays 0.
    EXPECT_EQ(Num("sprite_flush", {N(7)}), 0);
    EXPECT_EQ(m_console.text, "sprite_flush: Sprite id 7 not found\n");
}

// sprite_collision_mask: united masks, the ellipse's centre and radii, the
// manual box clamped, and tolerances below the lowest alpha step alike.
TEST_F(CSpriteDrawTest, CollisionMasksFromFramePixels)
{
    Load({});
    // One solid pixel per frame, each in a different column, so every mask shows which frames went
    // into it. The box checked below spans them all: left 0 comes from frame 0, right 3 and bottom
    // 2 from frame 2, edges inclusive.
    const int32_t s = SpriteOfFrames({{"#...", "....", "...."}, {".#..", "....", "...."}, {"....", "....", "...#"}});
    CSprite& sprite = *Sprite_Get(s);
    // Run-time frames get alpha masks at once, one per frame.
    ASSERT_TRUE(sprite.m_masksReady);
    EXPECT_EQ(Rows(sprite, 2), (R{"....", "....", "...#"}));
    EXPECT_EQ(sprite.m_bboxLeft, 0);
    EXPECT_EQ(sprite.m_bboxRight, 3);
    EXPECT_EQ(sprite.m_bboxBottom, 2);

    // A second argument of 0 asks for united masks, 1 for separate ones.
    Call("sprite_collision_mask", {N(s), N(0), N(1), N(0), N(0), N(0), N(0), N(0), N(0)});
    EXPECT_EQ(Rows(sprite, 0), (R{"#...", "....", "...."}));
    EXPECT_EQ(Rows(sprite, 2), (R{"#...", "....", "...#"})) << "frame 2 united with frame 0";

    std::vector<R> separate;
    // 16777215 is 0xFFFFFF, one short of the lowest step of an alpha held in the top byte of a
    // pixel, so it must give the same mask as 0.
    for (double tolerance : {0.0, 16777215.0}) {
        Call("sprite_collision_mask", {N(s), N(1), N(1), N(0), N(0), N(0), N(0), N(0), N(tolerance)});
        separate.push_back(Rows(sprite, 1));
    }
    EXPECT_EQ(separate[0], (R{".#..", "....", "...."}));
    EXPECT_EQ(separate[1], separate[0]);

    // Automatic box with owned entries: the union of solid pixels, and
    // each entry trimmed to its frame's pixels.
    Call("sprite_collision_mask", {N(s), N(1), N(0), N(0), N(0), N(0), N(0), N(0), N(0)});
    EXPECT_EQ(sprite.m_bboxLeft, 0);
    EXPECT_EQ(sprite.m_bboxBottom, 2);
    // Frame 2's one solid pixel is at column 3, so its entry shrinks to offset 3 and width 1.
    EXPECT_EQ(sprite.m_frameEntries[2]->Get(TexturePageItem::XOffset), 3);
    EXPECT_EQ(sprite.m_frameEntries[2]->Get(TexturePageItem::CropWidth), 1);
    EXPECT_EQ(sprite.m_bboxMode, 0) << "the stored mode stays";
}

TEST_F(CSpriteDrawTest, CollisionMaskShapesAndTheManualBox)
{
    Load({});
    // With no solid pixel in the frame, whatever is solid in the masks below must come from the
    // shape and not from alpha.
    std::vector<std::string> blank(10, std::string(10, '.'));
    const int32_t s = SpriteOfFrames({blank});
    CSprite& sprite = *Sprite_Get(s);
    // Ellipse over 0, 0, 9, 9: centre (4, 4), radii 4.5.
    Call("sprite_collision_mask", {N(s), N(1), N(2), N(0), N(0), N(9), N(9), N(2), N(0)});
    // The centre is cut from 4.5 to 4 while the radii keep the half, so the shape leans to the
    // upper left. Column 9 and row 9 are 5 away and stay empty; in row 0, 4 away, columns 2 to 6
    // remain.
    const R e = Rows(sprite, 0);
    EXPECT_EQ(e[4], "#########.") << "the centre row reaches 4.5 either side of column 4";
    EXPECT_EQ(e[0], "..#####...");
    EXPECT_EQ(e[9], "..........");
    // Diamond: |dx| / 4.5 + |dy| / 4.5 < 1.
    Call("sprite_collision_mask", {N(s), N(1), N(2), N(0), N(0), N(9), N(9), N(3), N(0)});
    // Row 2 is 2 from the centre and uses up 2 / 4.5 = 0.44, which leaves |dx| below 2.5: columns
    // 2 to 6.
    EXPECT_EQ(Rows(sprite, 0)[2], "..#####...");

    std::vector<std::string> big(32, std::string(32, '#'));
    const int32_t b = SpriteOfFrames({big});
    // The box overshoots the 32 x 32 frame on all four sides, so each edge must be clamped, to 0
    // or to the last pixel, 31.
    Call("sprite_collision_mask", {N(b), N(1), N(2), N(-5), N(-5), N(1000), N(1000), N(1), N(0)});
    const CSprite& large = *Sprite_Get(b);
    EXPECT_EQ(large.m_bboxLeft, 0);
    EXPECT_EQ(large.m_bboxTop, 0);
    EXPECT_EQ(large.m_bboxRight, 31);
    EXPECT_EQ(large.m_bboxBottom, 31);
}

} // namespace

}  // namespace Sprite_Builtins_test
