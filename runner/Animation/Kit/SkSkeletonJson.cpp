/*
 * Turns the JSON text of a skeleton into an SkSkeletonData, or into null plus an error text.
 * ReadSkeletonData parses the text to a tree and hands it to a Reader, which walks bones, IK
 * constraints, slots, path constraints, skins, events and animations in that order, because later
 * sections look up names that earlier ones registered and store indices or pointers. Failure
 * travels up as a false return, with the first message kept. Positions and lengths are multiplied
 * by the scale as they are read. Attachments point straight at atlas regions, so the atlas must
 * outlive the result.
 */
#include "Animation/Kit/SkSkeletonJson.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <unordered_map>

#include <json-c/json_object.h>
#include <json-c/json_object_iterator.h>

#include "Animation/Kit/SkAtlas.h"
#include "Animation/Kit/SkClipping.h"
#include "Support/JsonTokener.h"

namespace {

// Key times past this many seconds are no real animation, and would
// overflow frame counts derived from them.
constexpr double kMaxKeyTime = 1000000.0;
// Triangle indices are 16-bit.
constexpr size_t kMaxMeshVertices = 65536;
// The values all keys of one deform timeline may hold (64 MB of floats).
constexpr size_t kMaxDeformValues = size_t(1) << 24;

// Owns the parsed tree.
struct JsonTree {
    // May stay null; json_object_put ignores a null pointer, so the destructor needs no test.
    json_object* root = nullptr;
    ~JsonTree() { json_object_put(root); }
};

// json-c represents JSON null as a null pointer, so such a value fails this test whatever type is
// asked for. Callers can therefore pass the result of Member or of an array lookup without a null
// test of their own.
bool IsType(json_object* o, json_type type) { return o && json_object_get_type(o) == type; }
bool IsNumber(json_object* o)
{
    // json-c gives 1 and 1.0 different types, and both must pass wherever a number is expected.
    return IsType(o, json_type_double) || IsType(o, json_type_int);
}

// The member of an object, or null (absent, JSON null, or not an object).
json_object* Member(json_object* object, const char* key)
{
    json_object* value = nullptr;
    // The type test has to come before the lookup, which is meant for objects only. It also lets a
    // null object stand for an empty one: ReadEvents relies on this to give an event without a
    // body its default values.
    if (!IsType(object, json_type_object)) return nullptr;
    if (!json_object_object_get_ex(object, key, &value)) return nullptr;
    return value;
}

// Calls f with each member's name and value until f returns false. The walk itself reports
// nothing, so callers whose members can fail capture a flag, set it inside f and read it
// afterwards. The object must be a real JSON object, checked beforehand, and a value may be null
// where the text says null.
template <class F>
void ForEachMember(json_object* object, F&& f)
{
    json_object_iterator it = json_object_iter_begin(object);
    const json_object_iterator end = json_object_iter_end(object);
    for (; !json_object_iter_equal(&it, &end); json_object_iter_next(&it))
        if (!f(json_object_iter_peek_name(&it), json_object_iter_peek_value(&it))) return;
}

// Takes the length from json-c instead of looking for a terminator, so a string with an embedded
// zero character keeps its full length. The value must already be known to be a string.
std::string Text(json_object* o)
{
    return std::string(json_object_get_string(o), size_t(json_object_get_string_len(o)));
}

// Accepts both letter cases and gives 0 to 15, or -1 for any other character. Color tests for the
// negative value before it combines two digits.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads one skeleton per instance: the name maps and the error text are filled along the way and
// never cleared, so a second Read would still see the names of the first. The readers return false
// as soon as something is wrong, and whatever was half built is dropped with its owner.
class Reader {
public:
    Reader(const SkAtlas& atlas, float scale) : m_scale(scale)
    {
        // The keys are views of the name strings held by the atlas, not copies, so the atlas must
        // stay alive and unchanged while the Reader is used. If two regions share a name, emplace
        // keeps the first.
        for (const auto& region : atlas.regions) m_regions.emplace(region->name, region.get());
    }

    // Empty until something fails; the caller copies it out when Read returns null.
    std::string error;

    // Returns the finished skeleton, or null with error set. Nothing partial gets out, since data
    // is owned locally until the last line.
    std::unique_ptr<SkSkeletonData> Read(json_object* root)
    {
        if (!IsType(root, json_type_object)) return Fail("the skeleton text is not a JSON object");
        auto data = std::make_unique<SkSkeletonData>();
        // The order of these calls is fixed by what they look up. IK constraints and slots need
        // the bones, path constraints need bones and target slots, skins need slots and the bone
        // count for weighted vertices, and animations refer to everything before them. The ||
        // chain stops at the first failure.
        if (!ReadBones(*data, Member(root, "bones")) || !ReadIk(*data, Member(root, "ik")) ||
            !ReadSlots(*data, Member(root, "slots")) || !ReadPaths(*data, Member(root, "path")) ||
            !ReadSkins(*data, Member(root, "skins")) || !ReadEvents(*data, Member(root, "events")) ||
            !ReadAnimations(*data, Member(root, "animations")))
            return nullptr;
        // All constraints by their order; IK first where the orders tie.
        for (size_t i = 0; i < data->ikConstraints.size(); ++i)
            data->constraintOrder.push_back({false, int(i)});
        // Each entry is a flag for the list it belongs to and an index into that list. The lists
        // were sorted by their readers already, so these indices are final.
        for (size_t i = 0; i < data->pathConstraints.size(); ++i)
            data->constraintOrder.push_back({true, int(i)});
        const SkSkeletonData& d = *data;
        // The stable sort keeps the insertion order on ties, which is what puts IK first. With IK
        // orders 0 and 2 and path orders 1 and 2, the result is IK 0, path 0, IK 1, path 1.
        std::stable_sort(data->constraintOrder.begin(), data->constraintOrder.end(),
                         [&](const SkConstraintRef& a, const SkConstraintRef& b) {
                             const int oa = a.path ? d.pathConstraints[size_t(a.index)].order
                                                   : d.ikConstraints[size_t(a.index)].order;
                             const int ob = b.path ? d.pathConstraints[size_t(b.index)].order
                                                   : d.ikConstraints[size_t(b.index)].order;
                             return oa < ob;
                         });
        return data;
    }

private:
    // Applied to positions, sizes and lengths, but not to angles, scale factors, weights, mixes or
    // percentages.
    float m_scale;
    // Does not own the regions; the pointers found here are copied into the attachments by
    // BindRegion.
    std::unordered_map<std::string_view, const SkAtlasRegion*> m_regions;
    // Names to positions in data.bones and data.slots. They are filled with emplace, so when a
    // name occurs twice later references go to its first holder.
    std::unordered_map<std::string, int> m_bones, m_slots;
    // Points at the event objects owned by data.events. Each has its own heap allocation, so
    // growth of that vector does not move them.
    std::unordered_map<std::string, const SkEventData*> m_events;
    const SkSkeletonData* m_pathData = nullptr;  // while reading path timelines

    // Keeps the first message only, so a caller higher up that fails as a consequence cannot
    // replace the precise cause. The nullptr result converts to the null unique_ptr that Read
    // returns.
    std::nullptr_t Fail(std::string why)
    {
        if (error.empty()) error = std::move(why);
        return nullptr;
    }
    // The same as Fail for the bool readers, so that recording an error and leaving fit in one
    // return statement.
    bool Bad(std::string why)
    {
        Fail(std::move(why));
        return false;
    }

    // A number member as a float: absent gives def; anything but a finite
    // number is an error.
    bool Float(json_object* object, const char* key, float def, float& out, const std::string& where)
    {
        json_object* value = Member(object, key);
        if (!value) {
            out = def;
            return true;
        }
        if (!IsNumber(value)) return Bad(where + ": \"" + key + "\" is not a number");
        // The finiteness test comes after the narrowing on purpose: 1e39 is a finite double but
        // lies beyond the float range, and must be refused here rather than reach the skeleton as
        // infinity.
        const float v = float(json_object_get_double(value));
        if (!std::isfinite(v)) return Bad(where + ": \"" + key + "\" is out of range");
        out = v;
        return true;
    }

