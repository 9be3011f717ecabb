// The 14 built-in particle shapes: a texture made at start-up from the
// runner's built-in image block, and, when the game embeds an image of the
// shape's name, that image instead.
#pragma once
#include <cstdint>

struct PlatformTexture;
struct TexturePageItem;

enum ParticleShape : int32_t {
    ParticleShape_Pixel = 0,
    ParticleShape_Disk = 1,
    ParticleShape_Square = 2,
    ParticleShape_Line = 3,
    ParticleShape_Star = 4,
    ParticleShape_Circle = 5,
    ParticleShape_Ring = 6,
    ParticleShape_Sphere = 7,
    ParticleShape_Flare = 8,
    ParticleShape_Spark = 9,
    ParticleShape_Explosion = 10,
    ParticleShape_Cloud = 11,
    ParticleShape_Smoke = 12,
    ParticleShape_Snow = 13,
};
constexpr int32_t ParticleShape_Count = 14;

// "pt_shape_pixel" ... "pt_shape_snow"; null outside 0..13.
const char* ParticleShape_Name(int32_t shape);
// Null outside 0..13 or outside start-up .. shutdown; made on first ask.
PlatformTexture* ParticleShape_Texture(int32_t shape);
// The game's embedded image for the shape; null when it has none.
TexturePageItem* ParticleShape_Image(int32_t shape);
void Particle_FreeShapeTextures();
// Forgets the embedded images (the game they came from is gone) and the
// shape textures without freeing them (their device is gone); makes none
// until the next start-up asks for them.
void Particle_ResetShapes();
