// The crew's pictures outside the rigs: the speaker portraits of the story
// box, the round portraits of the crew panels, the line-up of the crew
// screen with its backdrop and mask. Each member is painted from the look
// of their rig file, so every picture shows the same person.
#pragma once
#include <cairo.h>

#include <string>

#include "pack/Manifest.h"

namespace pack {

// Paints frame of the sprite when its style is one of these (false for any
// other style); a look that cannot be read is named in problem.
bool Art_PaintCrew(cairo_t* cr, const SpriteEntry& sprite, int frame, std::string& problem);

bool Art_IsCrewStyle(const std::string& style);

} // namespace pack
