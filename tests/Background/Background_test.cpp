// Backgrounds read from BGND records, made at run time and drawn into the
// recording device through the builtins.
#include <algorithm>
#include <optional>

#include "Archive/GameHeader.h"
#include "Background/Background.h"
#include "Background/Background_Table.h"
#include "Background/CBackdrop.h"
#include "Graphics/CBitmap32.h"
#include "Graphics/TexturePageItem.h"
#include "Sprite/SpriteDrawFixture.h"
#include "Sprite/Sprite_Table.h"
#include "archive/BackgroundChunk.h"

namespace Background_test {

namespace {

using archive::BackgroundDesc;

// Exercises backgrounds both through the builtins, called by name, and through the table functions
// behind them. The fixture describes records in an archive writer, turns them into archive bytes,
// and loads just the BGND chunk from those bytes. Tests then look at three things: the background
// table, the console or last error text, and the vertices the device recorded. The pixel page is
// filled with this one colour, so a copy read back from it can be checked at whatever pixel a test
// picks.
constexpr uint32_t PageColour = 0xFF336699u;

class CBackgroundTest : public CSpriteDrawTest {
protected:
    // The page has to exist before a test body runs, because Entry writes its index into each page
    // item it makes.
    void SetUp() override
    {
        CSpriteDrawTest::SetUp();
        Function_Background_Register();
        std::vector<uint32_t> pixels(64 * 64, PageColour);
        // The last argument is a size in bytes: 64 * 64 pixels of 4 bytes make 16384.
        m_pixelPage = TextureList_CreateFromPixels(64, 64, pixels.data(), pixels.size() * 4);
    }
    void TearDown() override
    {
        // The table is reached through free functions and outlives the fixture object, so it is
        // emptied here. Tests that expect fixed ids would otherwise meet backgrounds left by an
        // earlier one.
        Background_FreeAll();
        CSpriteDrawTest::TearDown();
    }

