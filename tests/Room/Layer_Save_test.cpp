// Room layers in a saved game: a layer written and read back into another
// room, and damaged layer sections refused before anything is allocated.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Archive/GameHeader.h"
#include "Buffer/Buffer_Table.h"
#include "Buffer/GameSave_Reader.h"
#include "Buffer/GameSave_Writer.h"
#include "Buffer/IBuffer.h"
#include "Platform/MemoryManager.h"
#include "Room/GameRoom.h"
#include "Room/Layer.h"
#include "Room/Layer_Pool.h"
#include "Room/Layer_Save.h"
#include "Room/Layer_State.h"

namespace Layer_Save_test {

namespace {

class LayerSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = Archive_NewerFormat();
        Archive_SetNewerFormat(true);
    }
    void TearDown() override
    {
        Buffer_DeleteAll();
        Archive_SetNewerFormat(saved);
    }
    IBuffer* NewBuffer()
    {
        return Buffer_Get(Buffer_Create(64, BUFFER_GROW, 1));
    }
    static CLayerItem* AddSprite(CGameRoom* room, CRoomLayer* layer, int32_t sprite)
    {
        CLayerItem* e = LayerPool_NewElement(LayerElement_Sprite);
        e->sprite = sprite;
        e->x = float(sprite) * 10.5f;
        e->angle = -30;
        e->blend = 0x80FF00FFu;
        e->imageIndex = 3;  // not saved
        Layer_AddElement(room, layer, e, false);
        return e;
    }
    bool saved = false;
};

std::vector<std::pair<uint32_t, int32_t>> KindsAndSprites(const CRoomLayer* layer)
{
    std::vector<std::pair<uint32_t, int32_t>> out;
    for (const CLayerItem* e = layer->first; e; e = e->next)
        out.emplace_back(e->kind, e->kind == LayerElement_Tilemap     ? e->tileSet
                                  : e->kind == LayerElement_Background ? e->background->sprite
                                                                       : e->sprite);
    return out;
}

} // namespace

