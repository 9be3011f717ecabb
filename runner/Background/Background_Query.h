// A background's settings by index, and the run-time changes scripts make:
// new backgrounds of one colour, a gradient or grabbed pixels, alpha taken
// from another background, copies reported when they fail, and saving.
#pragma once
#include <cstdint>

// False for a bad index.
bool Background_IsTransparent(int32_t index);
bool Background_IsSmooth(int32_t index);
bool Background_IsPreload(int32_t index);

// Nothing unless both exist.
void Background_SetAlphaFromBackground(int32_t index, int32_t source);

// The new background's index.
int32_t Background_CreateColour(int32_t width, int32_t height, uint32_t colour, bool preload);
int32_t Background_CreateGradient(int32_t width, int32_t height, uint32_t colour1, uint32_t colour2, int32_t kind,
                                  bool preload);
// A rectangle of the screen or a surface; the index is given even when the
// grab gave nothing (the background then stays empty).
int32_t Background_CreateFromScreen(int32_t x, int32_t y, int32_t width, int32_t height, bool transparent,
                                    bool smooth, bool preload, bool keepAlpha);
int32_t Background_CreateFromSurface(int32_t surface, int32_t x, int32_t y, int32_t width, int32_t height,
                                     bool transparent, bool smooth, bool preload);

// Background_Assign with "Error assigning a background." reported when it fails.
bool Background_AssignReported(int32_t destination, int32_t source);

// Writes the background's pixels as a PNG file; a missing background (or
// name) is a runtime error, one with no pixels of its own a console line.
void Background_SaveFile(int32_t index, const char* name);