    // An 8 x 4 page item on the pixel page.
    archive::Label Entry(int16_t w = 8, int16_t h = 4)
    {
        // All three size pairs are equal, so the image is stored, placed and reported at one size,
        // with no scaling or trimming. DuplicateReadsBackScaledEntries builds its own items to get
        // differing sizes.
        archive::PageItemDesc d;
        d.w = w, d.h = h, d.cw = w, d.ch = h, d.uw = w, d.uh = h, d.page = int16_t(m_pixelPage);
        return archive::WriteTexturePages(m_writer, {d})[0];
    }
    // Each call writes a fresh page item into the writer. Nothing reaches the background table
    // until LoadBackgrounds is given the returned description.
    BackgroundDesc Background(const char* name, bool transparent = false)
    {
        BackgroundDesc b;
        b.name = name;
        b.transparent = transparent;
        b.entry = Entry();
        return b;
    }
    // Writes the records (and sprites, for version-2 games) and reads the
    // BGND chunk alone.
    bool LoadBackgrounds(const std::vector<std::optional<BackgroundDesc>>& backgrounds, bool newer = false,
                         const std::vector<std::optional<archive::SpriteDesc>>& sprites = {},
                         void (*damage)(CSpriteTableFixture&, uint32_t record) = nullptr)
    {
        // The records must be in the writer before the fixture is built from it. The offset of
        // BGND is asked for afterwards and serves as an index into the fixture's bytes.
        archive::WriteBackgrounds(m_writer, backgrounds, newer);
        // Assigning alone would construct the new fixture before destroying the old one. The reset
        // makes sure that two of them never exist together.
        m_table.reset();
        m_table = std::make_unique<CSpriteTableFixture>(m_writer, sprites, newer);
        const size_t at = m_writer.OffsetOf(m_writer.Chunk("BGND").At(0));
        // Damage is done to the finished bytes and before the load, and the callback is handed the
        // archive offset of record 0. Callers that pass one therefore need a record in the first
        // slot.
        if (damage) damage(*m_table, BackgroundRecord(at, 0));
        // The archive's base is passed along with the chunk because record positions are offsets
        // from the start of the archive, not from the chunk.
        return Background_Load(m_table->Bytes().data() + at, m_writer.Chunk("BGND").Size(), m_table->Bytes().data());
    }
    // Steps over the chunk's first 4 bytes and reads the i-th 32-bit offset after them: i = 0 is
    // at chunkAt + 4, i = 2 at chunkAt + 12. The value is put together low byte first, so the
    // bytes 10 02 00 00 give 0x210, whatever the alignment or the host's byte order.
    uint32_t BackgroundRecord(size_t chunkAt, uint32_t i)
    {
        const uint8_t* p = m_table->Bytes().data() + chunkAt + 4 + 4 * size_t(i);
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    // {left, top, right, bottom} of what was drawn since the last call;
    // all zero when nothing was.
    std::array<float, 4> DrawnBox()
    {
        const std::vector<QuadVertex> v = Drawn();
        if (v.empty()) return {0, 0, 0, 0};
        // Starts from the first vertex and not from zero. A quad from (10, 20) to (18, 24) would
        // otherwise yield a box that reaches back to the origin.
        std::array<float, 4> box{v[0].x, v[0].y, v[0].x, v[0].y};
        for (const QuadVertex& q : v) {
            box[0] = std::min(box[0], q.x), box[1] = std::min(box[1], q.y);
            box[2] = std::max(box[2], q.x), box[3] = std::max(box[3], q.y);
        }
        return box;
    }

    // Stays -1 until SetUp has made the page. Entry narrows it to 16 bits, the width of the page
    // field.
    int m_pixelPage = -1;
};

// Every record, page entry and tile block must lie inside the archive; a
// bad one leaves its slot empty, is reported and fails the load, while the
// good records around it load.
TEST_F(CBackgroundTest, ChunkReaderChecksEveryRecord)
{
    struct Case {
        const char* what;
        bool newer;
        void (*damage)(CSpriteTableFixture&, uint32_t record);
        // Stands for three expectations at once: the result of the load, whether slot 0 is filled,
        // and whether the console stays free of a message about background 0.
        bool loads;
    };
    // The damaged page entry starts 10 bytes before the end, so its start is inside the archive
    // but the whole entry does not fit. A check of the start alone would let it through.
    const Case cases[] = {
        {"intact record", false, nullptr, true},
        {"intact version-2 record", true, nullptr, true},
        {"page entry past the end", false,
         [](CSpriteTableFixture& t, uint32_t r) { t.PatchU32(r + 16, uint32_t(t.Bytes().size() - 10)); }, false},
        {"tile count runs past the end", true,
         [](CSpriteTableFixture& t, uint32_t r) { t.PatchU32(r + 48, 0x40000000u); }, false},
        {"tile count times frames overflows 32 bits", true,
         [](CSpriteTableFixture& t, uint32_t r) {
             // 0x10000 * 0x10000 is 2^32, which becomes 0 in 32-bit arithmetic. The tile block
             // would then look empty and pass a range check, so the product has to be formed in a
             // wider type.
             t.PatchU32(r + 44, 0x10000u);
             t.PatchU32(r + 48, 0x10000u);
         },
         false},
        {"name offset past the end", false,
         [](CSpriteTableFixture& t, uint32_t r) { t.PatchU32(r, 0xFFFFFF00u); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Text from the previous case would otherwise satisfy, or spoil, the search for
        // "Background 0:" below.
        m_console.text.clear();
        BackgroundDesc first = Background("bg_first", true);
        // The tile list holds framesPerTile * tileCount entries, here 2 * 3 = 6.
        first.framesPerTile = 2, first.tileCount = 3, first.tiles = {1, 2, 3, 4, 5, 6};
        // Needs more than 32 bits: a reader that took only the low half would come up with 2.
        first.frameTime = 0x100000002ull;
        EXPECT_EQ(LoadBackgrounds({first, std::nullopt, Background("bg_third")}, c.newer, {}, c.damage), c.loads);
        // The count covers slots, not loaded backgrounds. Holes and rejected records keep their
        // place, which is why bg_third has index 2 in every case.
        EXPECT_EQ(Background_GetCount(), 3);
        EXPECT_EQ(Background_Exists(0), c.loads);
        EXPECT_FALSE(Background_Exists(1)) << "a hole stays empty";
        EXPECT_EQ(Background_Find("bg_third"), 2);
        EXPECT_EQ(c.loads, m_console.text.find("Background 0:") == std::string::npos) << m_console.text;
        // Slot 0 is empty after a rejected record, so there is no object whose fields could be
        // compared.
        if (!c.loads) continue;
        const CBackdrop* b = Background_Get(0);
        EXPECT_EQ(b->GetWidth(), 8);
        EXPECT_EQ(b->GetHeight(), 4);
        EXPECT_TRUE(b->IsTransparent());
        // The description sets tiles and a frame time in both formats, but only version-2 records
        // carry them. For older records the fields must read as zero.
        EXPECT_EQ(b->m_tileCount, c.newer ? 3 : 0);
        EXPECT_EQ(b->m_frameTime, c.newer ? 0x100000002ll : 0);
    }
}

// One id is followed from present to deleted, so each query is seen in both states. The second
// delete answers 0 and reports, where the first answered 1.
TEST_F(CBackgroundTest, QueriesOfPresentDeletedAndMissingBackgrounds)
{
    ASSERT_TRUE(LoadBackgrounds({Background("bg_a", true)}));
    EXPECT_EQ(Num("background_get_transparent", {N(0)}), 1);
    EXPECT_EQ(Num("background_get_width", {N(0)}), 8);
    EXPECT_STREQ(RValue_GetText(&Call("background_get_name", {N(0)})), "bg_a");
    EXPECT_EQ(Num("background_delete", {N(0)}), 1);
    EXPECT_EQ(Num("background_exists", {N(0)}), 0);
    // Missing is -1 and not 0, so a script can tell it from a background that is present but not
    // transparent.
    EXPECT_EQ(Num("background_get_transparent", {N(0)}), -1);
    EXPECT_EQ(Num("background_get_width", {N(0)}), -1);
    EXPECT_STREQ(RValue_GetText(&Call("background_name", {N(0)})), "<undefined>");
    EXPECT_EQ(Background_Find("bg_a"), -1);
    EXPECT_EQ(Num("background_delete", {N(0)}), 0);
    EXPECT_TRUE(Reported("Trying to delete non-existing background."));
    EXPECT_EQ(Num("background_duplicate", {N(7)}), -1);
    EXPECT_TRUE(Reported("Trying to duplicate non-existing background."));
}

// Where each drawing form lands for an 8 x 4 background.
TEST_F(CBackgroundTest, DrawingFormsPlaceTheImage)
{
    ASSERT_TRUE(LoadBackgrounds({Background("bg_a")}));
    struct Case {
        const char* name;
        std::vector<double> args;
        std::array<float, 4> box;
    };
    // Boxes follow from position plus drawn size. Scales of 2 and 3 turn 8 x 4 into 16 x 12, so
    // (10, 20) reaches (26, 32). The part forms take a 4 x 2 region, which ends at (14, 22) plain
    // and at (18, 24) when scaled by 2.
    const Case cases[] = {
        {"draw_background", {0, 10, 20}, {10, 20, 18, 24}},
        {"draw_background_ext", {0, 10, 20, 2, 3, 0, 0xFFFFFF, 1}, {10, 20, 26, 32}},
        {"draw_background_stretched", {0, 10, 20, 16, 2}, {10, 20, 26, 22}},
        {"draw_background_stretched_ext", {0, 10, 20, 4, 8, 0xFFFFFF, 1}, {10, 20, 14, 28}},
        {"draw_background_part", {0, 2, 1, 4, 2, 10, 20}, {10, 20, 14, 22}},
        {"draw_background_part_ext", {0, 2, 1, 4, 2, 10, 20, 2, 2, 0xFFFFFF, 1}, {10, 20, 18, 24}},
        {"draw_background_general", {0, 0, 0, 8, 4, 10, 20, 1, 1, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1},
         {10, 20, 18, 24}},
        // Non-positive stretched sizes draw nothing and say nothing.
        {"draw_background_stretched", {0, 10, 20, 0, 8}, {0, 0, 0, 0}},
        {"draw_background_stretched", {0, 10, 20, 8, -1}, {0, 0, 0, 0}},
        {"draw_background_stretched_ext", {0, 10, 20, -4, 8, 0xFFFFFF, 1}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<RValue> args;
        for (double a : c.args) args.push_back(N(a));
        Call(c.name, args);
        EXPECT_EQ(DrawnBox(), c.box) << c.name << " " << c.args.size();
        EXPECT_STREQ(Error_GetLastText(), "") << c.name;
    }
    // The default forms use the draw alpha.
    Draw_SetAlpha(0.5f);
    Call("draw_background_stretched", {N(0), N(0), N(0), N(8), N(4)});
    const std::vector<QuadVertex> v = Drawn();
    ASSERT_FALSE(v.empty());
    // Alpha sits in the top byte: 0.5 * 255 = 127.5, cut down to 127.
    EXPECT_EQ(v[0].colour >> 24, 127u);

    Call("draw_background", {N(3), N(0), N(0)});
    EXPECT_TRUE(Reported("Trying to draw non-existing background."));
    // The vertices of the stretched draw were already taken by the Drawn call above, so anything
    // found here would come from the failed draw.
    EXPECT_TRUE(Drawn().empty());
}

// The background list is empty and one sprite is present, so id 0 can only resolve to that sprite.
// Id 1 matches neither and gets the ordinary message about a missing background.
TEST_F(CBackgroundTest, VersionTwoGamesDrawFrameZeroOfTheSprite)
{
    std::vector<archive::PageItemDesc> items;
    archive::PageItemDesc frame;
    frame.w = 6, frame.h = 6, frame.cw = 6, frame.ch = 6, frame.uw = 6, frame.uh = 6, frame.page = int16_t(m_page);
    archive::SpriteDesc s;
    s.name = "spr_tiles";
    s.width = s.height = 6;
    s.extended = true;
    s.frames = archive::WriteTexturePages(m_writer, {frame, frame});
    ASSERT_TRUE(LoadBackgrounds({}, true, {s}));
    Call("draw_background", {N(0), N(10), N(10)});
    EXPECT_EQ(DrawnBox(), (std::array<float, 4>{10, 10, 16, 16}));
    Call("draw_background", {N(1), N(10), N(10)});
    EXPECT_TRUE(Reported("Trying to draw non-existing background."));
}

// Run-time images: their size limits, copies and assignment.
TEST_F(CBackgroundTest, RuntimeBackgroundsKeepTheirLimits)
{
    GpuCaps caps = m_device.Caps();
    // A limit of 64 lets a request of 100 pixels go over it without a huge image.
    caps.maxTextureWidth = caps.maxTextureHeight = 64;
    m_device.SetCaps(caps);
    const int32_t before = Background_GetCount();
    const int32_t g = int32_t(Num("background_create_gradient", {N(16), N(8), N(0xFF), N(0xFF0000), N(0)}));
    EXPECT_EQ(g, before);
    EXPECT_EQ(Background_GetCount(), before + 1) << "exactly one background";
    // The name is built from the id, so a background that lands in slot 3 is called
    // "__newbackground3".
    EXPECT_STREQ(Background_GetName(g), ("__newbackground" + std::to_string(g)).c_str());
    EXPECT_EQ(Num("background_get_width", {N(g)}), 16);

    struct Case {
        double w, h;
        int width, height;
        bool message;
    };
    // Zero and negative sizes still make a background, one of size 0 x 0 and without a message. At
    // 100 x 10 only the width is cut to 64, and the height stays 10.
    const Case cases[] = {{0, 10, 0, 0, false}, {10, -3, 0, 0, false}, {100, 10, 64, 10, true}, {5, 5, 5, 5, false}};
    for (const Case& c : cases) {
        m_console.text.clear();
        const int32_t i = int32_t(Num("background_create_colour", {N(c.w), N(c.h), N(0x0000FF)}));
        ASSERT_TRUE(Background_Exists(i));
        EXPECT_EQ(Background_GetWidth(i), c.width) << c.w << "x" << c.h;
        EXPECT_EQ(Background_GetHeight(i), c.height) << c.w << "x" << c.h;
        EXPECT_EQ(m_console.text.find("exceeds maximum texture size of 64") != std::string::npos, c.message);
        if (c.message) {
            // An image that had to be cut down does not hold the red that was asked for.
            EXPECT_EQ(Background_Get(i)->Bitmap()->Pixel(0, 0), 0xFF0000FFu) << "opaque blue";
        } else if (c.width) {
            // The colour argument has red in its low byte while the bitmap has it in bits 16 to
            // 23, so 0x0000FF comes back as 0xFFFF0000.
            EXPECT_EQ(Background_Get(i)->Bitmap()->Pixel(0, 0), 0xFFFF0000u) << "the colour asked";
        }
    }
}

TEST_F(CBackgroundTest, DuplicateAndAssign)
{
    ASSERT_TRUE(LoadBackgrounds({Background("bg_page"), std::nullopt}));
    const int32_t copy = int32_t(Num("background_duplicate", {N(0)}));
    // The copy goes after the last slot. The hole at 1 is not reused, even though it is free.
    ASSERT_EQ(copy, 2);
    // This pointer is used again after the failed assignment and the self-assignment, so both must
    // leave the same object in the table.
    const CBackdrop* c = Background_Get(copy);
    ASSERT_NE(c->Bitmap(), nullptr) << "its own pixels, read back from the page";
    EXPECT_EQ(c->Bitmap()->GetWidth(), 8);
    // The far corner of an 8 x 4 image, which shows that the readback covered the whole area.
    EXPECT_EQ(c->Bitmap()->Pixel(7, 3), PageColour);
    EXPECT_TRUE(c->OwnsPageEntry());
    EXPECT_EQ(Background_Get(0)->Bitmap(), nullptr) << "the source is untouched";

    // A missing source reports and leaves the destination as it was.
    Call("background_assign", {N(copy), N(9)});
    EXPECT_TRUE(Reported("Error assigning a background."));
    EXPECT_EQ(c->Bitmap()->Pixel(0, 0), PageColour);
    // Assigning a background to itself changes nothing.
    Error_ResetState();
    EXPECT_EQ(Num("background_assign", {N(copy), N(copy)}), 1);
    // An assignment that freed the destination before copying would have destroyed its own source
    // here.
    ASSERT_NE(c->Bitmap(), nullptr);
    EXPECT_EQ(c->GetWidth(), 8);
    // An empty slot inside the table takes a copy; one outside does not.
    EXPECT_EQ(Num("background_assign", {N(1), N(copy)}), 1);
    ASSERT_TRUE(Background_Exists(1));
    EXPECT_EQ(Background_Get(1)->Bitmap()->Pixel(0, 0), PageColour);
    // The pixels are copied, not shared, so deleting one background cannot take the other's bitmap
    // with it.
    EXPECT_NE(Background_Get(1)->Bitmap(), c->Bitmap());
    EXPECT_EQ(Num("background_assign", {N(50), N(copy)}), 0);

    // Drawing the copy goes through its own texture-sized entry.
    Call("draw_background", {N(copy), N(0), N(0)});
    EXPECT_EQ(DrawnBox(), (std::array<float, 4>{0, 0, 8, 4}));
}

// Prefetch and flush: a missing background is named on the console.
TEST_F(CBackgroundTest, PrefetchAndFlushNameMissingBackgrounds)
{
    ASSERT_TRUE(LoadBackgrounds({Background("bg_a")}));
    EXPECT_EQ(Num("background_prefetch", {N(0)}), 0);
    // Zero is the answer for the present background above and for the missing one here, so only
    // the console text tells them apart.
    EXPECT_EQ(Num("background_flush", {N(4)}), 0);
    EXPECT_NE(m_console.text.find("background_flush: Background id 4 not found\n"), std::string::npos);
    // A plain number is passed where an array is needed. The expected message speaks of sprite
    // indices although this is a background builtin.
    EXPECT_EQ(Num("background_prefetch_multi", {N(0)}), -1);
    EXPECT_NE(m_console.text.find("background_prefetch_multi: parameter should be array of sprite indices\n"),
              std::string::npos);
}

} // namespace

namespace {

// Page entries stored at half size, or larger than they are drawn: the copy
// maps stored pixels at the right factor (at least 1) and clips to itself.
TEST_F(CBackgroundTest, DuplicateReadsBackScaledEntries)
{
    struct Case {
        int16_t w, cw, uw;
        int bitmapWidth, drawnWidth;
    };
    // Case one stores 4 pixels for a drawn width of 8, a factor of 2, so the 8-wide image needs a
    // 4-wide bitmap and still draws 8 wide. Case two stores 4 pixels for a width of 2. Its factor
    // of 0.5 is raised to 1, so the bitmap is 2 wide and the surplus stored pixels are clipped.
    const Case cases[] = {{4, 8, 8, 4, 8}, {4, 2, 2, 2, 2}};
    for (const Case& c : cases) {
        archive::PageItemDesc d;
        d.w = d.h = c.w, d.cw = d.ch = c.cw, d.uw = d.uh = c.uw, d.page = int16_t(m_pixelPage);
        BackgroundDesc b;
        b.name = "bg_scaled";
        b.entry = archive::WriteTexturePages(m_writer, {d})[0];
        ASSERT_TRUE(LoadBackgrounds({b}));
        const int32_t copy = int32_t(Num("background_duplicate", {N(0)}));
        const CBackdrop* bg = Background_Get(copy);
        ASSERT_NE(bg->Bitmap(), nullptr) << c.cw;
        EXPECT_EQ(bg->Bitmap()->GetWidth(), c.bitmapWidth) << c.cw;
        // The last pixel of the bitmap is the one that stays unfilled if the factor comes out too
        // small.
        EXPECT_EQ(bg->Bitmap()->Pixel(c.bitmapWidth - 1, c.bitmapWidth - 1), PageColour) << c.cw;
        Call("draw_background", {N(copy), N(0), N(0)});
        EXPECT_EQ(DrawnBox()[2], float(c.drawnWidth)) << c.cw;
    }
}

// Archives of the older generation get the longer forms and the two forms
// that keep the image's alpha, in place of the newer forms; newer archives
// have no alpha forms.
TEST_F(CBackgroundTest, RegisteredFormsFollowTheArchiveGeneration)
{
    // The forms are chosen while registering, so a changed generation shows up only after the
    // table is freed and filled again. Ids 9 to 17 give at most nine rows, and the bound on the
    // count keeps the loop inside a shorter table.
    auto rows = [] {
        Code_Function_Free();
        Function_Background_Register();
        std::string out;
        for (int32_t id = 9; id < Builtin_GetCount() && id < 18; ++id) {
            const BuiltinEntry* row = Builtin_GetEntry(id);
            out += std::string(row->name) + " " + std::to_string(row->argumentCount) + "\n";
        }
        return out;
    };
    EXPECT_EQ(rows(),
              "background_create_color 3\nbackground_create_colour 3\nbackground_replace 4\n"
              "background_create_from_screen 6\nbackground_create_from_surface 7\n"
              "background_create_gradient 5\nbackground_add 3\nbackground_add_background 1\n"
              "background_replace_background 2\n");
    // For the older generation the create, replace and add forms take one more argument each, and
    // the two alpha forms stand where the two background-copying forms were.
    Archive_SetGeneration(700);
    EXPECT_EQ(rows(),
              "background_create_color 4\nbackground_create_colour 4\nbackground_replace 5\n"
              "background_create_from_screen 7\nbackground_create_from_surface 8\n"
              "background_create_gradient 6\nbackground_add 4\nbackground_add_alpha 2\n"
              "background_replace_alpha 3\n");
    // A missing background is reported as the plain replace reports it.
    EXPECT_EQ(Num("background_replace_alpha", {N(7), S("x.png"), N(0)}), 0);
    EXPECT_TRUE(Reported("Trying to replace non-existing background."));
    EXPECT_EQ(Num("background_add_alpha", {S("nowhere.png"), N(0)}), -1);
    // The generation outlives this test, so it is set to 800 for those that follow. The checks
    // above are EXPECTs, which carry on after a failure, so this line is still reached.
    Archive_SetGeneration(800);
}

} // namespace

}  // namespace Background_test
