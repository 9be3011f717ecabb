// Texture atlases of the skeleton kit: pages (one image each) and the named
// regions packed on them, read from the atlas text format:
//
//   <blank line>
//   page.png            a page: its image path, then unindented "key: value"
//   size: 256, 128      lines (size, format, filter, repeat, pma)
//   head                a region: its name, then indented "key: value" lines
//     rotate: false     (rotate, xy, size, orig, offset, index, split, pad)
//     xy: 2, 2
//     size: 32, 40
//     orig: 32, 40
//     offset: 0, 0
//     index: -1
//
// A rotated region is stored on its page turned 90 degrees clockwise, so it
// covers "size" with width and height swapped. "offset" is the position of
// the packed pixels inside the original image, counted from its bottom-left.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SkAtlasPage {
    std::string name;      // image path as written in the text
    int width = 0;         // pixels; from "size", or set by the texture hook
    int height = 0;
    int rendererObject = -1;  // texture id stored by the page-texture hook
};

struct SkAtlasRegion {
    std::string name;
    SkAtlasPage* page = nullptr;  // owned by the atlas
    int x = 0, y = 0;             // top-left of the packed pixels on the page
    int width = 0, height = 0;    // unrotated size of the packed pixels
    int originalWidth = 0, originalHeight = 0;  // before whitespace was trimmed
    int offsetX = 0, offsetY = 0;
    bool rotate = false;
    int index = -1;
    // Page texture coordinates of the packed rectangle (u, v top-left).
    float u = 0, v = 0, u2 = 0, v2 = 0;
};

// Called for each page while an atlas is created (page, dir + page name);
// may set the page's rendererObject, width and height.
using SkPageTextureHook = void (*)(SkAtlasPage& page, const char* path);
// Called for each page when its atlas is destroyed.
using SkPageDisposeHook = void (*)(SkAtlasPage& page);

struct SkAtlas {
    std::vector<std::unique_ptr<SkAtlasPage>> pages;
    std::vector<std::unique_ptr<SkAtlasRegion>> regions;
    SkPageDisposeHook disposeHook = nullptr;  // run per page by the destructor

    SkAtlas() = default;
    SkAtlas(const SkAtlas&) = delete;
    SkAtlas& operator=(const SkAtlas&) = delete;
    ~SkAtlas();

    // The first region of that name, or null.
    const SkAtlasRegion* FindRegion(std::string_view name) const;
    // Appends a page / a region built by hand (e.g. one region over an
    // existing texture); the region's uvs are taken as given.
    SkAtlasPage* AddPage(std::string name, int width, int height, int rendererObject);
    SkAtlasRegion* AddRegion(const SkAtlasRegion& region);
};

// Reads an atlas text of length bytes (no terminating zero needed). dir is
// prefixed to each page name for the texture hook's path (may be ""). Both
// hooks may be null. On a malformed text: null, and *error (when given)
// holds the reason. The whole text is checked before the texture hook
// runs, so a rejected text makes no texture.
std::unique_ptr<SkAtlas> SkAtlas_Create(const char* text, int length, const char* dir,
                                        SkPageTextureHook loadHook,
                                        SkPageDisposeHook disposeHook,
                                        std::string* error);
