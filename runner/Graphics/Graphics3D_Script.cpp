/*
 * Carries the script's legacy 3D calls to the light, fog, shape and model code. The shape calls
 * gather their flat arguments into a Shape3DBox and pass it on. The model calls look the model up
 * by index each time through Model3D_Get and hold no pointer between calls, so a model that has
 * gone is noticed at the next call. Loading and saving also go through buffers found by index in
 * the same way.
 */
#include "Graphics/Graphics3D_Script.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Buffer/Buffer_Table.h"
#include "Buffer/IBuffer.h"
#include "Code/RValue.h"
#include "Graphics/GpuState.h"
#include "Graphics/Light.h"
#include "Graphics/Model3D.h"
#include "Graphics/Shape3D.h"

void D3D_SetLighting(bool on)
{
    Light_SetLightingSwitch(on);
    Render_SetLighting(on);
}

void D3D_SetFog(bool enable, double colour, int32_t start, int32_t end)
{
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(colour);
    // The remainder is taken before the cast because a double beyond the 64-bit range cannot be
    // converted validly. 4294967301 leaves 5, and -1 wraps to 4294967295. Infinities and NaN are
    // caught by the finite test and give 0.
    const uint32_t c = std::isfinite(rounded) ? uint32_t(int64_t(std::fmod(rounded, 4294967296.0))) : 0u;
    Fog_Set(enable, c, start, end);
}

void D3D_EnableAlphaBlend(int32_t on)
{
    // The number is stored as given, not reduced to 0 or 1.
    CGpuState::SetRenderState(GpuRS_Blend, uint32_t(on));
}

void D3D_DrawBlock(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float h, float v)
{
    // The box is filled by position, so the arguments here and in the shapes below must stay in
    // the order of Shape3DBox's fields.
    Shape_Block(Shape3DBox{x1, y1, z1, x2, y2, z2, texture, h, v});
}

void D3D_DrawCylinder(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float h, float v,
                      bool closed, int32_t steps)
{
    Shape_Cylinder(Shape3DBox{x1, y1, z1, x2, y2, z2, texture, h, v}, closed, steps);
}

void D3D_DrawCone(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float h, float v,
                  bool closed, int32_t steps)
{
    Shape_Cone(Shape3DBox{x1, y1, z1, x2, y2, z2, texture, h, v}, closed, steps);
}

void D3D_DrawEllipsoid(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float h, float v,
                       int32_t steps)
{
    Shape_Ellipsoid(Shape3DBox{x1, y1, z1, x2, y2, z2, texture, h, v}, steps);
}

void D3D_DrawWall(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float h, float v)
{
    Shape_Wall(Shape3DBox{x1, y1, z1, x2, y2, z2, texture, h, v});
}

void D3D_DrawFloor(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float h, float v)
{
    Shape_Floor(Shape3DBox{x1, y1, z1, x2, y2, z2, texture, h, v});
}

bool Light_InRange(int32_t index)
{
    return Light_Get(index) != nullptr;
}

void Light_SetDirection(int32_t index, float dx, float dy, float dz, uint32_t colour)
{
    Light_DefineDirection(index, dx, dy, dz, colour);
}

void Light_SetPoint(int32_t index, float x, float y, float z, float range, uint32_t colour)
{
    Light_DefinePoint(index, x, y, z, range, colour);
}

void Light_Switch(int32_t index, bool enable)
{
    Light_Enable(index, enable);
}

bool Model3D_Exists(int32_t model)
{
    return Model3D_Get(model) != nullptr;
}

void Model3D_ClearIndex(int32_t model)
{
    if (Model3D* m = Model3D_Get(model)) m->Clear();
}

bool Model3D_LoadIndex(int32_t model, const char* name)
{
    Model3D* m = Model3D_Get(model);
    // Both the model and the name are tested before the load, so a missing one gives false without
    // a file being opened.
    return m && name && Model3D_LoadFile(m, name);
}

void Model3D_LoadBufferIndex(int32_t model, int32_t buffer)
{
    Model3D* m = Model3D_Get(model);
    // The model is tested before the buffer is looked up, so the clearing below has a model to
    // work on.
    if (!m) return;
    IBuffer* b = Buffer_Get(buffer);
    if (!b) {
        m->Clear();
        return;
    }
    // The length is cut off at 0 because a negative size would turn into a huge size_t. The text
    // is taken from the start of the buffer's data for its whole size.
    m->LoadText(reinterpret_cast<const char*>(b->GetData()), size_t(std::max(b->Size(), 0)));
}

void Model3D_SaveIndex(int32_t model, const char* name)
{
    const Model3D* m = Model3D_Get(model);
    if (m && name) Model3D_SaveFile(m, name);
}

void Model3D_SaveBufferIndex(int32_t model, int32_t buffer)
{
    const Model3D* m = Model3D_Get(model);
    if (!m) return;
    IBuffer* b = Buffer_Get(buffer);
    // Unlike loading, a missing buffer changes nothing here.
    if (!b) return;
    for (const std::string& line : m->TextLines(false)) {
        RValue text;
        RValue_SetString(&text, line.c_str());
        b->Write(11, &text);
        // Each line has its own RValue, released once written; otherwise the strings would pile up
        // through a long model.
        RValue_Release(&text);
    }
    // Puts the position back at the start, so a read that follows begins with the first line.
    b->Seek(0, 0);
}

void Model3D_DrawIndex(int32_t model, float x, float y, float z, intptr_t texture)
{
    if (Model3D* m = Model3D_Get(model)) m->Draw(x, y, z, texture);
}

// The array is a local copy, so the pointer given to AddCommand is good only during that call. The
// fixed size makes sure that ten values stand behind it.
void Model3D_Record(int32_t model, int32_t kind, std::array<double, 10> values)
{
    if (Model3D* m = Model3D_Get(model)) m->AddCommand(kind, values.data());
}
