// The archive's language table, read from written archives.
#include <gtest/gtest.h>

#include <string>

#include "Language/Language.h"
#include "Run/ArchiveTestUtil.h"
#include "archive/ArchiveChunks.h"

namespace Language_test {

namespace {

archive::CArchiveWriter Game()
{
    archive::HeaderDesc h;
    return archive::MinimalArchive(h);
}

std::string Text(const char* s)
{
    return s ? s : "<null>";
}

TEST(Language, ATableLoadsWithItsNamesRegionsAndTexts)
{
    archive::CArchiveWriter w = Game();
    archive::WriteLanguages(w, {1,
                                {"greeting", "farewell"},
                                {{"English", "GB", {"Hello", "Bye"}}, {"Deutsch", "DE", {"Hallo", std::nullopt}}}});
    CLoadedArchive loaded(w.Build());
    ASSERT_TRUE(loaded.result) << loaded.debug.text;
    const LanguageTable& t = Language_GetTable();
    EXPECT_EQ(t.languageCount, 2);
    EXPECT_EQ(t.entryCount, 2);
    // Loading a filled table selects its first language; an empty table has -1 here instead.
    EXPECT_EQ(t.current, 0);
    EXPECT_EQ(Text(t.entryNames[1]), "farewell");
    EXPECT_EQ(Text(t.languages[1].name), "Deutsch");
    EXPECT_EQ(Text(t.languages[1].region), "DE");
    EXPECT_EQ(Text(t.languages[0].texts[1]), "Bye");
    EXPECT_EQ(Text(t.languages[1].texts[0]), "Hallo");
    EXPECT_EQ(t.languages[1].texts[1], nullptr); // offset 0: no text
}

// Bad counts never fail the load: the table ends up empty, and only counts too large for the chunk
// are mentioned in the debug output. 0x80000000 is negative as a signed number and passes
// silently. 0x10000 times 0x10000 is 2^32, which wraps to 0 in 32 bits, so a size check done in 32
// bits would let it through.
TEST(Language, EmptyAndShortChunksLeaveAnEmptyTable)
{
    struct Case {
        const char* what;
        uint32_t languages, entries;
        bool complains;
    } cases[] = {
        {"both counts 0", 0, 0, false},
        {"no entries", 3, 0, false},
        {"negative count", 0x80000000u, 1, false},
        {"counts past the chunk", 1000, 1000, true},
        {"counts whose product overflows 32 bits", 0x10000u, 0x10000u, true},
    };
    for (const Case& c : cases) {
        archive::CArchiveWriter w = Game();
        // Five 32-bit words in all, so the two after the counts are far too few for 1000 languages
        // of 1000 entries.
        w.Chunk("LANG").U32(1).U32(c.languages).U32(c.entries).U32(0).U32(0);
        CLoadedArchive loaded(w.Build());
        EXPECT_TRUE(loaded.result) << c.what;
        const LanguageTable& t = Language_GetTable();
        EXPECT_EQ(t.languageCount, 0) << c.what;
        EXPECT_EQ(t.entryCount, 0) << c.what;
        EXPECT_EQ(t.current, -1) << c.what;
        EXPECT_EQ(loaded.debug.text.find("LANG chunk") != std::string::npos, c.complains) << c.what;
    }
}

} // namespace

}  // namespace Language_test