    // An integer member with a default. Numbers written with a fraction are accepted and cut
    // toward zero, so 2.7 gives 2 and -2.7 gives -2.
    bool Int(json_object* object, const char* key, int def, int& out, const std::string& where)
    {
        json_object* value = Member(object, key);
        if (!value) {
            out = def;
            return true;
        }
        if (!IsNumber(value)) return Bad(where + ": \"" + key + "\" is not a number");
        const double v = json_object_get_double(value);
        // The range is checked on the double because converting an out-of-range value to int is
        // undefined. Written as a negated "inside" test, it also refuses NaN, for which both
        // comparisons are false.
        if (!(v >= -2147483648.0 && v <= 2147483647.0))
            return Bad(where + ": \"" + key + "\" is out of range");
        out = int(v);
        return true;
    }

    // A string member; has is false when it is absent.
    bool String(json_object* object, const char* key, std::string& out, bool& has,
                const std::string& where)
    {
        json_object* value = Member(object, key);
        has = value != nullptr;
        // Cleared first, so a variable reused for several members never carries an older value
        // over when the member is absent.
        out.clear();
        if (!value) return true;
        if (!IsType(value, json_type_string)) return Bad(where + ": \"" + key + "\" is not a string");
        out = Text(value);
        return true;
    }

    // Accepts only JSON true and false; the numbers 0 and 1 are errors.
    bool Bool(json_object* object, const char* key, bool def, bool& out, const std::string& where)
    {
        json_object* value = Member(object, key);
        if (!value) {
            out = def;
            return true;
        }
        if (!IsType(value, json_type_boolean)) return Bad(where + ": \"" + key + "\" is not a boolean");
        out = json_object_get_boolean(value);
        return true;
    }

    // "rrggbbaa" (or "rrggbb", opaque) into four 0..1 floats.
    bool Color(json_object* object, const char* key, float* rgba, const std::string& where)
    {
        json_object* value = Member(object, key);
        // An absent colour leaves rgba as it was, so callers must fill in their default before the
        // call.
        if (!value) return true;
        if (!IsType(value, json_type_string)) return Bad(where + ": colour is not a string");
        const std::string text = Text(value);
        if (text.size() != 8 && text.size() != 6) return Bad(where + ": bad colour \"" + text + "\"");
        // Alpha starts at 1 and is overwritten only by a fourth pair of digits. Collecting into a
        // local array also means that a bad digit later in the text leaves the caller's colour
        // untouched.
        float out[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < text.size(); i += 2) {
            const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
            if (hi < 0 || lo < 0) return Bad(where + ": bad colour \"" + text + "\"");
            // Two digits make one channel: "ff8000" gives 255, 128 and 0, thus 1, about 0.502 and
            // 0, with alpha left at 1.
            out[i / 2] = float(hi * 16 + lo) / 255.0f;
        }
        for (int i = 0; i < 4; ++i) rgba[i] = out[i];
        return true;
    }

    // An array member of finite numbers (absent: empty).
    bool Floats(json_object* object, const char* key, std::vector<float>& out, const std::string& where)
    {
        // The output is emptied even when the member is absent, so ReadDeformTimeline can reuse
        // one vector for key after key.
        out.clear();
        json_object* value = Member(object, key);
        if (!value) return true;
        if (!IsType(value, json_type_array)) return Bad(where + ": \"" + key + "\" is not an array");
        const size_t n = json_object_array_length(value);
        out.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            json_object* item = json_object_array_get_idx(value, i);
            // A JSON null inside the array is a null item, which IsNumber refuses as well.
            if (!IsNumber(item)) return Bad(where + ": \"" + key + "\" holds a non-number");
            const float v = float(json_object_get_double(item));
            if (!std::isfinite(v)) return Bad(where + ": \"" + key + "\" holds a value out of range");
            out.push_back(v);
        }
        return true;
    }

