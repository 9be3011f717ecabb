// The whole pack: manifest in, archive bytes, texture-page pictures, the
// id header and the language tables out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pack/Art.h"
#include "pack/Manifest.h"

namespace pack {

struct PackResult {
    std::vector<uint8_t> archive;
    std::vector<std::vector<uint8_t>> pagePngs;  // as stored in the archive
    std::vector<std::pair<int, int>> pageSizes;
};

// Paints, packs and writes the archive; false with a message on any fault.
bool Pack_Build(const Manifest& manifest, const std::string& fontFolder, PackResult& out, std::string& error);

// The C++ header of resource ids: one constant per name, so the game's code
// and its archive cannot disagree.
std::string Pack_IdHeader(const Manifest& manifest);

// The language tables: every table of each language whose tables are all
// there (English must be), and none of a language without any; the tables
// of other languages an earlier pack left are removed. False with a message
// naming the file and line when a table is too short for what the game
// reads, or the missing file of a language that has only some.
bool Pack_Texts(const std::string& sourceFolder, const std::string& outFolder, std::string& error);

} // namespace pack
