/*
 * Holds the particle types in a table of owned heap pointers, where the index is the id and a null
 * slot is free for reuse. ParticleType_Get turns a bad or freed id into null, and the setters
 * reach a type through With, so setting on such an id does nothing. Values are stored as given;
 * how they act shows in Particle_Update.cpp, which looks types up by id at each step. A type
 * created in a freed slot therefore takes over live particles that still name the id.
 */
#include "Particle/Particle_Types.h"

#include <cstddef>
#include <vector>

#include "Particle/Effect.h"

namespace {

std::vector<CParticleType*> s_types;

// Runs set at once on the type if the id resolves, so no setter needs its own check and the
// lambdas may capture their arguments by reference.
template <typename Set>
void With(int32_t type, Set set)
{
    if (CParticleType* t = ParticleType_Get(type)) set(*t);
}

} // namespace

// Takes the lowest empty slot before growing the table: with types 0, 1 and 2 made and 1
// destroyed, the next call returns 1 and the one after it 3.
int32_t ParticleType_Create()
{
    auto* t = new CParticleType();
    for (size_t i = 0; i < s_types.size(); ++i)
        if (!s_types[i]) {
            s_types[i] = t;
            return int32_t(i);
        }
    s_types.push_back(t);
    return int32_t(s_types.size() - 1);
}

// The pointer stays good until that type is destroyed, even when the table grows, since the table
// holds pointers and not the types themselves.
CParticleType* ParticleType_Get(int32_t type)
{
    if (type < 0 || size_t(type) >= s_types.size()) return nullptr;
    return s_types[size_t(type)];
}

bool ParticleType_Exists(int32_t type)
{
    return ParticleType_Get(type) != nullptr;
}

void ParticleType_Destroy(int32_t type)
{
    CParticleType* t = ParticleType_Get(type);
    if (!t) return;
    delete t;
    // A null hole is left rather than erasing the entry, which would shift the ids of all later
    // types.
    s_types[size_t(type)] = nullptr;
}

void ParticleType_Reset(int32_t type)
{
    With(type, [](CParticleType& t) {
        const CParticleType kept = t;
        t = CParticleType();
        // These serve the Rgb and Hsv modes, as the upper bound of the second channel and both
        // bounds of the third; the default mode reads colour[0] alone.
        for (int i = 3; i < 6; ++i) t.colour[i] = kept.colour[i];
        t.additive = kept.additive;
    });
}

void ParticleType_SetShape(int32_t type, int32_t shape)
{
    With(type, [&](CParticleType& t) {
        t.shape = shape;
        // Choosing a shape drops the sprite, whereas SetSprite leaves the stored shape as it is.
        t.sprite = -1;
    });
}

void ParticleType_SetSprite(int32_t type, int32_t sprite, bool animate, bool stretch, bool randomImage)
{
    With(type, [&](CParticleType& t) {
        t.sprite = sprite;
        t.animate = animate;
        t.stretch = stretch;
        t.randomImage = randomImage;
    });
}

void ParticleType_SetSize(int32_t type, float min, float max, float increment, float wiggle)
{
    With(type, [&](CParticleType& t) {
        t.sizeMin = min;
        t.sizeMax = max;
        t.sizeIncrement = increment;
        t.sizeWiggle = wiggle;
    });
}

void ParticleType_SetScale(int32_t type, float xScale, float yScale)
{
    With(type, [&](CParticleType& t) {
        t.xScale = xScale;
        t.yScale = yScale;
    });
}

// Life is drawn in [min, max) and truncated, so 10 and 20 give 10 to 19 steps, and 10 and 10 give
// exactly 10. A life of 1 or less ends at the first ageing.
void ParticleType_SetLife(int32_t type, int32_t min, int32_t max)
{
    With(type, [&](CParticleType& t) {
        t.lifeMin = min;
        t.lifeMax = max;
    });
}

// A positive number is made at every step the particle survives; a negative one is a chance, so -5
// makes a single particle in about one step of five. A stepType equal to the type itself is
// refused during the update, not here.
void ParticleType_SetStep(int32_t type, int32_t number, int32_t stepType)
{
    With(type, [&](CParticleType& t) {
        t.stepNumber = number;
        t.stepType = stepType;
    });
}

// The number reads as in SetStep but acts once, when the age reaches the life. Here the type
// itself is allowed, so a particle can replace itself.
void ParticleType_SetDeath(int32_t type, int32_t number, int32_t deathType)
{
    With(type, [&](CParticleType& t) {
        t.deathNumber = number;
        t.deathType = deathType;
    });
}

