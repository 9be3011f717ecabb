// The depth merge of rooms without layers: instances, legacy tiles and
// particle systems, each sequence deepest first, drawn as one sequence.
#pragma once
#include <algorithm>

// No particle depth is left at or below this.
constexpr double kLegacyNoParticleDepth = -1e8;
// Deeper than this everything draws at this depth, in front of the room's
// backgrounds.
constexpr double kLegacyDepthLimit = 11000;

// Instances: bool Peek(double& depth) skips what is not drawn and gives
// the next depth (false when none is left); Draw() draws it and moves on.
// Tiles: the same. Particles: double First(), double Next(double depth),
// Draw(double depth); depths at or below kLegacyNoParticleDepth end them.
// setDepth(depth) is called before each draw with min(depth, 11000).
// At equal depth an instance goes first, then particle systems, then tiles.
template <typename Instances, typename Tiles, typename Particles, typename SetDepth>
void Legacy_MergeByDepth(Instances& instances, Tiles& tiles, Particles& particles, SetDepth setDepth)
{
    double p = particles.First();
    for (;;) {
        double di = 0, dt = 0;
        const bool hasI = instances.Peek(di);
        const bool hasT = tiles.Peek(dt);
        const bool hasP = p > kLegacyNoParticleDepth;
        if (!hasI && !hasT && !hasP) return;
        if (hasP && (!hasI || p > di) && (!hasT || p >= dt)) {
            setDepth(std::min(p, kLegacyDepthLimit));
            particles.Draw(p);
            p = particles.Next(p);
        } else if (hasI && (!hasT || di >= dt)) {
            setDepth(std::min(di, kLegacyDepthLimit));
            instances.Draw();
        } else {
            setDepth(std::min(dt, kLegacyDepthLimit));
            tiles.Draw();
        }
    }
}
