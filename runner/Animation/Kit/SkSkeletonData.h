// The shared, read-only data of a skeleton: bones, slots, skins with their
// attachments, event kinds and animations, as read from a skeleton text.
// Every index held here was checked by the reader.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Animation/Kit/SkAttachment.h"

struct SkBoneData {
    int index = 0;
    std::string name;
    int parent = -1;  // index of an earlier bone; -1 only for the root (bone 0)
    float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float shearX = 0, shearY = 0;  // degrees added to the x and y axes' turns
    bool inheritScale = true, inheritRotation = true;
};

// Turns one bone, or a parent bone and its child, toward a target bone.
struct SkIkConstraintData {
    std::string name;
    int order = 0;           // constraints apply in this order, lowest first
    std::vector<int> bones;  // one bone, or a bone then a child of it
    int target = 0;          // a bone that is none of those
    float mix = 1;           // 0..1, how far the bones turn
    // With two bones: 1 bends the child counter-clockwise (y up) from the
    // parent, -1 clockwise.
    int bendDirection = 1;
};

enum SkPositionMode : int { SK_POSITION_FIXED = 0, SK_POSITION_PERCENT = 1 };
enum SkSpacingMode : int { SK_SPACING_LENGTH = 0, SK_SPACING_FIXED = 1, SK_SPACING_PERCENT = 2 };
enum SkRotateMode : int { SK_ROTATE_TANGENT = 0, SK_ROTATE_CHAIN = 1 };

// Places bones one after another along the path attachment a slot shows.
struct SkPathConstraintData {
    std::string name;
    int order = 0;
    std::vector<int> bones;  // each after its parent in the skeleton
    int target = 0;          // the slot whose path attachment leads
    int positionMode = SK_POSITION_PERCENT;  // position: a distance, or a fraction of the length
    int spacingMode = SK_SPACING_LENGTH;     // see SkPath_ApplyConstraint
    int rotateMode = SK_ROTATE_TANGENT;
    float offsetRotation = 0;  // degrees added to each bone's rotation
    float position = 0, spacing = 0, rotateMix = 1, translateMix = 1;
};

// One constraint in the order all constraints apply.
struct SkConstraintRef {
    bool path = false;  // else IK
    int index = 0;
};

struct SkSlotData {
    int index = 0;
    std::string name;
    int bone = 0;
    float r = 1, g = 1, b = 1, a = 1;
    std::string attachmentName;  // setup attachment, "" for none
    bool hasAttachment = false;
};

struct SkEventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    bool hasString = false;
};

// One firing of an event key.
struct SkEvent {
    const SkEventData* data = nullptr;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    bool hasString = false;  // false: the key gave no string
};

// Orders skin keys (slot index, attachment name); looks up by string_view.
struct SkSkinKeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const
    {
        if (a.first != b.first) return a.first < b.first;
        return std::string_view(a.second) < std::string_view(b.second);
    }
};

struct SkSkin {
    std::string name;
    // Attachments by (slot index, attachment name).
    std::map<std::pair<int, std::string>, std::unique_ptr<SkAttachment>, SkSkinKeyLess> attachments;

    // The attachment of that name for the slot, or null.
    SkAttachment* GetAttachment(int slotIndex, std::string_view name) const;
    // Adds (replacing one of the same slot and name) and returns it.
    SkAttachment* AddAttachment(int slotIndex, std::unique_ptr<SkAttachment> attachment);
};

enum SkTimelineKind : int {
    SK_TIMELINE_ROTATE = 0,     // bone; 1 value per key: degrees added to the setup rotation
    SK_TIMELINE_TRANSLATE = 1,  // bone; x, y added to the setup position
    SK_TIMELINE_SCALE = 2,      // bone; x, y multiplying the setup scales
    SK_TIMELINE_COLOR = 3,      // slot; r, g, b, a
    SK_TIMELINE_ATTACHMENT = 4, // slot; a name per key ("" with hasName false clears)
    SK_TIMELINE_EVENT = 5,      // events per key
    SK_TIMELINE_DRAW_ORDER = 6, // a slot order per key (empty: the setup order)
    SK_TIMELINE_SHEAR = 7,      // bone; x, y degrees added to the setup shears
    SK_TIMELINE_IK = 8,         // IK constraint; mix, bend direction (stepped)
    SK_TIMELINE_DEFORM = 9,     // slot; per key the vertex offsets of one attachment
    SK_TIMELINE_PATH_POSITION = 10,  // path constraint; position
    SK_TIMELINE_PATH_SPACING = 11,   // path constraint; spacing
    SK_TIMELINE_PATH_MIX = 12,       // path constraint; rotate mix, translate mix
};

