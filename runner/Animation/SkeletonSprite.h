// The skeleton data of one skeleton sprite: the atlas (pages with their
// textures, regions), the JSON reader over it and the skeleton data read
// from the JSON text. Built from a sprite record's skeleton block or from a
// ".json" and ".atlas" file pair; drawn through the instance being drawn or
// through a record that lives for one call.
#pragma once
#include <cstddef>
#include <cstdint>

class CInstance;
class CSkeletonInstance;
struct SkSkeletonData;
struct SkeletonKitSprite;

class CSkeletonSprite {
public:
    CSkeletonSprite();
    ~CSkeletonSprite();
    CSkeletonSprite(const CSkeletonSprite&) = delete;
    CSkeletonSprite& operator=(const CSkeletonSprite&) = delete;

    // The block holds the JSON text, then the atlas text, then the page
    // image (PNG) of the declared size. The texts are stored as they are.
    // False, with a console message and no data, for a block that does not
    // hold together.
    bool LoadFromArchive(const uint8_t* block, size_t jsonLength, size_t atlasLength, size_t imageLength,
                         int32_t imageWidth, int32_t imageHeight);
    // The ".json" path given to sprite_add; the ".atlas" beside it and the
    // page images it names are read from the save area, else the bundle.
    bool LoadFromFile(const char* path);
    bool LoadFiles(const char* name, const char* directory);
    // Disposes the data, the reader and the atlas with its page textures.
    void Free();
    bool IsValid() const;
    SkSkeletonData* Data() const;

    // The drawer of skeleton sprite frames: the drawing instance's own
    // record when there is one, else a record for this call.
    void Draw(int32_t frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
              float alpha);
    void DrawWithInstance(const char* animation, const char* skin, int32_t frame, float x, float y, float xscale,
                          float yscale, float angle, uint32_t colour, float alpha, CInstance* instance);
    void DrawAtTime(const char* animation, const char* skin, float seconds, float x, float y, float xscale,
                    float yscale, float angle, uint32_t colour, float alpha);
    void DrawInstanceCopy(const CSkeletonInstance& source, const char* animation, const char* skin, int32_t frame,
                          float x, float y, float xscale, float yscale, float angle, uint32_t colour, float alpha);
    void DrawCollision(const char* animation, int32_t frame, float x, float y, float xscale, float yscale,
                       float angle);

    // Append names (animations, skins) or new slot maps to a ds_list.
    void ListAnimations(int32_t listId) const;
    void ListSkins(int32_t listId) const;
    void ListSlots(int32_t listId) const;

    // The attachments of a posed record into the vertex batch; the bounds
    // outlined with lines in the draw colour.
    static void DrawSkeleton(CSkeletonInstance& record, uint32_t colour, float alpha);
    static void DrawBounds(CSkeletonInstance& record);

private:
    SkeletonKitSprite* m_kit = nullptr;
};
