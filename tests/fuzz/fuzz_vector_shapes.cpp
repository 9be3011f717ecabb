// Feeds arbitrary bytes to the vector shape reader of a sprite on the
// recording device; a block it accepts is then drawn (first and last frame,
// with the fringe on, and through draw_shape masks), hit-tested and asked for
// its frame bounds and box, so every index the reader let through is used.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Debug/Console.h"
#include "Graphics/Display_Switches.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/ImageCodec.h"
#include "Graphics_API/RecordingGpuDevice.h"
#include "Sprite/CSprite.h"
#include "Sprite/VectorShapes.h"

namespace {

void Setup()
{
    static bool done = [] {
        auto* d = new CRecordingGpuDevice;
        d->SetRecording(false);
        GpuCaps caps;
        caps.maxTextureWidth = caps.maxTextureHeight = 4096;
        d->SetCaps(caps);
        GpuDevice_Set(d);
        ImageCodec_SetPixelLimit(64u << 20);
        static DummyConsole quiet;
        Console_SetOutput(&quiet);
        Console_SetDebug(&quiet);
        return true;
    }();
    (void)done;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Setup();
    // An exact-size heap copy, so any read past the end is caught.
    auto* exact = new uint8_t[size ? size : 1];
    if (size) std::memcpy(exact, data, size);
    CSprite sprite;
    if (sprite.ReadVectorShapes(exact, size, 0, 0)) {
        Draw_EnableVectorAntialias(true);
        sprite.DrawVector(0, 0, 0, 10, 10, 1, 1, 30, 0xFFFFFF, 1);
        sprite.DrawVector(-1, 0, 0, 10, 10, 2, 1, 0, 0xFFFFFF, 0.5f);
        const VectorData* v = sprite.Vector();
        for (const VectorItem& item : v->items) {
            sprite.DrawShape(int32_t(item.id & 0x7FFFFFFF), 1, 2, 0, 0, 1, 1, 0, 0xFFFFFF, 0, 1);
            sprite.VectorShapeContains(int32_t(item.id & 0x7FFFFFFF), 0, 0, 0, 1, 1, 5, 5);
        }
        sprite.DrawShape(-2, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1);
        // Bounds are outside floats turned into whole pixels.
        sprite.GetFrameBounds(0);
        sprite.GetFrameBounds(sprite.m_frameCount - 1);
        sprite.SetBBoxMode(SpriteBBox_Manual);
        sprite.SetBBoxMode(SpriteBBox_Automatic);
        Draw_EnableVectorAntialias(false);
        VertexBatch_Flush();
    }
    sprite.Clear();
    delete[] exact;
    return 0;
}
