// Skeletal sprites from rig files: a rig (bones, slots, parts, attachments,
// skins and animations, key times in frames at 60 a second) becomes the
// skeleton text, the atlas text and the atlas page that a skeleton sprite
// record carries.
//
// A sprite's rig file is either a whole rig or {"rig": "<file>", "look":
// {...}}: a rig beside it, painted with that look (values the rig's parts
// name as "$key"). What the packer adds to the rig:
// - each part is painted onto the page; a part whose colours or texts differ
//   by skin is painted once per skin as "<part>_<skin>", and the
//   attachments that show it go into each skin with that picture; the
//   default skin holds the attachments alike in every skin and the first
//   skin's own, so a skeleton with no skin set is whole;
// - an animation's "length" (frames) is its duration: every animation keys
//   the root at 0 and at its length;
// - "strokes": {"at": [frames], "bones": {...}} repeats the keys of one
//   stroke (frames relative to the stroke) at each frame listed;
// - every bone timeline and slot timeline that some animation keys is keyed
//   in every animation (the setup value at frame 0 where it has none), so
//   no pose is left over from the animation before.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pack/Manifest.h"

namespace pack {

inline constexpr double kRigFramesPerSecond = 60.0;

struct SkeletonPack {
    std::string json, atlas;
    std::vector<uint8_t> page;  // PNG
    int pageWidth = 0, pageHeight = 0;
};

// The skeleton of a sprite whose entry names a rig file; false with a
// message naming the sprite and the fault.
bool Skeleton_Pack(const SpriteEntry& sprite, SkeletonPack& out, std::string& error);

// The same from rig and look texts (JSON), for a sprite of that size.
bool Skeleton_PackText(const std::string& rigText, const std::string& lookText, int width, int height,
                       SkeletonPack& out, std::string& error);

} // namespace pack
