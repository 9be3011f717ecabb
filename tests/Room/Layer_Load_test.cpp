// Layer records of the archive: templates built from them, the running room
// cloned from a template, and records that run outside the archive.
#include "Run/RoomGame.h"

#include "Archive/GameHeader.h"
#include "Room/Layer.h"
#include "Room/Layer_State.h"

namespace Layer_Load_test {

using archive::ObjectDesc;
using archive::RoomDesc;
using archive::RoomInstanceDesc;
using archive::RoomLayerDesc;
using archive::RoomLayerSpriteDesc;
using archive::RoomTileDesc;

namespace {

// Loads a one-room archive with five layers and follows the records through two stages: the
// template built from them, whose tile map cells still point into the archive, and the running
// room cloned from it, which has its own cells. Element order shows which stage a layer is in,
// because building reverses the records' order and cloning reverses it back. A second test feeds
// in tile map sizes that cannot be right and expects the load to fail.
class LayerRecords : public CRoomGame {};

// Tiles name themselves by x, sprites by sprite index.
std::vector<std::string> Elements(const CRoomLayer* layer)
{
    std::vector<std::string> out;
    // Anything that is not a tile is named as a sprite, so this suits only layers holding those
    // two kinds.
    for (const CLayerItem* e = layer->first; e; e = e->next)
        out.push_back(e->kind == LayerElement_Tile ? "T" + std::to_string(int(e->x)) : "S" + std::to_string(e->sprite));
    return out;
}

// The layers are listed neither by depth (100, 200, 50, 0, 300) nor by id (7, 3, 9, 4, 2), so the
// sorted order and the largest id seen in the test cannot come from the order of the records.
GameDesc LayeredGame()
{
    GameDesc g;
    g.majorVersion = 2;
    g.objects = {ObjectDesc{.name = "A"}};
    RoomDesc r{.name = "r", .format = 2};
    r.instances = std::vector<RoomInstanceDesc>{{.x = 5, .y = 6, .object = 0, .id = 100001}};
    RoomLayerDesc assets{.name = "Assets", .id = 7, .type = 3, .depth = 100};
    assets.tiles = std::vector<RoomTileDesc>{{.x = 1}, {.x = 2}};
    assets.sprites = std::vector<RoomLayerSpriteDesc>{{.name = "s1", .sprite = 1}, {.sprite = 2}};
    RoomLayerDesc map{.name = "Map", .id = 3, .type = 4, .depth = 200};
    map.tileSet = 0;
    map.width = 3;
    map.height = 2;
    // 3 by 2 makes six cells, all different, so a copy that is shifted or cut short is noticed.
    map.cells = {1, 2, 3, 4, 5, 6};
    RoomLayerDesc odd{.name = "Odd", .id = 9, .type = 5, .depth = 50};
    RoomLayerDesc insts{.name = "Instances", .id = 4, .type = 2, .depth = 0};
    // The layer names its instance by id; the entry itself, with position and object, is in the
    // room's instance list.
    insts.instances = {100001};
    RoomLayerDesc back{.id = 2, .type = 1, .depth = 300};
    back.bgSprite = 5;
    // Alpha 0x80 in the top byte and blend 0x123456 below it, taken apart when the background
    // element is made.
    back.bgColour = 0x80123456;
    r.layers = {assets, map, odd, insts, back};
    g.rooms = {r};
    g.roomOrder = {0};
    return g;
}

} // namespace

TEST_F(LayerRecords, TemplatesAndClonesHoldTheRecordsElements)
{
    Load(LayeredGame());
    CGameRoom* t = Room_Get(0);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->layerCount, 5);
    std::vector<int32_t> depths;
    for (const CRoomLayer* l = t->firstLayer; l; l = l->next) depths.push_back(l->depth);
    EXPECT_EQ(depths, (std::vector<int32_t>{0, 50, 100, 200, 300}));
    // A new layer's id lies above every loaded one.
    EXPECT_EQ(Layer_GetGlobals().largestLoadedLayerId, 9);

