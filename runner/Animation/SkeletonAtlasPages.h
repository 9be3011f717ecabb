// Page textures of skeleton atlases: the hooks the kit calls for each page
// of an atlas it creates and disposes.
#pragma once
#include <cstddef>
#include <cstdint>

struct SkAtlasPage;

// While set, pages take their image from these bytes (a sprite record's
// embedded page) with the declared size instead of reading a file.
void SkeletonAtlas_SetEmbeddedPage(const uint8_t* bytes, size_t length, int32_t width, int32_t height);
void SkeletonAtlas_ClearEmbeddedPage();
// Page textures are freed only while a skeleton sprite disposes its own atlas.
void SkeletonAtlas_SetFreePageTextures(bool on);
// No embedded page, page textures kept.
void SkeletonAtlas_Reset();

void SkeletonAtlas_LoadPageTexture(SkAtlasPage& page, const char* path);
void SkeletonAtlas_FreePageTexture(SkAtlasPage& page);
