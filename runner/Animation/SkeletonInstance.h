// The skeleton state of one instance: its pose, animation tracks, skin,
// attachments made at run time and bounding polygons. Made the first time an
// instance with a skeleton sprite needs it; the animation advances only when
// the record is posed from the instance's frame number.
#pragma once
#include <cstdint>

class CInstance;
class CSkeletonSprite;
class CSprite;
struct IntRect;
struct SkeletonKitState;
struct SkSkeletonData;

class CSkeletonInstance {
public:
    CSkeletonInstance();
    ~CSkeletonInstance();
    CSkeletonInstance(const CSkeletonInstance&) = delete;
    CSkeletonInstance& operator=(const CSkeletonInstance&) = delete;

    // Clears the record and, when the sprite has skeleton data, starts it
    // with that data: first animation on track 0 looping, default skin.
    void InitFromSprite(const CSkeletonSprite* sprite);
    void Init(const SkSkeletonData* data);
    // The other's data, tracks, skin, created attachments, shown
    // attachments, mixes and pose.
    void CopyFrom(const CSkeletonInstance& other);
    bool HasSkeleton() const;

    // Poses from a frame number: the animation moves by the frames between
    // the last pose and this one (wrapping forward past the end counts as
    // one step). With an instance its pose event runs and animation events
    // reach it. Without any change and without an instance nothing happens.
    void Pose(int32_t frame, float x, float y, float xscale, float yscale, float angle, CInstance* instance);

    // --- Animations ---
    void SetAnimation(const char* name);
    void SetAnimationOnTrack(const char* name, int32_t track);
    void ClearTrack(int32_t track);
    void SetMix(const char* from, const char* to, float seconds);
    const char* GetAnimationName(int32_t track) const;
    float GetAnimationDuration(const char* name) const;
    int32_t GetAnimationFrames(const char* name) const;
    // Frames of the animation on the track at the game's rate; 0 for a bad
    // or empty track.
    int32_t GetFrameCount(int32_t track) const;
    float GetFrame(int32_t track) const;
    void SetFrame(int32_t track, float frame);

    // --- Skins and attachments ---
    void SetSkin(const char* name);
    const char* GetSkinName() const;
    const char* GetAttachmentName(const char* slot) const;
    // Null name clears the slot; createdOnly looks only at attachments made
    // from sprites.
    void SetAttachment(const char* slot, const char* attachment, bool createdOnly);
    const char* FindAttachment(const char* slot, const char* attachment) const;
    bool CreateAttachmentFromSprite(const char* name, const CSprite* sprite, int32_t subimage, float xOrigin,
                                    float yOrigin, float xscale, float yscale, float angle);
    void CreateRegionAttachment(const char* name, const char* pageName, int32_t textureId, int32_t width,
                                int32_t height, float u0, float v0, float u1, float v1, float x, float y,
                                float xscale, float yscale, float angle);

    // --- Bones through ds_maps (under the ds lock); false for a missing
    // bone or map ---
    bool GetBoneData(const char* bone, int32_t mapId);
    bool SetBoneData(const char* bone, int32_t mapId);
    bool GetBoneState(const char* bone, int32_t mapId);
    bool SetBoneState(const char* bone, int32_t mapId);

    // --- Bounding polygons ---
    // The posed box, each side rounded to the nearest integer; false while
    // the bounds held no polygon at their last update.
    bool GetBoundingBox(IntRect* box, int32_t frame, float x, float y, float xscale, float yscale, float angle);
    bool GetMinMax(float* minX, float* minY, float* maxX, float* maxY);
    int32_t GetNumBounds();
    // Points as x, y pairs, valid until the next update of the bounds.
    bool GetBounds(int32_t index, const char** name, int32_t* count, const float** points);

    // --- Collision tests: each poses first (no instance, so no event) ---
    bool CollidePoint(int32_t frame, float x, float y, float xscale, float yscale, float angle, float px, float py);
    bool CollideLine(int32_t frame, float x, float y, float xscale, float yscale, float angle, float x1, float y1,
                     float x2, float y2);
    bool CollideRectangle(int32_t frame, float x, float y, float xscale, float yscale, float angle, float x1,
                          float y1, float x2, float y2);
    bool CollideEllipse(int32_t frame, float x, float y, float xscale, float yscale, float angle, const IntRect& rect);
    bool CollideSprite(int32_t frame, float x, float y, float xscale, float yscale, float angle, CSprite* sprite,
                       const IntRect& box, int32_t subimage, float sx, float sy, float sxscale, float syscale,
                       float sangle);
    bool CollideSkeleton(int32_t frame, float x, float y, float xscale, float yscale, float angle,
                         CSkeletonInstance* other, int32_t otherFrame, float ox, float oy, float oxscale,
                         float oyscale, float oangle);

    // Called by the kit's listener for each animation event of a pose.
    void OnAnimationEvent(int32_t track, const char* name, int32_t intValue, float floatValue, const char* text);

    // --- Lifetime across events: a record in use by a pose is kept until
    // the pose returns, even when its owner lets it go meanwhile ---
    void Retain() { ++m_uses; }
    // Deletes the record when it was discarded and this was the last use.
    static void Release(CSkeletonInstance* record);
    // The owner lets go: deleted now, or when the running pose returns.
    static void Discard(CSkeletonInstance* record);
    bool Discarded() const { return m_discarded; }

    SkeletonKitState* Kit() const { return m_kit; }

    int32_t m_currentFrame = 0;
    bool m_drawCollision = false;
    bool m_changed = false;
    float m_rootScaleX = 1, m_rootScaleY = 1;

private:
    void Clear();
    void UpdateBounds();
    bool PolygonsHit(float x1, float y1, float x2, float y2);

    SkeletonKitState* m_kit = nullptr;
    int32_t m_uses = 0;
    bool m_discarded = false;
};
