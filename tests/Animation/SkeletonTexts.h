// Skeleton sprite texts for tests: a root bone with an "arm" bone (a 32 x 4
// region reaching along it), a mesh slot and a bounding-box slot, with the
// atlas text and a one-page PNG, as a sprite record.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "archive/ArchiveImages.h"
#include "archive/SpriteChunk.h"

struct SkeletonParts {
    bool box = true;   // slot "box": a 20 x 20 square around the root
    bool mesh = true;  // slot "mesh": 4 triangles (12 indices), shown only when set
    int boxUp = 0;     // the box's centre this far above the root, in skeleton units
};

inline std::string SkeletonJson(const SkeletonParts& p = {})
{
    std::string slots = R"({"name":"arm","bone":"arm","attachment":"arm"})";
    std::string skin = R"("arm":{"arm":{"x":16,"y":0,"width":32,"height":4}})";
    if (p.mesh) {
        slots += R"(,{"name":"mesh","bone":"root"})";
        skin += R"(,"mesh":{"mesh":{"type":"mesh","uvs":[0,0,1,0,1,1,0,1,0.5,0.5],)"
                R"("triangles":[0,1,4,1,2,4,2,3,4,3,0,4],"vertices":[-4,4,4,4,4,-4,-4,-4,0,0],"hull":4}})";
    }
    if (p.box) {
        slots += R"(,{"name":"box","bone":"root","attachment":"box"})";
        const std::string lo = std::to_string(p.boxUp - 10), hi = std::to_string(p.boxUp + 10);
        skin += R"(,"box":{"box":{"type":"boundingbox","vertexCount":4,"vertices":[-10,)" + lo + ",10," + lo +
                ",10," + hi + ",-10," + hi + "]}}";
    }
    return std::string(R"({"skeleton":{"width":64,"height":64},)") +
           R"("bones":[{"name":"root"},{"name":"arm","parent":"root","length":32}],)" + "\"slots\":[" + slots +
           "],\"skins\":{\"default\":{" + skin + "}}," +
           R"("events":{"hit":{"string":"dflt"},"quiet":{}},)"
           R"("animations":{)"
           R"("turn":{"bones":{"arm":{"rotate":[{"time":0,"angle":0},{"time":1,"angle":90}]}},)"
           R"("events":[{"time":0.5,"name":"hit","int":7,"float":1.5},{"time":0.75,"name":"quiet"}]},)"
           R"("walk":{"bones":{"arm":{"rotate":[{"time":0,"angle":0},{"time":2,"angle":180}]}}},)"
           R"("still":{"bones":{"arm":{"rotate":[{"time":0,"angle":30}]}}}}})";
}

inline std::string SkeletonAtlas()
{
    return "\npage.png\nsize: 16,16\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n"
           "arm\n  rotate: false\n  xy: 0, 0\n  size: 8, 4\n  orig: 8, 4\n  offset: 0, 0\n  index: -1\n"
           "mesh\n  rotate: false\n  xy: 8, 0\n  size: 8, 8\n  orig: 8, 8\n  offset: 0, 0\n  index: -1\n";
}

inline archive::SpriteDesc SkeletonSpriteDesc(const std::string& json, const std::string& atlas,
                                              const char* name = "spr_skel", uint32_t pageColour = 0xFFFFFFFFu)
{
    archive::SpriteDesc s;
    s.name = name;
    s.width = s.height = 64;
    s.extended = true;
    s.kind = 2;
    s.json.assign(json.begin(), json.end());
    s.atlas.assign(atlas.begin(), atlas.end());
    s.texture = ArchiveImage_Png(16, 16, std::vector<uint32_t>(256, pageColour));
    s.textureWidth = s.textureHeight = 16;
    return s;
}
