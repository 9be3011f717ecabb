/*
 * Checks which integers TextureHandle_Resolve accepts as a texture: a list id in use, the address
 * of an item named by the archive's TPAG list, or the address of a registered run-time item. The
 * fixture builds a small archive image by hand and installs it as the global archive, then puts
 * the earlier one back. The tests cover near misses as well as hits, and that handles stop
 * resolving once their item is unregistered or the archive replaced.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Archive/GameArchive.h"
#include "Graphics/GraphicsFixture.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/TextureHandle.h"
#include "Graphics/TextureList.h"
#include "Graphics/TexturePageItem.h"

namespace TextureHandle_test {

namespace {

// Copies the bytes in the machine's own order; at + 4 must not exceed the image's size.
void PutU32(std::vector<uint8_t>& image, size_t at, uint32_t v)
{
    std::memcpy(&image[at], &v, 4);
}

// An archive image whose TPAG list names two items, at 40 and 63 (odd: items
// need not be aligned), and whose list also holds an offset past the end.
class TextureHandleTest : public CGraphicsTest {
protected:
    void SetUp() override
    {
        CGraphicsTest::SetUp();
        // The ids below are counted from an empty list, whatever an earlier
        // test loaded.
        TextureList_FreeAll();
        m_saved = GameArchive_Get();
        m_image.assign(128, 0);
        PutU32(m_image, 16, 3);
        PutU32(m_image, 20, 40);
        PutU32(m_image, 24, 63);
        PutU32(m_image, 28, 120);  // a 22-byte item would run past the end
        // The image stays owned by m_image, so the vector must not be resized while it is
        // installed.
        GameArchive_SetImage(m_image.data(), m_image.size(), false);
        // The list is 16 bytes long: the count 3 at offset 16, then three offsets of 4 bytes each.
        GameArchive_SetTexturePageList(16, 16);
    }
    void TearDown() override
    {
        TextureList_FreeAll();
        GameArchive_SetImage(m_saved.image, m_saved.length, m_saved.ownsImage);
        GameArchive_SetTexturePageList(m_saved.texturePageList, m_saved.texturePageListSize);
        CGraphicsTest::TearDown();
    }
    // An item's handle is simply its address inside the image.
    intptr_t At(size_t offset) { return reinterpret_cast<intptr_t>(m_image.data() + offset); }

    GameArchiveState m_saved;
    std::vector<uint8_t> m_image;
};

TEST_F(TextureHandleTest, OnlyIdsInUseAndKnownItemsResolve)
{
    const int id0 = TextureList_Add(new PlatformTexture, 4, 4);
    const int id1 = TextureList_Add(new PlatformTexture, 4, 4);
    TextureList_Free(id1);

    TexturePageItem runtime{};
    TexturePageItem_RegisterRuntime(&runtime);
    const intptr_t runtimeHandle = reinterpret_cast<intptr_t>(&runtime);

    // An id of -1 and an item of 0 stand for no match; each row expects at most one of the two.
    struct Case {
        const char* name;
        intptr_t handle;
        int id;
        intptr_t item;
    };
    const Case cases[] = {
        {"texture id in use", id0, id0, 0},
        {"freed texture id", id1, -1, 0},
        {"-1", -1, -1, 0},
        {"-5", -5, -1, 0},
        {"id beyond the list", 2, -1, 0},
        {"wild value", 0x12345678, -1, 0},
        {"first TPAG item", At(40), -1, At(40)},
        {"unaligned TPAG item", At(63), -1, At(63)},
        {"TPAG item + 1", At(41), -1, 0},
        {"TPAG list itself", At(16), -1, 0},
        {"item past the archive end", At(120), -1, 0},
        {"live run-time item", runtimeHandle, -1, runtimeHandle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextureHandleTarget t = TextureHandle_Resolve(c.handle);
        EXPECT_EQ(t.textureId, c.id);
        EXPECT_EQ(reinterpret_cast<intptr_t>(t.item), c.item);
    }

    // The item lives on the stack, so it must leave the registry before the test returns.
    TexturePageItem_UnregisterRuntime(&runtime);
    EXPECT_EQ(TextureHandle_Resolve(runtimeHandle).item, nullptr);
}

// m_image is still allocated after the switch, so its old address is refused because it is no
// longer listed, not because the memory is gone.
TEST_F(TextureHandleTest, AnotherArchiveForgetsTheOldItems)
{
    EXPECT_NE(TextureHandle_Resolve(At(40)).item, nullptr);
    std::vector<uint8_t> other(64, 0);
    GameArchive_SetImage(other.data(), other.size(), false);
    GameArchive_SetTexturePageList(0, 0);
    EXPECT_EQ(TextureHandle_Resolve(At(40)).item, nullptr);
    EXPECT_EQ(TextureHandle_Resolve(reinterpret_cast<intptr_t>(other.data() + 40)).item, nullptr);
}

} // namespace

}  // namespace TextureHandle_test
