#include "Graphics/Primitive3D.h"

#include "Graphics/Draw_State.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/TextureHandle.h"
#include "Graphics/TextureList.h"
#include "Graphics/TexturePageItem.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/Colour_Pack.h"
#include "Graphics_API/GraphicsRecorder.h"

namespace {

struct Builder {
    Vertex3D vertices[kPrimitiveBufferVertices];
    int count = 0;
    int type = 0;
    int capacity = 0;
    int textureId = -1;
    // The page item's place, copied at begin: a run-time item may go before
    // the vertices are added.
    bool onItem = false;
    double itemX = 0, itemY = 0, cropW = 0, cropH = 0;
    double pageW = 1, pageH = 1;
    GraphicsRecorder* recorder = nullptr;
    bool drawColourUsed = false;
};
Builder s_b;

// Lists of triangles stop at a multiple of 3 so no triangle is split; a type
// the device does not know holds nothing.
int CapacityOf(int type)
{
    if (type == 4) return 999;
    return type >= 1 && type <= 6 ? 1000 : 0;
}

// Vertices of the whole primitives that n vertices of a type make.
int UsedVertices(int type, int n)
{
    switch (type) {
    case 1: return n;
    case 2: return n / 2 * 2;
    case 3: return n >= 2 ? n : 0;
    case 4: return n / 3 * 3;
    case 5:
    case 6: return n >= 3 ? n : 0;
    default: return 0;
    }
}

void Overflow()
{
    const Vertex3D first = s_b.vertices[0];
    const Vertex3D last = s_b.vertices[s_b.count > 0 ? s_b.count - 1 : 0];
    const Vertex3D beforeLast = s_b.vertices[s_b.count > 1 ? s_b.count - 2 : 0];
    const bool any = s_b.count > 0;
    Primitive_Submit();
    s_b.count = 0;
    if (!any) return;
    switch (s_b.type) {
    case 3: s_b.vertices[s_b.count++] = last; break;
    // The split happens at an even count, so the new strip's first triangle
    // turns the same way as it would have in the old one.
    case 5: s_b.vertices[s_b.count++] = beforeLast, s_b.vertices[s_b.count++] = last; break;
    case 6: s_b.vertices[s_b.count++] = first, s_b.vertices[s_b.count++] = last; break;
    default: break;
    }
}

void Add(const Vertex3D& v)
{
    if (s_b.count >= s_b.capacity) Overflow();
    // Only a type of no capacity gets here with a full buffer; its vertices
    // are never drawn.
    if (s_b.count >= kPrimitiveBufferVertices) return;
    s_b.vertices[s_b.count++] = v;
}

uint32_t DrawColour()
{
    s_b.drawColourUsed = true;
    return Draw_GetColourD3D() & ~1u;
}

uint32_t OwnColour(uint32_t colour, float alpha)
{
    return Colour_ToD3D(colour | 1u, Colour_AlphaToByte(alpha));
}

void MapUV(float& u, float& v)
{
    if (!s_b.onItem) return;
    u = float((s_b.cropW * u + s_b.itemX) / s_b.pageW);
    v = float((s_b.cropH * v + s_b.itemY) / s_b.pageH);
}

} // namespace

void Primitive_Begin(int type, intptr_t texture)
{
    s_b.count = 0;
    s_b.type = type;
    s_b.capacity = CapacityOf(type);
    s_b.textureId = -1;
    s_b.onItem = false;
    if (texture == -1) return;
    const TextureHandleTarget target = TextureHandle_Resolve(texture);
    if (target.textureId >= 0) {
        s_b.textureId = target.textureId;
        return;
    }
    if (!target.item) return;
    const TexturePageItem& item = *target.item;
    s_b.textureId = item.Get(TexturePageItem::TextureId);
    const PlatformTexture* page = TextureList_GetHandle(s_b.textureId);
    s_b.onItem = true;
    s_b.itemX = item.Get(TexturePageItem::X);
    s_b.itemY = item.Get(TexturePageItem::Y);
    s_b.cropW = item.Get(TexturePageItem::CropWidth);
    s_b.cropH = item.Get(TexturePageItem::CropHeight);
    // A page of no size would divide by 0: its coordinates stay unscaled.
    s_b.pageW = page && page->width > 0 ? double(float(page->width)) : 1.0;
    s_b.pageH = page && page->height > 0 ? double(float(page->height)) : 1.0;
}

void Primitive_Vertex(float x, float y, float z)
{
    Add(Vertex3D{x, y, z, 0, 0, 0, DrawColour(), 0, 0});
}

void Primitive_VertexColour(float x, float y, float z, uint32_t colour, float alpha)
{
    Add(Vertex3D{x, y, z, 0, 0, 0, OwnColour(colour, alpha), 0, 0});
}

void Primitive_VertexTexture(float x, float y, float z, float u, float v)
{
    MapUV(u, v);
    Add(Vertex3D{x, y, z, 0, 0, 0, DrawColour(), u, v});
}

void Primitive_VertexTextureColour(float x, float y, float z, float u, float v, uint32_t colour, float alpha)
{
    MapUV(u, v);
    Add(Vertex3D{x, y, z, 0, 0, 0, OwnColour(colour, alpha), u, v});
}

void Primitive_VertexNormal(float x, float y, float z, float nx, float ny, float nz)
{
    Add(Vertex3D{x, y, z, nx, ny, nz, DrawColour(), 0, 0});
}

void Primitive_VertexNormalColour(float x, float y, float z, float nx, float ny, float nz, uint32_t colour,
                                  float alpha)
{
    Add(Vertex3D{x, y, z, nx, ny, nz, OwnColour(colour, alpha), 0, 0});
}

void Primitive_VertexNormalTexture(float x, float y, float z, float nx, float ny, float nz, float u, float v)
{
    MapUV(u, v);
    Add(Vertex3D{x, y, z, nx, ny, nz, DrawColour(), u, v});
}

void Primitive_VertexNormalTextureColour(float x, float y, float z, float nx, float ny, float nz, float u, float v,
                                         uint32_t colour, float alpha)
{
    MapUV(u, v);
    Add(Vertex3D{x, y, z, nx, ny, nz, OwnColour(colour, alpha), u, v});
}

void Primitive_Submit()
{
    if (s_b.type < 1 || s_b.type > 6) return;
    // Spare vertices of a list would shift every later primitive of the
    // batch or recording: only whole primitives go on.
    const int n = UsedVertices(s_b.type, s_b.count);
    if (n < 1) return;
    if (s_b.recorder) {
        s_b.recorder->Append(s_b.type, n, s_b.vertices);
        return;
    }
    const PlatformTexture* texture = s_b.textureId >= 0 ? TextureList_GetHandle(s_b.textureId) : nullptr;
    auto* out = static_cast<Vertex3D*>(VertexBatch_Reserve(s_b.type, texture, 36, uint32_t(n)));
    for (int i = 0; i < n; ++i) out[i] = s_b.vertices[i];
}

int Primitive_Count()
{
    return s_b.count;
}

void Primitive_SetRecorder(GraphicsRecorder* recorder)
{
    s_b.recorder = recorder;
}

GraphicsRecorder* Primitive_GetRecorder()
{
    return s_b.recorder;
}

bool Primitive_TakeDrawColourUsed()
{
    const bool used = s_b.drawColourUsed;
    s_b.drawColourUsed = false;
    return used;
}

void Primitive_Reset()
{
    s_b.count = 0;
    s_b.type = 0;
    s_b.capacity = 0;
    s_b.textureId = -1;
    s_b.onItem = false;
    s_b.recorder = nullptr;
    s_b.drawColourUsed = false;
}
