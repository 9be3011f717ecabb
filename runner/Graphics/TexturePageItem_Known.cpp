/*
 * Decides whether an address may be read as a page item by looking the address up, without
 * touching the memory behind it. Run-time items live in a hash set kept by the register and
 * unregister calls. Archive items live in a sorted table, built on first need and kept while the
 * image and its list stay the same.
 */
#include "Graphics/TexturePageItem.h"

#include <algorithm>
#include <functional>
#include <unordered_set>
#include <vector>

#include "Archive/ArchiveReader.h"
#include "Archive/GameArchive.h"

namespace {

// The sorted item addresses of the archive's TPAG table, rebuilt whenever
// the archive or its table is not the one they were taken from.
struct LoadedTable {
    const uint8_t* image = nullptr;
    size_t length = 0, list = 0, listSize = 0;
    std::vector<const uint8_t*> items;
};

// The archive's items and the items made at run time.
struct KnownItems {
    LoadedTable loaded;
    std::unordered_set<const TexturePageItem*> runtime;
};

KnownItems s_known;

const std::vector<const uint8_t*>& LoadedItems()
{
    const GameArchiveState& g = GameArchive_Get();
    LoadedTable& t = s_known.loaded;
    if (t.image == g.image && t.length == g.length && t.list == g.texturePageList &&
        t.listSize == g.texturePageListSize)
        return t.items;
    // The key is stored before the early returns, so an archive without a usable list is
    // remembered as empty and not parsed again on each lookup.
    t = LoadedTable{g.image, g.length, g.texturePageList, g.texturePageListSize, {}};
    if (!g.image || g.texturePageList == 0) return t.items;
    CArchiveReader archive(g.image, g.length);
    CArchiveList list(archive, g.texturePageList, g.texturePageListSize);
    if (!list.Valid()) return t.items;
    for (uint32_t i = 0; i < list.Count(); ++i) {
        uint32_t offset = 0;
        // All 22 bytes of the item must lie inside the image, or its address is left out.
        if (list.Record(i, &offset) && offset != 0 && archive.Has(offset, sizeof(TexturePageItem)))
            t.items.push_back(g.image + offset);
    }
    // The binary search relies on this order and must use the same comparison; std::less orders
    // unrelated pointers too.
    std::sort(t.items.begin(), t.items.end(), std::less<const uint8_t*>());
    return t.items;
}

} // namespace

bool TexturePageItem_IsKnown(const void* address)
{
    if (!address) return false;
    if (s_known.runtime.count(static_cast<const TexturePageItem*>(address))) return true;
    const auto& items = LoadedItems();
    return std::binary_search(items.begin(), items.end(), static_cast<const uint8_t*>(address),
                              std::less<const uint8_t*>());
}

void TexturePageItem_RegisterRuntime(const TexturePageItem* item)
{
    if (item) s_known.runtime.insert(item);
}

void TexturePageItem_UnregisterRuntime(const TexturePageItem* item)
{
    // Must happen before the item's memory is released, or the old address would still count as an
    // item.
    s_known.runtime.erase(item);
}
