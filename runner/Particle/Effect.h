// The twelve ready-made effects, built from two ordinary particle systems
// (one far below everything, one far above) and 35 types made on first use.
#pragma once
#include <cstdint>

enum EffectKind : int32_t {
    Effect_Explosion = 0,
    Effect_Ring = 1,
    Effect_Ellipse = 2,
    Effect_Firework = 3,
    Effect_Smoke = 4,
    Effect_SmokeUp = 5,
    Effect_Star = 6,
    Effect_Spark = 7,
    Effect_Flare = 8,
    Effect_Cloud = 9,
    Effect_Rain = 10,
    Effect_Snow = 11,
};

constexpr int Effect_TypeCount = 35;

// Makes one effect; sizes other than 0 (small) and 2 (large) are medium; a
// kind outside 0..11 makes nothing but still makes the systems and types.
void Effect_Create(bool below, int32_t kind, float x, float y, int32_t size, int32_t colour);
// Clears the particles of both effect systems.
void Effect_Clear();
// Makes whichever effect system is missing, then the types when needed.
void Effect_EnsureSystems();
// Speeds are multiplied and lives divided by it, so effects look alike at
// every room speed.
float Effect_SpeedFactor();
// All particle types went: the next effect makes its types again.
void Effect_ForgetTypes();
// The effect systems' ids (-1 before the first effect).
int32_t Effect_BelowSystem();
int32_t Effect_AboveSystem();
// The type of an effect kind for a size (0..2); the explosion's core type
// is kind Effect_Explosion with core set.
int32_t Effect_Type(int32_t kind, int32_t size, bool core = false);
// Forgets the systems and types without destroying them (a fresh process).
void Effect_Reset();
