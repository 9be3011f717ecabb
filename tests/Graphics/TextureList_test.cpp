/*
 * Tests how the global texture list hands out ids, reuses freed ones and answers for ids that are
 * not in use. The list outlives a single test, so the fixture empties it before and after each
 * one, and the expected ids count from 0.
 */
#include <gtest/gtest.h>

#include "Graphics/GraphicsFixture.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/TextureList.h"

namespace TextureList_test {

namespace {

class TextureListTest : public CGraphicsTest {
protected:
    // The ids start from an empty list whatever an earlier test in the
    // process left in it.
    void SetUp() override
    {
        CGraphicsTest::SetUp();
        TextureList_FreeAll();
    }
    void TearDown() override
    {
        // The textures were made on m_device, so they are freed before the base fixture is torn
        // down.
        TextureList_FreeAll();
        CGraphicsTest::TearDown();
    }
    // Hands the new PlatformTexture over to the list, which frees it together with its device
    // texture.
    int Make(int w, int h)
    {
        auto* t = new PlatformTexture;
        t->texture = m_device.CreateTexture(w, h, false);
        t->width = w;
        t->height = h;
        return TextureList_Add(t, w, h);
    }
};

TEST_F(TextureListTest, FreedIdIsReusedFirst)
{
    EXPECT_EQ(Make(4, 4), 0);
    EXPECT_EQ(Make(4, 4), 1);
    EXPECT_EQ(Make(4, 4), 2);
    const size_t live = m_device.LiveTextureCount();
    TextureList_Free(1);
    EXPECT_EQ(m_device.LiveTextureCount(), live - 1) << "the device texture goes with the id";
    EXPECT_EQ(Make(8, 8), 1);
    // With id 1 taken again there is no gap left, so the list grows to ids 0 to 3, four slots.
    EXPECT_EQ(Make(8, 8), 3);
    EXPECT_EQ(TextureList_SlotCount(), 4);
}

TEST_F(TextureListTest, FreedAndOutOfRangeIdsAreIgnored)
{
    const int a = Make(16, 32);
    const int b = Make(4, 4);
    TextureList_Free(b);
    TextureList_Free(b);  // twice: ignored
    for (int id : {b, -1, -5, 2, 1000}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(TextureList_IsValid(id));
        EXPECT_EQ(TextureList_GetHandle(id), nullptr);
        EXPECT_EQ(TextureList_GetEntry(id), nullptr);
        EXPECT_EQ(TextureList_GetUVWidth(id), 1.0f);
        EXPECT_EQ(TextureList_GetUVHeight(id), 1.0f);
        TextureList_Free(id);
    }
    EXPECT_TRUE(TextureList_IsValid(a));
    EXPECT_NE(TextureList_GetHandle(a), nullptr);
    EXPECT_FLOAT_EQ(TextureList_GetEntry(a)->texelWidth, 1.0f / 16);
    EXPECT_FLOAT_EQ(TextureList_GetEntry(a)->texelHeight, 1.0f / 32);
}

// A valid id does not promise a texture: after a failed creation the handle is null, so the two
// must be checked separately.
TEST_F(TextureListTest, FailedCreationStillTakesAnIdInUse)
{
    // Image bytes the device side cannot make into a texture.
    const unsigned char junk[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const int id = TextureList_CreateFromImage(junk, sizeof junk);
    EXPECT_TRUE(TextureList_IsValid(id));
    EXPECT_EQ(TextureList_GetHandle(id), nullptr);
}

} // namespace

}  // namespace TextureList_test