void ParticleType_SetSpeed(int32_t type, float min, float max, float increment, float wiggle)
{
    With(type, [&](CParticleType& t) {
        t.speedMin = min;
        t.speedMax = max;
        t.speedIncrement = increment;
        t.speedWiggle = wiggle;
    });
}

void ParticleType_SetDirection(int32_t type, float min, float max, float increment, float wiggle)
{
    With(type, [&](CParticleType& t) {
        t.directionMin = min;
        t.directionMax = max;
        t.directionIncrement = increment;
        t.directionWiggle = wiggle;
    });
}

void ParticleType_SetOrientation(int32_t type, float min, float max, float increment, float wiggle, bool relative)
{
    With(type, [&](CParticleType& t) {
        t.orientationMin = min;
        t.orientationMax = max;
        t.orientationIncrement = increment;
        t.orientationWiggle = wiggle;
        t.orientationRelative = relative;
    });
}

void ParticleType_SetGravity(int32_t type, float amount, float direction)
{
    With(type, [&](CParticleType& t) {
        t.gravityAmount = amount;
        t.gravityDirection = direction;
    });
}

// Particles already past their first ageing keep the colour they have, as this mode sets it only
// at the start.
void ParticleType_SetColour1(int32_t type, int32_t colour)
{
    With(type, [&](CParticleType& t) {
        t.colourMode = ParticleColour_One;
        t.colour[0] = colour;
    });
}

void ParticleType_SetColour2(int32_t type, int32_t colour1, int32_t colour2)
{
    With(type, [&](CParticleType& t) {
        t.colourMode = ParticleColour_Two;
        t.colour[0] = colour1;
        t.colour[1] = colour2;
    });
}

void ParticleType_SetColour3(int32_t type, int32_t colour1, int32_t colour2, int32_t colour3)
{
    With(type, [&](CParticleType& t) {
        t.colourMode = ParticleColour_Three;
        t.colour[0] = colour1;
        t.colour[1] = colour2;
        t.colour[2] = colour3;
    });
}

void ParticleType_SetColourMix(int32_t type, int32_t colour1, int32_t colour2)
{
    With(type, [&](CParticleType& t) {
        t.colourMode = ParticleColour_Mix;
        t.colour[0] = colour1;
        t.colour[1] = colour2;
    });
}

namespace {

void SetSix(int32_t type, int32_t mode, const int32_t (&v)[6])
{
    With(type, [&](CParticleType& t) {
        t.colourMode = mode;
        for (int i = 0; i < 6; ++i) t.colour[i] = v[i];
    });
}

} // namespace

void ParticleType_SetColourRgb(int32_t type, int32_t redMin, int32_t redMax, int32_t greenMin, int32_t greenMax,
                               int32_t blueMin, int32_t blueMax)
{
    SetSix(type, ParticleColour_Rgb, {redMin, redMax, greenMin, greenMax, blueMin, blueMax});
}

void ParticleType_SetColourHsv(int32_t type, int32_t hueMin, int32_t hueMax, int32_t saturationMin,
                               int32_t saturationMax, int32_t valueMin, int32_t valueMax)
{
    SetSix(type, ParticleColour_Hsv, {hueMin, hueMax, saturationMin, saturationMax, valueMin, valueMax});
}

void ParticleType_SetAlpha1(int32_t type, float alpha)
{
    ParticleType_SetAlpha3(type, alpha, alpha, alpha);
}

void ParticleType_SetAlpha2(int32_t type, float alpha1, float alpha3)
{
    // With the mean in the middle, the two halves of the fade form one straight line: 1 and 0.5
    // store 1, 0.75 and 0.5.
    ParticleType_SetAlpha3(type, alpha1, (alpha1 + alpha3) / 2, alpha3);
}

void ParticleType_SetAlpha3(int32_t type, float alpha1, float alpha2, float alpha3)
{
    With(type, [&](CParticleType& t) {
        t.alpha1 = alpha1;
        t.alpha2 = alpha2;
        t.alpha3 = alpha3;
    });
}

void ParticleType_SetBlend(int32_t type, bool additive)
{
    With(type, [&](CParticleType& t) { t.additive = additive; });
}

void ParticleType_DestroyAll()
{
    for (CParticleType* t : s_types) delete t;
    s_types.clear();
    s_types.shrink_to_fit();
    // An id held from before now finds no type, or later an unrelated one, as numbering starts at
    // 0 again.
    Effect_ForgetTypes();
}

// Counts freed slots too, so it bounds a loop over ids rather than telling how many types exist.
int32_t ParticleType_TableLength()
{
    return int32_t(s_types.size());
}