// A layer with a background, a tilemap, sprites A and B and a tile T is
// written as the image lays it out and read back into another room: the
// layer keeps its id (later layers get higher ones), its elements take new
// ids and stand as T, B, A, then the tilemap and the background; the
// tilemap owns a copy of its cells and keeps its mask.
TEST_F(LayerSave, ALayerComesBackWithItsElementsInReverseGroupsAndNewIds)
{
    auto room = std::make_unique<CGameRoom>();
    CRoomLayer* layer = Layer_Create(room.get(), 25, "Assets");
    layer->id = 700;  // as a template layer from the archive may have
    layer->x = 4.5f;
    layer->vspeed = -0.25f;
    layer->visible = 0;
    layer->beginScript = 3;
    layer->shader = 1;
    CLayerItem* tile = LayerPool_NewElement(LayerElement_Tile);
    tile->sprite = 9;
    tile->visible = 1;
    tile->width = 16;
    tile->left = 32;
    tile->extra = 0.5f;
    Layer_AddElement(room.get(), layer, tile, false);
    CLayerItem* b = AddSprite(room.get(), layer, 2);
    CLayerItem* a = AddSprite(room.get(), layer, 1);
    CLayerItem* map = LayerPool_NewElement(LayerElement_Tilemap);
    map->tileSet = 5;
    map->name = "map";
    map->width = 3;
    map->height = 2;
    uint32_t cells[6] = {1, 2, 3, 0x10000004u, 0x20000005u, 0x40000006u};
    map->cells = static_cast<uint32_t*>(MM_Alloc(sizeof cells, false));
    std::memcpy(map->cells, cells, sizeof cells);
    map->mask = 0xFF;
    map->frame = 1;
    Layer_AddElement(room.get(), layer, map, false);
    CLayerItem* back = LayerPool_NewElement(LayerElement_Background);
    back->background = new LayerBackgroundData{.visible = 1, .sprite = 7, .htiled = 1, .xscale = 2, .yscale = 1,
                                               .blend = 0x123456, .alpha = 0.5f, .imageSpeed = 0.25f, .speedType = 1};
    Layer_AddElement(room.get(), layer, back, false);
    ASSERT_EQ(KindsAndSprites(layer), (std::vector<std::pair<uint32_t, int32_t>>{
                                          {LayerElement_Background, 7}, {LayerElement_Tilemap, 5},
                                          {LayerElement_Sprite, 1}, {LayerElement_Sprite, 2}, {LayerElement_Tile, 9}}));
    const int32_t highestOldId = back->id;

    IBuffer* buffer = NewBuffer();
    CSaveWriter out(buffer);
    Layer_WriteToBuffer(out, layer);
    const int size = buffer->Position();
    // Header 61 bytes with the name; background 52; tilemap 29 + "map" + 6
    // cells; sprites 40 each; tile 52.
    EXPECT_EQ(size, 4 + 7 + 4 * 10 + 4 + 52 + 4 + (29 + 3 + 24) + 4 + 80 + 4 + 52);

    buffer->Seek(BUFFER_SEEK_START, 0);
    CSaveReader in(buffer);
    LayerSaveRecord record;
    ASSERT_TRUE(Layer_ReadFromBuffer(in, &record)) << in.Error();
    EXPECT_EQ(buffer->Position(), size);
    auto other = std::make_unique<CGameRoom>();
    CRoomLayer* back2 = Layer_RestoreSaved(other.get(), record, true);
    ASSERT_NE(back2, nullptr);
    EXPECT_EQ(Layer_FindById(other.get(), 700), back2);
    EXPECT_EQ(Layer_FindByName(other.get(), "assets"), back2);
    EXPECT_EQ(back2->depth, 25);
    EXPECT_EQ(back2->x, 4.5f);
    EXPECT_EQ(back2->vspeed, -0.25f);
    EXPECT_EQ(back2->visible, 0);
    EXPECT_EQ(back2->managed, 0);
    EXPECT_EQ(back2->beginScript, 3);
    EXPECT_EQ(back2->endScript, -1);
    EXPECT_EQ(back2->shader, 1);
    EXPECT_EQ(KindsAndSprites(back2), (std::vector<std::pair<uint32_t, int32_t>>{
                                          {LayerElement_Tile, 9}, {LayerElement_Sprite, 2}, {LayerElement_Sprite, 1},
                                          {LayerElement_Tilemap, 5}, {LayerElement_Background, 7}}));
    std::vector<int32_t> ids;
    for (CLayerItem* e = back2->first; e; e = e->next) {
        EXPECT_GT(e->id, highestOldId);
        EXPECT_EQ(Layer_FindElementInRoom(other.get(), e->id, nullptr), e);
        for (int32_t seen : ids) EXPECT_NE(e->id, seen);
        ids.push_back(e->id);
        // Bound at once in the running room, all but the tile.
        EXPECT_EQ(e->bound, e->kind == LayerElement_Tile ? 0 : 1);
    }
    const CLayerItem* t2 = back2->first;
    EXPECT_EQ(t2->width, 16);
    EXPECT_EQ(t2->left, 32);
    EXPECT_EQ(t2->extra, 0.5f);
    const CLayerItem* b2 = t2->next;
    EXPECT_EQ(b2->x, b->x);
    EXPECT_EQ(b2->angle, -30);
    EXPECT_EQ(b2->blend, 0x80FF00FFu);
    EXPECT_EQ(b2->imageIndex, 0);
    EXPECT_EQ(b2->name, nullptr);
    EXPECT_EQ(b2->next->x, a->x);
    const CLayerItem* map2 = b2->next->next;
    ASSERT_EQ(map2->width, 3);
    ASSERT_EQ(map2->height, 2);
    EXPECT_NE(map2->cells, map->cells);
    EXPECT_EQ(std::memcmp(map2->cells, cells, sizeof cells), 0);
    EXPECT_EQ(map2->mask, 0xFFu);
    EXPECT_EQ(map2->frame, 1);
    EXPECT_STREQ(map2->name, "map");
    const LayerBackgroundData& d = *map2->next->background;
    EXPECT_EQ(d.sprite, 7);
    EXPECT_EQ(d.htiled, 1);
    EXPECT_EQ(d.vtiled, 0);
    EXPECT_EQ(d.xscale, 2);
    EXPECT_EQ(d.blend, 0x123456u);
    EXPECT_EQ(d.alpha, 0.5f);
    EXPECT_EQ(d.speedType, 1);

    // The restored id is above the counter: the next layer goes above it.
    EXPECT_GT(Layer_Create(other.get(), 0, nullptr)->id, 700);
    // The first room still owns its own cells.
    room.reset();
    EXPECT_EQ(map2->cells[5], 0x40000006u);
}

