/*
 * Collects a script's vertices in one static buffer and copies them to the vertex batch at the
 * end. Draw_PrimitiveBegin empties the buffer and settles the texture; the vertex calls append,
 * mapping u and v onto the texture page when the texture is a page item; Draw_PrimitiveEnd trims
 * the count to whole primitives and writes them out. There is only one buffer, so a second begin
 * drops what the first collected.
 */
#include "Graphics/Draw_Primitive.h"

#include "Debug/Error_Report.h"
#include "Graphics/Draw_State.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/TextureHandle.h"
#include "Graphics/TextureList.h"
#include "Graphics/TexturePageItem.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/Colour_Pack.h"

namespace {

struct PrimitiveVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
// Draw_PrimitiveEnd passes 24 as the vertex stride, so the struct must not gain padding or fields.
static_assert(sizeof(PrimitiveVertex) == 24);

constexpr int kMaxVertices = 1001;

struct UserPrimitive {
    int kind = 0;
    int textureId = -1;
    // The page item's place on its page, copied at begin: a run-time item
    // may go before the vertices are added.
    bool onItem = false;
    float itemX = 0, itemY = 0, cropW = 0, cropH = 0;
    float pageW = 1, pageH = 1;
    int count = 0;
    PrimitiveVertex vertices[kMaxVertices];
};
UserPrimitive s_prim;

void Add(float x, float y, uint32_t colour, float u, float v)
{
    // Vertices beyond the limit are dropped without a report.
    if (s_prim.count >= kMaxVertices) return;
    // Depth is taken as each vertex is added, so it may differ within one primitive.
    s_prim.vertices[s_prim.count++] = PrimitiveVertex{x, y, Draw_GetDepth(), colour, u, v};
}

void MapUV(float& u, float& v)
{
    if (!s_prim.onItem) return;
    // With a 64 wide crop at x 32 on a 256 wide page, u 0.5 becomes (64 * 0.5 + 32) / 256 = 0.25.
    u = float(s_prim.cropW * u + s_prim.itemX) / s_prim.pageW;
    v = float(s_prim.cropH * v + s_prim.itemY) / s_prim.pageH;
}

// The number of vertices the whole primitives of a kind use.
int UsedVertices(int kind, int n)
{
    // Seven vertices give 6 for a triangle list and 6 for a line list, but all 7 for a strip or
    // fan; an unknown kind gives 0 and nothing is drawn.
    switch (kind) {
    case 1: return n;
    case 2: return n / 2 * 2;
    case 3: return n >= 2 ? n : 0;
    case 4: return n / 3 * 3;
    case 5:
    case 6: return n >= 3 ? n : 0;
    default: return 0;
    }
}

} // namespace

void Draw_PrimitiveBegin(int kind, intptr_t texture)
{
    s_prim.count = 0;
    s_prim.kind = kind;
    s_prim.textureId = -1;
    s_prim.onItem = false;
    if (texture == -1) return;
    const TextureHandleTarget target = TextureHandle_Resolve(texture);
    // A plain texture id leaves onItem false, so u and v are stored as given.
    if (target.textureId >= 0) {
        s_prim.textureId = target.textureId;
        return;
    }
    if (!target.item) {
        Error_ReportRuntime("Illegal texture supplied.", true);
        return;
    }
    const TexturePageItem& item = *target.item;
    s_prim.textureId = item.Get(TexturePageItem::TextureId);
    const PlatformTexture* page = TextureList_GetHandle(s_prim.textureId);
    s_prim.onItem = true;
    s_prim.itemX = item.Get(TexturePageItem::X);
    s_prim.itemY = item.Get(TexturePageItem::Y);
    s_prim.cropW = item.Get(TexturePageItem::CropWidth);
    s_prim.cropH = item.Get(TexturePageItem::CropHeight);
    // A page of no size would divide by 0: its coordinates stay unscaled.
    s_prim.pageW = page && page->width > 0 ? float(page->width) : 1.0f;
    s_prim.pageH = page && page->height > 0 ? float(page->height) : 1.0f;
}

void Draw_Vertex(float x, float y)
{
    Add(x, y, Draw_GetColourD3D(), 0, 0);
}

void Draw_VertexColour(float x, float y, uint32_t colour, float alpha)
{
    Add(x, y, Colour_ToD3D(colour, Colour_AlphaToByte(alpha)), 0, 0);
}

void Draw_VertexTexture(float x, float y, float u, float v)
{
    MapUV(u, v);
    Add(x, y, Draw_GetColourD3D(), u, v);
}

void Draw_VertexTextureColour(float x, float y, float u, float v, uint32_t colour, float alpha)
{
    MapUV(u, v);
    Add(x, y, Colour_ToD3D(colour, Colour_AlphaToByte(alpha)), u, v);
}

void Draw_PrimitiveEnd()
{
    const int n = UsedVertices(s_prim.kind, s_prim.count);
    if (n < 1) return;
    const PlatformTexture* texture = TextureList_GetHandle(s_prim.textureId);
    auto* out = static_cast<PrimitiveVertex*>(VertexBatch_Reserve(s_prim.kind, texture, 24, uint32_t(n)));
    for (int i = 0; i < n; ++i) out[i] = s_prim.vertices[i];
}

int Draw_PrimitiveVertexCount()
{
    return s_prim.count;
}

void Draw_PrimitiveReset()
{
    s_prim.kind = 0;
    s_prim.textureId = -1;
    s_prim.onItem = false;
    s_prim.count = 0;
}
