// What the drawing actions do once their positions are read (relative to
// the calling instance while the relative switch is set): texts with a
// number, the lives as images, the health bar's colour choices, gradients,
// the font and alignment, effects, snapshots and the high-score table.
#pragma once
#include <cstdint>

// The text at (x, y), and the same scaled and turned.
void ActionDraw_Text(const char* text, float x, float y);
void ActionDraw_TextTransformed(const char* text, float x, float y, float xscale, float yscale, float angle);
// The caption followed by the score, or the lives, as a whole number.
void ActionDraw_Score(float x, float y, const char* caption);
void ActionDraw_Lives(float x, float y, const char* caption);
// The sprite's first frame once for each life, side by side from (x, y);
// nothing for a missing sprite.
void ActionDraw_LivesImages(float x, float y, int32_t sprite);
// The health bar: its back colour by number (0 none, 1 black, 2-16 a fixed
// colour; drawn above 0.5) and its bar colours by number (0 red to green,
// 1 black to white, 3-17 one fixed colour, else black).
void ActionDraw_Health(float x1, float y1, float x2, float y2, int32_t back, int32_t bar, bool backShown);
// Rectangles whose colour runs from left to right, or from top to bottom.
void ActionDraw_GradientHorizontal(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2);
void ActionDraw_GradientVertical(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2);
// The sprite's frame, or the background, at (x, y); the background tiled
// over the current room's size when asked. Nothing for a missing one (the rows
// report it first).
void ActionDraw_Sprite(int32_t sprite, float x, float y, int32_t frame);
void ActionDraw_Background(int32_t background, float x, float y, bool tiled);
void ActionDraw_Font(int32_t font, int32_t halign);
// An effect of a kind and size, above the instances or below them.
void ActionDraw_Effect(int32_t kind, float x, float y, int32_t size, int32_t colour, bool above);
// The window's client area saved as a PNG; an empty name is reported.
void ActionDraw_Snapshot(const char* name);
// The high-score table, 200 pixels square, centred in the current room.
void ActionDraw_HighScores();
