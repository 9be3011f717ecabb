// BGND records for tests: name, three flags and a TPAG label (a label
// without a chunk writes 0); in version-2 games a record version and, from
// version 2 on, the tile-set block.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/ArchiveWriter.h"

namespace archive {

struct BackgroundDesc {
    std::string name;
    bool transparent = false, smooth = false, preload = true;
    Label entry{};
    std::optional<uint32_t> entryWord;  // in place of the label (damaged records)
    // Version-2 games only.
    uint32_t recordVersion = 2;
    uint32_t tileWidth = 0, tileHeight = 0;
    uint32_t tileWords[3] = {0, 0, 0};
    uint32_t framesPerTile = 0, tileCount = 0;
    uint64_t frameTime = 0;
    std::vector<uint32_t> tiles;  // the tile block as written
};

// Replaces the BGND chunk's list with these records; nullopt leaves a hole.
void WriteBackgrounds(CArchiveWriter& w, const std::vector<std::optional<BackgroundDesc>>& backgrounds,
                      bool newerFormat);

} // namespace archive
