/*
 * Draws a system's particles by walking its array, with picture and blending chosen per particle.
 * ParticleSystem_Draw picks the direction, ParticleSystem_DrawRange does the walk, and DrawOne
 * looks up the type and draws a sprite frame, an embedded image or a textured quad. A caller
 * merging systems with other things by depth starts at ParticleSystem_MaxDrawDepth, calls
 * ParticleSystem_DrawAtDepth, and steps down with ParticleSystem_NextDrawDepth until it gets -1e9.
 */
#include "Particle/Particle_Draw.h"

#include <cmath>
#include <numbers>

#include "Graphics/Colour_Device.h"
#include "Graphics/Draw_State.h"
#include "Graphics/GpuState.h"
#include "Graphics/PageQuad.h"
#include "Graphics/Quad_Vertex.h"
#include "Graphics/VertexBatch.h"
#include "Particle/Particle.h"
#include "Particle/Particle_Shape.h"
#include "Particle/Particle_System.h"
#include "Particle/Particle_Types.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Table.h"

namespace {

// Both the answer for no system and the floor the searches start from, so a system at or below
// this depth is not reported.
constexpr double NoDepth = -1e9;

// One quad of the shape's texture round the particle's centre.
void DrawShapeQuad(const PlatformTexture* texture, float x, float y, float halfW, float halfH, float angle,
                   uint32_t colour)
{
    const double cx = std::trunc(x), cy = std::trunc(y);
    const double a = angle * (std::numbers::pi / 180.0);
    const double threshold = std::fabs(angle) < 0.0001f ? 1e300 : 0.0;
    const QuadPoint corners[4] = {Quad_Rotate(cx, cy, -halfW, -halfH, a, threshold),
                                  Quad_Rotate(cx, cy, halfW, -halfH, a, threshold),
                                  Quad_Rotate(cx, cy, halfW, halfH, a, threshold),
                                  Quad_Rotate(cx, cy, -halfW, halfH, a, threshold)};
    static const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    const float z = Draw_GetDepth();
    auto* out = static_cast<QuadVertex*>(VertexBatch_ReserveQuads(texture, 1));
    for (int k = 0; k < 4; ++k) Quad_Put(out[k], corners[k], z, colour, u[k], v[k]);
}

// Draws one particle; false when it ends the pass.
bool DrawOne(const CParticleSet& s, const CParticle& p, bool& additive)
{
    // Stopping here also keeps the stretched animation below from dividing by a life of zero.
    if (p.life <= 0) return false;
    const CParticleType* t = ParticleType_Get(p.type);
    if (!t) return true;

    CSprite* sprite = Sprite_Exists(t->sprite) ? Sprite_Get(t->sprite) : nullptr;
    int32_t frame = 0;
    TexturePageItem* image = nullptr;
    const PlatformTexture* texture = nullptr;
    if (sprite) {
        const int32_t frames = sprite->m_frameCount;
        if (frames <= 0) return false;
        // A stretched animation spreads the frames over the particle's life: image 2, age 15, life
        // 60 and 8 frames give 2 + 15 * 8 / 60 = 4. The product is taken in 64 bits so that it
        // cannot overflow.
        if (!t->animate) frame = p.image;
        else if (t->stretch) frame = int32_t(p.image + int64_t(p.age) * frames / p.life);
        else frame = p.image + p.age;
    } else {
        if (t->shape < 0 || t->shape >= ParticleShape_Count) return false;
        image = ParticleShape_Image(t->shape);
        if (!image) texture = ParticleShape_Texture(t->shape);
        if (!image && !texture) return true;
    }

    // The angle counts the phase twice and the size counts it once, so the two wiggles are out of
    // step: phase 3 at age 2 gives the angle 8 (full swing, 1) but the size 5 (0.25).
    const float angle = p.angle + (t->orientationRelative ? p.direction : 0.0f) +
                        t->orientationWiggle * Particle_Wiggle(p.age + 2 * int64_t(p.phase), 16);
    const float size = p.size + t->sizeWiggle * Particle_Wiggle(int64_t(p.phase) + p.age, 16);
    if (t->additive != additive) {
        additive = t->additive;
        Blend_SetMode(additive ? 1 : 0);
    }
    const float x = p.x + s.x, y = p.y + s.y;
    if (sprite) {
        sprite->DrawExt(frame, x, y, t->xScale * size, t->yScale * size, angle, p.colour, p.alpha);
    } else if (image) {
        PageQuad_DrawExt(image, 32, 32, x, y, t->xScale * size, t->yScale * size, angle * 0.0174533f, p.colour,
                         p.alpha);
    } else {
        DrawShapeQuad(texture, x, y, 32 * t->xScale * size, 32 * t->yScale * size, angle,
                      Colour_ToD3DFloat(p.colour, p.alpha));
    }
    return true;
}

} // namespace

void ParticleSystem_DrawRange(int32_t system, int32_t first, int32_t end, int32_t step)
{
    const CParticleSet* s = ParticleSystem_Get(system);
    if (!s || step == 0) return;
    bool additive = false;
    // The end index is excluded and tested by inequality, which lets the walk go either way; the
    // bounds stop a step that jumps over the end.
    for (int32_t i = first; i != end && i >= 0 && i < s->count; i += step)
        if (!DrawOne(*s, s->particles[size_t(i)], additive)) break;
    // Every pass leaves normal blending behind.
    Blend_SetMode(0);
}

void ParticleSystem_Draw(int32_t system)
{
    const CParticleSet* s = ParticleSystem_Get(system);
    if (!s) return;
    // For 3 particles the backward pass visits 2, 1, 0; with none it starts at -1, which is its
    // end, and draws nothing.
    if (s->oldToNew) ParticleSystem_DrawRange(system, 0, s->count, 1);
    else ParticleSystem_DrawRange(system, s->count - 1, -1, -1);
}

void ParticleSystem_DrawIfAuto(int32_t id)
{
    const CParticleSet* s = ParticleSystem_Get(id);
    if (s && s->autoDraw) ParticleSystem_Draw(id);
}

double ParticleSystem_MaxDrawDepth()
{
    double best = NoDepth;
    for (int32_t i = 0; i < ParticleSystem_TableLength(); ++i) {
        const CParticleSet* s = ParticleSystem_Get(i);
        if (s && s->autoDraw && s->depth > best) best = s->depth;
    }
    return best;
}

double ParticleSystem_NextDrawDepth(double depth)
{
    double best = NoDepth;
    for (int32_t i = 0; i < ParticleSystem_TableLength(); ++i) {
        const CParticleSet* s = ParticleSystem_Get(i);
        // Strictly below, so systems sharing a depth are reported once: with depths 10, 5 and 5,
        // asking below 10 gives 5 and asking below 5 gives -1e9.
        if (s && s->autoDraw && s->depth < depth && s->depth > best) best = s->depth;
    }
    return best;
}

void ParticleSystem_DrawAtDepth(double depth)
{
    for (int32_t i = 0; i < ParticleSystem_TableLength(); ++i) {
        const CParticleSet* s = ParticleSystem_Get(i);
        if (s && s->autoDraw && std::fabs(s->depth - depth) < 0.01) ParticleSystem_Draw(i);
    }
}
