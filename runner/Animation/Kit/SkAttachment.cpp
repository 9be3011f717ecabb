#include "Animation/Kit/SkAttachment.h"

#include "Animation/Kit/SkAtlas.h"

void SkRegion_UpdateOffset(SkAttachment&) {}
void SkRegion_SetUVs(SkAttachment&) {}
void SkRegion_ComputeWorldVertices(const SkAttachment&, const SkBone&, float* out8)
{
    for (int i = 0; i < 8; ++i) out8[i] = 0;
}
void SkMesh_UpdateUVs(SkAttachment&) {}
void SkVertices_ComputeWorldVertices(const SkAttachment& attachment, const SkSlot&, float* out)
{
    for (int i = 0; i < attachment.worldVerticesLength; ++i) out[i] = 0;
}
std::unique_ptr<SkAttachment> SkAtlas_NewRegionAttachment(const SkAtlas&, const std::string&,
                                                          const std::string&)
{
    return nullptr;
}
