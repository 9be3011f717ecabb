// The content of a view in rooms without layers: backgrounds, then
// instances, tiles and particle systems by depth, then foregrounds.
#pragma once

struct RoomDrawRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

class CInstance;

// The room's background slots (foregrounds when asked) over the rectangle.
void Legacy_DrawBackgrounds(const RoomDrawRect& rect, bool foregrounds);
// Instances, legacy tiles and particle systems merged by depth.
void Legacy_DrawByDepth(const RoomDrawRect& rect);
// An instance's Draw event, else its sprite; nothing for one that is
// destroyed, deactivated, invisible or without object. truncateFrame draws
// the sprite's frame image_index truncated toward zero on both paths.
void Legacy_DrawInstance(CInstance* inst, bool truncateFrame);
