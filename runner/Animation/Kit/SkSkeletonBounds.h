// The world polygons of the bounding-box attachments a skeleton shows,
// their axis-aligned box, and hit tests against them.
#pragma once
#include <vector>

#include "Animation/Kit/SkAttachment.h"

struct SkSkeleton;

struct SkPolygon {
    std::vector<float> vertices;  // x, y pairs
    int Count() const { return int(vertices.size() / 2); }
};

struct SkSkeletonBounds {
    std::vector<SkPolygon> polygons;
    std::vector<const SkAttachment*> boundingBoxes;  // parallel to polygons
    float minX = 0, minY = 0, maxX = 0, maxY = 0;    // all 0 with no polygon

    int Count() const { return int(polygons.size()); }
    // Gathers the polygons from the skeleton's current world transform (in
    // draw order); with updateAabb also the box.
    void Update(const SkSkeleton& skeleton, bool updateAabb);
    bool AabbContainsPoint(float x, float y) const;
    // The first bounding box whose polygon holds the point, or null.
    const SkAttachment* ContainsPoint(float x, float y) const;
    // The first bounding box whose polygon edge the segment crosses, or null.
    const SkAttachment* IntersectsSegment(float x1, float y1, float x2, float y2) const;
};

bool SkPolygon_ContainsPoint(const SkPolygon& polygon, float x, float y);
bool SkPolygon_IntersectsSegment(const SkPolygon& polygon, float x1, float y1, float x2, float y2);
