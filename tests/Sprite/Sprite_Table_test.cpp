/*
 * Builds small game archives in memory, loads them and checks what the program-wide sprite table
 * then holds. Most tests describe sprites as SpriteDesc values and hand them to a
 * CSpriteTableFixture, which writes and loads them and keeps the outcome in its result; the checks
 * then go through the Sprite_ functions by index or by name. Some cases alter the written bytes
 * and call Reload, so the reader meets data that the writer would not produce. The last test goes
 * through the load of a whole archive instead. As the table is shared, tests that load several
 * archives give each one its own scope.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "../Run/ArchiveTestUtil.h"
#include "Debug/Console.h"
#include "Sprite/CSprite.h"
#include "Sprite/SpriteTestUtil.h"
#include "archive/ArchiveChunks.h"

namespace Sprite_Table_test {

using namespace archive;

namespace {

// A record with only its name set; the other fields keep the defaults of SpriteDesc, which include
// no frames and no masks.
SpriteDesc Named(const char* name)
{
    SpriteDesc d;
    d.name = name;
    return d;
}

} // namespace

TEST(SpriteTable, PlainRecordsFillTheTableAndKeepHoles)
{
    CArchiveWriter w;
    std::vector<Label> pages = WriteTexturePages(w, {PageItemDesc{}, PageItemDesc{}});
    SpriteDesc player = Named("spr_player");
    player.width = 16;
    player.height = 24;
    player.bboxLeft = 2, player.bboxRight = 13, player.bboxTop = 3, player.bboxBottom = 22;
    player.transparent = false, player.smooth = true, player.preload = false;
    player.bboxMode = 2, player.precise = true;
    player.xOrigin = -3, player.yOrigin = 30;
    // The pages are used in reverse order, so that the checks below can tell the record's frame
    // order from the order in which the entries were written.
    player.frames = {pages[1], Label{}, pages[0]};  // the middle frame has no entry
    player.masks = {std::vector<uint8_t>(16 * 24, 1)};

    // The empty record still takes up slot 3, so the player stays at index 4. Closing the gap
    // would break every index stored elsewhere in a game.
    CSpriteTableFixture t(w, {Named("spr_a"), Named("spr_b"), Named("spr_c"), std::nullopt, player});
    ASSERT_TRUE(t.result);
    EXPECT_EQ(Sprite_Count(), 5);
    EXPECT_FALSE(Sprite_Exists(3));
    EXPECT_EQ(Sprite_Get(3), nullptr);
    EXPECT_STREQ(Sprite_GetName(3), "<undefined>");
    // Below the range, exactly the count, and far above it.
    for (int32_t bad : {-1, 5, 1000}) {
        EXPECT_FALSE(Sprite_Exists(bad));
        EXPECT_STREQ(Sprite_GetName(bad), "<undefined>");
    }
    EXPECT_EQ(Sprite_Find("spr_c"), 2);
    EXPECT_EQ(Sprite_Find("spr_player"), 4);
    // A prefix of existing names is no match.
    EXPECT_EQ(Sprite_Find("spr_"), -1);
    EXPECT_EQ(Sprite_Find(nullptr), -1);

    const CSprite* s = Sprite_Get(4);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_index, 4);
    EXPECT_STREQ(s->m_name, "spr_player");
    EXPECT_EQ(s->m_kind, SpriteKind_Bitmap);
    EXPECT_EQ(s->m_width, 16);
    EXPECT_EQ(s->m_height, 24);
    EXPECT_EQ(s->m_bboxLeft, 2);
    EXPECT_EQ(s->m_bboxRight, 13);
    EXPECT_EQ(s->m_bboxTop, 3);
    EXPECT_EQ(s->m_bboxBottom, 22);
    EXPECT_FALSE(s->m_transparent);
    EXPECT_TRUE(s->m_smooth);
    EXPECT_FALSE(s->m_preload);
    EXPECT_EQ(s->m_bboxMode, 2);
    EXPECT_TRUE(s->m_precise);
    EXPECT_EQ(s->m_xOrigin, -3);
    EXPECT_EQ(s->m_yOrigin, 30);
    EXPECT_EQ(s->m_frameCount, 3);
    ASSERT_EQ(s->m_frameEntryCount, 3);
    // Frame entries are used in place: each pointer must be the archive's base address plus the
    // offset at which that entry was written.
    const uint8_t* base = t.Bytes().data();
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(s->m_frameEntries[0]), base + w.OffsetOf(pages[1]));
    EXPECT_EQ(s->m_frameEntries[1], nullptr);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(s->m_frameEntries[2]), base + w.OffsetOf(pages[0]));
    EXPECT_EQ(s->m_packedMaskCount, 1);
    EXPECT_FALSE(s->m_masksReady);  // unpacked on first use
    EXPECT_FALSE(s->m_oneMaskPerFrame);
    // A plain record sets no speed here, so the sprite gets the defaults of 30 and type 0.
    EXPECT_EQ(s->m_playbackSpeed, 30.0f);
    EXPECT_EQ(s->m_speedType, 0);
    // A name is the table's copy, not the archive's bytes.
    EXPECT_FALSE(Archive_Current().Contains(reinterpret_cast<const uint8_t*>(s->m_name)));

    const CSprite* a = Sprite_Get(0);
    EXPECT_EQ(a->m_frameCount, 0);
    EXPECT_EQ(a->m_frameEntries, nullptr);
    EXPECT_TRUE(a->m_oneMaskPerFrame);  // no masks for no frames
}

TEST(SpriteTable, OneMaskPerFrameAndBoundingRadius)
{
    struct Case {
        int32_t w, h, xo, yo, frames, masks;
        int32_t radius;
        bool onePerFrame;
    };
    // The radius reaches from the origin to the farthest corner, rounded up. With the origin at
    // (20, 0) of a 10 x 10 frame that corner is (0, 10): sqrt(400 + 100) = 22.36 gives 23. The 4 x
    // 3 case is exactly 5 and must not be rounded to 6. The flag needs equal mask and frame
    // counts, which holds for none of either.
    const Case cases[] = {
        {10, 10, 5, 5, 3, 1, 8, false},  // ceil(7.07)
        {10, 10, 0, 0, 3, 3, 15, true},  // ceil(14.14)
        {10, 10, 20, 0, 1, 0, 23, false},  // an origin outside the frame: ceil(22.36)
        {4, 3, 0, 0, 0, 0, 5, true},
    };
    for (const Case& c : cases) {
        SpriteDesc d = Named("s");
        d.width = c.w, d.height = c.h, d.xOrigin = c.xo, d.yOrigin = c.yo;
        d.frames.assign(size_t(c.frames), Label{});
        d.masks.assign(size_t(c.masks), std::vector<uint8_t>(size_t(c.w * c.h), 0));
        CSpriteTableFixture t({d});
        ASSERT_TRUE(t.result);
        EXPECT_EQ(Sprite_Get(0)->m_boundingRadius, c.radius) << c.w << "x" << c.h << " " << c.xo;
        EXPECT_EQ(Sprite_Get(0)->m_oneMaskPerFrame, c.onePerFrame) << c.frames << "/" << c.masks;
    }
}

TEST(SpriteTable, ExtendedLayoutByKindAndFormat)
{
    // Version-2 games: speed words, and bitmap data with its own frame count.
    {
        CArchiveWriter w;
        std::vector<Label> pages = WriteTexturePages(w, {PageItemDesc{}});
        SpriteDesc d = Named("ext");
        d.extended = true;
        d.playbackSpeed = 12.5f;
        d.speedType = 1;
        // Two frames may share one page entry; they still count as two, which matches the two
        // masks.
        d.frames = {pages[0], pages[0]};
        d.masks = {{1}, {0}};
        CSpriteTableFixture t(w, {d}, true);
        ASSERT_TRUE(t.result);
        const CSprite* s = Sprite_Get(0);
        EXPECT_EQ(s->m_playbackSpeed, 12.5f);
        EXPECT_EQ(s->m_speedType, 1);
        EXPECT_EQ(s->m_frameCount, 2);
        EXPECT_EQ(s->m_packedMaskCount, 2);
        EXPECT_TRUE(s->m_oneMaskPerFrame);
    }
    // Older games: no speed words and no frame count; the mask count follows
    // the kind.
    {
        SpriteDesc d = Named("ext");
        d.extended = true;
        // One mask without any frame: the masks have to be read even though the frame count is 0.
        d.masks = {{1}};
        CSpriteTableFixture t({d}, false);
        ASSERT_TRUE(t.result);
        const CSprite* s = Sprite_Get(0);
        EXPECT_EQ(s->m_frameCount, 0);
        EXPECT_EQ(s->m_packedMaskCount, 1);
        EXPECT_EQ(s->m_playbackSpeed, 30.0f);
    }
    // Vector sprites: frame entries only from shape-data version 8 on.
    for (uint32_t version : {7u, 8u}) {
        CArchiveWriter w;
        std::vector<Label> pages = WriteTexturePages(w, {PageItemDesc{}});
        SpriteDesc d = Named("vec");
        d.extended = true;
        d.kind = SpriteKind_Vector;
        d.vectorVersion = version;
        // The second frame has no entry but still counts, hence 2 entries for version 8.
        d.vectorFrames = {pages[0], Label{}};
        d.shapeBlock = {1, 2, 3, 4};
        CSpriteTableFixture t(w, {d});
        ASSERT_TRUE(t.result);
        const CSprite* s = Sprite_Get(0);
        EXPECT_EQ(s->m_kind, SpriteKind_Vector);
        EXPECT_TRUE(s->m_vectorFromArchive);
        EXPECT_EQ(s->m_frameEntryCount, version > 7 ? 2 : 0);
    }
    // Skeleton sprites have the largest frame count and no frame entries.
    for (bool newer : {false, true}) {
        // Two bytes of JSON and one of atlas are enough here: the table load succeeds without a
        // usable skeleton.
        SpriteDesc d = Named("skel");
        d.extended = true;
        d.kind = SpriteKind_Skeleton;
        d.json = {'{', '}'};
        d.atlas = {'a'};
        d.texture = {0, 1, 2};
        CSpriteTableFixture t({d}, newer);
        ASSERT_TRUE(t.result);
        EXPECT_EQ(Sprite_Get(0)->m_kind, SpriteKind_Skeleton);
        EXPECT_EQ(Sprite_Get(0)->m_frameCount, Sprite_SkeletonFrameCount);
        EXPECT_EQ(Sprite_Get(0)->m_frameEntries, nullptr);
    }
}

// Records whose counts, offsets or blocks run outside the archive are
// refused one by one: their slot stays empty, the others load, the load
// reports failure and says which sprite.
TEST(SpriteTable, DamagedRecordsNeverReadOutsideTheArchive)
{
    // Records the messages in place of the current debug console. The loop below uses only EXPECT
    // checks, which do not leave the function, so the restore at the end is reached even after a
    // failure.
    CRecordingConsole console;
    tagIConsole* saved = Console_Debug();
    Console_SetDebug(&console);

    // A case damages its record in one of two ways: desc changes the description before the
    // archive is written, patch overwrites bytes of the finished archive. Either may be null.
    struct Case {
        const char* what;
        std::function<void(SpriteDesc&)> desc;
        std::function<void(CSpriteTableFixture&)> patch;
    };
    // Several values aim at size arithmetic: 0x40000000 entries of 4 bytes make 2^32, which wraps
    // to 0 in 32 bits and would look as if it fitted. A 64 x 64 mask packs into 8 * 64 = 512
    // bytes, so 1000 of them need 512000, far more than this archive holds. The last case leaves
    // the record's start inside the archive, but with only 8 bytes before the end.
    const Case cases[] = {
        {"frame count past the end", [](SpriteDesc& d) { d.frameCountWord = 0x40000000; }, nullptr},
        {"negative frame count", [](SpriteDesc& d) { d.frameCountWord = uint32_t(-2); }, nullptr},
        {"mask count past the end", [](SpriteDesc& d) { d.maskCountWord = 1000; d.width = 64; d.height = 64; },
         nullptr},
        {"huge mask count", [](SpriteDesc& d) { d.maskCountWord = 0xFFFFFFFF; }, nullptr},
        {"negative width with masks", [](SpriteDesc& d) { d.width = -8; d.masks = {{}}; }, nullptr},
        {"unknown kind", [](SpriteDesc& d) { d.extended = true; d.kind = 7; }, nullptr},
        {"skeleton block past the end",
         [](SpriteDesc& d) { d.extended = true; d.kind = 2; }, [](CSpriteTableFixture& t) {
             t.PatchU32(t.RecordOffset(1) + 68 + 4, 0x7FFFFFFF);  // json length
         }},
        {"frame entry outside", [](SpriteDesc& d) { d.frames = {Label{}}; },
         [](CSpriteTableFixture& t) { t.PatchU32(t.RecordOffset(1) + 60, 0xFFFFFF00); }},
        {"name outside", nullptr, [](CSpriteTableFixture& t) { t.PatchU32(t.RecordOffset(1), 0xFFFFFF00); }},
        {"record at the archive end",
         nullptr, [](CSpriteTableFixture& t) { t.PatchU32(t.chunkAt + 8, uint32_t(t.Bytes().size() - 8)); }},
    };
    for (const Case& c : cases) {
        SpriteDesc bad = Named("bad");
        if (c.desc) c.desc(bad);
        // The damaged record sits between two good ones, so its index is 1, and the load has to
        // carry on past it to reach "after".
        CSpriteTableFixture t({Named("good"), bad, Named("after")});
        if (c.patch) {
            c.patch(t);
            // The constructor has already loaded the undamaged bytes; only a second load sees the
            // patch and renews the result.
            t.Reload();
        }
        EXPECT_FALSE(t.result) << c.what;
        EXPECT_FALSE(Sprite_Exists(1)) << c.what;
        EXPECT_EQ(Sprite_Find("bad"), -1) << c.what;
        EXPECT_TRUE(Sprite_Exists(0) && Sprite_Exists(2)) << c.what;
        EXPECT_EQ(Sprite_Find("after"), 2) << c.what;
        EXPECT_NE(console.text.find("Sprite 1: its record does not fit in the game archive\n"), std::string::npos)
            << c.what;
        // Without this, the message of an earlier case would satisfy the search in the next one.
        console.text.clear();
    }
    Console_SetDebug(saved);
}

TEST(SpriteTable, ResetAndFreeAllEmptyTheNameIndex)
{
    {
        CSpriteTableFixture t({Named("spr_a"), Named("spr_b")});
        ASSERT_EQ(Sprite_Find("spr_b"), 1);
        Sprite_FreeAll();
        EXPECT_EQ(Sprite_Count(), 0);
        EXPECT_EQ(Sprite_Find("spr_b"), -1);  // the names are freed: the index must not reach them
        // Loads the same archive again, which shows that the index can be refilled after it was
        // emptied.
        t.Reload();
        EXPECT_EQ(Sprite_Find("spr_b"), 1);
        Sprite_Reset();
        EXPECT_EQ(Sprite_Find("spr_a"), -1);
        EXPECT_FALSE(Sprite_Exists(0));
    }
    // A name used twice finds the first sprite.
    CSpriteTableFixture t({Named("twice"), Named("twice")});
    // The second sprite still has its slot, but only index can reach it.
    EXPECT_EQ(Sprite_Find("twice"), 0);
}

TEST(SpriteTable, TheArchiveLoadReadsTheSpriteChunk)
{
    CArchiveWriter w = MinimalArchive();
    SpriteDesc d = Named("spr_wall");
    d.width = 32;
    d.height = 32;
    // The second record is empty, yet it counts: the table below has 2 slots.
    WriteSprites(w, {d, std::nullopt}, false);
    {
        CLoadedArchive a(w.Build());
        EXPECT_TRUE(a.result);
        EXPECT_EQ(Sprite_Count(), 2);
        EXPECT_EQ(Sprite_Find("spr_wall"), 0);
        EXPECT_EQ(Sprite_Get(0)->m_width, 32);
    }
    // Empties the shared table, so that these slots are not carried over into whatever runs next.
    Sprite_Reset();
}

}  // namespace Sprite_Table_test
