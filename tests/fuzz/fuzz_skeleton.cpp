// Feeds arbitrary bytes to the skeleton kit's atlas and skeleton readers,
// then plays whatever they accept: every skin, every attachment's world
// vertices (points and paths posed, clipping cutting what follows it),
// every animation forward, backward and across its loop, mixed, with the
// constraints, and the bounds' hit tests. Input: two bytes (little-endian) giving the
// atlas text's length, the atlas text, then the skeleton JSON text.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Animation/Kit/Kit.h"

namespace {

// When the atlas text is rejected the skeleton is read over this one, so
// region and mesh attachments still bind.
const char kFallbackAtlas[] =
    "p.png\nsize: 64, 64\nhead\n  xy: 0, 0\n  size: 16, 8\nskin\n  rotate: true\n  xy: 16, 0\n"
    "  size: 8, 16\n  orig: 10, 20\n  offset: 1, 2\n";

void Play(const SkSkeletonData& data)
{
    SkSkeleton skeleton(data);
    skeleton.x = 3;
    skeleton.flipX = true;
    for (const auto& skin : data.skins) skeleton.SetSkin(skin.get());
    skeleton.SetSkinByName("default");
    skeleton.SetToSetupPose();

    SkAnimationStateData stateData(data);
    stateData.defaultMix = 0.1f;
    SkAnimationState state(stateData);
    state.listener = [](SkAnimationState&, int, int, const SkEvent*, int) {};
    SkSkeletonBounds bounds;
    SkClipping clipping;
    std::vector<float> world, clipped;
    int track = 0;
    for (const auto& animation : data.animations) {
        state.SetAnimation(track % 3, animation.get(), track % 2 == 0);
        ++track;
        for (float delta : {0.0f, 0.3f, -0.7f, 2.5f, -0.05f}) {
            state.Update(delta);
            state.Apply(skeleton);
            SkBone_SetYDown(track % 2);
            skeleton.UpdateWorldTransform();
            for (const SkSlot* slot : skeleton.drawOrder) {
                const SkAttachment* a = slot->attachment;
                if (!a) {
                    clipping.ClipEnd(*slot);
                    continue;
                }
                if (a->kind == SK_ATTACHMENT_REGION) {
                    float corners[8];
                    SkRegion_ComputeWorldVertices(*a, *slot->bone, corners);
                    static constexpr uint16_t kQuad[6] = {1, 2, 3, 3, 0, 1};
                    if (clipping.IsClipping()) clipping.ClipTriangles(corners, a->uvs, 4, kQuad, 6, clipped);
                } else if (a->kind == SK_ATTACHMENT_POINT) {
                    float x = 0, y = 0;
                    SkPoint_ComputeWorldPosition(*a, *slot->bone, x, y);
                    SkPoint_ComputeWorldRotation(*a, *slot->bone);
                } else {
                    world.resize(size_t(a->worldVerticesLength));
                    SkVertices_ComputeWorldVertices(*a, *slot, world.data());
                    if (a->kind == SK_ATTACHMENT_CLIPPING) clipping.ClipStart(*slot, *a);
                    if (a->kind == SK_ATTACHMENT_MESH && clipping.IsClipping() && a->meshUVs.size() >= world.size())
                        clipping.ClipTriangles(world.data(), a->meshUVs.data(), world.size() / 2, a->triangles.data(),
                                               a->triangles.size(), clipped);
                    float x = 0, y = 0, degrees = 0;
                    if (a->kind == SK_ATTACHMENT_PATH)
                        for (float at : {-0.5f, 0.0f, 0.3f, 1.0f, 7.0f})
                            SkPath_ComputeWorldPoint(*a, *slot, at, x, y, degrees);
                }
                clipping.ClipEnd(*slot);
            }
            clipping.ClipEnd();
            bounds.Update(skeleton, true);
            bounds.ContainsPoint(1, 2);
            bounds.IntersectsSegment(-100, -100, 100, 100);
        }
    }
    state.ClearTracks();
    SkBone_SetYDown(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size < 2 || size > (1u << 20)) return 0;
    size_t atlasLength = size_t(bytes[0]) | (size_t(bytes[1]) << 8);
    if (atlasLength > size - 2) atlasLength = size - 2;
    // Exact-size heap copies, so any read past either text is caught.
    std::vector<char> atlasText(bytes + 2, bytes + 2 + atlasLength);
    std::vector<char> jsonText(bytes + 2 + atlasLength, bytes + size);

    std::string error;
    auto atlas = SkAtlas_Create(atlasText.data(), int(atlasText.size()), "", nullptr, nullptr, &error);
    if (!atlas) {
        atlas = SkAtlas_Create(kFallbackAtlas, int(sizeof kFallbackAtlas - 1), "", nullptr, nullptr,
                               &error);
    }
    if (!atlas) return 0;
    for (const auto& region : atlas->regions) SkAtlas_NewRegionAttachment(*atlas, "r", region->name);
    SkSkeletonJson reader(*atlas);
    auto data = reader.ReadSkeletonData(jsonText.data(), int(jsonText.size()));
    if (data) Play(*data);
    return 0;
}
