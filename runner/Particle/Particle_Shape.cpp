#include "Particle/Particle_Shape.h"

#include "Graphics/EmbeddedImage.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/Texture.h"
#include "Particle/Particle.h"

namespace {

// Each shape's texture and the game's own image for it, if any.
struct ParticleShape_State {
    PlatformTexture* textures[ParticleShape_Count] = {};
    // Between start-up and shutdown: each shape's texture is made when a
    // particle of that shape first draws, so a game without particles never
    // asks the graphics device for them.
    bool texturesWanted = false;
    TexturePageItem* images[ParticleShape_Count] = {};
};
ParticleShape_State s_shapes;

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
    if (!s_shapes.textures[shape] && s_shapes.texturesWanted) s_shapes.textures[shape] = BuiltinImage_CreateTexture(shape + 1);
    return s_shapes.textures[shape];
}

TexturePageItem* ParticleShape_Image(int32_t shape)
{
    return InRange(shape) ? s_shapes.images[shape] : nullptr;
}

void Particle_CreateTextures()
{
    s_shapes.texturesWanted = true;
}

void Particle_LoadShapeImages()
{
    for (int32_t i = 0; i < ParticleShape_Count; ++i) {
        const EmbeddedImage* image = EmbeddedImage_Find(kNames[i], true);
        s_shapes.images[i] = image ? image->item : nullptr;
    }
}

void Particle_ResetShapes()
{
    s_shapes = ParticleShape_State{};
}

void Particle_FreeShapeTextures()
{
    s_shapes.texturesWanted = false;
    for (PlatformTexture*& t : s_shapes.textures) {
        D3DTexture_Free(t);
        t = nullptr;
    }
    for (TexturePageItem*& item : s_shapes.images) item = nullptr;
}