    // Reads the bones in file order, so a bone's index equals its place in data.bones. Each bone's
    // parent has a lower index than the bone itself, so a single forward pass meets parents before
    // their children.
    bool ReadBones(SkSkeletonData& data, json_object* bones)
    {
        if (!IsType(bones, json_type_array) || json_object_array_length(bones) == 0)
            return Bad("the skeleton has no bones");
        const size_t n = json_object_array_length(bones);
        data.bones.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            json_object* map = json_object_array_get_idx(bones, i);
            const std::string where = "bone " + std::to_string(i);
            if (!IsType(map, json_type_object)) return Bad(where + " is not an object");
            SkBoneData bone;
            bone.index = int(i);
            bool has = false;
            std::string parent;
            bool hasParent = false;
            if (!String(map, "name", bone.name, has, where)) return false;
            if (!has) return Bad(where + " has no name");
            if (!String(map, "parent", parent, hasParent, where)) return false;
            if (hasParent) {
                // Only an earlier bone can be a parent, so the chain ends.
                auto it = m_bones.find(parent);
                // The bone being read is not in the map yet, so it cannot name itself as parent
                // through its own entry. For the first bone the map is empty, so any parent name
                // on it fails here and bone 0 is always the root.
                if (it == m_bones.end()) return Bad("parent bone not found: " + parent);
                bone.parent = it->second;
            } else if (i != 0) {
                return Bad("bone " + bone.name + " has no parent; only the first bone is the root");
            }
            if (!Float(map, "length", 0, bone.length, where) || !Float(map, "x", 0, bone.x, where) ||
                !Float(map, "y", 0, bone.y, where) ||
                !Float(map, "rotation", 0, bone.rotation, where) ||
                !Float(map, "scaleX", 1, bone.scaleX, where) ||
                !Float(map, "scaleY", 1, bone.scaleY, where) ||
                !Float(map, "shearX", 0, bone.shearX, where) || !Float(map, "shearY", 0, bone.shearY, where) ||
                !Bool(map, "inheritScale", true, bone.inheritScale, where) ||
                !Bool(map, "inheritRotation", true, bone.inheritRotation, where))
                return false;
            // Only distances are scaled. Rotation, shear and the scale factors do not depend on
            // the unit of length.
            bone.length *= m_scale;
            bone.x *= m_scale;
            bone.y *= m_scale;
            // Registered only once the bone has been read completely, and before the move below
            // empties its name.
            m_bones.emplace(bone.name, bone.index);
            data.bones.push_back(std::move(bone));
        }
        return true;
    }

    // A bone name member, as the bone's index.
    bool BoneRef(json_object* item, int& out, const std::string& where)
    {
        // Looks the name up among the bones read so far, which is the full set by the time the
        // constraint readers call this. The index is therefore valid for data.bones.
        if (!IsType(item, json_type_string)) return Bad(where + ": a bone name is not a string");
        auto it = m_bones.find(Text(item));
        if (it == m_bones.end()) return Bad(where + ": bone not found: " + Text(item));
        out = it->second;
        return true;
    }

    // Reads the optional IK constraints, then sorts them. The position after sorting is the
    // constraint's index for the rest of the load.
    bool ReadIk(SkSkeletonData& data, json_object* constraints)
    {
        if (!constraints) return true;
        if (!IsType(constraints, json_type_array)) return Bad("\"ik\" is not an array");
        const size_t n = json_object_array_length(constraints);
        for (size_t i = 0; i < n; ++i) {
            json_object* map = json_object_array_get_idx(constraints, i);
            std::string where = "IK constraint " + std::to_string(i);
            if (!IsType(map, json_type_object)) return Bad(where + " is not an object");
            SkIkConstraintData ik;
            bool has = false, bendPositive = true;
            if (!String(map, "name", ik.name, has, where)) return false;
            if (!has) return Bad(where + " has no name");
            where = "IK constraint " + ik.name;
            // Animations find constraints by name, so a second one of the same name could not be
            // told apart from the first.
            if (data.FindIkConstraintIndex(ik.name) >= 0) return Bad(where + " is named twice");
            json_object* bones = Member(map, "bones");
            if (!IsType(bones, json_type_array)) return Bad(where + ": \"bones\" is not an array");
            const size_t count = json_object_array_length(bones);
            if (count != 1 && count != 2) return Bad(where + " needs one or two bones");
            for (size_t b = 0; b < count; ++b) {
                int bone = 0;
                if (!BoneRef(json_object_array_get_idx(bones, b), bone, where)) return false;
                ik.bones.push_back(bone);
            }
            // With two bones the first must be the direct parent of the second; a grandparent is
            // refused too. The indices came from BoneRef, so the access to data.bones is in range.
            if (count == 2 && data.bones[size_t(ik.bones[1])].parent != ik.bones[0])
                return Bad(where + ": the second bone is not a child of the first");
            json_object* target = Member(map, "target");
            if (!target) return Bad(where + " has no target");
            if (!BoneRef(target, ik.target, where)) return false;
            // A constraint that aims at a bone it also moves would chase its own result.
            for (int bone : ik.bones)
                if (bone == ik.target) return Bad(where + ": the target is one of its bones");
            if (!Int(map, "order", 0, ik.order, where) || !Float(map, "mix", 1, ik.mix, where) ||
                !Bool(map, "bendPositive", true, bendPositive, where))
                return false;
            // Stored as a sign rather than a flag; ReadIkTimeline writes its bend values in the
            // same form.
            ik.bendDirection = bendPositive ? 1 : -1;
            data.ikConstraints.push_back(std::move(ik));
        }
        // Must happen before the animations are read, because their timelines store the index
        // found by name and would point at the wrong constraint if the list were reordered later.
        // Equal orders keep their order in the file.
        std::stable_sort(data.ikConstraints.begin(), data.ikConstraints.end(),
                         [](const SkIkConstraintData& a, const SkIkConstraintData& b) { return a.order < b.order; });
        return true;
    }

    // A text member that must be one of names (absent: def); its index.
    bool Choice(json_object* map, const char* key, std::initializer_list<const char*> names, int def, int& out,
                const std::string& where)
    {
        std::string text;
        bool has = false;
        if (!String(map, key, text, has, where)) return false;
        out = def;
        if (!has) return true;
        int i = 0;
        // The result is the position in the list, so where a caller stores it directly as a mode,
        // the names must be listed in the order of that mode's constants. In {"length", "fixed",
        // "percent"}, the text "fixed" gives 1.
        for (const char* name : names) {
            if (text == name) {
                out = i;
                return true;
            }
            ++i;
        }
        return Bad(where + ": unknown \"" + key + "\" " + text);
    }

    // Reads the optional path constraints. They act on one or more bones but have a slot as their
    // target, which is why the slots must be read first.
    bool ReadPaths(SkSkeletonData& data, json_object* constraints)
    {
        if (!constraints) return true;
        if (!IsType(constraints, json_type_array)) return Bad("\"path\" is not an array");
        const size_t n = json_object_array_length(constraints);
        for (size_t i = 0; i < n; ++i) {
            json_object* map = json_object_array_get_idx(constraints, i);
            std::string where = "path constraint " + std::to_string(i);
            if (!IsType(map, json_type_object)) return Bad(where + " is not an object");
            SkPathConstraintData path;
            bool has = false;
            if (!String(map, "name", path.name, has, where)) return false;
            if (!has) return Bad(where + " has no name");
            where = "path constraint " + path.name;
            // For the same reason as with IK constraints, timelines must be able to find exactly
            // one constraint by this name.
            if (data.FindPathConstraintIndex(path.name) >= 0) return Bad(where + " is named twice");
            json_object* bones = Member(map, "bones");
            if (!IsType(bones, json_type_array) || json_object_array_length(bones) == 0)
                return Bad(where + " has no bones");
            const size_t count = json_object_array_length(bones);
            for (size_t b = 0; b < count; ++b) {
                int bone = 0;
                if (!BoneRef(json_object_array_get_idx(bones, b), bone, where)) return false;
                path.bones.push_back(bone);
            }
            std::string target;
            if (!String(map, "target", target, has, where)) return false;
            auto it = m_slots.find(target);
            if (!has || it == m_slots.end()) return Bad(where + ": target slot not found: " + target);
            path.target = it->second;
            // "chainScale" is taken as "chain": bones turn but keep their lengths.
            int rotateMode = 0;
            // The positionMode and spacingMode lists write straight into the stored modes. The
            // rotateMode list goes through a local variable, since its three names are reduced to
            // two modes below.
            if (!Int(map, "order", 0, path.order, where) ||
                !Choice(map, "positionMode", {"fixed", "percent"}, SK_POSITION_PERCENT, path.positionMode, where) ||
                !Choice(map, "spacingMode", {"length", "fixed", "percent"}, SK_SPACING_LENGTH, path.spacingMode,
                        where) ||
                !Choice(map, "rotateMode", {"tangent", "chain", "chainScale"}, 0, rotateMode, where) ||
                !Float(map, "rotation", 0, path.offsetRotation, where) ||
                !Float(map, "position", 0, path.position, where) || !Float(map, "spacing", 0, path.spacing, where) ||
                !Float(map, "rotateMix", 1, path.rotateMix, where) ||
                !Float(map, "translateMix", 1, path.translateMix, where))
                return false;
            path.rotateMode = rotateMode == 0 ? SK_ROTATE_TANGENT : SK_ROTATE_CHAIN;
            // A percentage is a share of a length and stays as written, whereas a fixed position
            // is a distance and follows the scale. This must come after the modes are read, and
            // ReadPathTimeline applies the same rule so that animated and setup values share one
            // unit.
            if (path.positionMode == SK_POSITION_FIXED) path.position *= m_scale;
            if (path.spacingMode == SK_SPACING_LENGTH || path.spacingMode == SK_SPACING_FIXED) path.spacing *= m_scale;
            data.pathConstraints.push_back(std::move(path));
        }
        // As with the IK list, the sort has to be finished before timelines or constraintOrder
        // take indices.
        std::stable_sort(data.pathConstraints.begin(), data.pathConstraints.end(),
                         [](const SkPathConstraintData& a, const SkPathConstraintData& b) {
                             return a.order < b.order;
                         });
        return true;
    }

    // Reads the optional slots in file order. That order is the setup draw order which
    // ReadDrawOrderTimeline measures its offsets from.
    bool ReadSlots(SkSkeletonData& data, json_object* slots)
    {
        if (!slots) return true;
        if (!IsType(slots, json_type_array)) return Bad("\"slots\" is not an array");
        const size_t n = json_object_array_length(slots);
        data.slots.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            json_object* map = json_object_array_get_idx(slots, i);
            const std::string where = "slot " + std::to_string(i);
            if (!IsType(map, json_type_object)) return Bad(where + " is not an object");
            SkSlotData slot;
            slot.index = int(i);
            bool has = false;
            std::string boneName;
            if (!String(map, "name", slot.name, has, where)) return false;
            if (!has) return Bad(where + " has no name");
            if (!String(map, "bone", boneName, has, where)) return false;
            auto it = m_bones.find(boneName);
            // A missing "bone" member and an unknown name end in the same error; there is no
            // fallback to the root.
            if (!has || it == m_bones.end()) return Bad("slot bone not found: " + boneName);
            slot.bone = it->second;
            // The default is opaque white, since Color changes nothing when the member is absent.
            float rgba[4] = {1, 1, 1, 1};
            if (!Color(map, "color", rgba, where)) return false;
            slot.r = rgba[0];
            slot.g = rgba[1];
            slot.b = rgba[2];
            slot.a = rgba[3];
            // Kept as a plain name and not checked, because no skin has been read at this point.
            if (!String(map, "attachment", slot.attachmentName, slot.hasAttachment, where)) return false;
            m_slots.emplace(slot.name, slot.index);
            data.slots.push_back(std::move(slot));
        }
        return true;
    }

    // Accepts two layouts: an object whose member names are the skin names, or an array of objects
    // that each carry "name" and "attachments". Both end in ReadSkin with the same kind of slot
    // map.
    bool ReadSkins(SkSkeletonData& data, json_object* skins)
    {
        if (!skins) return true;
        if (IsType(skins, json_type_object)) {
            bool ok = true;
            ForEachMember(skins, [&](const char* name, json_object* slotsMap) {
                ok = ReadSkin(data, name, slotsMap);
                return ok;
            });
            return ok;
        }
        if (!IsType(skins, json_type_array)) return Bad("\"skins\" is neither an object nor an array");
        const size_t n = json_object_array_length(skins);
        for (size_t i = 0; i < n; ++i) {
            json_object* skin = json_object_array_get_idx(skins, i);
            json_object* name = Member(skin, "name");
            if (!IsType(name, json_type_string)) return Bad("skin " + std::to_string(i) + " has no name");
            json_object* attachments = Member(skin, "attachments");
            if (!ReadSkin(data, Text(name), attachments)) return false;
        }
        return true;
    }

    // Builds one skin from a map of slot name to attachments. A null map is allowed and gives an
    // empty skin. The skin joins data.skins only when everything in it was read, so a failure
    // destroys it together with its attachments.
    bool ReadSkin(SkSkeletonData& data, const std::string& name, json_object* slotsMap)
    {
        auto skin = std::make_unique<SkSkin>();
        skin->name = name;
        if (slotsMap && !IsType(slotsMap, json_type_object)) return Bad("skin " + name + " is not an object");
        bool ok = true;
        if (slotsMap) {
            ForEachMember(slotsMap, [&](const char* slotName, json_object* attachments) {
                auto it = m_slots.find(slotName);
                // The assignment inside the return does two jobs: the returned false stops this
                // walk, and the captured ok tells the code after the loop that it ended in
                // failure. The nested walks in this class follow the same pattern.
                if (it == m_slots.end()) return ok = Bad("skin slot not found: " + std::string(slotName));
                if (!IsType(attachments, json_type_object))
                    return ok = Bad("skin " + name + ", slot " + slotName + " is not an object");
                ForEachMember(attachments, [&](const char* key, json_object* map) {
                    ok = ReadAttachment(data, *skin, it->second, key, map);
                    return ok;
                });
                return ok;
            });
        }
        if (!ok) return false;
        // A raw pointer to an object that data.skins owns from the next line on. Moving the
        // unique_ptr does not move the skin, so the pointer stays valid.
        if (name == "default") data.defaultSkin = skin.get();
        data.skins.push_back(std::move(skin));
        return true;
    }

    // Reads one attachment of a slot and adds it to the skin. The type decides which members are
    // read and whether an atlas region is needed: regions and meshes need one, the others do not.
    bool ReadAttachment(SkSkeletonData& data, SkSkin& skin, int slotIndex, const char* key,
                        json_object* map)
    {
        const std::string where = "attachment " + std::string(key);
        if (!IsType(map, json_type_object)) return Bad(where + " is not an object");
        std::string type, nameField, path;
        bool hasType = false, hasName = false, hasPath = false;
        if (!String(map, "type", type, hasType, where) || !String(map, "name", nameField, hasName, where) ||
            !String(map, "path", path, hasPath, where))
            return false;
        if (!hasType) type = "region";
        // The key is what the attachment is looked up by, while path names the atlas region. Path
        // falls back to "name" and then to the key: key "arm" with "name" set to "arm2" and no
        // "path" is found as "arm" but drawn from the region "arm2".
        if (!hasPath) path = hasName ? nameField : std::string(key);
        auto attachment = std::make_unique<SkAttachment>();
        attachment->name = key;
        attachment->path = path;
        if (type == "region") {
            attachment->kind = SK_ATTACHMENT_REGION;
            if (!BindRegion(*attachment)) return false;
            SkAttachment& a = *attachment;
            // Width and height default to 32 before scaling, so with a scale of 0.5 a region
            // without a size becomes 16 by 16.
            if (!Float(map, "x", 0, a.x, where) || !Float(map, "y", 0, a.y, where) ||
                !Float(map, "rotation", 0, a.rotation, where) ||
                !Float(map, "scaleX", 1, a.scaleX, where) || !Float(map, "scaleY", 1, a.scaleY, where) ||
                !Float(map, "width", 32, a.width, where) || !Float(map, "height", 32, a.height, where))
                return false;
            a.x *= m_scale;
            a.y *= m_scale;
            a.width *= m_scale;
            a.height *= m_scale;
            // These two run last because they work on the attachment itself, whose region,
            // placement and scaled size must be final by then.
            SkRegion_SetUVs(a);
            SkRegion_UpdateOffset(a);
        } else if (type == "mesh" || type == "skinnedmesh" || type == "weightedmesh") {
            attachment->kind = SK_ATTACHMENT_MESH;
            // The region is bound first because ReadMesh ends by updating the texture coordinates
            // of the attachment.
            if (!BindRegion(*attachment) || !ReadMesh(data, *attachment, map, where)) return false;
        } else if (type == "boundingbox") {
            attachment->kind = SK_ATTACHMENT_BOUNDING_BOX;
            if (!ReadBoundingBox(data, *attachment, map, where)) return false;
        } else if (type == "path") {
            attachment->kind = SK_ATTACHMENT_PATH;
            SkAttachment& a = *attachment;
            if (!ReadBoundingBox(data, a, map, where) || !Bool(map, "closed", false, a.closed, where) ||
                !Bool(map, "constantSpeed", true, a.constantSpeed, where) || !Floats(map, "lengths", a.lengths, where))
                return false;
            // The lengths belong to the path's vertices, which were scaled while being read, so
            // they must be scaled by the same factor.
            for (float& length : a.lengths) length *= m_scale;
        } else if (type == "point") {
            attachment->kind = SK_ATTACHMENT_POINT;
            SkAttachment& a = *attachment;
            if (!Float(map, "x", 0, a.x, where) || !Float(map, "y", 0, a.y, where) ||
                !Float(map, "rotation", 0, a.rotation, where))
                return false;
            a.x *= m_scale;
            a.y *= m_scale;
        } else if (type == "clipping") {
            attachment->kind = SK_ATTACHMENT_CLIPPING;
            SkAttachment& a = *attachment;
            std::string end;
            bool hasEnd = false;
            if (!ReadBoundingBox(data, a, map, where) || !String(map, "end", end, hasEnd, where)) return false;
            // The length counts x and y separately, so half of it is the number of corners. The
            // limit can be tested only after ReadBoundingBox has set it.
            if (a.worldVerticesLength / 2 > SK_MAX_CLIP_VERTICES)
                return Bad(where + ": a clipping polygon of more than " + std::to_string(SK_MAX_CLIP_VERTICES) +
                           " vertices");
            // Without "end" the attachment keeps the endSlot value it was constructed with. A name
            // that matches no slot is an error, not an open end.
            if (hasEnd) {
                auto it = m_slots.find(end);
                if (it == m_slots.end()) return Bad(where + ": end slot not found: " + end);
                a.endSlot = it->second;
            }
        } else {
            return true;  // kinds this kit does not know
        }
        // Reached only for fully read attachments of a known type; ownership passes to the skin.
        skin.AddAttachment(slotIndex, std::move(attachment));
        return true;
    }

    // Links the attachment to its region by path. The pointer refers into the atlas and carries no
    // ownership.
    bool BindRegion(SkAttachment& attachment)
    {
        auto it = m_regions.find(attachment.path);
        if (it == m_regions.end()) return Bad("region not found in the atlas: " + attachment.path);
        attachment.region = it->second;
        return true;
    }

    // Vertices of count points: plain x, y pairs, or weighted (per point a
    // bone count, then bone index, x, y, weight for each bone).
    bool ReadVertices(const SkSkeletonData& data, SkAttachment& a, const std::vector<float>& raw,
                      size_t count, const std::string& where)
    {
        // Two values per point in both layouts, because it describes the computed positions and
        // not the stored data. The callers bound count, so the conversion to int fits.
        a.worldVerticesLength = int(count * 2);
        a.bones.clear();
        a.vertices.clear();
        // The size alone tells the layouts apart. A weighted point with at least one bone takes 5
        // or more values, while a plain point takes exactly 2.
        if (raw.size() == count * 2) {
            a.vertices = raw;
            for (float& v : a.vertices) v *= m_scale;
            return true;
        }
        const size_t boneCount = data.bones.size();
        size_t i = 0;
        // Splits the mixed list in two: bones receives each point's bone count followed by its
        // indices, and vertices receives x, y and weight for each bone. With scale 0.5, one point
        // given as 1, 0, 10, 20, 1 becomes bones {1, 0} and vertices {5, 10, 1}.
        for (size_t v = 0; v < count; ++v) {
            if (i >= raw.size()) return Bad(where + ": too few vertices");
            const float n = raw[i++];
            // Counts and indices arrive as floats, so they must be whole numbers in range before
            // they are converted.
            if (!(n >= 0 && n <= float(boneCount)) || n != std::floor(n))
                return Bad(where + ": bad bone count in the vertices");
            const size_t bones = size_t(n);
            // i is at most raw.size() here, so the subtraction cannot wrap. Passing this test
            // covers the reads of the inner loop, which takes four values per bone.
            if (raw.size() - i < bones * 4) return Bad(where + ": too few vertices");
            a.bones.push_back(int(bones));
            for (size_t k = 0; k < bones; ++k, i += 4) {
                const float bone = raw[i];
                if (!(bone >= 0 && bone < float(boneCount)) || bone != std::floor(bone))
                    return Bad(where + ": vertex bone index out of range");
                a.bones.push_back(int(bone));
                a.vertices.push_back(raw[i + 1] * m_scale);
                a.vertices.push_back(raw[i + 2] * m_scale);
                // The weight is a share and not a distance, so it is the one value of the three
                // left unscaled.
                a.vertices.push_back(raw[i + 3]);
            }
        }
        // Leftover values mean that the point count and the list disagree, so the data would have
        // been split at the wrong places.
        if (i != raw.size()) return Bad(where + ": too many vertices");
        return true;
    }

    // Takes the number of vertices from the uvs, two values each, and checks the triangles and the
    // vertex list against it.
    bool ReadMesh(const SkSkeletonData& data, SkAttachment& a, json_object* map, const std::string& where)
    {
        std::vector<float> triangles, raw;
        if (!Floats(map, "uvs", a.regionUVs, where) || !Floats(map, "triangles", triangles, where) ||
            !Floats(map, "vertices", raw, where))
            return false;
        if (a.regionUVs.size() % 2) return Bad(where + ": odd number of uvs");
        const size_t count = a.regionUVs.size() / 2;
        // Exactly 65536 is still allowed, because the highest index is then 65535, the largest
        // that uint16_t holds.
        if (count > kMaxMeshVertices) return Bad(where + ": too many vertices for 16-bit indices");
        if (triangles.size() % 3) return Bad(where + ": triangle indices are not a multiple of 3");
        a.triangles.reserve(triangles.size());
        for (float t : triangles) {
            // Whole numbers of this size are exact in a float, so nothing is lost by reading the
            // indices through Floats. For a mesh without vertices any index is out of range.
            if (!(t >= 0 && t < float(count)) || t != std::floor(t))
                return Bad(where + ": triangle index out of range");
            a.triangles.push_back(uint16_t(t));
        }
        if (!ReadVertices(data, a, raw, count, where)) return false;
        // Comes last because it works on the complete attachment, with its region bound and
        // regionUVs filled.
        SkMesh_UpdateUVs(a);
        return true;
    }

    // Reads a bare outline of vertices. Paths and clipping polygons use it too, for the part they
    // share with bounding boxes.
    bool ReadBoundingBox(const SkSkeletonData& data, SkAttachment& a, json_object* map,
                         const std::string& where)
    {
        std::vector<float> raw;
        if (!Floats(map, "vertices", raw, where)) return false;
        int vertexCount = -1;
        if (!Int(map, "vertexCount", -1, vertexCount, where)) return false;
        // Without a count the list must be plain pairs, and the count is half its size; 8 values
        // make 4 points. Weighted vertices therefore need an explicit "vertexCount", since their
        // size does not reveal it.
        if (vertexCount < 0) {
            if (raw.size() % 2) return Bad(where + ": odd number of vertex values");
            vertexCount = int(raw.size() / 2);
        }
        // A point takes at least one value in either layout, so a larger count can never be met.
        // Refusing it here also keeps a huge count from being doubled and converted to int in
        // ReadVertices.
        if (size_t(vertexCount) > raw.size()) return Bad(where + ": too few vertices");
        return ReadVertices(data, a, raw, size_t(vertexCount), where);
    }

    // Reads the event definitions, whose values serve as defaults for the keys in
    // ReadEventTimeline.
    bool ReadEvents(SkSkeletonData& data, json_object* events)
    {
        if (!events) return true;
        if (!IsType(events, json_type_object)) return Bad("\"events\" is not an object");
        bool ok = true;
        ForEachMember(events, [&](const char* name, json_object* map) {
            const std::string where = "event " + std::string(name);
            auto event = std::make_unique<SkEventData>();
            event->name = name;
            // Null is let through: the reads below then find no members, and the event gets 0, 0
            // and no string.
            if (map && !IsType(map, json_type_object)) return ok = Bad(where + " is not an object");
            ok = Int(map, "int", 0, event->intValue, where) &&
                 Float(map, "float", 0, event->floatValue, where) &&
                 String(map, "string", event->stringValue, event->hasString, where);
            if (ok) {
                // Must precede the move, which leaves event null. The pointer put in the map
                // remains valid because the object itself stays where it is.
                m_events.emplace(event->name, event.get());
                data.events.push_back(std::move(event));
            }
            return ok;
        });
        return ok;
    }

    // The key array of a timeline with its times checked; nullptr-safe.
    bool Keys(json_object* keys, const std::string& where, size_t& count)
    {
        // Checks only that there is an array and reports its length. The times are checked key by
        // key in KeyTime.
        if (!IsType(keys, json_type_array)) return Bad(where + " is not an array");
        count = json_object_array_length(keys);
        return true;
    }

    // Reads what the timeline kinds have in common, the time and the curve, and appends one entry
    // each to times and curves. Timeline readers call it first for each key and then append their
    // own values, so key i has the same index in all of these lists.
    bool KeyTime(json_object* key, SkTimeline& timeline, const std::string& where)
    {
        if (!IsType(key, json_type_object)) return Bad(where + ": a key is not an object");
        json_object* value = Member(key, "time");
        double t = 0;
        if (value) {
            if (!IsNumber(value)) return Bad(where + ": key time is not a number");
            t = json_object_get_double(value);
        }
        // An absent time counts as 0. The negated test refuses NaN together with negative and
        // oversized times.
        if (!(t >= 0 && t <= kMaxKeyTime)) return Bad(where + ": key time out of range");
        // Compared as floats, the form in which times are stored, so rounding cannot produce a
        // decreasing sequence. Equal times are allowed.
        if (!timeline.times.empty() && float(t) < timeline.times.back())
            return Bad(where + ": key times out of order");
        timeline.times.push_back(float(t));
        json_object* curve = Member(key, "curve");
        uint8_t kind = SK_CURVE_LINEAR;
        float controls[4] = {0, 0, 1, 1};
        // Any string other than "stepped" leaves the curve linear, as does an absent curve.
        if (IsType(curve, json_type_string)) {
            if (Text(curve) == "stepped") kind = SK_CURVE_STEPPED;
        } else if (IsType(curve, json_type_array)) {
            // [cx1, cy1, cx2, cy2]
            if (json_object_array_length(curve) != 4) return Bad(where + ": a curve needs 4 values");
            for (size_t i = 0; i < 4; ++i) {
                json_object* c = json_object_array_get_idx(curve, i);
                // A non-number is turned into NAN so that one test below refuses both wrong types
                // and values beyond the float range.
                controls[i] = IsNumber(c) ? float(json_object_get_double(c)) : NAN;
                if (!std::isfinite(controls[i])) return Bad(where + ": bad curve value");
            }
            kind = SK_CURVE_BEZIER;
        } else if (curve) {
            // cx1 as "curve", the others as "c2", "c3", "c4"
            if (!Float(key, "curve", 0, controls[0], where) || !Float(key, "c2", 0, controls[1], where) ||
                !Float(key, "c3", 1, controls[2], where) || !Float(key, "c4", 1, controls[3], where))
                return false;
            kind = SK_CURVE_BEZIER;
        }
        const size_t index = timeline.curves.size();
        timeline.curves.push_back(kind);
        // Samples take no memory until the first Bezier key. From then on each key owns a block of
        // SK_CURVE_SAMPLES * 2 floats, used or not, so a block is found by key index alone. If the
        // first two keys are linear and the third is Bezier, the resize creates three blocks, and
        // only the last one is sampled.
        if (kind == SK_CURVE_BEZIER || !timeline.curveSamples.empty()) {
            timeline.curveSamples.resize((index + 1) * SK_CURVE_SAMPLES * 2, 0.0f);
            if (kind == SK_CURVE_BEZIER)
                SkCurve_Sample(controls[0], controls[1], controls[2], controls[3],
                               &timeline.curveSamples[index * SK_CURVE_SAMPLES * 2]);
        }
        return true;
    }

    // Reads one timeline of a bone. Rotation stores one value per key; translation, scale and
    // shear store an x and y pair.
    bool ReadBoneTimeline(SkAnimation& animation, int bone, const char* type, json_object* keys,
                          const std::string& where)
    {
        SkTimeline timeline;
        timeline.target = bone;
        const char* xName = "x";
        const char* yName = "y";
        float def = 0, scale = 1;
        if (std::string_view(type) == "rotate") {
            timeline.kind = SK_TIMELINE_ROTATE;
        } else if (std::string_view(type) == "translate") {
            timeline.kind = SK_TIMELINE_TRANSLATE;
            scale = m_scale;
        } else if (std::string_view(type) == "scale") {
            timeline.kind = SK_TIMELINE_SCALE;
            // A scale key that omits an axis means factor 1 on it, while an omitted offset or
            // shear means 0.
            def = 1;
        } else if (std::string_view(type) == "shear") {
            timeline.kind = SK_TIMELINE_SHEAR;
        } else {
            // Returns before the keys are looked at, so the contents of an unknown timeline cannot
            // make the load fail.
            return true;  // other bone timelines are not played here
        }
        size_t n = 0;
        if (!Keys(keys, where, n)) return false;
        for (size_t i = 0; i < n; ++i) {
            json_object* key = json_object_array_get_idx(keys, i);
            if (!KeyTime(key, timeline, where)) return false;
            float a = 0, b = 0;
            if (timeline.kind == SK_TIMELINE_ROTATE) {
                if (!Float(key, "angle", 0, a, where)) return false;
                timeline.values.push_back(a);
                continue;
            }
            if (!Float(key, xName, def, a, where) || !Float(key, yName, def, b, where)) return false;
            timeline.values.push_back(a * scale);
            timeline.values.push_back(b * scale);
        }
        Add(animation, std::move(timeline));
        return true;
    }

    // Reads one timeline of a slot. Colour keys add four values each; attachment keys add one
    // entry to names and one to hasName. Other types are skipped without looking at their keys.
    bool ReadSlotTimeline(SkAnimation& animation, int slot, const char* type, json_object* keys,
                          const std::string& where)
    {
        SkTimeline timeline;
        timeline.target = slot;
        if (std::string_view(type) == "attachment") {
            timeline.kind = SK_TIMELINE_ATTACHMENT;
        } else if (std::string_view(type) == "color") {
            timeline.kind = SK_TIMELINE_COLOR;
        } else {
            return true;
        }
        size_t n = 0;
        if (!Keys(keys, where, n)) return false;
        for (size_t i = 0; i < n; ++i) {
            json_object* key = json_object_array_get_idx(keys, i);
            if (!KeyTime(key, timeline, where)) return false;
            if (timeline.kind == SK_TIMELINE_COLOR) {
                // Reset for each key, so a key without a colour means opaque white and does not
                // repeat the previous key.
                float rgba[4] = {1, 1, 1, 1};
                if (!Color(key, "color", rgba, where)) return false;
                timeline.values.insert(timeline.values.end(), rgba, rgba + 4);
                continue;
            }
            std::string name;
            bool has = false;
            if (!String(key, "name", name, has, where)) return false;
            timeline.names.push_back(std::move(name));
            // Kept beside the name so that a key without "name", or with a null one, remains
            // distinct from a key that gives a text.
            timeline.hasName.push_back(has ? 1 : 0);
        }
        Add(animation, std::move(timeline));
        return true;
    }

    // Reads the animation's single event timeline, with one SkEvent per key.
    bool ReadEventTimeline(const SkSkeletonData&, SkAnimation& animation, json_object* keys,
                           const std::string& where)
    {
        SkTimeline timeline;
        timeline.kind = SK_TIMELINE_EVENT;
        size_t n = 0;
        if (!Keys(keys, where, n)) return false;
        for (size_t i = 0; i < n; ++i) {
            json_object* key = json_object_array_get_idx(keys, i);
            if (!KeyTime(key, timeline, where)) return false;
            std::string name;
            bool has = false;
            if (!String(key, "name", name, has, where)) return false;
            auto found = m_events.find(name);
            const SkEventData* eventData = found == m_events.end() ? nullptr : found->second;
            if (!eventData) return Bad(where + ": event not found: " + name);
            SkEvent event;
            // Points at the definition owned by data.events, so the event is usable only as long
            // as the skeleton data lives.
            event.data = eventData;
            // Copied from the timeline rather than read again, so both hold the same rounded
            // float, including 0 when the key has no time.
            event.time = timeline.times.back();
            // The number and the integer fall back to the definition. The string does not: without
            // one, the event has hasString false and an empty text, and the definition's string
            // must be reached through data.
            if (!Int(key, "int", eventData->intValue, event.intValue, where) ||
                !Float(key, "float", eventData->floatValue, event.floatValue, where) ||
                !String(key, "string", event.stringValue, event.hasString, where))
                return false;
            timeline.events.push_back(std::move(event));
        }
        Add(animation, std::move(timeline));
        return true;
    }

    // Draw-order keys: each lists slots with how far they move from their
    // setup place ("offsets": [{"slot", "offset"}], in setup order); the
    // other slots keep their order in the places left. No offsets: setup.
    bool ReadDrawOrderTimeline(const SkSkeletonData& data, SkAnimation& animation, json_object* keys,
                               const std::string& where)
    {
        // Each key stores a list in which entry p is the slot drawn at place p, or an empty list
        // for the setup order.
        SkTimeline timeline;
        timeline.kind = SK_TIMELINE_DRAW_ORDER;
        size_t n = 0;
        if (!Keys(keys, where, n)) return false;
        const int slotCount = int(data.slots.size());
        for (size_t i = 0; i < n; ++i) {
            json_object* key = json_object_array_get_idx(keys, i);
            if (!KeyTime(key, timeline, where)) return false;
            json_object* offsets = Member(key, "offsets");
            std::vector<int> order;
            if (offsets) {
                if (!IsType(offsets, json_type_array)) return Bad(where + ": \"offsets\" is not an array");
                // -1 marks a place not yet taken. An "offsets" array without entries is different
                // from an absent one: it yields the setup order written out in full.
                order.assign(size_t(slotCount), -1);
                std::vector<int> unchanged;
                int original = 0;
                const size_t m = json_object_array_length(offsets);
                for (size_t j = 0; j < m; ++j) {
                    json_object* entry = json_object_array_get_idx(offsets, j);
                    if (!IsType(entry, json_type_object)) return Bad(where + ": an offset is not an object");
                    std::string slotName;
                    bool has = false;
                    int offset = 0;
                    if (!String(entry, "slot", slotName, has, where) || !Int(entry, "offset", 0, offset, where))
                        return false;
                    auto it = m_slots.find(slotName);
                    if (!has || it == m_slots.end()) return Bad(where + ": slot not found: " + slotName);
                    const int slot = it->second;
                    // original is the next slot not yet dealt with, and it only moves forward. A
                    // slot listed twice or out of order would lie behind it, so this test catches
                    // both.
                    if (slot < original) return Bad(where + ": offsets out of slot order");
                    while (original < slot) unchanged.push_back(original++);
                    // Added in 64 bits, since an extreme offset from the file could overflow an
                    // int before the range test.
                    const int64_t place = int64_t(original) + offset;
                    if (place < 0 || place >= slotCount || order[size_t(place)] != -1)
                        return Bad(where + ": offset of slot " + slotName + " out of range");
                    order[size_t(place)] = original++;
                }
                while (original < slotCount) unchanged.push_back(original++);
                // Fills the free places from the back with the untouched slots. With 4 slots and
                // slot 1 moved by 2, place 3 holds slot 1 and unchanged is {0, 2, 3}, giving {0,
                // 2, 3, 1}. Each slot went either to a place or to unchanged, so there are exactly
                // as many left as free places and back() never meets an empty vector.
                for (size_t p = order.size(); p-- > 0;)
                    if (order[p] == -1) {
                        order[p] = unchanged.back();
                        unchanged.pop_back();
                    }
            }
            timeline.drawOrders.push_back(std::move(order));
        }
        Add(animation, std::move(timeline));
        return true;
    }

    // Stores two values per key, the mix and the bend direction as 1 or -1. The target is the
    // constraint's index in the sorted list.
    bool ReadIkTimeline(SkAnimation& animation, int constraint, json_object* keys, const std::string& where)
    {
        SkTimeline timeline;
        timeline.kind = SK_TIMELINE_IK;
        timeline.target = constraint;
        size_t n = 0;
        if (!Keys(keys, where, n)) return false;
        for (size_t i = 0; i < n; ++i) {
            json_object* key = json_object_array_get_idx(keys, i);
            if (!KeyTime(key, timeline, where)) return false;
            float mix = 1;
            bool bendPositive = true;
            if (!Float(key, "mix", 1, mix, where) || !Bool(key, "bendPositive", true, bendPositive, where))
                return false;
            timeline.values.push_back(mix);
            timeline.values.push_back(bendPositive ? 1.0f : -1.0f);
        }
        Add(animation, std::move(timeline));
        return true;
    }

    // Deform keys of one attachment: "vertices" holds offsets from the
    // setup vertices starting at "offset"; the rest are 0 (no "vertices":
    // the setup shape).
    bool ReadDeformTimeline(SkAnimation& animation, int slot, const SkAttachment& attachment, json_object* keys,
                            const std::string& where)
    {
        SkTimeline timeline;
        timeline.kind = SK_TIMELINE_DEFORM;
        timeline.target = slot;
        // Refers to the attachment owned by the skin inside the same skeleton data.
        timeline.attachment = &attachment;
        timeline.stride = SkVertices_DeformLength(attachment);
        // This also guards the unsigned conversion below, where a negative length would become a
        // huge stride.
        if (timeline.stride <= 0) return Bad(where + ": the attachment has no vertices to deform");
        const size_t stride = size_t(timeline.stride);
        size_t n = 0;
        if (!Keys(keys, where, n)) return false;
        std::vector<float> offsets;
        for (size_t i = 0; i < n; ++i) {
            json_object* key = json_object_array_get_idx(keys, i);
            if (!KeyTime(key, timeline, where)) return false;
            int start = 0;
            if (!Int(key, "offset", 0, start, where) || !Floats(key, "vertices", offsets, where)) return false;
            // The tests run in this order so that stride minus start cannot wrap: start is known
            // to lie between 0 and stride before it is subtracted.
            if (start < 0 || size_t(start) > stride || offsets.size() > stride - size_t(start))
                return Bad(where + ": more offsets than the attachment has vertex values");
            const size_t base = timeline.values.size();
            // Every key holds the whole shape: a short text of many keys
            // on a big mesh must not take all memory.
            if (base + stride > kMaxDeformValues) return Bad(where + ": too many deform keys for the mesh's size");
            timeline.values.resize(base + stride, 0.0f);
            // The resize has already set the key to zero, so only the given range is written. With
            // stride 8, offset 2, scale 0.5 and values 4 and -4, the key becomes 0, 0, 2, -2, 0,
            // 0, 0, 0.
            for (size_t j = 0; j < offsets.size(); ++j)
                timeline.values[base + size_t(start) + j] = offsets[j] * m_scale;
        }
        Add(animation, std::move(timeline));
        return true;
    }

    // Walks three levels of names, skin, slot and attachment, down to the key arrays. It needs the
    // skins to be loaded, since each timeline is tied to one particular attachment and takes its
    // size from it.
    bool ReadDeforms(const SkSkeletonData& data, SkAnimation& animation, json_object* skins, const std::string& where)
    {
        if (!IsType(skins, json_type_object)) return Bad(where + ": \"deform\" is not an object");
        bool ok = true;
        ForEachMember(skins, [&](const char* skinName, json_object* slotsMap) {
            const SkSkin* skin = data.FindSkin(skinName);
            // Unlike unknown timeline types, which are skipped, a name that cannot be resolved at
            // any of the three levels fails the load.
            if (!skin) return ok = Bad(where + ": skin not found: " + skinName);
            if (!IsType(slotsMap, json_type_object))
                return ok = Bad(where + ": skin " + skinName + " is not an object");
            ForEachMember(slotsMap, [&](const char* slotName, json_object* attachments) {
                auto it = m_slots.find(slotName);
                if (it == m_slots.end()) return ok = Bad(where + ": slot not found: " + slotName);
                if (!IsType(attachments, json_type_object))
                    return ok = Bad(where + ": slot " + slotName + " is not an object");
                ForEachMember(attachments, [&](const char* attachmentName, json_object* keys) {
                    const SkAttachment* attachment = skin->GetAttachment(it->second, attachmentName);
                    if (!attachment) return ok = Bad(where + ": attachment not found: " + attachmentName);
                    ok = ReadDeformTimeline(animation, it->second, *attachment, keys,
                                            where + ", deform " + slotName + " " + attachmentName);
                    return ok;
                });
                return ok;
            });
            return ok;
        });
        return ok;
    }

    // Reads one timeline of a path constraint: one value per key for position and spacing, and
    // rotate and translate mix as a pair for mix. ReadAnimation must have set m_pathData before,
    // because the unit of the values depends on the constraint.
    bool ReadPathTimeline(SkAnimation& animation, int constraint, const char* type, json_object* keys,
                          const std::string& where)
    {
        SkTimeline timeline;
        timeline.target = constraint;
        const std::string_view kind(type);
        if (kind == "position") timeline.kind = SK_TIMELINE_PATH_POSITION;
        else if (kind == "spacing") timeline.kind = SK_TIMELINE_PATH_SPACING;
        else if (kind == "mix") timeline.kind = SK_TIMELINE_PATH_MIX;
        else return true;  // other keys are not played here
        const SkPathConstraintData& data = m_pathData->pathConstraints[size_t(constraint)];
        float scale = 1;
        // Follows the rule in ReadPaths: distances are scaled and percentages are not. Mix values
        // skip this, as they leave the loop through the continue.
        if (timeline.kind == SK_TIMELINE_PATH_POSITION && data.positionMode == SK_POSITION_FIXED) scale = m_scale;
        if (timeline.kind == SK_TIMELINE_PATH_SPACING && data.spacingMode != SK_SPACING_PERCENT) scale = m_scale;
        size_t n = 0;
        if (!Keys(keys, where, n)) return false;
        for (size_t i = 0; i < n; ++i) {
            json_object* key = json_object_array_get_idx(keys, i);
            if (!KeyTime(key, timeline, where)) return false;
            float a = 0, b = 0;
            if (timeline.kind == SK_TIMELINE_PATH_MIX) {
                if (!Float(key, "rotateMix", 1, a, where) || !Float(key, "translateMix", 1, b, where)) return false;
                timeline.values.push_back(a);
                timeline.values.push_back(b);
                continue;
            }
            if (!Float(key, kind == "position" ? "position" : "spacing", 0, a, where)) return false;
            timeline.values.push_back(a * scale);
        }
        Add(animation, std::move(timeline));
        return true;
    }

    // Every timeline reader ends here. Timelines without keys are dropped, so a stored timeline
    // has at least one key and its first and last times may be read without a test.
    static void Add(SkAnimation& animation, SkTimeline&& timeline)
    {
        if (timeline.times.empty()) return;
        // KeyTime keeps the times in ascending order, so the last one is the timeline's end. The
        // animation lasts as long as its longest timeline.
        animation.duration = std::max(animation.duration, timeline.times.back());
        animation.timelines.push_back(std::move(timeline));
    }

    // Reads the optional animations, a map from name to content. It runs last because the
    // timelines refer to bones, slots, constraints, events and attachments.
    bool ReadAnimations(SkSkeletonData& data, json_object* animations)
    {
        if (!animations) return true;
        if (!IsType(animations, json_type_object)) return Bad("\"animations\" is not an object");
        bool ok = true;
        ForEachMember(animations, [&](const char* name, json_object* map) {
            ok = ReadAnimation(data, name, map);
            return ok;
        });
        return ok;
    }

    // Collects the timelines of one animation in a fixed order of sections, which is also their
    // order in the timelines list. It is handed to data only at the end, so an animation that
    // fails halfway never appears there.
    bool ReadAnimation(SkSkeletonData& data, const char* name, json_object* map)
    {
        const std::string where = "animation " + std::string(name);
        if (!IsType(map, json_type_object)) return Bad(where + " is not an object");
        auto animation = std::make_unique<SkAnimation>();
        animation->name = name;
        bool ok = true;
        if (json_object* bones = Member(map, "bones")) {
            if (!IsType(bones, json_type_object)) return Bad(where + ": \"bones\" is not an object");
            ForEachMember(bones, [&](const char* boneName, json_object* timelines) {
                auto it = m_bones.find(boneName);
                if (it == m_bones.end()) return ok = Bad(where + ": bone not found: " + boneName);
                if (!IsType(timelines, json_type_object))
                    return ok = Bad(where + ": bone " + boneName + " is not an object");
                ForEachMember(timelines, [&](const char* type, json_object* keys) {
                    ok = ReadBoneTimeline(*animation, it->second, type, keys,
                                          where + ", bone " + boneName + " " + type);
                    return ok;
                });
                return ok;
            });
            // The walk above stops silently on failure, so the flag must be tested before the next
            // section, which would otherwise go on reading.
            if (!ok) return false;
        }
        if (json_object* slots = Member(map, "slots")) {
            if (!IsType(slots, json_type_object)) return Bad(where + ": \"slots\" is not an object");
            ForEachMember(slots, [&](const char* slotName, json_object* timelines) {
                auto it = m_slots.find(slotName);
                if (it == m_slots.end()) return ok = Bad(where + ": slot not found: " + slotName);
                if (!IsType(timelines, json_type_object))
                    return ok = Bad(where + ": slot " + slotName + " is not an object");
                ForEachMember(timelines, [&](const char* type, json_object* keys) {
                    ok = ReadSlotTimeline(*animation, it->second, type, keys,
                                          where + ", slot " + slotName + " " + type);
                    return ok;
                });
                return ok;
            });
            if (!ok) return false;
        }
        if (json_object* events = Member(map, "events"))
            if (!ReadEventTimeline(data, *animation, events, where + ", events")) return false;
        if (json_object* ik = Member(map, "ik")) {
            if (!IsType(ik, json_type_object)) return Bad(where + ": \"ik\" is not an object");
            ForEachMember(ik, [&](const char* constraintName, json_object* keys) {
                // Looked up after the constraint list was sorted, so the index stays right for the
                // lifetime of the data.
                const int index = data.FindIkConstraintIndex(constraintName);
                if (index < 0) return ok = Bad(where + ": IK constraint not found: " + constraintName);
                ok = ReadIkTimeline(*animation, index, keys, where + ", IK " + constraintName);
                return ok;
            });
            if (!ok) return false;
        }
        json_object* paths = Member(map, "path");
        // Two spellings are accepted. The second is tried only if the first is absent or null, so
        // the members of both are never merged; the deform and draw order sections below work the
        // same way.
        if (!paths) paths = Member(map, "paths");
        if (paths) {
            if (!IsType(paths, json_type_object)) return Bad(where + ": \"path\" is not an object");
            // Set before the walk because ReadPathTimeline gets only an index and needs the
            // constraint's modes to choose the scale.
            m_pathData = &data;
            ForEachMember(paths, [&](const char* constraintName, json_object* timelines) {
                const int index = data.FindPathConstraintIndex(constraintName);
                if (index < 0) return ok = Bad(where + ": path constraint not found: " + constraintName);
                if (!IsType(timelines, json_type_object))
                    return ok = Bad(where + ": path " + constraintName + " is not an object");
                ForEachMember(timelines, [&](const char* type, json_object* keys) {
                    ok = ReadPathTimeline(*animation, index, type, keys,
                                          where + ", path " + constraintName + " " + type);
                    return ok;
                });
                return ok;
            });
            if (!ok) return false;
        }
        json_object* deform = Member(map, "deform");
        if (!deform) deform = Member(map, "ffd");
        if (deform && !ReadDeforms(data, *animation, deform, where)) return false;
        json_object* drawOrder = Member(map, "drawOrder");
        if (!drawOrder) drawOrder = Member(map, "draworder");
        if (drawOrder && !ReadDrawOrderTimeline(data, *animation, drawOrder, where + ", draw order"))
            return false;
        data.animations.push_back(std::move(animation));
        return true;
    }
};

}  // namespace

