// The layer draw walk on the recording device: an element list whose first
// element is a deactivated instance's draws nothing after it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Archive/GameHeader.h"
#include "Graphics/GpuState.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/RecordingGpuDevice.h"
#include "Object/Instance.h"
#include "Room/GameRoom.h"
#include "Room/Layer.h"
#include "Room/Layer_Draw.h"
#include "Room/Layer_Pool.h"
#include "Room/Legacy_Draw.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Table.h"

namespace Layer_Draw_test {

namespace {

class LayerDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = Archive_NewerFormat();
        Archive_SetNewerFormat(true);
        GpuDevice_Set(&device);
        VertexBatch_FreeAll();
        VertexBatch_SetMethod(VertexBufferMethod_Ring);
        CGpuState::Reset();
        room = std::make_unique<CGameRoom>();
        Room_SetCurrent(room.get());
    }
    void TearDown() override
    {
        Room_SetCurrent(nullptr);
        room.reset();
        Sprite_FreeAll();
        VertexBatch_FreeAll();
        CGpuState::Reset();
        GpuDevice_Set(nullptr);
        Archive_SetNewerFormat(saved);
    }
    size_t Draws()
    {
        VertexBatch_Flush();
        return device.Draws().size();
    }

    bool saved = false;
    CRecordingGpuDevice device;
    std::unique_ptr<CGameRoom> room;
};

} // namespace

// The walk ends at the first deactivated instance's element: with it first,
// the sprite behind it is not drawn; once the instance is active again the
// sprite is.
TEST_F(LayerDraw, ADeactivatedFirstInstanceStopsItsLayersDrawing)
{
    const int32_t sprite = Sprite_AppendSlot();
    std::vector<uint32_t> pixels(4 * 4, 0xFFFFFFFFu);
    ASSERT_TRUE(Sprite_Get(sprite)->LoadFromPixels(pixels.data(), 4, 4, 1, false, false, false, 0, 0, true));
    CRoomLayer* layer = Layer_Create(room.get(), 0, "L");
    CLayerItem* shown = LayerPool_NewElement(LayerElement_Sprite);
    shown->sprite = sprite;
    Layer_AddElement(room.get(), layer, shown, true);
    // The instance has no object: it draws nothing itself.
    CInstance inst(0, 0, 100001, -1, false);
    inst.m_deactivated = 1;
    CLayerItem* e = LayerPool_NewElement(LayerElement_Instance);
    e->instanceId = inst.m_id;
    e->instance = &inst;
    e->bound = 1;
    Layer_AddElement(room.get(), layer, e, false);
    ASSERT_EQ(layer->first, e);
    const RoomDrawRect rect{0, 0, 64, 64};

    Layer_DrawAll(rect);
    EXPECT_EQ(Draws(), 0u);
    inst.m_deactivated = 0;
    Layer_DrawAll(rect);
    EXPECT_EQ(Draws(), 1u);
    e->instance = nullptr;
}

}  // namespace Layer_Draw_test
