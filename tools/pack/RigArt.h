// The part pictures of a skeletal rig: each part painted from its shape and
// colours, all parts packed onto one atlas page, with the atlas text that
// names each part's region.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pack {

// One part as the rig draws it: its size in skeleton units (along its bone,
// across it), a shape and colours already resolved to "#rrggbb". A picture
// is painted with x along the bone and y across it; for a bone pointing up
// the bottom row faces the front.
struct RigPart {
    std::string name, shape;
    double width = 1, height = 1;
    std::map<std::string, std::string> colours;
    std::map<std::string, double> numbers;
    std::map<std::string, std::string> texts;
};

struct RigAtlas {
    std::string text;          // the atlas text: one page, one region per part
    std::vector<uint8_t> png;  // the page
    int width = 0, height = 0;
};

// The shapes a part may take.
bool RigArt_KnownShape(const std::string& shape);

// Paints every part at scale pixels per unit and packs them on one page,
// parts in their order, rows left to right. The same parts paint the same
// bytes on every run. False with a message when a part is unknown or the
// page would be too large.
bool RigArt_Paint(const std::vector<RigPart>& parts, double scale, RigAtlas& out, std::string& error);

} // namespace pack
