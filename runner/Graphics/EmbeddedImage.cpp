/*
 * Turns the archive's table of offset pairs into a vector of pointers and searches it by name from
 * the front. Load replaces the whole table, so a pointer from Find must not be kept across it.
 * Names and items are not copied: the entries point into the archive's bytes, which must outlive
 * them.
 */
#include "Graphics/EmbeddedImage.h"

#include <cstring>
#include <vector>

#include "Archive/ArchiveReader.h"
#include "Graphics/TexturePageItem.h"

namespace {
std::vector<EmbeddedImage> s_images;
}

bool EmbeddedImage_Load(const uint8_t* chunk, size_t size)
{
    // Cleared before the checks, so a failed load leaves no images.
    s_images.clear();
    CArchiveReader& archive = Archive_Current();
    CArchiveReader data(chunk, chunk ? size : 0);
    uint32_t version = 0, count = 0;
    if (!data.U32(0, &version) || version != 1) return false;
    // Pairs start at byte 8 and take 8 bytes each: 3 images need a chunk of 32 bytes.
    if (!data.U32(4, &count) || !data.Has(8, size_t(count) * 8)) return false;
    s_images.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t nameOffset = 0, itemOffset = 0;
        data.U32(8 + size_t(i) * 8, &nameOffset);
        data.U32(12 + size_t(i) * 8, &itemOffset);
        // A name must end inside the archive and an item must fit in it;
        // a pair with either outside is left null as a whole.
        const uint8_t* name = nameOffset ? archive.At(nameOffset, 1) : nullptr;
        if (name && !std::memchr(name, 0, archive.Length() - nameOffset)) name = nullptr;
        const uint8_t* item = itemOffset ? archive.At(itemOffset, sizeof(TexturePageItem)) : nullptr;
        // The skipped slot stays in the vector, so indices still match the table.
        if ((nameOffset && !name) || (itemOffset && !item)) continue;
        s_images[i].name = reinterpret_cast<const char*>(name);
        s_images[i].item = reinterpret_cast<TexturePageItem*>(const_cast<uint8_t*>(item));
    }
    return true;
}

const EmbeddedImage* EmbeddedImage_Find(const char* name, bool partial)
{
    if (!name) return nullptr;
    for (const EmbeddedImage& image : s_images) {
        if (!image.name) continue;
        if (partial ? std::strstr(image.name, name) != nullptr : std::strcmp(image.name, name) == 0) return &image;
    }
    return nullptr;
}

int EmbeddedImage_Count()
{
    return int(s_images.size());
}
