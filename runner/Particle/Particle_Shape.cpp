#include "Particle/Particle_Shape.h"

#include "Graphics/EmbeddedImage.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/Texture.h"
#include "Particle/Particle.h"

namespace {

PlatformTexture* s_textures[ParticleShape_Count] = {};
// Between start-up and shutdown: each shape's texture is made when a
// particle of that shape first draws, so a game without particles never
// asks the graphics device for them.
bool s_texturesWanted = false;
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
    if (!InRange(shape)) return nullptr;
    if (!s_textures[shape] && s_texturesWanted) s_textures[shape] = BuiltinImage_CreateTexture(shape + 1);
    return s_textures[shape];
}

TexturePageItem* ParticleShape_Image(int32_t shape)
{
    return InRange(shape) ? s_images[shape] : nullptr;
}

void Particle_CreateTextures()
{
    s_texturesWanted = true;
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

void Particle_ForgetShapeTextures()
{
    s_texturesWanted = false;
    for (PlatformTexture*& t : s_textures) t = nullptr;
}

void Particle_FreeShapeTextures()
{
    s_texturesWanted = false;
    for (PlatformTexture*& t : s_textures) {
        D3DTexture_Free(t);
        t = nullptr;
    }
    Particle_ForgetShapeImages();
}