// Returns null with error set on failure, and leaves error empty on success. The atlas member is
// dereferenced, so it must be set before the call, and it has to outlive the returned data.
std::unique_ptr<SkSkeletonData> SkSkeletonJson::ReadSkeletonData(const char* text, int length)
{
    error.clear();
    // A null text is accepted only with length 0, in which case it is parsed as an empty string.
    if (length < 0 || (!text && length > 0)) {
        error = "no skeleton text";
        return nullptr;
    }
    JsonTokener* tokener = JsonTokener_Create();
    // Declared before the reader and held until return, because the reader walks this tree. It
    // frees the tree on each of the exits below, including the one for a parse error.
    JsonTree tree;
    tree.root = JsonTokener_ParseText(tokener, text ? text : "", length);
    // Both values must be copied out before the tokener is destroyed on the line after them, since
    // the error message needs them.
    const int parseError = tokener->error;
    const int offset = tokener->charOffset;
    JsonTokener_Destroy(tokener);
    if (parseError != JSON_ERROR_SUCCESS) {
        error = std::string("bad JSON at byte ") + std::to_string(offset) + ": " +
                JsonTokener_ErrorText(parseError);
        return nullptr;
    }
    Reader reader(*atlas, scale);
    // A fresh Reader for each call keeps names and errors of an earlier skeleton out of this one.
    std::unique_ptr<SkSkeletonData> data = reader.Read(tree.root);
    if (!data) error = reader.error.empty() ? "bad skeleton" : reader.error;
    return data;
}
