// Particle groups in the scene's slot table, and particle data and drawing.
#include <cmath>

#include "Buffer/IBuffer.h"
#include "Code/RValue.h"
#include "Graphics/PageQuad.h"
#include "Graphics/TexturePageItem.h"
#include "Physics/ParticleSystem.h"
#include "Physics/PhysicsParticles.h"
#include "Physics/PhysicsScene.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Table.h"

// Makes the group from the current definition and returns its slot, which is the number scripts
// use, not the particle system's own id. Returns -1 if no group was made.
int32_t CPhysicsScene::EndParticleGroup()
{
    // Works on a copy, so changing the shape below leaves the scene's definition as it was.
    PhysicsParticleGroupDef def = m_groupDef;
    // A polygon of fewer than 3 points makes an empty group.
    if (def.shape == GROUP_SHAPE_POLYGON && def.vertices.size() < 6) def.shape = GROUP_SHAPE_NONE;
    const int32_t group = m_particles->CreateGroup(def);
    if (group < 0) return -1;
    for (size_t i = 0; i < m_groupSlots.size(); ++i) {
        if (m_groupSlots[i] < 0) {
            m_groupSlots[i] = group;
            return int32_t(i);
        }
    }
    const size_t old = m_groupSlots.size();
    // Reached only when no slot is free. The table grows from 0 to 1, 3, 6, then 10 slots; the new
    // ones hold -1 and the first of them takes the group.
    m_groupSlots.resize((old * 3 + 3) / 2, -1);
    m_groupSlots[old] = group;
    return int32_t(old);
}

int32_t CPhysicsScene::GroupInSlot(int32_t slot) const
{
    if (slot < 0 || slot >= int32_t(m_groupSlots.size())) return -1;
    return m_groupSlots[size_t(slot)];
}

// Slot a goes on standing for the joined group and slot b becomes free. An empty slot, or joining
// a slot with itself, changes nothing.
void CPhysicsScene::JoinParticleGroups(int32_t a, int32_t b)
{
    const int32_t ga = GroupInSlot(a), gb = GroupInSlot(b);
    if (ga < 0 || gb < 0 || a == b) return;
    m_particles->JoinGroups(ga, gb);
    m_groupSlots[size_t(b)] = -1;
}

void CPhysicsScene::DeleteParticleGroup(int32_t slot)
{
    const int32_t g = GroupInSlot(slot);
    if (g < 0) return;
    m_particles->DestroyGroup(g);
    m_groupSlots[size_t(slot)] = -1;
}

namespace {

// Values travel as a double, which holds every 32-bit integer and float exactly.
void Put(IBuffer* buffer, int type, double value)
{
    RValue v;
    RValue_SetReal(&v, value);
    buffer->Write(type, &v);
}

// The fourth byte goes on top and the first comes next: bytes 11, 22, 33, 44 in hex give
// 0x44112233.
uint32_t PackedColour(const uint8_t* c)
{
    return (uint32_t(c[3]) << 24) | (uint32_t(c[0]) << 16) | (uint32_t(c[1]) << 8) | uint32_t(c[2]);
}

// A particle without flags passes any mask. Otherwise one shared bit is enough: flags 6 pass mask
// 2, flags 4 do not.
bool Selected(const CParticleSystem& ps, int32_t i, uint32_t typeMask, int32_t category)
{
    const uint32_t flags = ps.Flags(i);
    if (flags != 0 && (flags & typeMask) == 0) return false;
    return category == 0 || ps.UserData(i) == category;
}

TexturePageItem* FrameOf(int32_t sprite, int32_t frame, float* originX, float* originY)
{
    if (!Sprite_Exists(sprite)) return nullptr;
    CSprite* s = Sprite_Get(sprite);
    const int32_t n = s->m_frameCount;
    if (n <= 0) return nullptr;
    // Frames wrap both ways: with 4 frames, 5 gives 1, and -1 leaves a remainder of -1, which
    // becomes 3.
    int32_t f = frame % n;
    if (f < 0) f += n;
    *originX = float(s->m_xOrigin);
    *originY = float(s->m_yOrigin);
    return s->FrameEntry(f);
}

} // namespace

