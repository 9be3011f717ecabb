// Reads skeleton data from a skeleton JSON text, binding region and mesh
// attachments to the regions of an atlas. An attachment is kept under its
// key in the skin; its "path" (else its "name", else the key) names the
// atlas region. Attachment kinds other than region, mesh, bounding box,
// path, point and clipping are skipped, as are timelines other than bone
// rotate, translate, scale and shear, slot attachment and colour, draw
// order, IK, path constraint, deform, and events.
#pragma once
#include <memory>
#include <string>

#include "Animation/Kit/SkSkeletonData.h"

struct SkAtlas;

struct SkSkeletonJson {
    const SkAtlas* atlas = nullptr;
    float scale = 1;    // multiplies positions, lengths and sizes
    std::string error;  // why the last read gave no data, else ""

    explicit SkSkeletonJson(const SkAtlas& atlas) : atlas(&atlas) {}
    // The data of a text of length bytes (no terminating zero needed), or
    // null with error set. A text with a bad reference, array or key time
    // gives no data at all.
    std::unique_ptr<SkSkeletonData> ReadSkeletonData(const char* text, int length);
};
