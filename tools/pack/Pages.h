// Texture pages: pictures placed on square pages by a rectangle packer and
// stored as PNG images.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pack/Art.h"

namespace pack {

struct Placement {
    int page = 0, x = 0, y = 0;
};

// Places every picture (by its size) on pages of side pageSize, each picture
// with a border of padding pixels; pictures that do not fit go to the next
// page. A picture marked alone gets a page of its own, at (0, 0) without a
// border. Pictures of different groups go on different pages: group by
// group, from the lowest, each group's pages after the last one's. False
// when one picture is larger than a page.
bool Pages_Place(const std::vector<Picture>& pictures, int pageSize, int padding, std::vector<Placement>& out,
                 int& pageCount);

// The pictures of each page, by index, in order: pageCount lists.
std::vector<std::vector<size_t>> Pages_Members(const std::vector<Placement>& placements, int pageCount);

// One page made of the pictures onPage names (one of Pages_Members' lists),
// cropped to the area in use (rounded up to a multiple of 4 pixels; a lone
// picture's page is exactly its size), as a picture.
Picture Pages_ComposePage(const std::vector<Picture>& pictures, const std::vector<Placement>& placements,
                          const std::vector<size_t>& onPage);

// Every page, as Pages_ComposePage makes each.
std::vector<Picture> Pages_Compose(const std::vector<Picture>& pictures, const std::vector<Placement>& placements,
                                   int pageCount);

// A PNG image of a picture (8-bit RGBA, no time or text chunks, so the bytes
// depend on the pixels alone).
std::vector<uint8_t> Png_Encode(const Picture& picture);

} // namespace pack
