// The built-in image block: images compiled into the runner (particle
// shapes, the overlay's image, the splash images). The block is a u32 count,
// count records {u32 size, u32 offset from the block start}, then the images.
#pragma once
#include <cstddef>
#include <cstdint>

struct PlatformTexture;

// Registers the runner's own block (start-up). Its images' pixels are made
// when BuiltinImage_Data first hands them out.
void BuiltinImage_RegisterTable();
// Remembers a block of size bytes and the sum of its image sizes.
void BuiltinImages_Register(const uint8_t* block, size_t size);
// The bytes of an image; null (size 0) for a number outside the block or a
// record that does not lie inside it.
const uint8_t* BuiltinImage_Data(int image, size_t* size);
// True when the address lies in [block start, block start + sum of image sizes).
bool BuiltinImages_Contains(const void* address);
