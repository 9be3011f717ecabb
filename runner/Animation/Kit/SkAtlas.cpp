#include "Animation/Kit/SkAtlas.h"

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

std::unique_ptr<SkAtlas> SkAtlas_Create(const char*, int, const char*, SkPageTextureHook,
                                        SkPageDisposeHook, std::string* error)
{
    if (error) *error = "atlas reader not built yet";
    return nullptr;
}