enum SkCurve : uint8_t {
    SK_CURVE_LINEAR = 0,
    SK_CURVE_STEPPED = 1,  // holds the key's value until the next key
    SK_CURVE_BEZIER = 2,   // eases by a cubic from (0,0) to (1,1), see curveSamples
};

constexpr int SK_CURVE_SAMPLES = 10;

// Samples the ease curve through control points (cx1, cy1), (cx2, cy2),
// the x values clamped to 0..1 so the samples run left to right.
void SkCurve_Sample(float cx1, float cy1, float cx2, float cy2, float* out);
// The eased fraction for a linear fraction, from SkCurve_Sample's points.
float SkCurve_Ease(const float* samples, float percent);

struct SkTimeline {
    int kind = SK_TIMELINE_ROTATE;
    int target = 0;              // bone or slot index (unused for events)
    std::vector<float> times;    // non-decreasing, finite, >= 0
    std::vector<float> values;   // times.size() x values per key
    std::vector<uint8_t> curves; // per key, the curve to the next key
    // For bezier keys: SK_CURVE_SAMPLES (x, y) points of the curve, at
    // key index x SK_CURVE_SAMPLES x 2; empty when no key is a bezier.
    std::vector<float> curveSamples;
    std::vector<std::string> names;  // attachment keys
    std::vector<uint8_t> hasName;    // attachment keys: 0 clears the slot
    std::vector<SkEvent> events;     // event keys (time in each)
    // Draw-order keys: slot indices back to front, a permutation of all
    // the slots, or empty for the setup order.
    std::vector<std::vector<int>> drawOrders;
    // Deform keys: the attachment moved (keys apply only while the slot
    // shows it) and the number of values per key, SkVertices_DeformLength.
    const SkAttachment* attachment = nullptr;
    int stride = 0;
};

struct SkSkeleton;

struct SkAnimation {
    std::string name;
    float duration = 0;  // the time of the last key
    std::vector<SkTimeline> timelines;
};

// Poses the skeleton at time (seconds) and gathers the events of keys
// crossed going from lastTime to time (see SkAnimationState for looping).
// alpha 1 sets the animated values, below 1 blends toward them.
void SkAnimation_Apply(const SkAnimation& animation, SkSkeleton& skeleton, float lastTime,
                       float time, bool loop, std::vector<SkEvent>* events, float alpha);
// Appends the events of the keys crossed from lastTime to time (unwrapped
// seconds): going forward those in (lastTime, time], going backward those
// in [time, lastTime), in the order met; fromStart also takes a key at
// lastTime itself. Looping repeats the keys every duration; a step longer
// than one pass takes each key once.
void SkAnimation_CollectEvents(const SkAnimation& animation, float lastTime, float time,
                               bool loop, bool fromStart, std::vector<SkEvent>& out);
// The time within the animation that a play time poses: wrapped when
// looping, else held between 0 and the duration.
float SkAnimation_PoseTime(const SkAnimation& animation, float time, bool loop);

struct SkSkeletonData {
    std::vector<SkBoneData> bones;  // bones[0] is the root
    std::vector<SkSlotData> slots;  // setup draw order
    std::vector<SkIkConstraintData> ikConstraints;  // in the order they apply
    std::vector<SkPathConstraintData> pathConstraints;  // likewise
    std::vector<SkConstraintRef> constraintOrder;   // both kinds, by their order
    std::vector<std::unique_ptr<SkSkin>> skins;
    SkSkin* defaultSkin = nullptr;  // the skin named "default", or null
    std::vector<std::unique_ptr<SkEventData>> events;
    std::vector<std::unique_ptr<SkAnimation>> animations;

    // Index or -1 / pointer or null.
    int FindBoneIndex(std::string_view name) const;
    int FindSlotIndex(std::string_view name) const;
    int FindIkConstraintIndex(std::string_view name) const;
    int FindPathConstraintIndex(std::string_view name) const;
    const SkSkin* FindSkin(std::string_view name) const;
    const SkEventData* FindEvent(std::string_view name) const;
    const SkAnimation* FindAnimation(std::string_view name) const;
};
