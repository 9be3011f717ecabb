#include "Graphics/VertexFormat.h"

// The custom formats arrive with the vertex-format builtins; until then no
// id names one.
void VertexFormat_FreeAll() {}

const VertexFormat* VertexFormat_Find(uint32_t)
{
    return nullptr;
}

uint32_t VertexFormat_FromSizeCode(uint32_t format)
{
    switch (format) {
    case 16: return GpuFvf_Xyz | GpuFvf_Diffuse;
    case 24: return GpuFvf_Xyz | GpuFvf_Diffuse | GpuFvf_Tex1;
    case 36: return GpuFvf_Xyz | GpuFvf_Normal | GpuFvf_Diffuse | GpuFvf_Tex1;
    default: return format;
    }
}

uint32_t VertexFormat_Stride(uint32_t format)
{
    if (format & VertexFormat_CustomBit) {
        const VertexFormat* custom = VertexFormat_Find(format);
        return custom ? custom->stride : 0;
    }
    return GpuFvf_Stride(format);
}
