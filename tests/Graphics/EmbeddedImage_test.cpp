/*
 * Checks how embedded images are found by name in an archive, and how builtin images are cut out
 * of a block of records. The fixture makes a small byte buffer the current archive, with names at
 * fixed offsets, and tests write a chunk of offset pairs at its front. Loading the chunk turns
 * each pair into pointers into that buffer, which lookups then return, so the chunk must be
 * written before it is loaded. The current archive, the loaded images and the registered block are
 * shared state, so each test puts them back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Archive/ArchiveReader.h"
#include "Graphics/BuiltinImage.h"
#include "Graphics/EmbeddedImage.h"
#include "Graphics/Texture.h"
#include "Graphics/TexturePageItem.h"

namespace EmbeddedImage_test {

namespace {

// The caller must leave four bytes from `at` inside the image, as only the first is indexed.
void PutU32(std::vector<uint8_t>& image, size_t at, uint32_t v)
{
    std::memcpy(&image[at], &v, 4);
}

class EmbeddedImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedBase = Archive_Current().Base();
        m_savedLength = Archive_Current().Length();
        m_image.assign(200, 0);
        // The lengths include the terminating zero: 14 characters and 1 for this name.
        std::memcpy(&m_image[100], "pt_shape_flare", 15);
        std::memcpy(&m_image[120], "pt_shape_disk", 14);
        std::memcpy(&m_image[195], "tail", 5);  // ends at the last byte
        Archive_SetCurrent(m_image.data(), m_image.size());
    }
    void TearDown() override
    {
        // The loaded images point into m_image, so they are dropped here, before the buffer is
        // destroyed.
        Archive_SetCurrent(m_savedBase, m_savedLength);
        EmbeddedImage_Load(nullptr, 0);
    }
    // An EMBI chunk at offset 0 with the given pairs.
    size_t Chunk(uint32_t version, const std::vector<std::pair<uint32_t, uint32_t>>& pairs)
    {
        // The layout is version, pair count, then 8 bytes a pair: three pairs take 8 + 24 = 32.
        // More than 11 pairs would run into the name at 100.
        PutU32(m_image, 0, version);
        PutU32(m_image, 4, uint32_t(pairs.size()));
        for (size_t i = 0; i < pairs.size(); ++i) {
            PutU32(m_image, 8 + i * 8, pairs[i].first);
            PutU32(m_image, 12 + i * 8, pairs[i].second);
        }
        return 8 + pairs.size() * 8;
    }

    const uint8_t* m_savedBase = nullptr;
    size_t m_savedLength = 0;
    std::vector<uint8_t> m_image;
};

TEST_F(EmbeddedImageTest, NamesFindTheirItems)
{
    const size_t size = Chunk(1, {{100, 60}, {120, 140}, {0, 60}});
    ASSERT_TRUE(EmbeddedImage_Load(m_image.data(), size));
    EXPECT_EQ(EmbeddedImage_Count(), 3);
    const EmbeddedImage* flare = EmbeddedImage_Find("pt_shape_flare", false);
    ASSERT_NE(flare, nullptr);
    // The item is the archive's own memory at offset 60, not a copy.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(flare->item), &m_image[60]);
    // An exact search refuses a mere prefix, while a partial one accepts "disk" from the end of a
    // longer name.
    EXPECT_EQ(EmbeddedImage_Find("pt_shape", false), nullptr);
    const EmbeddedImage* partial = EmbeddedImage_Find("disk", true);
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(partial->item), &m_image[140]);
    EXPECT_EQ(EmbeddedImage_Find(nullptr, true), nullptr);
}

TEST_F(EmbeddedImageTest, BadChunksAndOffsetsOutsideTheArchive)
{
    EXPECT_FALSE(EmbeddedImage_Load(m_image.data(), Chunk(2, {{100, 60}})));
    // Four bytes cannot hold the 8-byte header.
    EXPECT_FALSE(EmbeddedImage_Load(m_image.data(), 4));
    // A count larger than the chunk holds.
    size_t size = Chunk(1, {{100, 60}});
    // 0x40000000 * 8 is 0 in 32 bits, so a size check that wrapped would let this count through.
    PutU32(m_image, 4, 0x40000000);
    EXPECT_FALSE(EmbeddedImage_Load(m_image.data(), size));

    // Item past the end, name past the end, a name without an end: null pairs.
    size = Chunk(1, {{100, 190}, {5000, 60}, {195, 60}, {0xFFFFFFFF, 0xFFFFFFF0}, {120, 60}});
    std::memset(&m_image[199], 'x', 1);  // "tail" loses its terminator
    // Bad pairs do not fail the load, and the good fifth pair is still found after four bad ones.
    ASSERT_TRUE(EmbeddedImage_Load(m_image.data(), size));
    EXPECT_EQ(EmbeddedImage_Find("pt_shape_flare", false), nullptr);
    EXPECT_EQ(EmbeddedImage_Find("tail", true), nullptr);
    EXPECT_NE(EmbeddedImage_Find("pt_shape_disk", false), nullptr);
}

TEST(BuiltinImageTest, BlockRecordsAreBoundsChecked)
{
    // Two images of 3 and 5 bytes, then a record pointing past the block.
    std::vector<uint8_t> block(4 + 3 * 8 + 8, 0);
    auto put = [&](size_t at, uint32_t v) { std::memcpy(&block[at], &v, 4); };
    put(0, 3);
    // Each record is a size and an offset from the block's start. The records end at 28; the
    // images fill 28 to 30 and 31 to 35, the last byte of the 36.
    put(4, 3), put(8, 28);
    put(12, 5), put(16, 31);
    put(20, 100), put(24, 30);
    BuiltinImages_Register(block.data(), block.size());
    size_t size = 0;
    EXPECT_EQ(BuiltinImage_Data(0, &size), block.data() + 28);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(BuiltinImage_Data(1, &size), block.data() + 31);
    EXPECT_EQ(size, 5u);
    // Index 2 is the record reaching 30 + 100 = 130, and the others lie outside the count of 3. A
    // refusal also sets the size to 0.
    for (int bad : {2, 3, -1, 18}) {
        EXPECT_EQ(BuiltinImage_Data(bad, &size), nullptr) << bad;
        EXPECT_EQ(size, 0u);
    }
    EXPECT_EQ(BuiltinImage_CreateTexture(7), nullptr);
    // The block counts as far as the sum of its image sizes.
    EXPECT_TRUE(BuiltinImages_Contains(block.data()));
    // The sizes add up to 3 + 5 + 100 = 108, the refused record included, so 107 is the last
    // offset counted as inside.
    EXPECT_TRUE(BuiltinImages_Contains(block.data() + 107));
    EXPECT_FALSE(BuiltinImages_Contains(block.data() + 108));
    EXPECT_FALSE(BuiltinImages_Contains(block.data() - 1));

    // A count larger than the block can hold keeps only whole records.
    put(0, 0x7FFFFFFF);
    // After the count, 32 bytes remain, room for 32 / 8 = 4 records, so index 4 is refused.
    BuiltinImages_Register(block.data(), block.size());
    EXPECT_EQ(BuiltinImage_Data(1, &size), block.data() + 31);
    EXPECT_EQ(BuiltinImage_Data(4, &size), nullptr);
    // The block is a local, so another table must replace it before the test returns.
    BuiltinImage_RegisterTable();
}

} // namespace

}  // namespace EmbeddedImage_test
