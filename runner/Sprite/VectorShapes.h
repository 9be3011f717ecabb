// The in-memory model of a vector sprite: a dictionary of items (shapes,
// bitmaps) and a timeline whose frames place items with a matrix, a colour
// transform, a depth and a clip depth. Shapes arrive tessellated: fills and
// strokes are triangle lists, the anti-aliasing fringe is an edge list with
// one outward offset per vertex. Coordinates are twips (1/20 pixel).
#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct PlatformTexture;

// Versions that change the layout: fringe data of fills (5), of strokes (6),
// texture-page entries for gradients and bitmaps (8).
constexpr uint32_t VectorVersion_Default = 4;
constexpr uint32_t VectorVersion_FillFringe = 5;
constexpr uint32_t VectorVersion_StrokeFringe = 6;
constexpr uint32_t VectorVersion_PageEntries = 8;

enum VectorItemKind : uint32_t { VectorItem_Empty = 0, VectorItem_Shape = 1, VectorItem_Bitmap = 2 };
enum VectorFillType : uint32_t { VectorFill_None = 0, VectorFill_Solid = 1, VectorFill_Gradient = 2,
                                 VectorFill_Bitmap = 3 };
enum VectorGradientKind : uint32_t { VectorGradient_Linear = 0, VectorGradient_Radial = 1 };

struct VectorPoint {
    float x, y;
};

struct VectorGradientStop {
    uint32_t ratio;   // 0..255
    uint32_t colour;  // 0xAARRGGBB
};

struct VectorFillStyle {
    uint32_t type = VectorFill_None;
    uint32_t colour = 0;  // solid, 0xAARRGGBB
    // Gradient.
    uint32_t gradientKind = 0;
    int32_t entryIndex = -1;  // into the sprite's page entries, -1 none
    std::vector<VectorGradientStop> stops;
    int textureId = -1;
    PlatformTexture* texture = nullptr;
    // Bitmap.
    uint32_t bitmapKind = 0;
    uint32_t bitmapId = 0;
    int32_t bitmapItem = -1;  // index of the item, -1 when none was found
    // Shape space to gradient square or bitmap pixels, 4 x 4 for row vectors.
    float matrix[16] = {};
};

struct VectorMesh {
    uint32_t unused = 0;
    int32_t fillStyle = -1;
    int32_t lineStyle = -1;
    std::vector<VectorPoint> fillVertices;
    std::vector<uint16_t> edges;           // pairs
    std::vector<uint16_t> fillTriangles;   // triples into fillVertices
    std::vector<VectorPoint> strokeVertices;
    std::vector<uint16_t> strokeTriangles; // triples into strokeVertices
    std::vector<uint16_t> fillFringeEdges; // pairs into fillVertices
    std::vector<VectorPoint> fillFringeOffsets;
    std::vector<uint16_t> strokeFringeEdges;
    std::vector<VectorPoint> strokeFringeOffsets;
};

struct VectorSubshape {
    std::vector<VectorFillStyle> fills;
    std::vector<uint32_t> lineColours;  // 0xAARRGGBB
    std::vector<VectorMesh> meshes;
};

struct VectorItem {
    uint32_t kind = VectorItem_Empty;
    uint32_t id = 0;
    // Shape.
    float bounds[4] = {};  // x min, x max, y min, y max (twips)
    std::vector<VectorSubshape> subshapes;
    // Bitmap.
    int textureId = -1;
    PlatformTexture* texture = nullptr;
    int32_t entryIndex = -1;
    int32_t width = 0, height = 0;
};

struct VectorDisplayObject {
    uint32_t present = 0;
    uint32_t item = 0;
    int32_t depth = 0;
    int32_t clipDepth = 0;
    int32_t multiply[4] = {};  // red, green, blue, alpha; 256 is 1
    int32_t add[4] = {};
    float bounds[4] = {};      // pixels
    float matrix[16] = {};
};

struct VectorFrame {
    float bounds[4] = {};  // pixels
    std::vector<VectorDisplayObject> objects;
};

struct VectorTimeline {
    uint32_t kept = 0;
    uint32_t frameCount = 0;
    float bounds[4] = {};  // left, right, top, bottom in pixels
    std::vector<VectorFrame> frames;
};

// A bound in pixels as a whole pixel, truncated toward zero; values past
// the 32-bit range saturate and a NaN gives 0 (the bounds are outside data).
inline int32_t VectorBound_Truncate(float v)
{
    if (!(v == v)) return 0;
    if (v >= 2147483647.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return int32_t(v);
}

struct VectorData {
    uint32_t version = VectorVersion_Default;
    std::vector<VectorItem> items;
    std::unordered_map<uint32_t, uint32_t> firstById;  // character id to its first item
    VectorTimeline timeline;
};

// A 3 x 3 matrix as stored (m0..m8; m6..m8 ignored) held as 4 x 4 rows
// (m0, m3, 0, 0), (m1, m4, 0, 0), (0, 0, 1, 0), (m2, m5, 0, 1).
void VectorMatrix_Expand(const float stored[9], float out[16]);

// Colour of a gradient at position 0..255 (clamped), 0xAARRGGBB.
uint32_t VectorGradient_ColourAt(const VectorFillStyle& fill, int32_t position);
// Linear: 256 x 1; radial: 64 x 64; other kinds none.
void VectorGradient_CreateTexture(VectorFillStyle& fill);

// What decoding a bitmap found: a texture (or a decoder failure, which only
// leaves the bitmap without one), or data that contradict their sizes.
enum VectorBitmapResult { VectorBitmap_Done, VectorBitmap_Damaged };
// Decodes one bitmap item's image by format (0..9) and makes its texture.
// The lengths must already lie inside the caller's block.
VectorBitmapResult VectorBitmap_Decode(VectorItem& item, uint32_t format, uint32_t width, uint32_t height,
                                       const uint32_t lengths[3], const uint8_t* const blocks[3],
                                       const uint8_t* tables, size_t tablesLength, const char** reason);

// Everything one shape draw needs besides the shape: the 2D matrix
// (x, y) -> (a x + c y + tx, b x + d y + ty), the fringe, the solid texture
// used while a shader is set, and the colours, all per channel in the order
// blue, green, red, alpha.
struct VectorDrawParams {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    float fringeScale = 1.0f;
    bool fringe = false;
    bool texturedSolids = false;
    PlatformTexture* solidTexture = nullptr;
    float solidU = 0, solidV = 0;
    float gradientMatrix[16] = {};
    int32_t draw[4] = {};        // draw colour
    int32_t drawClear[4] = {};   // draw colour with alpha 0
    int32_t multiply[4] = {256, 256, 256, 256};
    int32_t add[4] = {};
    int32_t fringeAdd[4] = {};
};

// The console messages of meshes too large to draw.
constexpr const char* VectorDraw_TooManyVerts = "SWF subshape has too many verts!!\n";
constexpr const char* VectorDraw_TooManyFringeVerts = "SWF subshape has too many aa verts!!\n";
constexpr uint32_t VectorDraw_MaxPoints = 65536;
// Masks draw_shape keeps across calls; a push beyond this is dropped.
constexpr int VectorShape_MaskCapacity = 64;
