#include "Animation/Kit/SkAtlas.h"

#include <cstdint>

namespace {

// Sizes and positions beyond this are no real texture.
constexpr int64_t kMaxCoordinate = 1 << 20;

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Reads up to max comma-separated integers; false unless exactly count are
// present and each is a plain decimal within range.
bool ReadInts(std::string_view value, int* out, int count)
{
    int n = 0;
    while (true) {
        size_t comma = value.find(',');
        std::string_view item = Trim(value.substr(0, comma));
        if (n == count || item.empty()) return false;
        size_t i = 0;
        bool negative = false;
        if (item[0] == '-' || item[0] == '+') {
            negative = item[0] == '-';
            i = 1;
        }
        if (i == item.size()) return false;
        int64_t v = 0;
        for (; i < item.size(); ++i) {
            if (item[i] < '0' || item[i] > '9') return false;
            v = v * 10 + (item[i] - '0');
            if (v > kMaxCoordinate) return false;
        }
        out[n++] = int(negative ? -v : v);
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
    return n == count;
}

struct PendingRegion {
    SkAtlasRegion region;
    int page = 0;
    bool hasOrig = false;
};

float Ratio(int value, int size) { return size > 0 ? float(value) / float(size) : 0.0f; }

}  // namespace

SkAtlas::~SkAtlas()
{
    if (disposeHook)
        for (auto& page : pages) disposeHook(*page);
}

const SkAtlasRegion* SkAtlas::FindRegion(std::string_view name) const
{
    for (const auto& region : regions)
        if (region->name == name) return region.get();
    return nullptr;
}

SkAtlasPage* SkAtlas::AddPage(std::string name, int width, int height, int rendererObject)
{
    auto page = std::make_unique<SkAtlasPage>();
    page->name = std::move(name);
    page->width = width;
    page->height = height;
    page->rendererObject = rendererObject;
    pages.push_back(std::move(page));
    return pages.back().get();
}

SkAtlasRegion* SkAtlas::AddRegion(const SkAtlasRegion& region)
{
    regions.push_back(std::make_unique<SkAtlasRegion>(region));
    return regions.back().get();
}

std::unique_ptr<SkAtlas> SkAtlas_Create(const char* text, int length, const char* dir,
                                        SkPageTextureHook loadHook,
                                        SkPageDisposeHook disposeHook, std::string* error)
{
    auto fail = [&](int line, const std::string& why) -> std::unique_ptr<SkAtlas> {
        if (error) *error = "atlas line " + std::to_string(line) + ": " + why;
        return nullptr;
    };
    if (length < 0 || (!text && length > 0)) return fail(0, "no text");
    std::string_view all(text ? text : "", size_t(length));
    if (all.substr(0, 3) == "\xEF\xBB\xBF") all.remove_prefix(3);

    // Everything is read and checked before any page texture is made, so a
    // rejected text leaves nothing behind.
    std::vector<std::unique_ptr<SkAtlasPage>> pages;
    std::vector<PendingRegion> regions;
    bool pageNext = true;      // a name line after a blank line starts a page
    bool inRegion = false;     // key lines belong to the last region
    int lineNumber = 0;
    while (!all.empty()) {
        ++lineNumber;
        const size_t end = all.find('\n');
        std::string_view raw = all.substr(0, end);
        all.remove_prefix(end == std::string_view::npos ? all.size() : end + 1);
        if (raw.find('\0') != std::string_view::npos) return fail(lineNumber, "zero byte in text");
        const std::string_view line = Trim(raw);
        if (line.empty()) {
            pageNext = true;
            inRegion = false;
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            if (pageNext || pages.empty()) {
                auto page = std::make_unique<SkAtlasPage>();
                page->name = std::string(line);
                pages.push_back(std::move(page));
                pageNext = false;
                inRegion = false;
            } else {
                PendingRegion pending;
                pending.region.name = std::string(line);
                pending.page = int(pages.size()) - 1;
                regions.push_back(std::move(pending));
                inRegion = true;
            }
            continue;
        }
        if (pages.empty()) return fail(lineNumber, "a value before any page");
        pageNext = false;
        const std::string_view key = Trim(line.substr(0, colon));
        const std::string_view value = Trim(line.substr(colon + 1));
        int v[4];
        if (!inRegion) {
            SkAtlasPage& page = *pages.back();
            if (key == "size") {
                if (!ReadInts(value, v, 2) || v[0] < 0 || v[1] < 0)
                    return fail(lineNumber, "bad page size");
                page.width = v[0];
                page.height = v[1];
            }
            continue;  // format, filter, repeat, pma: the texture hook decides
        }
        SkAtlasRegion& region = regions.back().region;
        if (key == "rotate") {
            if (value == "true" || value == "90")
                region.rotate = true;
            else if (value == "false" || value == "0")
                region.rotate = false;
            else
                return fail(lineNumber, "bad rotate value");
        } else if (key == "xy") {
            if (!ReadInts(value, v, 2) || v[0] < 0 || v[1] < 0) return fail(lineNumber, "bad xy");
            region.x = v[0];
            region.y = v[1];
        } else if (key == "size") {
            if (!ReadInts(value, v, 2) || v[0] < 0 || v[1] < 0)
                return fail(lineNumber, "bad region size");
            region.width = v[0];
            region.height = v[1];
        } else if (key == "bounds") {
            if (!ReadInts(value, v, 4) || v[0] < 0 || v[1] < 0 || v[2] < 0 || v[3] < 0)
                return fail(lineNumber, "bad bounds");
            region.x = v[0];
            region.y = v[1];
            region.width = v[2];
            region.height = v[3];
        } else if (key == "orig") {
            if (!ReadInts(value, v, 2) || v[0] < 0 || v[1] < 0) return fail(lineNumber, "bad orig");
            region.originalWidth = v[0];
            region.originalHeight = v[1];
            regions.back().hasOrig = true;
        } else if (key == "offset") {
            if (!ReadInts(value, v, 2)) return fail(lineNumber, "bad offset");
            region.offsetX = v[0];
            region.offsetY = v[1];
        } else if (key == "offsets") {
            if (!ReadInts(value, v, 4) || v[2] < 0 || v[3] < 0)
                return fail(lineNumber, "bad offsets");
            region.offsetX = v[0];
            region.offsetY = v[1];
            region.originalWidth = v[2];
            region.originalHeight = v[3];
            regions.back().hasOrig = true;
        } else if (key == "index") {
            if (!ReadInts(value, v, 1)) return fail(lineNumber, "bad index");
            region.index = v[0];
        }
        // split, pad and other keys carry nothing drawn here.
    }

    auto atlas = std::make_unique<SkAtlas>();
    atlas->disposeHook = disposeHook;
    atlas->pages = std::move(pages);
    const std::string prefix = dir ? dir : "";
    for (auto& page : atlas->pages)
        if (loadHook) loadHook(*page, (prefix + page->name).c_str());
    atlas->regions.reserve(regions.size());
    for (PendingRegion& pending : regions) {
        SkAtlasRegion& region = pending.region;
        region.page = atlas->pages[size_t(pending.page)].get();
        if (!pending.hasOrig) {
            region.originalWidth = region.width;
            region.originalHeight = region.height;
        }
        // On the page a rotated region covers its size turned.
        const int pageW = region.page->width, pageH = region.page->height;
        const int spanX = region.rotate ? region.height : region.width;
        const int spanY = region.rotate ? region.width : region.height;
        region.u = Ratio(region.x, pageW);
        region.v = Ratio(region.y, pageH);
        region.u2 = Ratio(region.x + spanX, pageW);
        region.v2 = Ratio(region.y + spanY, pageH);
        atlas->regions.push_back(std::make_unique<SkAtlasRegion>(std::move(region)));
    }
    if (error) error->clear();
    return atlas;
}
