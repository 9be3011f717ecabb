// Attachments of the skeleton kit: what a slot shows. A region is a
// textured quad from one atlas region; a mesh is textured triangles over
// vertices bound to the slot's bone or weighted over several bones; a
// bounding box is a polygon used for hit tests and never drawn. A path is
// a chain of cubic curves, a point a position and direction on the bone,
// and a clipping polygon cuts what the slots after it draw, up to its end
// slot; none of these three is drawn either.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SkAtlasRegion;
struct SkBone;
struct SkSlot;

enum SkAttachmentKind : int {
    SK_ATTACHMENT_REGION = 0,
    SK_ATTACHMENT_BOUNDING_BOX = 1,
    SK_ATTACHMENT_MESH = 2,
    SK_ATTACHMENT_PATH = 3,
    SK_ATTACHMENT_POINT = 4,
    SK_ATTACHMENT_CLIPPING = 5,
};

// Region corners, in the order of the 8 floats of offsets, uvs and world
// vertices: 1 bottom-left, 2 top-left, 3 top-right, 4 bottom-right ("bottom"
// in the attachment's own y-up space). A quad is usually drawn 2,3,4, 4,1,2.
enum SkRegionCorner : int {
    SK_CORNER_BOTTOM_LEFT = 0,
    SK_CORNER_TOP_LEFT = 1,
    SK_CORNER_TOP_RIGHT = 2,
    SK_CORNER_BOTTOM_RIGHT = 3,
};

struct SkAttachment {
    int kind = SK_ATTACHMENT_REGION;
    std::string name;
    std::string path;                      // region name in the atlas (region, mesh)
    const SkAtlasRegion* region = nullptr; // region and mesh; its page holds the texture

    // Region: placement on the bone and size in pixels.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    float offset[8] = {};  // local corners, see SkRegion_UpdateOffset
    float uvs[8] = {};     // page texture coordinates per corner

    // Mesh and bounding box. Unweighted: vertices holds x, y per vertex,
    // relative to the slot's bone. Weighted (bones not empty): per vertex,
    // bones holds a count n then n skeleton bone indices, and vertices
    // holds x, y, weight for each of those bones in turn.
    std::vector<int> bones;
    std::vector<float> vertices;
    int worldVerticesLength = 0;      // 2 x vertex count
    std::vector<float> regionUVs;     // mesh: 0..1 inside the region, as read
    std::vector<float> meshUVs;       // mesh: page texture coordinates
    std::vector<uint16_t> triangles;  // mesh: each below the vertex count

    // Path: per knot three vertices, the handle before it, the knot and the
    // handle after it; an open path's curves run knot to knot, a closed
    // one's back to the first. lengths: the path's length up to the end of
    // each curve, as saved with it (empty when not saved).
    bool closed = false, constantSpeed = true;
    std::vector<float> lengths;

    // Clipping: the slot after whose attachment the clipping ends, or -1
    // for the end of the draw order.
    int endSlot = -1;
};

// Recomputes offset[] from x, y, rotation, scales, size and the region's
// trim offsets; call after changing any of them.
void SkRegion_UpdateOffset(SkAttachment& region);
// Sets uvs[] from the region's page rectangle (rotated regions handled).
void SkRegion_SetUVs(SkAttachment& region);
// Four world corners (8 floats) of a region attachment on a bone.
void SkRegion_ComputeWorldVertices(const SkAttachment& region, const SkBone& bone, float* out8);
// Sets meshUVs from regionUVs and the region's page rectangle.
void SkMesh_UpdateUVs(SkAttachment& mesh);
// The number of offsets a deform gives the attachment's vertices: x, y per
// vertex, or when weighted per vertex and bone; 0 for a region.
int SkVertices_DeformLength(const SkAttachment& attachment);
// World positions (worldVerticesLength floats) of a mesh or bounding box
// shown by the slot; weighted vertices use the skeleton of the slot's bone.
// The slot's deform offsets move the vertices when they are for this
// attachment.
void SkVertices_ComputeWorldVertices(const SkAttachment& attachment, const SkSlot& slot,
                                     float* out);

// A point attachment's world position, and the world direction (degrees)
// of its rotation, on a bone.
void SkPoint_ComputeWorldPosition(const SkAttachment& point, const SkBone& bone, float& x, float& y);
float SkPoint_ComputeWorldRotation(const SkAttachment& point, const SkBone& bone);
// The world position and direction (degrees, along the curve) at position
// 0..1 of a path's whole length (the saved lengths when it has them and
// keeps a constant speed, else each curve an equal share), clamped to the
// ends. False when the path has no curve.
bool SkPath_ComputeWorldPoint(const SkAttachment& path, const SkSlot& slot, float position, float& x, float& y,
                              float& degrees);

// A region attachment named name over the atlas region called path, with
// the region's size and uvs and offsets set; null when the atlas lacks it.
struct SkAtlas;
std::unique_ptr<SkAttachment> SkAtlas_NewRegionAttachment(const SkAtlas& atlas,
                                                          const std::string& name,
                                                          const std::string& path);
