// A game of the room fixture on the recording device with the debugger's
// server open in the same process: a test client attaches over loopback,
// and its waits poll the server.
#pragma once
#include "Run/RoomGame.h"

#include <cstdint>
#include <vector>

#include "Debug/Breakpoint.h"
#include "Debug/Profiler.h"
#include "Debugger/DebugTestClient.h"
#include "Debugger/Debugger.h"
#include "Graphics/GpuState.h"
#include "Graphics/Mat4.h"
#include "Graphics/Transform.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/RecordingGpuDevice.h"
#include "IO/Input_State.h"
#include "Networking/NetServer.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Table.h"

class CDebugRoomGame : public CRoomGame {
protected:
    void SetUp() override
    {
        CRoomGame::SetUp();
        GpuDevice_Set(&device);
        VertexBatch_FreeAll();
        VertexBatch_SetMethod(VertexBufferMethod_Ring);
        CGpuState::Reset();
        float identity[16];
        Mat4_Identity(identity);
        Transform_SetMatrix(Transform_World, identity);
        IO_ResetAllForTests();
        ASSERT_EQ(Debugger_Open(0x7F000001u, 0), 0);
        port = Debugger_Port();
        ASSERT_GT(port, 0);
    }
    void TearDown() override
    {
        Debugger_Close();
        Breakpoint_Reset();
        Debugger_Get() = DebuggerState{};
        g_Profiler.Free();
        IO_ResetAllForTests();
        Sprite_FreeAll();
        VertexBatch_FreeAll();
        CGpuState::Reset();
        GpuDevice_Set(nullptr);
        CRoomGame::TearDown();
    }
    static void Pump()
    {
        if (Debugger_Get().server) Debugger_Get().server->Poll();
    }
    // A 16 x 16 sprite of opaque white with a precise mask; its bottom-right
    // pixel is clear.
    static int32_t MakeSprite()
    {
        const int32_t sprite = Sprite_AppendSlot();
        std::vector<uint32_t> pixels(16 * 16, 0xFFFFFFFFu);
        pixels.back() = 0;
        EXPECT_TRUE(Sprite_Get(sprite)->LoadFromPixels(pixels.data(), 16, 16, 1, true, true, false, 0, 0, true));
        return sprite;
    }

    CRecordingGpuDevice device;
    int port = 0;
};
