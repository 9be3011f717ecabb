// Pixels read back from the GPU and written into textures. Blocks are rows
// of 32-bit 0xAARRGGBB pixels (bytes blue, green, red, alpha), top row
// first, with nothing between rows, allocated from the memory manager; the
// caller frees them with MemoryManager_Free. Every operation draws the
// pending batch first. A block whose size would pass the image size limit
// is never made: the read gives null.
#pragma once
#include <cstddef>
#include <cstdint>

struct PlatformTexture;
class TBitmap;

// The screen (the frame, or the texture bound as target 0) from (x, y):
// the rectangle is clipped to the screen size given and to the source, and
// the final width and height are written back. Null, with width and height
// left as they were, when nothing is left to read.
uint32_t* Screen_ReadPixels(int screenWidth, int screenHeight, int x, int y, int* width, int* height);
// A width × height block of the texture from (x, y). Negative x and y count
// as 0 (the block is not shifted); what lies beyond the texture stays 0.
// Null when the rectangle holds nothing of the texture.
uint32_t* D3DTexture_ReadPixels(PlatformTexture* texture, int x, int y, int width, int height);
uint32_t* Texture_ReadPixels(PlatformTexture* texture, int x, int y, int width, int height);
// The part of a width × height block that fits the texture from (x, y)
// goes into it (negative x and y count as 0).
void Texture_WritePixels(const uint32_t* block, PlatformTexture* texture, int x, int y, int width, int height);
// Copies a source rectangle onto the destination at (x, y), clipped to both
// textures; a copy within one texture goes through a temporary. False when
// nothing was copied.
bool Texture_CopyRect(PlatformTexture* destination, int x, int y, PlatformTexture* source, int sx, int sy,
                      int width, int height);
// A new 32-bit bitmap of the screen rectangle (clipped to the view bounds);
// null for an empty rectangle.
TBitmap* Screen_GrabBitmap(int x, int y, int width, int height);
// Reads the client-area rectangle and writes it as an opaque PNG at the size
// actually read; nothing when nothing could be read or the name is null.
void Screen_SaveToPng(const char* name, int x, int y, int w, int h);
// The screen pixel with red and blue swapped and alpha on top (0xAABBGGRR),
// 0 when it cannot be read.
uint32_t Screen_GetPixel(int x, int y);

// 0xAARRGGBB words to 0xAABBGGRR (bytes red, green, blue, alpha) and back.
void Image_SwapRedBlue(uint32_t* pixels, size_t count);
// Every alpha byte to 255.
void Image_SetOpaque(uint32_t* pixels, size_t count);
