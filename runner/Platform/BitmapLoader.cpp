/*
 * Keeps one image as a single block, header then pixels, and builds each requested bitmap on a
 * fresh copy, so freeing the loader's block leaves those bitmaps' pixels alone.
 */
#include "Platform/BitmapLoader.h"

#include <cstring>

#include "Platform/MemoryManager.h"
#include "Platform/TBitmap.h"

BitmapLoader::~BitmapLoader()
{
    MemoryManager_Free(m_block);
}

IBitmap* BitmapLoader::GetBitmap(int index)
{
    if (index < 0 || index >= m_count || !m_block) return nullptr;
    auto* copy = static_cast<uint8_t*>(MemoryManager_Alloc(m_size, "Files/Platform/TBitmap", 0, false));
    std::memcpy(copy, m_block, m_size);
    TBitmap* bitmap = TBitmap_Create();
    bitmap->AttachBlock(copy, m_size);
    return bitmap;
}

BitmapLoader* BitmapLoader_Create(const uint32_t* pixels, int width, int height)
{
    size_t size = 0;
    uint8_t* block = TBitmap_MakeBlock(width, height, 32, &size);
    if (!block) return nullptr;
    // The length comes from the block, so the caller's pixels must cover it.
    if (pixels) std::memcpy(block + TBitmap_HeaderBytes, pixels, size - TBitmap_HeaderBytes);
    return new BitmapLoader(block, size);
}
