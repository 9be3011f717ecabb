// The off-screen GL device (EGL on Mesa) that read-back tests draw on, as a
// base over any fixture (plain tests, file areas, builtin tests).
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "Graphics/GpuState.h"
#include "Graphics/TextureList.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/GlGpuDevice.h"
#include "Host/Host_Video.h"

template <class Base = ::testing::Test>
class CGlDeviceFixture : public Base {
protected:
    // A context of that size with a device installed on it, an empty batch
    // and a fresh state cache. Call under ASSERT_NO_FATAL_FAILURE.
    void OpenDevice(int width, int height)
    {
        m_video = Host_CreateVideo(true);
        ASSERT_TRUE(m_video) << "no off-screen GL context (EGL on Mesa)";
        HostVideoConfig config;
        config.width = width, config.height = height, config.headless = true;
        ASSERT_TRUE(m_video->Open(config));
        m_device = GpuDevice_CreateGl(m_video.get());
        ASSERT_TRUE(m_device);
        GpuDevice_Set(m_device.get());
        VertexBatch_FreeAll();
        CGpuState::Reset();
    }
    // Frees what the test left in the batch and the texture list, then the
    // device before its context.
    void CloseDevice()
    {
        VertexBatch_FreeAll();
        TextureList_FreeAll();
        GpuDevice_Set(nullptr);
        m_device.reset();
        m_video.reset();
    }
    // The room projection of a width x height target: left-handed,
    // orthographic, with the half-pixel offset the projection setter adds.
    void SetOrthoProjection(int width, int height)
    {
        const float w = float(width), h = float(height), zn = -16000.0f, zf = 16000.0f;
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        float p[16] = {2 / w, 0, 0, 0, 0, -2 / h, 0, 0, 0, 0, 1 / (zf - zn), 0, -1, 1, zn / (zn - zf), 1};
        p[12] -= 1.0f / w;
        p[13] += 1.0f / h;
        m_device->SetTransform(GpuTransform_World, identity);
        m_device->SetTransform(GpuTransform_View, identity);
        m_device->SetTransform(GpuTransform_Projection, p);
    }

    std::unique_ptr<IHostVideo> m_video;
    std::unique_ptr<IGpuDevice> m_device;
};