    // The record says "Assets", so the lookup by name ignores case.
    CRoomLayer* assets = Layer_FindByName(t, "assets");
    ASSERT_NE(assets, nullptr);
    // The records give T1, T2, S1, S2, and each new element goes to the front of the list.
    EXPECT_EQ(Elements(assets), (std::vector<std::string>{"S2", "S1", "T2", "T1"}));
    // From the end the list runs T1, T2, S1, so two steps back reach the sprite named "s1".
    EXPECT_STREQ(assets->last->prev->prev->name, "s1");
    // The layer of type 5 is kept in the room, but no elements are made for it.
    EXPECT_EQ(Layer_FindByName(t, "Odd")->elementCount, 0);
    const CLayerItem* bg = Layer_FindById(t, 2)->first;
    ASSERT_NE(bg->background, nullptr);
    EXPECT_EQ(bg->background->sprite, 5);
    EXPECT_EQ(bg->background->blend, 0x123456u);
    EXPECT_NEAR(bg->background->alpha, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(bg->background->xscale, 1.0f);
    CLayerItem* map = Layer_FindById(t, 3)->first;
    ASSERT_EQ(map->kind, LayerElement_Tilemap);
    EXPECT_TRUE(Archive_Contains(map->cells));
    EXPECT_EQ(map->cells[5], 6u);
    // Changes the template's mask so that the check on the clone can tell a default value from a
    // copied one.
    map->mask = 0x1234;

    // The running room: the template's order of layers, elements reversed
    // (the records' order), cells copied, the mask back to its default, and
    // the instance bound to its layer.
    Run_StartRoom(0, true);
    CGameRoom* room = Room_Current();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(Elements(Layer_FindById(room, 7)), (std::vector<std::string>{"T1", "T2", "S1", "S2"}));
    const CLayerItem* copy = Layer_FindById(room, 3)->first;
    EXPECT_FALSE(Archive_Contains(copy->cells));
    EXPECT_EQ(copy->cells[0], 1u);
    EXPECT_EQ(copy->mask, 0x7FFFFFFFu);
    EXPECT_EQ(copy->id, map->id);
    // Compares the pointers, not the text. The shared name stays valid only as long as the archive
    // is loaded.
    EXPECT_EQ(copy->name, map->name);  // the archive's text, shared
    CInstance* inst = Instance_Find(100001);
    ASSERT_NE(inst, nullptr);
    EXPECT_TRUE(inst->m_onLayer);
    EXPECT_EQ(inst->m_layerId, 4);
    EXPECT_EQ(Layer_FindById(room, 4)->elementCount, 1);
    EXPECT_NE(Layer_GetGlobals().scriptInstance, nullptr);
    // The largest loaded id is 9, so the first layer made at run time gets 10.
    CRoomLayer* made = Layer_Create(room, 10, "new");
    EXPECT_EQ(made->id, 10);
}

TEST_F(LayerRecords, RecordsOutsideTheArchiveFailTheLoad)
{
    struct Case {
        const char* what;
        RoomLayerDesc layer;
    };
    RoomLayerDesc huge{.id = 1, .type = 4};
    huge.width = 65536;
    // The product is 65536 * 65537 = 4295032832. In 32 bits it would wrap to 65536, a believable
    // cell count, so the size has to be checked in a wider type.
    huge.height = 65537;  // beyond int32 cells, and beyond the archive
    RoomLayerDesc negative{.id = 1, .type = 4};
    // Each side is negative but the product is +16, so a check on the cell count alone would let
    // it through.
    negative.width = -4;
    negative.height = -4;
    for (const Case& c : {Case{"cells", huge}, Case{"negative size", negative}}) {
        SCOPED_TRACE(c.what);
        archive::HeaderDesc header;
        header.majorVersion = 2;
        archive::CArchiveWriter w = archive::MinimalArchive(header);
        RoomDesc r{.name = "r", .format = 2};
        r.layers = {c.layer};
        archive::WriteRooms(w, {r});
        CLoadedArchive bad(w.Build());
        EXPECT_FALSE(bad.result);
    }
}

}  // namespace Layer_Load_test