// Counts and tilemap sizes that the bytes left cannot hold refuse the
// layer with a reason before anything is made; so does an image cut short
// anywhere.
TEST_F(LayerSave, DamagedLayerSectionsAreRefused)
{
    // A header, then the background count, then one tilemap's fields up to
    // its size, which the cases replace.
    const auto header = [](CSaveWriter& out) {
        out.S32(3);
        out.String("L");
        for (int i = 0; i < 10; ++i) out.S32(0);
    };
    struct Case {
        const char* what;
        int32_t backgrounds;
        int32_t width, height;
        const char* reason;
    };
    const Case cases[] = {
        {"negative background count", -1, 0, 0, "bad layer background count -1"},
        {"more backgrounds than bytes", 1000, 0, 0, "bad layer background count 1000"},
        {"negative tilemap width", 0, -1, 4, "bad tilemap size -1 x 4"},
        {"negative tilemap height", 0, 4, -2147483647 - 1, "bad tilemap size 4 x -2147483648"},
        {"cells past the int32 range", 0, 65536, 65536, "bad tilemap size 65536 x 65536"},
        {"the largest sizes", 0, 2147483647, 2147483647, "bad tilemap size 2147483647 x 2147483647"},
        {"cells beyond the bytes left", 0, 100, 100, "bad tilemap size 100 x 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IBuffer* buffer = NewBuffer();
        CSaveWriter out(buffer);
        header(out);
        out.S32(c.backgrounds);
        out.S32(1);  // one tilemap
        out.S32(0);
        out.String("");
        out.F32(0);
        out.F32(0);
        out.S32(c.width);
        out.S32(c.height);
        out.F32(0);
        for (int i = 0; i < 40; ++i) out.U32(0);
        buffer->Seek(BUFFER_SEEK_START, 0);
        CSaveReader in(buffer);
        LayerSaveRecord record;
        EXPECT_FALSE(Layer_ReadFromBuffer(in, &record));
        EXPECT_EQ(in.Error(), c.reason);
        EXPECT_TRUE(record.tilemaps.empty() || record.tilemaps[0].cells.empty());
    }

    // A whole layer with one element of each saved kind, cut anywhere.
    auto room = std::make_unique<CGameRoom>();
    CRoomLayer* layer = Layer_Create(room.get(), 0, "Whole");
    for (uint32_t kind : {LayerElement_Background, LayerElement_Tilemap, LayerElement_Sprite, LayerElement_Tile}) {
        CLayerItem* e = LayerPool_NewElement(kind);
        if (kind == LayerElement_Background) e->background = new LayerBackgroundData{};
        if (kind == LayerElement_Tilemap) {
            e->width = e->height = 2;
            e->cells = static_cast<uint32_t*>(MM_Alloc(16, true));
        }
        Layer_AddElement(room.get(), layer, e, false);
    }
    IBuffer* whole = NewBuffer();
    CSaveWriter out(whole);
    Layer_WriteToBuffer(out, layer);
    const int size = whole->Position();
    for (int cut = 1; cut < size; ++cut) {
        IBuffer* part = Buffer_Get(Buffer_Create(cut, BUFFER_FIXED, 1));
        part->CopyIn(whole->GetData(), cut, 0, cut, 0);
        part->Seek(BUFFER_SEEK_START, 0);
        CSaveReader in(part);
        LayerSaveRecord record;
        EXPECT_FALSE(Layer_ReadFromBuffer(in, &record)) << "cut at " << cut;
    }
}

}  // namespace Layer_Save_test
