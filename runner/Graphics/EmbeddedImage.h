// Named embedded images of the archive (EMBI): u32 version (1), u32 count,
// then count pairs {u32 name offset, u32 page-item offset} from the archive
// start, 0 for none.
#pragma once
#include <cstddef>
#include <cstdint>

struct TexturePageItem;

struct EmbeddedImage {
    const char* name = nullptr;       // null for an offset of 0 or outside the archive
    TexturePageItem* item = nullptr;
};

// Reads the chunk of the archive being loaded; false for a version other
// than 1 or a table longer than the chunk.
bool EmbeddedImage_Load(const uint8_t* chunk, size_t size);
// The first image whose name equals the name (partial: contains it), else null.
const EmbeddedImage* EmbeddedImage_Find(const char* name, bool partial);
int EmbeddedImage_Count();
