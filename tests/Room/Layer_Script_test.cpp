// The script-facing layer, element, tilemap and legacy tile functions with
// no room to act on (scripts of the game's start run before the first room;
// a target room that is not there falls back to the current one): each
// answers what a missing layer or element answers, the element queries say
// the room is invalid, and none of them reaches for a room.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "Debug/Console.h"
#include "Room/GameRoom.h"
#include "Room/LayerElement_Script.h"
#include "Room/Layer_Script.h"
#include "Room/Layer_State.h"
#include "Room/Layer_Types.h"
#include "Room/Tile_Script.h"
#include "Room/Tilemap_Script.h"

namespace Layer_Script_test {

namespace {

class Notices final : public tagIConsole {
public:
    void Output(const char* format, ...) override
    {
        char line[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text += line;
    }
    std::string text;
};

class LayerScriptsWithoutRoom : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override
    {
        savedRoom = Room_Current();
        savedConsole = Console_Debug();
        Room_SetCurrent(nullptr);
        Console_SetDebug(&notices);
        Layer_SetTargetRoomIndex(GetParam());
    }
    void TearDown() override
    {
        Layer_SetTargetRoomIndex(-1);
        Console_SetDebug(savedConsole);
        Room_SetCurrent(savedRoom);
    }
    CGameRoom* savedRoom = nullptr;
    tagIConsole* savedConsole = nullptr;
    Notices notices;
};

} // namespace

TEST_P(LayerScriptsWithoutRoom, AnswerAsForAMissingLayerOrElement)
{
    ASSERT_FALSE(LayerScript_HasRoom());
    EXPECT_EQ(LayerScript_IdOfName("Map"), -1);
    EXPECT_FALSE(LayerScript_Exists(0));
    EXPECT_STREQ(LayerScript_Name(0), "");
    EXPECT_TRUE(LayerScript_IdsAtDepth(0).empty());
    EXPECT_TRUE(LayerScript_AllIds().empty());
    EXPECT_TRUE(LayerScript_ElementIds(0).empty());
    EXPECT_EQ(LayerScript_Get(0, LayerField_X), 0);
    LayerScript_Set(0, LayerField_X, 5);
    LayerScript_SetDepth(0, 5);
    LayerScript_Destroy(0);
    EXPECT_EQ(LayerScript_OwnElement(0, LayerElement_Tilemap), -1);
    EXPECT_EQ(LayerScript_ElementNamed(0, "spr", LayerElement_Sprite), -1);
    EXPECT_FALSE(LayerScript_HasElement(0, 0, LayerElement_Tile));
    EXPECT_FALSE(LayerScript_ElementExists(0));
    EXPECT_FALSE(LayerScript_IsElement(0, LayerElement_Background));
    EXPECT_EQ(LayerScript_HasInstance(0, 0), -1);
    EXPECT_EQ(LayerScript_ElementInstance(0), -4);
    LayerScript_AddInstance(0, 100001);
    LayerScript_DestroyInstances(0);
    LayerScript_SetInstancesActive(0, false);
    LayerScript_DestroyElement(0);

    EXPECT_EQ(LayerElementScript_Get(0, LayerElement_Background, ElementField_Visible), 1);
    EXPECT_EQ(LayerElementScript_Get(0, LayerElement_Tile, ElementField_Visible), 0);
    EXPECT_EQ(LayerElementScript_Get(0, LayerElement_Sprite, ElementField_XScale), 1);
    EXPECT_EQ(LayerElementScript_Get(0, LayerElement_Sprite, ElementField_Index), -1);
    LayerElementScript_Set(0, LayerElement_Sprite, ElementField_X, 3);
    int32_t region[4];
    EXPECT_FALSE(LayerElementScript_GetRegion(0, region));

    EXPECT_FALSE(TilemapScript_Is(0));
    EXPECT_EQ(TilemapScript_Get(0, TilemapField_Width), -1);
    EXPECT_EQ(TilemapScript_TileWidth(0), -1);
    EXPECT_EQ(TilemapScript_GetCell(0, 0, 0), -1);
    EXPECT_FALSE(TilemapScript_SetCell(0, 1, 0, 0));
    TilemapScript_Clear(0, 1);

    EXPECT_EQ(TileScript_Count(), 0);
    EXPECT_EQ(TileScript_Add(0, 0, 0, 8, 8, 0, 0, 0), -1);
    EXPECT_FALSE(TileScript_Exists(10000001));
    EXPECT_EQ(TileScript_Get(10000001, TileField_Alpha), 0);
    EXPECT_EQ(TileScript_IdAt(0), -1);
    EXPECT_EQ(TileScript_FindAt(0, 0, 0), -1);
    EXPECT_TRUE(TileScript_Ids().empty());
    TileScript_HideDepth(0);
    TileScript_DeleteAt(0, 0, 0);

    // Only the element queries say why they found nothing.
    LayerScript_ElementLayer(0);
    LayerScript_ElementKind(0);
    LayerScript_MoveElement(0, 0);
    EXPECT_EQ(notices.text,
              "layer_get_element_layer() - room is invalid\n"
              "layer_get_element_type() - room is invalid\n"
              "layer_element_move() - room is invalid\n");
}

// No target room, and a target room index the game does not have.
INSTANTIATE_TEST_SUITE_P(Targets, LayerScriptsWithoutRoom, ::testing::Values(-1, 999));

} // namespace Layer_Script_test
