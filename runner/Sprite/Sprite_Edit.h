// The run-time changes scripts make to sprites: new sprites and frames from
// grabbed rectangles, copies, alpha from another sprite, saving frames as
// PNG files, collision masks, and loading or unloading their textures.
// Vector and skeleton sprites refuse what needs pixels, with a runtime error
// naming the builtin.
#pragma once
#include <cstdint>

// A new sprite from a rectangle of the screen or of a surface; the index is
// given even when the grab gave nothing (the sprite then stays empty).
int32_t Sprite_CreateFromScreen(int32_t x, int32_t y, int32_t width, int32_t height, bool precise,
                                bool removeBackground, bool smooth, bool preload, int32_t xOrigin, int32_t yOrigin,
                                bool keepAlpha);
int32_t Sprite_CreateFromSurface(int32_t surface, int32_t x, int32_t y, int32_t width, int32_t height, bool precise,
                                 bool removeBackground, bool smooth, bool preload, int32_t xOrigin, int32_t yOrigin,
                                 bool keepAlpha);
// A grabbed rectangle appended as a frame of an existing bitmap sprite.
void Sprite_AddFrameFromScreen(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height,
                               bool removeBackground, bool smooth);
void Sprite_AddFrameFromSurface(int32_t index, int32_t surface, int32_t x, int32_t y, int32_t width, int32_t height,
                                bool removeBackground, bool smooth);

// The alpha of each pixel from the other sprite's brightness; nothing
// unless both exist.
void Sprite_SetAlphaFromSpriteReported(int32_t index, int32_t source);
// Sprite_Assign and CSprite::Merge with their failures reported.
void Sprite_AssignReported(int32_t destination, int32_t source);
void Sprite_MergeReported(int32_t destination, int32_t source);
// Runs Sprite_ReplaceAlpha on an existing sprite; the call answers -1 in
// every case.
int32_t Sprite_ReplaceAlphaFile(int32_t index, const char* name, int32_t frames, bool precise, bool preload,
                                int32_t xOrigin, int32_t yOrigin);
// The copies between sprites and between backgrounds that are not
// supported: a console line, and -1.
int32_t Sprite_CopyUnsupported();

void Sprite_SaveFrame(int32_t index, int32_t frame, const char* name);
// Every frame side by side in one image.
void Sprite_SaveStrip(int32_t index, const char* name);
// Masks of the given kind built from the frames; the sprite becomes precise.
void Sprite_SetCollisionMask(int32_t index, bool separate, int32_t bboxMode, int32_t left, int32_t top,
                             int32_t right, int32_t bottom, int32_t kind, uint32_t tolerance);

// Every frame's texture loaded (or unloaded); false for a sprite that is not
// a bitmap sprite (nothing done).
bool Sprite_TouchTextures(int32_t index, bool unload);
// 0, or -1 for a vector sprite; a missing sprite gives 0 and a console line.
int32_t Sprite_Prefetch(int32_t index);
// The same after drawing what is batched.
int32_t Sprite_Flush(int32_t index);
