// Contact sheets: every painted sprite's frames, small, with its name, size,
// origin and frame count, one PNG per group of sprites (the name up to its
// second "_": "spr_ui", "spr_intro", ...), for a person to look over.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pack/Manifest.h"

namespace pack {

// Writes "<folder>/<group>.png" for each group; false with a message when a
// file cannot be written.
bool Sheets_Write(const Manifest& manifest, const std::string& folder, std::string& error);

// Writes "<folder>/pages_<k>.png": the archive's texture pages (PNG bytes,
// in their order), sixteen a sheet, each shrunk with its number and size.
bool Sheets_WritePages(const std::vector<std::vector<uint8_t>>& pages, const std::string& folder, std::string& error);

// Writes every frame of the sprites whose name starts with prefix at full
// size, as "<folder>/<sprite>_<frame>.png".
bool Sheets_WriteFrames(const Manifest& manifest, const std::string& prefix, const std::string& folder,
                        std::string& error);

} // namespace pack
