/*
 * Turns a list of pictures into texture pages and then into PNG bytes. Pages_Place first gives
 * each picture a page number and a corner, Pages_Members turns that into one index list per page,
 * and Pages_ComposePage copies the listed pixels onto a blank page that Png_Encode can store. A
 * placement belongs to the picture with the same index, so the picture list must not be reordered
 * between these steps. No state is kept between calls.
 */
#include "pack/Pages.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <map>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

namespace pack {

namespace {

// Places the pictures named by left on pages pageCount, pageCount + 1, ...
bool PlaceOnNewPages(const std::vector<Picture>& pictures, std::vector<size_t> left, int pageSize, int padding,
                     std::vector<Placement>& out, int& pageCount)
{
    // One node per pixel column lets stb_rect_pack work at full width resolution;
    // stbrp_init_target sets the nodes up afresh for each page, so one array serves them all.
    std::vector<stbrp_node> nodes(static_cast<size_t>(pageSize));
    while (!left.empty()) {
        stbrp_context context;
        stbrp_init_target(&context, pageSize, pageSize, nodes.data(), int(nodes.size()));
        std::vector<stbrp_rect> rects(left.size());
        for (size_t k = 0; k < left.size(); ++k) {
            rects[k].id = int(k);
            // The border is reserved on both sides, and the stored corner skips it again: with
            // padding 2, a picture 100 wide claims 104, and a claim at x = 104 puts its pixels at
            // 106.
            rects[k].w = pictures[left[k]].width + 2 * padding;
            rects[k].h = pictures[left[k]].height + 2 * padding;
        }
        stbrp_pack_rects(&context, rects.data(), int(rects.size()));
        std::vector<size_t> next;
        bool any = false;
        for (const stbrp_rect& r : rects) {
            const size_t i = left[size_t(r.id)];
            if (r.was_packed) {
                out[i] = Placement{pageCount, r.x + padding, r.y + padding};
                any = true;
            } else {
                next.push_back(i);
            }
        }
        // When an empty page takes nothing, another would not either, and the loop would never
        // end.
        if (!any) return false;
        std::sort(next.begin(), next.end());
        left.swap(next);
        ++pageCount;
    }
    return true;
}

} // namespace

bool Pages_Place(const std::vector<Picture>& pictures, int pageSize, int padding, std::vector<Placement>& out,
                 int& pageCount)
{
    // Page -1 means not placed, which Pages_Members skips. After a false return, out may hold a
    // mix of placed and unplaced pictures.
    out.assign(pictures.size(), Placement{-1, 0, 0});
    pageCount = 0;
    // Lone pictures are numbered during the first loop, so their pages come before those of all
    // groups; the ordered map then yields groups from the lowest. pageCount carries on through
    // both.
    std::map<int, std::vector<size_t>> groups;
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (pictures[i].alone) {
            if (pictures[i].width > pageSize || pictures[i].height > pageSize) return false;
            out[i] = Placement{pageCount++, 0, 0};
            continue;
        }
        if (pictures[i].width + 2 * padding > pageSize || pictures[i].height + 2 * padding > pageSize) return false;
        groups[pictures[i].group].push_back(i);
    }
    for (auto& [group, left] : groups)
        if (!PlaceOnNewPages(pictures, std::move(left), pageSize, padding, out, pageCount)) return false;
    return true;
}

std::vector<std::vector<size_t>> Pages_Members(const std::vector<Placement>& placements, int pageCount)
{
    std::vector<std::vector<size_t>> members(size_t(std::max(pageCount, 0)));
    for (size_t i = 0; i < placements.size(); ++i)
        if (placements[i].page >= 0 && placements[i].page < pageCount) members[size_t(placements[i].page)].push_back(i);
    return members;
}

Picture Pages_ComposePage(const std::vector<Picture>& pictures, const std::vector<Placement>& placements,
                          const std::vector<size_t>& onPage)
{
    Picture p;
    for (size_t i : onPage) {
        // Only the left and top borders count towards the size: a picture 99 wide at x = 2 ends at
        // 101, which is rounded up to 104.
        p.width = std::max(p.width, placements[i].x + pictures[i].width);
        p.height = std::max(p.height, placements[i].y + pictures[i].height);
        p.alone = pictures[i].alone;
    }
    // A lone picture's page is exactly its size.
    if (!p.alone) {
        p.width = (p.width + 3) / 4 * 4;
        p.height = (p.height + 3) / 4 * 4;
    }
    p.rgba.assign(size_t(p.width) * size_t(p.height) * 4, 0);
    for (size_t i : onPage) {
        const Picture& src = pictures[i];
        for (int y = 0; y < src.height; ++y)
            std::memcpy(&p.rgba[(size_t(placements[i].y + y) * size_t(p.width) + size_t(placements[i].x)) * 4],
                        &src.rgba[size_t(y) * size_t(src.width) * 4], size_t(src.width) * 4);
    }
    return p;
}

std::vector<Picture> Pages_Compose(const std::vector<Picture>& pictures, const std::vector<Placement>& placements,
                                   int pageCount)
{
    std::vector<Picture> pages;
    for (const std::vector<size_t>& onPage : Pages_Members(placements, pageCount))
        pages.push_back(Pages_ComposePage(pictures, placements, onPage));
    return pages;
}

namespace {

void AppendToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

} // namespace

std::vector<uint8_t> Png_Encode(const Picture& picture)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    // libpng reports an error by jumping back here. The empty vector, not the bytes gathered so
    // far, tells the caller that encoding failed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendToVector, NoFlush);
    // Pages are mostly empty space: a fast level packs them nearly as small.
    png_set_compression_level(png, 3);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, const_cast<png_bytep>(&picture.rgba[size_t(y) * size_t(picture.width) * 4]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace pack
