// Builtin calls with the vertex and shader families registered and a
// recording GPU device installed, the draw batch in ring mode.
#pragma once
#include "Function/BuiltinFixture.h"
#include "Graphics/GpuState.h"
#include "Graphics/VertexBatch.h"
#include "Graphics/VertexBuffer.h"
#include "Graphics_API/RecordingGpuDevice.h"

class CVertexBuilderTest : public CBuiltinTest {
protected:
    void SetUp() override
    {
        CBuiltinTest::SetUp();
        VertexBuffer_RegisterBuiltins();
        Shader_RegisterBuiltins();
        VertexFormat_RegisterBuiltins();
        GpuDevice_Set(&m_device);
        VertexBatch_FreeAll();
        VertexBatch_SetMethod(VertexBufferMethod_Ring);
        CGpuState::Reset();
        m_device.ClearCalls();
    }
    void TearDown() override
    {
        VertexBatch_FreeAll();
        // Frozen buffers live on this test's device, which goes with it.
        VertexBuffer_FreeAll();
        CGpuState::Reset();
        GpuDevice_Set(nullptr);
        CBuiltinTest::TearDown();
    }
    // A format from the add builtins named, in order; its id.
    double Format(std::initializer_list<const char*> adds)
    {
        Call("vertex_format_begin", {});
        for (const char* a : adds) Call(a, {});
        return Num("vertex_format_end", {});
    }

    CRecordingGpuDevice m_device;
};
