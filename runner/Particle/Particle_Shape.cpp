#include "Particle/Particle_Shape.h"

#include "Graphics/EmbeddedImage.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/Texture.h"
#include "Particle/Particle.h"

namespace {

PlatformTexture* s_textures[ParticleShape_Count] = {};
TexturePageItem* s_images[ParticleShape_Count] = {};

constexpr const char* kNames[ParticleShape_Count] = {
    "pt_shape_pixel", "pt_shape_disk",  "pt_shape_square", "pt_shape_line",      "pt_shape_star",
    "pt_shape_circle", "pt_shape_ring", "pt_shape_sphere", "pt_shape_flare",     "pt_shape_spark",
    "pt_shape_explosion", "pt_shape_cloud", "pt_shape_smoke", "pt_shape_snow"};

bool InRange(int32_t shape)
{
    return shape >= 0 && shape < ParticleShape_Count;
}

} // namespace

const char* ParticleShape_Name(int32_t shape)
{
    return InRange(shape) ? kNames[shape] : nullptr;
}

PlatformTexture* ParticleShape_Texture(int32_t shape)
{
    return InRange(shape) ? s_textures[shape] : nullptr;
}

TexturePageItem* ParticleShape_Image(int32_t shape)
{
    return InRange(shape) ? s_images[shape] : nullptr;
}

void Particle_CreateTextures()
{
    for (int32_t i = 0; i < ParticleShape_Count; ++i)
        if (!s_textures[i]) s_textures[i] = BuiltinImage_CreateTexture(i + 1);
}

void Particle_LoadShapeImages()
{
    for (int32_t i = 0; i < ParticleShape_Count; ++i) {
        const EmbeddedImage* image = EmbeddedImage_Find(kNames[i], true);
        s_images[i] = image ? image->item : nullptr;
    }
}

void Particle_ForgetShapeImages()
{
    for (TexturePageItem*& item : s_images) item = nullptr;
}

void Particle_FreeShapeTextures()
{
    for (PlatformTexture*& t : s_textures) {
        D3DTexture_Free(t);
        t = nullptr;
    }
    Particle_ForgetShapeImages();
}
