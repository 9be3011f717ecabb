// Vertex formats: the fixed layouts named by their size codes 16, 24 and 36
// or by layout codes, and the custom formats of the vertex builtins (ids
// with bit 0x1000000 set), built element by element.
#pragma once
#include <cstdint>

#include "Graphics_API/GpuDevice.h"

constexpr uint32_t VertexFormat_CustomBit = 0x1000000u;
constexpr int VertexFormat_MaxElements = 32;

// Element types: 1-4 one to four floats, 5 a 0xAARRGGBB colour word, 6 four
// unsigned bytes. Usages 1-14: position, colour, normal, texture coordinate,
// blend weight, blend indices, point size, tangent, binormal, tessellation
// factor, transformed position, fog, depth, sample.
enum VertexElementType : int { VertexType_Float1 = 1, VertexType_Float2, VertexType_Float3, VertexType_Float4,
                               VertexType_Colour, VertexType_UByte4 };
enum VertexElementUsage : int { VertexUsage_Position = 1, VertexUsage_Colour, VertexUsage_Normal,
                                VertexUsage_TexCoord };

struct VertexFormatElement {
    uint32_t offset = 0;  // bytes from the vertex start
    int type = 0;
    int usage = 0;
    uint32_t bit = 0;     // 1 for the first element, 2 for the second, ...
};

// A custom format: its elements, device declaration and vertex size.
struct VertexFormat {
    uint32_t id = 0;
    int elementCount = 0;
    VertexFormatElement elements[VertexFormat_MaxElements] = {};
    GpuDeclaration declaration = 0;  // 0 when the device refused it
    uint32_t fullMask = 0;
    uint32_t stride = 0;

    // Appends an element after the others; returns the new stride.
    uint32_t AddElement(int type, int usage, uint32_t bit);
};

// Bytes of an element type (0 for codes outside 1-6).
uint32_t VertexFormat_TypeSize(int type);

void VertexFormat_FreeAll();
// The custom format of an id, null when there is none.
const VertexFormat* VertexFormat_Find(uint32_t id);
// 16, 24 and 36 become their layout codes; any other value passes unchanged.
uint32_t VertexFormat_FromSizeCode(uint32_t format);
// Bytes of one vertex of a layout code or custom id (0 for an unknown id).
uint32_t VertexFormat_Stride(uint32_t format);

void VertexFormat_CreateNative(VertexFormat* format);
void VertexFormat_ReleaseNative(VertexFormat* format);

// The format under construction (at most one).
bool VertexFormat_IsBuilding();
// Opens a new empty format; false when one is already open.
bool VertexFormat_BeginBuild();
// The open format's next element bit: 0 when none is open or it is full.
uint32_t VertexFormat_NextBit();
// Adds an element with the next bit; false when no format is open or it is full.
bool VertexFormat_AddToBuild(int type, int usage);
// Ends the open format: it gets its id, joins the table and gets its
// declaration. Returns the id, or -1 when none was open.
int64_t VertexFormat_EndBuild();
// Flushes the batch and deletes a format of the table (unknown ids: nothing).
void VertexFormat_Delete(uint32_t id);
// Forgets the open format (tests and game restarts); the id counter stays.
void VertexFormat_AbandonBuild();
// Frees everything and starts the id counter again (a fresh process's state).
void VertexFormat_ResetAll();
