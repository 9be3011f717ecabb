// Encoded images for TXTR pages and other image records: PNG (8-bit RGBA,
// exact) and baseline JPEG (lossy) of 0xAARRGGBB pixels, rows top first.
#pragma once
#include <cstdint>
#include <vector>

std::vector<uint8_t> ArchiveImage_Png(int width, int height, const std::vector<uint32_t>& argb);
// Alpha is dropped; quality 1-100.
std::vector<uint8_t> ArchiveImage_Jpeg(int width, int height, const std::vector<uint32_t>& argb, int quality = 95);
