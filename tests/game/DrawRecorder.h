// Records the game's draw_text, draw_text_ext, draw_sprite and
// draw_sprite_ext calls in place of drawing them, so a test can read what a
// panel showed and where, and how far each text reached.
#pragma once
#include <string>
#include <vector>

#include "game/VarnholtGame.h"

namespace drawrec {

struct Drawn {
    std::string fn;            // "draw_text", "draw_text_ext", "draw_sprite", "draw_sprite_ext"
    std::vector<double> args;  // the numeric arguments (a text argument reads 0)
    std::string text;          // the text of draw_text and draw_text_ext
    // Where a text reaches from left to right, measured in the font and
    // alignment current when it was drawn (its widest line).
    double left = 0, right = 0;
};

// Adds the recorders to the game's options.
void Install(vg::GameOptions& options);
void Clear();
const std::vector<Drawn>& Calls();
// The texts drawn at (x, y), in order.
std::vector<std::string> TextsAt(double x, double y);
// Whether a text was drawn anywhere.
bool Drew(const std::string& text);
// The draw_sprite and draw_sprite_ext calls of a sprite.
std::vector<Drawn> Sprites(int sprite);

} // namespace drawrec
