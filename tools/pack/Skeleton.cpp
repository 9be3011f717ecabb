/*
 * Turns a rig written in JSON, with an optional look that fills in colours and texts, into
 * skeleton JSON and a painted atlas page. Skeleton_Pack reads the files and hands their text to
 * Skeleton_PackText, which parses it and runs one CBuilder. Build first gathers the bone, slot and
 * part tables, has RigArt_Paint draw the pictures, and only then writes skins and animations,
 * because those check their names against the tables. The input trees are only read; what goes
 * into the result is a copy or newly made. Failures travel up as false with a message, which the
 * outer levels prefix with where it happened.
 */
#include "pack/Skeleton.h"

#include <json-c/json.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "pack/RigArt.h"

namespace pack {

// Named rather than anonymous: the packer's sources are compiled together.
namespace rig_skeleton {

namespace fs = std::filesystem;

// Owns a JSON value.
struct Json {
    // One owned reference, given back by the destructor. Copying is disabled because two owners
    // would release it twice; code that hands the value on must set this to null.
    json_object* v = nullptr;
    Json() = default;
    explicit Json(json_object* o) : v(o) {}
    Json(const Json&) = delete;
    Json& operator=(const Json&) = delete;
    ~Json() { if (v) json_object_put(v); }
};

// The result is borrowed from o. Null stands for a missing key, for a parent that is null or not
// an object, and for a JSON null, so calls can be chained without checks between them.
json_object* Get(json_object* o, const char* key)
{
    json_object* v = nullptr;
    return o && json_object_is_type(o, json_type_object) && json_object_object_get_ex(o, key, &v) ? v : nullptr;
}

bool IsObject(json_object* o) { return o && json_object_is_type(o, json_type_object); }
bool IsArray(json_object* o) { return o && json_object_is_type(o, json_type_array); }
bool IsNumber(json_object* o)
{
    return o && (json_object_is_type(o, json_type_double) || json_object_is_type(o, json_type_int));
}

// Calls f(key, value) for each member in order while it returns true;
// false when some call did.
template <class F>
bool ForEach(json_object* o, F f)
{
    // Anything but an object, null included, counts as having no members. Optional groups can
    // therefore be walked without asking whether they exist.
    if (!IsObject(o)) return true;
    // The next entry is read after f returns, so f must not add or delete members of the object
    // being walked.
    for (lh_entry* e = lh_table_head(json_object_get_object(o)); e; e = lh_entry_next(e))
        if (!f(static_cast<const char*>(lh_entry_k(e)), static_cast<json_object*>(lh_entry_v(e)))) return false;
    return true;
}

// A deep copy; json-c's own copy keeps the members' order.
json_object* Copy(json_object* o)
{
    // json-c refuses to copy into a pointer that is not null at the start.
    json_object* out = nullptr;
    // json-c represents a JSON null as a null pointer, so a null member is copied as null.
    if (!o) return nullptr;
    json_object_deep_copy(o, &out, nullptr);
    return out;
}

bool ReadText(const std::string& path, std::string& out)
{
    // Binary mode keeps the bytes as they are on disk. When the file cannot be opened, out is left
    // untouched.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// The caller owns the result. Null means a parse error, but also the valid text "null"; callers
// test with IsObject, which turns both away.
json_object* Parse(const std::string& text)
{
    json_tokener* t = json_tokener_new();
    json_object* o = json_tokener_parse_ex(t, text.c_str(), int(text.size()));
    // Text that ends in the middle of a value reports "continue" rather than success, so it is
    // rejected as well.
    const bool ok = json_tokener_get_error(t) == json_tokener_success;
    json_tokener_free(t);
    if (!ok && o) {
        json_object_put(o);
        o = nullptr;
    }
    return o;
}

// Good for a single Build: the tables are filled by appending, so a second run on the same object
// would list skins and bones twice. Both trees are borrowed and have to outlive it.
class CBuilder {
public:
    CBuilder(json_object* rig, json_object* look, int width, int height)
        : m_rig(rig), m_look(look), m_width(width), m_height(height)
    {
    }

    // Writes to out only after every step has succeeded, so a failed build leaves it as it was.
    bool Build(SkeletonPack& out, std::string& error)
    {
        if (!IsArray(Get(m_rig, "bones")) || !IsArray(Get(m_rig, "slots")) || !IsObject(Get(m_rig, "parts")) ||
            !IsObject(Get(m_rig, "attachments")) || !IsObject(Get(m_rig, "animations")))
            return Fail(error, "a rig needs bones, slots, parts, attachments and animations");
        // Skins are optional; without them the output has just the default skin, and no part may
        // vary by skin.
        if (json_object* skins = Get(m_rig, "skins"); IsArray(skins))
            for (size_t k = 0; k < json_object_array_length(skins); ++k)
                m_skins.push_back(json_object_get_string(json_object_array_get_idx(skins, k)));
        // Has to come before Skins and Animations, which reject slots and bones that are not in
        // these tables.
        ReadBones();
        if (m_bones.empty()) return Fail(error, "a rig needs a root bone");
        std::vector<RigPart> pictures;
        if (!ReadParts(pictures, error)) return false;
        const double scale = IsNumber(Get(m_rig, "paint_scale")) ? json_object_get_double(Get(m_rig, "paint_scale")) : 1;
        RigAtlas atlas;
        if (!RigArt_Paint(pictures, scale, atlas, error)) return false;

        // Adding a child hands its ownership to the parent, so releasing root also releases
        // whatever has been attached to it.
        Json root(json_object_new_object());
        json_object* skeleton = json_object_new_object();
        json_object_object_add(skeleton, "width", json_object_new_int(m_width));
        json_object_object_add(skeleton, "height", json_object_new_int(m_height));
        json_object_object_add(root.v, "skeleton", skeleton);
        // The rig still owns its own nodes. Attaching them here without a copy would have both
        // trees release them.
        json_object_object_add(root.v, "bones", Copy(Get(m_rig, "bones")));
        json_object_object_add(root.v, "slots", Copy(Get(m_rig, "slots")));
        json_object* skins = nullptr;
        if (!Skins(skins, error)) return false;
        json_object_object_add(root.v, "skins", skins);
        json_object* animations = nullptr;
        if (!Animations(animations, error)) return false;
        json_object_object_add(root.v, "animations", animations);

        // The returned text belongs to root.v and ends with it when Build returns.
        out.json = json_object_to_json_string_ext(root.v, JSON_C_TO_STRING_PLAIN);
        out.atlas = std::move(atlas.text);
        out.page = std::move(atlas.png);
        out.pageWidth = atlas.width;
        out.pageHeight = atlas.height;
        return true;
    }

private:
    // What attachments need to know about a part once it is painted: its size as the rig gives it,
    // before paint_scale, and whether there is one picture per skin.
    struct Part {
        double width = 1, height = 1;
        bool perSkin = false;
    };

    // Always returns false, so a caller can report and leave in one statement. The message is
    // built before error is assigned, which lets it contain the old error.
    static bool Fail(std::string& error, const std::string& what) { return error = what, false; }

    void ReadBones()
    {
        json_object* bones = Get(m_rig, "bones");
        for (size_t k = 0; k < json_object_array_length(bones); ++k) {
            json_object* b = json_object_array_get_idx(bones, k);
            // Bones keep the rig's order, since the first one is taken as the root. Entries
            // without a name are left out.
            if (json_object* name = Get(b, "name")) m_bones.push_back(json_object_get_string(name));
        }
        json_object* slots = Get(m_rig, "slots");
        for (size_t k = 0; k < json_object_array_length(slots); ++k) {
            json_object* s = json_object_array_get_idx(slots, k);
            json_object* name = Get(s, "name");
            if (!name) continue;
            json_object* attachment = Get(s, "attachment");
            // A slot that shows nothing at setup is stored with an empty text instead of being
            // skipped, because the presence of the name is what makes a slot known later.
            m_slotSetup[json_object_get_string(name)] = attachment ? json_object_get_string(attachment) : "";
        }
    }

    // A value of a part: "$key" is the look's, an object gives one per skin.
    bool Resolve(json_object* v, const std::string& skin, std::string& out, std::string& error)
    {
        // With the skin "red", {"red": "$main"} first yields "$main", and the second call then
        // looks up "main" in the look.
        if (IsObject(v)) {
            json_object* one = Get(v, skin.c_str());
            if (!one) return Fail(error, "a part has no value for the skin " + skin);
            return Resolve(one, skin, out, error);
        }
        if (!v || !json_object_is_type(v, json_type_string)) return Fail(error, "a part's value is not a text");
        out = json_object_get_string(v);
        // Only one step of lookup: the look's value is taken literally, even if it starts with "$"
        // itself, and it must be a text, not an object by skin.
        if (!out.empty() && out[0] == '$') {
            json_object* l = Get(m_look, out.c_str() + 1);
            if (!l || !json_object_is_type(l, json_type_string)) return Fail(error, "the look has no " + out.substr(1));
            out = json_object_get_string(l);
        }
        return true;
    }

    // Fills pictures with what is to be painted and m_parts with what attachments look up. A part
    // gives one picture, or one per skin.
    bool ReadParts(std::vector<RigPart>& pictures, std::string& error)
    {
        return ForEach(Get(m_rig, "parts"), [&](const char* name, json_object* desc) {
            json_object* size = Get(desc, "size");
            if (!IsArray(size) || json_object_array_length(size) != 2)
                return Fail(error, std::string("the part ") + name + " needs a size");
            Part part;
            part.width = json_object_get_double(json_object_array_get_idx(size, 0));
            part.height = json_object_get_double(json_object_array_get_idx(size, 1));
            // A first pass over the values, since a single object among them decides how many
            // pictures the whole part needs.
            for (const char* group : {"colours", "texts"})
                ForEach(Get(desc, group), [&](const char*, json_object* value) {
                    if (IsObject(value)) part.perSkin = true;
                    return true;
                });
            if (part.perSkin && m_skins.empty())
                return Fail(error, std::string("the part ") + name + " differs by skin in a rig without skins");
            // The one empty skin makes the loop below run once for a part that does not vary. With
            // skins red and blue, a varying part "hat" becomes "hat_red" and "hat_blue", even if
            // only one of its colours differs.
            const std::vector<std::string> skins = part.perSkin ? m_skins : std::vector<std::string>{""};
            for (const std::string& skin : skins) {
                RigPart p;
                p.name = part.perSkin ? std::string(name) + "_" + skin : std::string(name);
                json_object* shape = Get(desc, "shape");
                p.shape = shape ? json_object_get_string(shape) : "";
                p.width = part.width;
                p.height = part.height;
                // Colours and texts are resolved alike, each into its own map. The capture into =
                // into is needed because C++17 lambdas cannot capture a structured binding
                // directly.
                for (auto [group, into] : {std::pair{"colours", &p.colours}, std::pair{"texts", &p.texts}})
                    if (!ForEach(Get(desc, group), [&, into = into](const char* key, json_object* value) {
                            return Resolve(value, skin, (*into)[key], error);
                        }))
                        return Fail(error, p.name + ": " + error);
                // Numbers do not vary by skin and never come from the look; a value that is not a
                // number is passed over.
                ForEach(Get(desc, "numbers"), [&](const char* key, json_object* value) {
                    if (IsNumber(value)) p.numbers[key] = json_object_get_double(value);
                    return true;
                });
                pictures.push_back(p);
            }
            m_parts[name] = part;
            return true;
        });
    }

    // The attachment as the skeleton text gives it, showing the picture.
    json_object* Attachment(json_object* desc, const std::string& picture, const Part* part)
    {
        // The caller owns the new object. Every member of the description is carried over except
        // "part", which only this packer understands.
        json_object* a = json_object_new_object();
        ForEach(desc, [&](const char* key, json_object* value) {
            if (std::string(key) != "part") json_object_object_add(a, key, Copy(value));
            return true;
        });
        // Added after the copying, so it replaces a "path" that the rig may have given.
        if (!picture.empty()) json_object_object_add(a, "path", json_object_new_string(picture.c_str()));
        json_object* type = Get(desc, "type");
        // An attachment without a type counts as a region.
        const bool region = !type || std::string(json_object_get_string(type)) == "region";
        if (region && part) {
            // The part's size is only a default: a region with its own width but no height keeps
            // that width and takes the part's height.
            if (!Get(desc, "width")) json_object_object_add(a, "width", json_object_new_double(part->width));
            if (!Get(desc, "height")) json_object_object_add(a, "height", json_object_new_double(part->height));
        }
        return a;
    }

    // Takes ownership of the attachment. The slot's object is made on first use, so slots without
    // attachments do not appear in a skin.
    static void Add(json_object* skin, const char* slot, const char* key, json_object* attachment)
    {
        json_object* s = Get(skin, slot);
        if (!s) {
            s = json_object_new_object();
            json_object_object_add(skin, slot, s);
        }
        json_object_object_add(s, key, attachment);
    }

    bool Skins(json_object*& out, std::string& error)
    {
        out = json_object_new_object();
        json_object* defaultSkin = json_object_new_object();
        json_object_object_add(out, "default", defaultSkin);
        std::vector<json_object*> named;
        for (const std::string& skin : m_skins) {
            // named runs parallel to m_skins, so index k means the same skin in both. The pointers
            // are borrowed from out.
            named.push_back(json_object_new_object());
            json_object_object_add(out, skin.c_str(), named.back());
        }
        return ForEach(Get(m_rig, "attachments"), [&](const char* slot, json_object* keys) {
            if (!m_slotSetup.count(slot)) return Fail(error, std::string("attachments for the unknown slot ") + slot);
            return ForEach(keys, [&](const char* key, json_object* desc) {
                json_object* partName = Get(desc, "part");
                // Without a part there is no picture, so the description is passed on with neither
                // a path nor a default size.
                if (!partName) {
                    Add(defaultSkin, slot, key, Attachment(desc, "", nullptr));
                    return true;
                }
                const std::string picture = json_object_get_string(partName);
                auto part = m_parts.find(picture);
                if (part == m_parts.end())
                    return Fail(error, std::string("the attachment ") + key + " shows the unknown part " + picture);
                if (!part->second.perSkin) {
                    Add(defaultSkin, slot, key, Attachment(desc, picture, &part->second));
                    return true;
                }
                // Each skin gets the same key with its own picture, and the first skin's picture
                // also goes into the default skin. For "hat" with red and blue, default and red
                // show "hat_red" and blue shows "hat_blue". Attachment is called anew for each
                // place because every parent needs an object of its own.
                for (size_t k = 0; k < m_skins.size(); ++k) {
                    const std::string one = picture + "_" + m_skins[k];
                    Add(named[k], slot, key, Attachment(desc, one, &part->second));
                    if (k == 0) Add(defaultSkin, slot, key, Attachment(desc, one, &part->second));
                }
                return true;
            });
        });
    }

    // Keys with "frame" become keys with "time" in seconds.
    bool Keys(json_object* keys, double offset, double length, json_object* into, const std::string& where,
              std::string& error)
    {
        // Appends to into instead of replacing it, so an animation's own keys and several strokes
        // can gather in one list.
        if (!IsArray(keys)) return Fail(error, where + " is not a list of keys");
        for (size_t k = 0; k < json_object_array_length(keys); ++k) {
            json_object* key = json_object_array_get_idx(keys, k);
            json_object* frame = Get(key, "frame");
            if (!IsNumber(frame)) return Fail(error, where + " has a key without a frame");
            // The offset is where a stroke starts: frame 3 of a stroke at 12 becomes frame 15, and
            // its time is 15 / kRigFramesPerSecond.
            const double f = offset + json_object_get_double(frame);
            // Both ends are allowed. The check is made after shifting, so a stroke that starts too
            // late to finish within the animation is an error, not cut off.
            if (f < 0 || f > length) return Fail(error, where + " has a key outside the animation");
            json_object* out = json_object_new_object();
            json_object_object_add(out, "time", json_object_new_double(f / kRigFramesPerSecond));
            ForEach(key, [&](const char* name, json_object* value) {
                if (std::string(name) != "frame") json_object_object_add(out, name, Copy(value));
                return true;
            });
            json_object_array_add(into, out);
        }
        return true;
    }

    static void SortByTime(json_object* keys)
    {
        // The comparison receives pointers to the array's elements, hence the extra level of
        // indirection. Keys with equal times have no promised order.
        json_object_array_sort(keys, [](const void* a, const void* b) {
            const double ta = json_object_get_double(Get(*static_cast<json_object* const*>(a), "time"));
            const double tb = json_object_get_double(Get(*static_cast<json_object* const*>(b), "time"));
            return ta < tb ? -1 : ta > tb ? 1 : 0;
        });
    }

    // Timelines of one group ("bones" or "slots") of one animation: the
    // animation's own keys and its strokes', by owner and type.
    bool Timelines(json_object* anim, const char* group, double length, json_object* out, const std::string& where,
                   std::string& error)
    {
        // Merges one set of timelines into out, shifted by offset. Lists that already exist are
        // extended, so keys for the same owner and type end up together whichever source they came
        // from.
        auto take = [&](json_object* owners, double offset) {
            return ForEach(owners, [&](const char* owner, json_object* types) {
                if (!IsObject(types)) return Fail(error, where + ": " + owner + " is not an object");
                json_object* mine = Get(out, owner);
                if (!mine) {
                    mine = json_object_new_object();
                    json_object_object_add(out, owner, mine);
                }
                return ForEach(types, [&](const char* type, json_object* keys) {
                    json_object* list = Get(mine, type);
                    if (!list) {
                        list = json_object_new_array();
                        json_object_object_add(mine, type, list);
                    }
                    return Keys(keys, offset, length, list, where + ", " + owner + " " + type, error);
                });
            });
        };
        if (json_object* own = Get(anim, group); own && !take(own, 0)) return false;
        // A stroke is a set of timelines played at several places: with "at" [0, 20], its key at
        // frame 5 appears at frames 5 and 25. The list of places is required even if the strokes
        // have nothing for this group.
        if (json_object* strokes = Get(anim, "strokes")) {
            json_object* at = Get(strokes, "at");
            if (!IsArray(at)) return Fail(error, where + ": strokes need \"at\"");
            if (json_object* keys = Get(strokes, group))
                for (size_t k = 0; k < json_object_array_length(at); ++k)
                    if (!take(keys, json_object_get_double(json_object_array_get_idx(at, k)))) return false;
        }
        // Sorting waits until everything is merged, since strokes are appended after the
        // animation's own keys and "at" may be in any order.
        ForEach(out, [](const char*, json_object* types) {
            return ForEach(types, [](const char*, json_object* keys) {
                SortByTime(keys);
                return true;
            });
        });
        return true;
    }

    // A key at time 0 for a timeline that an animation lacks: no turn, no shift, scale 1, opaque
    // white, or the slot's setup attachment. The last branch takes whatever type is left, so a new
    // timeline type needs a branch of its own.
    static json_object* SetupKey(const std::string& type, const std::string& attachment)
    {
        json_object* k = json_object_new_object();
        json_object_object_add(k, "time", json_object_new_double(0));
        if (type == "rotate") {
            json_object_object_add(k, "angle", json_object_new_double(0));
        } else if (type == "translate") {
            json_object_object_add(k, "x", json_object_new_double(0));
            json_object_object_add(k, "y", json_object_new_double(0));
        } else if (type == "scale") {
            json_object_object_add(k, "x", json_object_new_double(1));
            json_object_object_add(k, "y", json_object_new_double(1));
        } else if (type == "color") {
            json_object_object_add(k, "color", json_object_new_string("ffffffff"));
        } else {  // attachment
            // An empty name is written as JSON null, meaning that the slot shows nothing.
            json_object_object_add(k, "name", attachment.empty() ? nullptr : json_object_new_string(attachment.c_str()));
        }
        return k;
    }

    // Finds the child or makes an empty one. The result is borrowed from o, which owns it either
    // way.
    static json_object* Member(json_object* o, const std::string& key)
    {
        json_object* m = Get(o, key.c_str());
        if (!m) {
            m = json_object_new_object();
            json_object_object_add(o, key.c_str(), m);
        }
        return m;
    }

    // Works in two passes because the gaps can only be filled once all animations are known. If
    // "walk" rotates "arm" and "idle" does not, "idle" gets an "arm" rotate timeline with a single
    // key of angle 0.
    bool Animations(json_object*& out, std::string& error)
    {
        // Each animation's own timelines first, then what any of them keys.
        struct Built {
            std::string name;
            double length = 0;
            // These own the timelines until the second pass moves them into the output.
            Json bones{json_object_new_object()}, slots{json_object_new_object()};
        };
        // Held by pointer because Json can be neither copied nor moved, and so neither can Built.
        std::vector<std::unique_ptr<Built>> built;
        // Each pair is an owner and a timeline type used by at least one animation; the sets drop
        // repeats.
        std::set<std::pair<std::string, std::string>> boneTypes, slotTypes;
        // Build has already refused a rig without bones, so there is a first one.
        const std::string root = m_bones.front();
        const bool ok = ForEach(Get(m_rig, "animations"), [&](const char* name, json_object* anim) {
            const std::string where = std::string("animation ") + name;
            json_object* length = Get(anim, "length");
            // Lengths are in frames. At least one frame keeps the root's two keys, added below, at
            // different times.
            if (!IsNumber(length) || json_object_get_double(length) < 1)
                return Fail(error, where + " needs a length of at least one frame");
            auto b = std::make_unique<Built>();
            b->name = name;
            b->length = json_object_get_double(length);
            if (!Timelines(anim, "bones", b->length, b->bones.v, where, error) ||
                !Timelines(anim, "slots", b->length, b->slots.v, where, error))
                return false;
            const bool bonesOk = ForEach(b->bones.v, [&](const char* bone, json_object* types) {
                if (std::find(m_bones.begin(), m_bones.end(), bone) == m_bones.end())
                    return Fail(error, where + " keys the unknown bone " + bone);
                // The root's rotate timeline is written below and would replace keys given here.
                if (bone == root) return Fail(error, where + " keys the root, which holds the animation's length");
                return ForEach(types, [&](const char* type, json_object*) {
                    boneTypes.insert({bone, type});
                    return true;
                });
            });
            // Slots are looked at only when the bones passed, so the first error message survives.
            const bool slotsOk = bonesOk && ForEach(b->slots.v, [&](const char* slot, json_object* types) {
                if (!m_slotSetup.count(slot)) return Fail(error, where + " keys the unknown slot " + slot);
                return ForEach(types, [&](const char* type, json_object*) {
                    slotTypes.insert({slot, type});
                    return true;
                });
            });
            if (!slotsOk) return false;
            built.push_back(std::move(b));
            return true;
        });
        if (!ok) return false;
        // Made only after every animation has been accepted, so the error return above has nothing
        // to release.
        out = json_object_new_object();
        for (auto& b : built) {
            for (const auto& [bone, type] : boneTypes) {
                json_object* mine = Member(b->bones.v, bone);
                // Only a missing timeline is added; one that the animation has keeps its keys.
                if (!Get(mine, type.c_str())) {
                    json_object* list = json_object_new_array();
                    json_object_array_add(list, SetupKey(type, ""));
                    json_object_object_add(mine, type.c_str(), list);
                }
            }
            for (const auto& [slot, type] : slotTypes) {
                json_object* mine = Member(b->slots.v, slot);
                if (!Get(mine, type.c_str())) {
                    json_object* list = json_object_new_array();
                    // The slot was checked in the first pass, so the lookup finds an existing
                    // entry. Only an attachment timeline uses the name passed here.
                    json_object_array_add(list, SetupKey(type, m_slotSetup[slot]));
                    json_object_object_add(mine, type.c_str(), list);
                }
            }
            // The root, never animated, holds the length: still keys at 0 and at the end.
            json_object* rootKeys = json_object_new_array();
            json_object_array_add(rootKeys, SetupKey("rotate", ""));
            json_object* last = SetupKey("rotate", "");
            // Replaces the time 0 that SetupKey wrote. An animation of 30 frames ends at 30 /
            // kRigFramesPerSecond, even if its last visible key comes earlier.
            json_object_object_add(last, "time", json_object_new_double(b->length / kRigFramesPerSecond));
            json_object_array_add(rootKeys, last);
            json_object_object_add(Member(b->bones.v, root), "rotate", rootKeys);

            json_object* anim = json_object_new_object();
            json_object_object_add(anim, "bones", b->bones.v);
            // anim owns the object now; without clearing the pointer, Built's destructor would
            // release it a second time.
            b->bones.v = nullptr;
            json_object_object_add(anim, "slots", b->slots.v);
            b->slots.v = nullptr;
            json_object_object_add(out, b->name.c_str(), anim);
        }
        return true;
    }

    // Both are borrowed from the caller and never changed here.
    json_object* m_rig;
    json_object* m_look;
    int m_width, m_height;
    std::vector<std::string> m_skins, m_bones;
    // Slot name to the attachment it shows at setup, empty for none. It also serves as the list of
    // known slots.
    std::map<std::string, std::string> m_slotSetup;
    std::map<std::string, Part> m_parts;
};

} // namespace rig_skeleton

bool Skeleton_PackText(const std::string& rigText, const std::string& lookText, int width, int height,
                       SkeletonPack& out, std::string& error)
{
    using namespace rig_skeleton;
    // Declared before the builder and so destroyed after it, which keeps the borrowed trees alive
    // throughout the build.
    Json rig(Parse(rigText));
    if (!IsObject(rig.v)) return error = "the rig is not a JSON object", false;
    // An empty text means an empty look, which is enough for a rig that uses no "$key" values.
    Json look(lookText.empty() ? json_object_new_object() : Parse(lookText));
    if (!IsObject(look.v)) return error = "the look is not a JSON object", false;
    CBuilder builder(rig.v, look.v, width, height);
    return builder.Build(out, error);
}

// Accepts two kinds of file: a rig itself, or a small file whose "rig" names another file and
// whose "look" supplies the values for it. Several sprites can share one rig that way.
bool Skeleton_Pack(const SpriteEntry& sprite, SkeletonPack& out, std::string& error)
{
    using namespace rig_skeleton;
    const std::string where = "sprites.json: " + sprite.name + ": ";
    std::string text, rigText, lookText;
    if (!ReadText(sprite.rig, text)) return error = where + "cannot read the rig " + sprite.rig, false;
    Json file(Parse(text));
    if (!IsObject(file.v)) return error = where + sprite.rig + " is not a JSON object", false;
    if (json_object* base = Get(file.v, "rig")) {
        // The path is taken relative to the file that names it, not to the working directory.
        const fs::path path = fs::path(sprite.rig).parent_path() / json_object_get_string(base);
        if (!ReadText(path.string(), rigText)) return error = where + "cannot read the rig " + path.string(), false;
        // The look goes back to text because Skeleton_PackText takes text. If it is absent,
        // lookText stays empty and stands for an empty look.
        if (json_object* look = Get(file.v, "look")) lookText = json_object_to_json_string(look);
    } else {
        rigText = text;
    }
    // The pixel size in the output comes from the sprite's manifest entry, not from the rig.
    if (!Skeleton_PackText(rigText, lookText, sprite.width, sprite.height, out, error))
        return error = where + error, false;
    return true;
}

} // namespace pack
