/*
 * Converts between primitive and vertex counts for a primitive type code, and adds up the byte
 * size of a vertex from its format flags.
 */
#include "Graphics_API/GpuDevice.h"

uint32_t GpuPrimitive_VertexCount(int type, uint32_t primitives)
{
    // Without this exit a strip or fan of no primitives would still count 1 or 2 vertices.
    if (primitives == 0) return 0;
    switch (type) {
    case 2: return primitives * 2;
    case 3: return primitives + 1;
    case 4: return primitives * 3;
    case 5:
    case 6: return primitives + 2;
    default: return primitives;
    }
}

uint32_t GpuPrimitive_Count(int type, uint32_t vertices)
{
    switch (type) {
    case 2: return vertices / 2;
    // The guard keeps the unsigned subtraction from wrapping when there are no vertices.
    case 3: return vertices >= 1 ? vertices - 1 : 0;
    case 4: return vertices / 3;
    case 5:
    case 6: return vertices >= 2 ? vertices - 2 : 0;
    default: return vertices;
    }
}

uint32_t GpuFvf_Stride(uint32_t fvf)
{
    uint32_t stride = 0;
    if (fvf & GpuFvf_Xyz) stride += 12;
    if (fvf & GpuFvf_XyzRhw) stride += 16;
    if (fvf & GpuFvf_Normal) stride += 12;
    if (fvf & GpuFvf_Diffuse) stride += 4;
    if (fvf & GpuFvf_Tex1) stride += 8;
    return stride;
}
