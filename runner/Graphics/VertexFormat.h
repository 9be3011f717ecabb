// Vertex formats: the fixed layouts named by their size codes 16, 24 and 36
// or by layout codes, and the custom formats of the vertex builtins (ids
// with bit 0x1000000 set).
#pragma once
#include <cstdint>

#include "Graphics_API/GpuDevice.h"

constexpr uint32_t VertexFormat_CustomBit = 0x1000000u;

// A custom format: its device declaration and vertex size.
struct VertexFormat {
    GpuDeclaration declaration = 0;
    uint32_t stride = 0;
};

void VertexFormat_FreeAll();
// The custom format of an id, null when there is none.
const VertexFormat* VertexFormat_Find(uint32_t id);
// 16, 24 and 36 become their layout codes; any other value passes unchanged.
uint32_t VertexFormat_FromSizeCode(uint32_t format);
// Bytes of one vertex of a layout code or custom id (0 for an unknown id).
uint32_t VertexFormat_Stride(uint32_t format);
