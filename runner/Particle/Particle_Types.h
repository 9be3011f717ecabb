// Particle types: templates of look and motion, kept in a table indexed by
// id. Particles name their type by id, so a change to a type reaches every
// live particle of it from the next step on.
#pragma once
#include <cstdint>

struct CParticleType {
    int32_t sprite = -1;
    bool animate = true;
    bool stretch = false;
    bool randomImage = false;
    int32_t shape = 0;
    float sizeMin = 1, sizeMax = 1, sizeIncrement = 0, sizeWiggle = 0;
    float xScale = 1, yScale = 1;
    int32_t lifeMin = 100, lifeMax = 100;
    int32_t deathType = 0, deathNumber = 0;
    int32_t stepType = 0, stepNumber = 0;
    float speedMin = 0, speedMax = 0, speedIncrement = 0, speedWiggle = 0;
    float directionMin = 0, directionMax = 0, directionIncrement = 0, directionWiggle = 0;
    float gravityAmount = 0, gravityDirection = 270;
    float orientationMin = 0, orientationMax = 0, orientationIncrement = 0, orientationWiggle = 0;
    bool orientationRelative = false;
    int32_t colourMode = 0;
    int32_t colour[6] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0, 0, 0};
    float alpha1 = 1, alpha2 = 1, alpha3 = 1;
    bool additive = false;
};

enum ParticleColourMode : int32_t {
    ParticleColour_One = 0,
    ParticleColour_Two = 1,
    ParticleColour_Three = 2,
    ParticleColour_Rgb = 3,
    ParticleColour_Hsv = 4,
    ParticleColour_Mix = 5,
};

int32_t ParticleType_Create();
void ParticleType_Destroy(int32_t type);
bool ParticleType_Exists(int32_t type);
// Null for an invalid id.
CParticleType* ParticleType_Get(int32_t type);
// Every field back to its default except colours 4 to 6 and the additive flag.
void ParticleType_Reset(int32_t type);
void ParticleType_SetShape(int32_t type, int32_t shape);
void ParticleType_SetSprite(int32_t type, int32_t sprite, bool animate, bool stretch, bool randomImage);
void ParticleType_SetSize(int32_t type, float min, float max, float increment, float wiggle);
void ParticleType_SetScale(int32_t type, float xScale, float yScale);
void ParticleType_SetLife(int32_t type, int32_t min, int32_t max);
void ParticleType_SetStep(int32_t type, int32_t number, int32_t stepType);
void ParticleType_SetDeath(int32_t type, int32_t number, int32_t deathType);
void ParticleType_SetSpeed(int32_t type, float min, float max, float increment, float wiggle);
void ParticleType_SetDirection(int32_t type, float min, float max, float increment, float wiggle);
void ParticleType_SetOrientation(int32_t type, float min, float max, float increment, float wiggle, bool relative);
void ParticleType_SetGravity(int32_t type, float amount, float direction);
void ParticleType_SetColour1(int32_t type, int32_t colour);
void ParticleType_SetColour2(int32_t type, int32_t colour1, int32_t colour2);
void ParticleType_SetColour3(int32_t type, int32_t colour1, int32_t colour2, int32_t colour3);
void ParticleType_SetColourMix(int32_t type, int32_t colour1, int32_t colour2);
void ParticleType_SetColourRgb(int32_t type, int32_t redMin, int32_t redMax, int32_t greenMin, int32_t greenMax,
                               int32_t blueMin, int32_t blueMax);
void ParticleType_SetColourHsv(int32_t type, int32_t hueMin, int32_t hueMax, int32_t saturationMin,
                               int32_t saturationMax, int32_t valueMin, int32_t valueMax);
void ParticleType_SetAlpha1(int32_t type, float alpha);
// Birth and death alphas; mid-life takes their mean.
void ParticleType_SetAlpha2(int32_t type, float alpha1, float alpha3);
void ParticleType_SetAlpha3(int32_t type, float alpha1, float alpha2, float alpha3);
void ParticleType_SetBlend(int32_t type, bool additive);
// Frees every type and the table, and tells the effects to make theirs again.
void ParticleType_DestroyAll();
int32_t ParticleType_TableLength();