// Writes the particles from first up to but not including end, one after another, in the fixed
// order of the tests below. All five flags give 28 bytes a particle. A range outside the current
// particles writes nothing at all.
void PhysicsParticles_WriteData(CPhysicsScene* scene, IBuffer* buffer, uint32_t dataFlags, int32_t first, int32_t end)
{
    CParticleSystem& ps = scene->Particles();
    const int32_t count = ps.Count();
    if (!buffer || first < 0 || first >= count || end < first || end > count) return;
    const int position = buffer->Position();
    const float inv = scene->InverseRatio();
    for (int32_t i = first; i < end; ++i) {
        if (dataFlags & 1) Put(buffer, BUFFER_U32, ps.Flags(i));
        if (dataFlags & 2) {
            Put(buffer, BUFFER_F32, ps.X(i) * inv);
            Put(buffer, BUFFER_F32, ps.Y(i) * inv);
        }
        if (dataFlags & 4) {
            Put(buffer, BUFFER_F32, ps.VX(i) * inv);
            Put(buffer, BUFFER_F32, ps.VY(i) * inv);
        }
        if (dataFlags & 8) Put(buffer, BUFFER_U32, PackedColour(ps.Colour(i)));
        if (dataFlags & 16) Put(buffer, BUFFER_S32, ps.UserData(i));
    }
    // Returns to where writing began, so a reader can start at once; a second call without moving
    // on would overwrite the data.
    buffer->Seek(BUFFER_SEEK_START, position);
}

namespace {

void DrawAll(CPhysicsScene* scene, uint32_t typeMask, int32_t category, int32_t sprite, int32_t frame, bool ext,
             float xScale, float yScale, float angle, uint32_t colour, float alpha)
{
    float ox = 0, oy = 0;
    TexturePageItem* item = FrameOf(sprite, frame, &ox, &oy);
    if (!item || !TexturePageItem_IsKnown(item)) return;
    CParticleSystem& ps = scene->Particles();
    const float inv = scene->InverseRatio();
    float cw = item->Get(TexturePageItem::CropWidth), ch = item->Get(TexturePageItem::CropHeight);
    // A crop size of 0 would collapse the quad to a line, so it counts as 1.
    if (cw == 0) cw = 1;
    if (ch == 0) ch = 1;
    // The crop's corner relative to the sprite's origin, which lands on the particle: an offset of
    // 2 with an origin of 16 gives -14.
    const float xo = item->Get(TexturePageItem::XOffset) - ox, yo = item->Get(TexturePageItem::YOffset) - oy;
    // The angle is in radians here; below a thousandth the corners are only moved.
    const bool rotate = ext && std::fabs(angle) >= 0.001f;
    const float ca = std::cos(angle), sa = std::sin(angle);
    for (int32_t i = 0; i < ps.Count(); ++i) {
        if (!Selected(ps, i, typeMask, category)) continue;
        const float px = ps.X(i) * inv, py = ps.Y(i) * inv;
        float l = xo, t = yo, r = xo + cw, b = yo + ch;
        uint32_t engineColour = 0;
        float a = 1;
        if (ext) {
            // Scaling is about the origin and comes before the turn, so a negative scale mirrors
            // the picture around the particle.
            l = xo * xScale;
            t = yo * yScale;
            r = l + cw * xScale;
            b = t + ch * yScale;
            engineColour = colour;
            a = alpha;
        } else {
            const uint8_t* c = ps.Colour(i);
            // Here the first byte is the lowest, unlike in PackedColour: 11, 22, 33 in hex give
            // 0x332211. Alpha is passed separately as 0 to 1.
            engineColour = uint32_t(c[0]) | (uint32_t(c[1]) << 8) | (uint32_t(c[2]) << 16);
            a = float(c[3]) / 255.0f;
        }
        const float cx[4] = {l, r, r, l}, cy[4] = {t, t, b, b};
        float x[4], y[4];
        for (int k = 0; k < 4; ++k) {
            if (rotate) {
                // With an angle of pi/2, the corner (10, 0) goes to (0, -10), towards smaller y.
                x[k] = px + cx[k] * ca + cy[k] * sa;
                y[k] = py - cx[k] * sa + cy[k] * ca;
            } else {
                x[k] = px + cx[k];
                y[k] = py + cy[k];
            }
        }
        PageQuad_DrawPos(item, x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], engineColour, a);
    }
}

} // namespace

// With ext false, the scale, angle, colour and alpha passed here go unused; each particle's own
// colour applies.
void PhysicsParticles_Draw(CPhysicsScene* scene, uint32_t typeMask, int32_t category, int32_t sprite, int32_t frame)
{
    DrawAll(scene, typeMask, category, sprite, frame, false, 1, 1, 0, 0, 1);
}

void PhysicsParticles_DrawExt(CPhysicsScene* scene, uint32_t typeMask, int32_t category, int32_t sprite,
                              int32_t frame, float xScale, float yScale, float angle, uint32_t colour, float alpha)
{
    // One colour and alpha serve all the particles drawn. The clamp also turns a NaN alpha into 0,
    // since fmax returns the other operand.
    DrawAll(scene, typeMask, category, sprite, frame, true, xScale, yScale, angle, colour,
            std::fmin(std::fmax(alpha, 0.0f), 1.0f));
}
