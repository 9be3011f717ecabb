// Page items of an archive written by the archive writer and loaded through
// both load passes: their handles resolve, they draw with their page's
// texture id, and they stop resolving once the archive is gone.
#include <gtest/gtest.h>

#include <vector>

#include "Archive/ArchiveReader.h"
#include "Graphics/GraphicsFixture.h"
#include "Graphics/PageQuad.h"
#include "Graphics/TextureHandle.h"
#include "Graphics/TextureList.h"
#include "Graphics/TexturePageItem.h"
#include "Run/ArchiveTestUtil.h"

namespace TexturePage_Archive_test {

using namespace archive;

namespace {

class TexturePageArchiveTest : public CGraphicsTest {
protected:
    void TearDown() override
    {
        TextureList_FreeAll();
        CGraphicsTest::TearDown();
    }
};

TEST_F(TexturePageArchiveTest, LoadedItemsResolveAndDraw)
{
    CArchiveWriter w = MinimalArchive();
    w.Chunk("TPAG").Data().clear();
    WriteTexturePages(w, {PageItemDesc{.x = 2, .y = 3, .w = 4, .h = 4, .cw = 4, .ch = 4, .uw = 4, .uh = 4, .page = 1},
                          PageItemDesc{.page = 0}});
    WriteTextures(w, {TextureDesc{0, 0, {1, 2, 3}}, TextureDesc{0, 0, {4, 5}}}, false);
    std::vector<intptr_t> items;
    {
        CLoadedArchive a(w.Build());
        ASSERT_TRUE(a.result) << a.debug.text;
        CArchiveReader r(a.Bytes().data(), a.Bytes().size());
        for (uint32_t i = 0; i < 2; ++i) {
            uint32_t offset = 0;
            ASSERT_TRUE(r.U32(GameArchive_Get().texturePageList + 4 + 4 * i, &offset));
            items.push_back(reinterpret_cast<intptr_t>(a.Bytes().data() + offset));
        }
        for (intptr_t handle : items) {
            const TextureHandleTarget t = TextureHandle_Resolve(handle);
            ASSERT_EQ(reinterpret_cast<intptr_t>(t.item), handle);
            EXPECT_EQ(t.textureId, -1);
            EXPECT_FALSE(TextureHandle_Resolve(handle + 2).item);
        }
        // The first item names page 1, whose texture id the loader wrote in.
        auto* first = const_cast<TexturePageItem*>(TextureHandle_Resolve(items[0]).item);
        EXPECT_EQ(first->Get(TexturePageItem::TextureId), GameArchive_Get().textureIds[1]);
        ASSERT_TRUE(PageQuad_Draw(first, 0, 0));
        VertexBatch_Flush();
        EXPECT_EQ(m_device.Draws().size(), 1u);
    }
    // The archive is gone: its addresses are no items any more.
    for (intptr_t handle : items) EXPECT_EQ(TextureHandle_Resolve(handle).item, nullptr);
}

} // namespace

}  // namespace TexturePage_Archive_test
