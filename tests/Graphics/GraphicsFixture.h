// A recording GPU device installed for one test, with the draw batch, the
// GPU state cache and the switches as every test starts from them.
#pragma once
#include <gtest/gtest.h>

#include "Debug/Error_LastMessage.h"
#include "Graphics/GpuState.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/RecordingGpuDevice.h"
#include "Option/Switches.h"

class CGraphicsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_switches = Switches_Get();
        GpuDevice_Set(&m_device);
        VertexBatch_FreeAll();
        VertexBatch_SetMethod(VertexBufferMethod_Ring);
        VertexBatch_SetIntelWorkaround(false);
        VertexBatch_ResetDrawCalls();
        CGpuState::Reset();
        Error_ClearLastRuntimeMessage();
        m_device.ClearCalls();
    }
    void TearDown() override
    {
        VertexBatch_FreeAll();
        VertexBatch_SetMethod(VertexBufferMethod_Ring);
        VertexBatch_ResetDrawCalls();
        CGpuState::Reset();
        GpuDevice_Set(nullptr);
        Switches_Set(m_switches);
        Error_ClearLastRuntimeMessage();
    }

    CRecordingGpuDevice m_device;
    CommandLineSwitches m_switches;
};
