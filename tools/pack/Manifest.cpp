/*
 * Reads a folder of JSON files into one Manifest and refuses it with a message at the first
 * mistake. Manifest_Load parses the main files, and a reader per kind turns their entries into
 * records through small typed getters. Paths, page groups and spoken texts are then filled in,
 * rooms and the optional code and shaders are added, and the lists are sorted by index. Names that
 * point to other records are checked last, once every list is complete. Failures are returned as
 * false with the message set, often in one statement through the comma operator.
 */
#include "pack/Manifest.h"

#include "pack/Art.h"
#include "pack/Art_Controls.h"
#include "pack/Art_Crew.h"
#include "pack/Art_Facilities.h"
#include "pack/Art_Interface.h"
#include "pack/Art_Markers.h"
#include "pack/ArtGlyphs.h"
#include "pack/Art_Pages.h"
#include "pack/Art_Scenery.h"
#include "pack/Art_Snow.h"

#include <json-c/json.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace pack {

namespace {

namespace fs = std::filesystem;

// Owns a parsed JSON document.
struct Doc {
    // Values fetched from the tree are borrowed from this root, so the Doc must outlive them. Hand
    // it on by reference, as a copy would release the same tree twice.
    json_object* root = nullptr;
    ~Doc() { if (root) json_object_put(root); }
};

// The root is stored before its type is tested, so a document of the wrong type is still released
// by the Doc. Only an object passes, because the getters below look up keys.
bool LoadDoc(const fs::path& path, Doc& doc, std::string& error)
{
    doc.root = json_object_from_file(path.c_str());
    if (!doc.root || !json_object_is_type(doc.root, json_type_object)) {
        error = path.string() + ": not a readable JSON object (" + json_util_get_last_err() + ")";
        return false;
    }
    return true;
}

// A key that is missing and a key written as null both come back as null, so callers treat them
// alike.
json_object* Field(json_object* o, const char* key)
{
    json_object* v = nullptr;
    return json_object_object_get_ex(o, key, &v) ? v : nullptr;
}

// A value of another type gives the fallback and is not converted: a name written as 12 counts as
// not given.
std::string Str(json_object* o, const char* key, const std::string& fallback = "")
{
    json_object* v = Field(o, key);
    return v && json_object_is_type(v, json_type_string) ? json_object_get_string(v) : fallback;
}

// json-c keeps 1 and 1.0 as different types, and both must count as numbers here.
bool IsNumber(json_object* v)
{
    return v && (json_object_is_type(v, json_type_int) || json_object_is_type(v, json_type_double));
}

double Num(json_object* o, const char* key, double fallback)
{
    json_object* v = Field(o, key);
    return IsNumber(v) ? json_object_get_double(v) : fallback;
}

// Takes only true and false; a 1 or 0 gives the fallback.
bool Bool(json_object* o, const char* key, bool fallback)
{
    json_object* v = Field(o, key);
    return v && json_object_is_type(v, json_type_boolean) ? json_object_get_boolean(v) : fallback;
}

// A two-number array such as a size or an origin.
bool Pair(json_object* o, const char* key, int& a, int& b)
{
    json_object* v = Field(o, key);
    if (!v || !json_object_is_type(v, json_type_array) || json_object_array_length(v) != 2) return false;
    json_object* x = json_object_array_get_idx(v, 0);
    json_object* y = json_object_array_get_idx(v, 1);
    // Both numbers are checked before either is stored. Callers that ignore the result, as for
    // "origin", "border" and "window", rely on this to keep their defaults.
    if (!IsNumber(x) || !IsNumber(y)) return false;
    a = json_object_get_int(x);
    b = json_object_get_int(y);
    return true;
}

// A four-number array: a rectangle as x, y, width, height.
bool Quad(json_object* o, const char* key, int& a, int& b, int& c, int& d)
{
    json_object* v = Field(o, key);
    if (!v || !json_object_is_type(v, json_type_array) || json_object_array_length(v) != 4) return false;
    int* out[4] = {&a, &b, &c, &d};
    // Numbers are stored as they are checked, so a bad third one leaves the first two changed. The
    // callers must give up on false.
    for (size_t k = 0; k < 4; ++k) {
        json_object* n = json_object_array_get_idx(v, k);
        if (!IsNumber(n)) return false;
        *out[k] = json_object_get_int(n);
    }
    return true;
}

// Accepts only a JSON integer from 0 to 32767; 5.0 is refused. There is no default, so each record
// has to state its index.
bool Index(json_object* o, int& index)
{
    json_object* v = Field(o, "index");
    if (!v || !json_object_is_type(v, json_type_int)) return false;
    index = json_object_get_int(v);
    return index >= 0 && index < 32768;
}

// Sorts the flat "art" object into texts and numbers by value type, and drops values of other
// types. Without an "art" object the style stays empty, which CheckReferences later refuses for a
// background, and for a sprite that has no rig.
ArtDesc ReadArt(json_object* o)
{
    ArtDesc art;
    json_object* a = Field(o, "art");
    if (!a || !json_object_is_type(a, json_type_object)) return art;
    json_object_object_foreach(a, key, value)
    {
        if (json_object_is_type(value, json_type_string)) art.texts[key] = json_object_get_string(value);
        else if (IsNumber(value)) art.numbers[key] = json_object_get_double(value);
    }
    art.style = art.Text("style");
    return art;
}

// The entries of a list field; false when the field is missing.
bool Entries(json_object* root, const char* key, std::vector<json_object*>& out)
{
    // Appends to the output without clearing it, so a vector used for several lists must be
    // emptied in between. Items that are not objects are skipped without a message.
    json_object* list = Field(root, key);
    if (!list || !json_object_is_type(list, json_type_array)) return false;
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
        json_object* e = json_object_array_get_idx(list, i);
        if (e && json_object_is_type(e, json_type_object)) out.push_back(e);
    }
    return true;
}

// Works on any record with a name and an index. An insert into a set reports false when the value
// is already there, which is how a repeat is found. Sorting by index and lookup by name both count
// on this having passed.
template <class T>
bool CheckUnique(const std::vector<T>& items, const std::string& kind, std::string& error)
{
    std::set<int> indexes;
    std::set<std::string> names;
    for (const T& t : items) {
        if (t.name.empty()) return error = kind + ": an entry without a name", false;
        if (!indexes.insert(t.index).second)
            return error = kind + ": index " + std::to_string(t.index) + " given twice", false;
        if (!names.insert(t.name).second) return error = kind + ": name " + t.name + " given twice", false;
    }
    return true;
}

// Turns each entry into one sprite, or into a numbered family with one sprite per language. Common
// fields are read and checked first, since the family members start as copies of them.
bool ReadSprites(json_object* root, Manifest& m, std::string& error)
{
    std::vector<json_object*> list;
    if (!Entries(root, "sprites", list)) return error = "sprites.json: no \"sprites\" list", false;
    for (json_object* e : list) {
        SpriteEntry s;
        s.name = Str(e, "name");
        if (!Index(e, s.index) || !Pair(e, "size", s.width, s.height) || s.width < 1 || s.height < 1 ||
            s.width > 4096 || s.height > 4096)
            return error = "sprites.json: " + s.name + " needs an index and a size of 1 to 4096", false;
        s.frames = int(Num(e, "frames", 1));
        if (s.frames < 1 || s.frames > 256) return error = "sprites.json: " + s.name + " has a bad frame count", false;
        // The origin is optional: when it is missing or malformed, the record keeps its default.
        Pair(e, "origin", s.xOrigin, s.yOrigin);
        s.alone = Bool(e, "alone", false);
        if (json_object* mask = Field(e, "mask")) {
            // A rectangle or a list of them, each four numbers inside the picture.
            auto rect = [&](json_object* v, SpriteEntry::Rect& r) {
                if (!v || !json_object_is_type(v, json_type_array) || json_object_array_length(v) != 4) return false;
                int* out[4] = {&r.left, &r.top, &r.right, &r.bottom};
                for (size_t k = 0; k < 4; ++k) {
                    json_object* n = json_object_array_get_idx(v, k);
                    if (!IsNumber(n)) return false;
                    *out[k] = json_object_get_int(n);
                }
                // The right and bottom edges are inclusive. In a picture 32 wide, right may be at
                // most 31, and left equal to right is a column one pixel wide.
                return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom && r.right < s.width &&
                       r.bottom < s.height;
            };
            SpriteEntry::Rect r;
            // A "box" wins over "rects" when both are given. Only the list form marks the mask as
            // precise.
            if (json_object* box = Field(mask, "box")) {
                if (!rect(box, r)) return error = "sprites.json: " + s.name + " has a mask box outside its picture", false;
                s.maskRects.push_back(r);
            } else if (json_object* rects = Field(mask, "rects"); rects && json_object_is_type(rects, json_type_array)) {
                for (size_t k = 0; k < json_object_array_length(rects); ++k) {
                    if (!rect(json_object_array_get_idx(rects, k), r))
                        return error = "sprites.json: " + s.name + " has a mask rectangle outside its picture", false;
                    s.maskRects.push_back(r);
                }
                s.maskPrecise = true;
            }
            // Catches an empty "rects" list as well as a mask that has neither key.
            if (s.maskRects.empty()) return error = "sprites.json: " + s.name + " has a mask without a box or rects", false;
        }
        s.art = ReadArt(e);
        // Still relative to the content folder here; Manifest_Load makes it a full path later.
        s.rig = Str(e, "rig");
        const int languages = int(Num(e, "languages", 0));
        // A family numbered from "first" (0 unless given).
        const int first = int(Num(e, "first", 0));
        // Without a family the entry is complete as it stands, and braces in its name are kept.
        if (languages <= 0) {
            m.sprites.push_back(s);
            continue;
        }
        const std::string pattern = s.name;
        const size_t at = pattern.find("{n}");
        if (at == std::string::npos) return error = "sprites.json: " + pattern + " needs {n} in its name", false;
        // "labels": the sprite's words in each language, in language order.
        json_object* labels = Field(e, "labels");
        // The label count must match exactly, because the loop below picks the label by the
        // language number.
        if (labels && (!json_object_is_type(labels, json_type_array) ||
                       json_object_array_length(labels) != size_t(languages)))
            return error = "sprites.json: " + pattern + " needs one label per language", false;
        // Indexes run on from the entry's own, while the names count from "first". With index 40,
        // first 1 and 3 languages, "spr_x_{n}" gives spr_x_1 to spr_x_3 at 40 to 42. The indexes
        // in between must be left free by other entries.
        for (int n = 0; n < languages; ++n) {
            SpriteEntry one = s;
            one.index = s.index + n;
            one.name = pattern.substr(0, at) + std::to_string(first + n) + pattern.substr(at + 3);
            // Labels of a language with a font of its own are drawn in it.
            if (labels) one.art.numbers["language"] = n;
            if (labels) {
                json_object* label = json_object_array_get_idx(labels, size_t(n));
                if (!label || !json_object_is_type(label, json_type_string))
                    return error = "sprites.json: " + one.name + " has a label that is not a text", false;
                one.art.texts["text"] = json_object_get_string(label);
            }
            // "fit": "words": each language's picture as much wider or
            // narrower than the first language's as its words are (the
            // pause menu's mouse areas follow the pictures' widths).
            if (labels && n > 0 && one.art.Text("fit") == "words") {
                // The first label was checked as a text in the round for n = 0, so it can be read
                // directly here. Measuring starts from the shared entry so that nothing of the
                // current language slips into the base width.
                SpriteEntry firstLanguage = s;
                firstLanguage.art.numbers["language"] = 0;
                firstLanguage.art.texts["text"] = json_object_get_string(json_object_array_get_idx(labels, 0));
                const int base = Art_LabelWidth(firstLanguage), words = Art_LabelWidth(one);
                // When either text has no measured width there is no ratio to use, and the
                // declared width stays.
                if (base > 0 && words > 0) {
                    // A picture 100 wide and 30 high, whose words grow from 50 to 75, becomes 150
                    // wide. The limits there are 60, twice the height, and 2048.
                    one.width = std::clamp(int(std::lround(double(s.width) * words / base)), 2 * s.height, 2048);
                    // The origin is moved to the middle of the new width, 75 for a picture 150
                    // wide, whatever the entry gave.
                    one.xOrigin = one.width / 2;
                }
            }
            m.sprites.push_back(one);
        }
    }
    // Checked after the families are unfolded, so a family member that runs into another sprite's
    // index or name is found too.
    return CheckUnique(m.sprites, "sprites.json", error);
}

bool ReadBackgrounds(json_object* root, Manifest& m, std::string& error)
{
    std::vector<json_object*> list;
    if (!Entries(root, "backgrounds", list)) return error = "backgrounds.json: no \"backgrounds\" list", false;
    for (json_object* e : list) {
        BackgroundEntry b;
        b.name = Str(e, "name");
        // The order of the tests matters: the size is compared only after Pair has filled it in.
        if (!Index(e, b.index) || !Pair(e, "size", b.width, b.height) || b.width < 1 || b.height < 1 ||
            b.width > 4096 || b.height > 4096)
            return error = "backgrounds.json: " + b.name + " needs an index and a size of 1 to 4096", false;
        b.art = ReadArt(e);
        m.backgrounds.push_back(b);
    }
    return CheckUnique(m.backgrounds, "backgrounds.json", error);
}

bool ReadFonts(json_object* root, Manifest& m, std::string& error)
{
    std::vector<json_object*> list;
    if (!Entries(root, "fonts", list)) return error = "fonts.json: no \"fonts\" list", false;
    for (json_object* e : list) {
        FontEntry f;
        f.name = Str(e, "name");
        f.file = Str(e, "file");
        f.size = int(Num(e, "size", 12));
        f.bold = Bool(e, "bold", false);
        f.italic = Bool(e, "italic", false);
        if (!Index(e, f.index) || f.file.empty() || f.size < 4 || f.size > 200)
            return error = "fonts.json: " + f.name + " needs an index, a file and a size of 4 to 200", false;
        m.fonts.push_back(f);
    }
    // The ranges stand beside the font list, not inside a font, and so are shared by all fonts.
    json_object* ranges = Field(root, "ranges");
    if (!ranges || !json_object_is_type(ranges, json_type_array)) return error = "fonts.json: no \"ranges\"", false;
    for (size_t i = 0; i < json_object_array_length(ranges); ++i) {
        json_object* r = json_object_array_get_idx(ranges, i);
        if (!r || !json_object_is_type(r, json_type_array) || json_object_array_length(r) != 2)
            return error = "fonts.json: a range is not [first, last]", false;
        const int first = json_object_get_int(json_object_array_get_idx(r, 0));
        const int last = json_object_get_int(json_object_array_get_idx(r, 1));
        // The upper limit matches the rasteriser, which stores a character in 16 bits. Both ends
        // are included, so a range of one character repeats the same number.
        if (first < 1 || last < first || last > 0xFFFF) return error = "fonts.json: a range is out of order", false;
        m.glyphRanges.emplace_back(first, last);
    }
    return CheckUnique(m.fonts, "fonts.json", error);
}

bool ReadSounds(json_object* root, Manifest& m, std::string& error)
{
    std::vector<json_object*> list;
    if (!Entries(root, "sounds", list)) return error = "sounds.json: no \"sounds\" list", false;
    for (json_object* e : list) {
        SoundEntry s;
        s.name = Str(e, "name");
        s.voice = Str(e, "voice");
        s.seconds = Num(e, "seconds", 1.0);
        s.volume = Num(e, "volume", 1.0);
        s.loop = Bool(e, "loop", false);
        s.level = Num(e, "level", 0.0);
        // Written as a negated "in range" test so that a NaN, for which every comparison is false,
        // is refused as well. The level and the window below use the same form.
        if (!Index(e, s.index) || s.voice.empty() || !(s.seconds > 0 && s.seconds <= 120))
            return error = "sounds.json: " + s.name + " needs an index, a voice and 0 to 120 seconds", false;
        if (!(s.level >= -40 && s.level <= 20))
            return error = "sounds.json: " + s.name + " needs a level of -40 to 20 dB", false;
        if (s.voice == "speech") {
            // The default of -1 fails the check below, so a speech sound has to name its line,
            // while the rate may be left out.
            s.line = int(Num(e, "line", -1));
            s.rate = int(Num(e, "rate", 175));
            json_object* window = Field(e, "window");
            if (!window || !json_object_is_type(window, json_type_array) || json_object_array_length(window) != 2)
                return error = "sounds.json: " + s.name + " needs a window of two lengths", false;
            s.windowMin = json_object_get_double(json_object_array_get_idx(window, 0));
            s.windowMax = json_object_get_double(json_object_array_get_idx(window, 1));
            if (s.line < 0 || s.line > 20 || s.rate < 80 || s.rate > 450 || !(s.windowMin >= 0) ||
                !(s.windowMax > s.windowMin))
                return error = "sounds.json: " + s.name + " needs a cutscene line 0 to 20, a rate of 80 to 450 "
                                                         "words a minute and a window from less to more",
                       false;
        }
        m.sounds.push_back(s);
    }
    return CheckUnique(m.sounds, "sounds.json", error);
}

// The text of every spoken sound: line `line` of
// texts/Cutscenes/cutscenes_en.csv in the content folder, its first cell.
bool ReadSpokenLines(const fs::path& dir, Manifest& m, std::string& error)
{
    // The manifest folder may be given with a trailing slash. The path then has no file name, and
    // parent_path would only remove the slash, so that is done first. Both "content/manifest" and
    // "content/manifest/" then lead to "content".
    fs::path content = fs::absolute(dir);
    if (!content.has_filename()) content = content.parent_path();
    const fs::path table = content.parent_path() / "texts" / "Cutscenes" / "cutscenes_en.csv";
    std::vector<std::string> lines;
    for (SoundEntry& s : m.sounds) {
        if (s.voice != "speech") continue;
        // The table is read at the first speech sound and kept for the rest; a manifest without
        // speech needs no table.
        if (lines.empty()) {
            std::ifstream in(table, std::ios::binary);
            for (std::string l; std::getline(in, l);) {
                if (!l.empty() && l.back() == '\r') l.pop_back();
                // The cells are separated by '@'. A line without one is kept whole, since find
                // then returns npos.
                lines.push_back(l.substr(0, l.find('@')));
            }
        }
        // Lines count from 0 in the manifest but from 1 in the message, so it matches what an
        // editor shows. A table that cannot be opened has no lines and ends here too.
        if (size_t(s.line) >= lines.size() || lines[size_t(s.line)].empty())
            return error = s.name + ": " + table.string() + " has no line " + std::to_string(s.line + 1), false;
        s.text = lines[size_t(s.line)];
    }
    return true;
}

// shaders.json: each shader's name and the files of its two stages, paths
// relative to the content folder (the manifest folder's parent).
bool ReadShaders(json_object* root, const fs::path& content, Manifest& m, std::string& error)
{
    std::vector<json_object*> list;
    if (!Entries(root, "shaders", list)) return error = "shaders.json: no \"shaders\" list", false;
    for (json_object* e : list) {
        ShaderEntry s;
        s.name = Str(e, "name");
        if (!Index(e, s.index) || s.name.empty()) return error = "shaders.json: a shader needs an index and a name", false;
        // Pairs each JSON key with the member that receives the file's text, so both stages go
        // through the same checks.
        for (auto [key, text] : {std::pair<const char*, std::string*>{"vertex", &s.vertex}, {"fragment", &s.fragment}}) {
            const fs::path file = content / Str(e, key);
            std::ifstream in(file, std::ios::binary);
            // With the key absent the path is the content folder itself, so the key is tested
            // apart from the stream.
            if (Str(e, key).empty() || !in)
                return error = "shaders.json: " + s.name + " cannot read its " + key + " file " + file.string(), false;
            std::stringstream buffer;
            buffer << in.rdbuf();
            *text = buffer.str();
            if (text->empty()) return error = "shaders.json: " + s.name + "'s " + key + " file is empty", false;
        }
        m.shaders.push_back(s);
    }
    return CheckUnique(m.shaders, "shaders.json", error);
}

bool ReadObjects(json_object* root, Manifest& m, std::string& error)
{
    std::vector<json_object*> list;
    if (!Entries(root, "objects", list)) return error = "objects.json: no \"objects\" list", false;
    for (json_object* e : list) {
        ObjectEntry o;
        o.name = Str(e, "name");
        if (!Index(e, o.index)) return error = "objects.json: " + o.name + " needs an index", false;
        // Sprite and parent are kept as names and resolved after loading, so an object may name a
        // parent that comes later in the list.
        o.sprite = Str(e, "sprite");
        o.parent = Str(e, "parent");
        o.visible = Bool(e, "visible", true);
        o.solid = Bool(e, "solid", false);
        o.persistent = Bool(e, "persistent", false);
        o.depth = int(Num(e, "depth", 0));
        m.objects.push_back(o);
    }
    return CheckUnique(m.objects, "objects.json", error);
}

// Reads one room file and appends it only when all of it is valid. The Doc is local, so everything
// kept has to be copied into the record before returning.
bool ReadRoom(const fs::path& path, Manifest& m, std::string& error)
{
    Doc doc;
    if (!LoadDoc(path, doc, error)) return false;
    json_object* root = doc.root;
    RoomEntry r;
    r.name = Str(root, "name");
    const std::string where = path.filename().string() + ": ";
    if (!Index(root, r.index) || r.name.empty()) return error = where + "a room needs an index and a name", false;
    if (!Pair(root, "size", r.width, r.height)) return error = where + "a room needs a size", false;
    r.speed = int(Num(root, "speed", 60));
    r.persistent = Bool(root, "persistent", false);
    // A missing colour means black, but a malformed one is an error.
    if (!Manifest_ParseColour(Str(root, "colour", "#000000"), r.colour))
        return error = where + "the colour is not #rrggbb", false;
    std::vector<json_object*> list;
    // The result is ignored because a room may have no backgrounds; the same goes for instances
    // and views below.
    Entries(root, "backgrounds", list);
    if (list.size() > 8) return error = where + "a room has at most 8 backgrounds", false;
    for (json_object* e : list)
        r.backgrounds.push_back({Str(e, "background"), int(Num(e, "x", 0)), int(Num(e, "y", 0)), Bool(e, "tiled", false)});
    // The vector is reused, and Entries only appends, so without this the backgrounds would be
    // read again as instances.
    list.clear();
    Entries(root, "instances", list);
    for (json_object* e : list) {
        RoomInstance i;
        i.object = Str(e, "object");
        i.x = int(Num(e, "x", 0));
        i.y = int(Num(e, "y", 0));
        i.creationCode = int(Num(e, "creation_code", -1));
        json_object* scale = Field(e, "scale");
        // The scale is taken only as a pair; any other shape leaves the record's defaults.
        if (scale && json_object_is_type(scale, json_type_array) && json_object_array_length(scale) == 2) {
            i.xscale = json_object_get_double(json_object_array_get_idx(scale, 0));
            i.yscale = json_object_get_double(json_object_array_get_idx(scale, 1));
        }
        r.instances.push_back(i);
    }
    list.clear();
    Entries(root, "views", list);
    if (list.size() > 8) return error = where + "a room has at most 8 views", false;
    for (json_object* e : list) {
        RoomView v;
        // Both rectangles are required and need a width and height of at least 1, while their
        // positions may be negative.
        if (!Quad(e, "view", v.viewX, v.viewY, v.viewW, v.viewH) || !Quad(e, "port", v.portX, v.portY, v.portW, v.portH) ||
            v.viewW < 1 || v.viewH < 1 || v.portW < 1 || v.portH < 1)
            return error = where + "a view needs a \"view\" and a \"port\" of four numbers with a size", false;
        Pair(e, "border", v.hborder, v.vborder);
        v.follow = Str(e, "follow");
        r.views.push_back(v);
    }
    // The presence of the object switches physics on, even when it is empty; the scale then falls
    // back to 0.1.
    if (json_object* physics = Field(root, "physics")) {
        r.physics = true;
        json_object* gravity = Field(physics, "gravity");
        if (gravity && json_object_is_type(gravity, json_type_array) && json_object_array_length(gravity) == 2) {
            r.gravityX = json_object_get_double(json_object_array_get_idx(gravity, 0));
            r.gravityY = json_object_get_double(json_object_array_get_idx(gravity, 1));
        }
        r.metresPerPixel = Num(physics, "metres_per_pixel", 0.1);
        if (!(r.metresPerPixel > 0)) return error = where + "physics needs metres_per_pixel above 0", false;
    }
    m.rooms.push_back(r);
    return true;
}

// The pictograms a sprite's art names ("glyph", or "glyphs" one per frame,
// and the help picture's "devices").
std::vector<std::string> GlyphNames(const SpriteEntry& s)
{
    std::vector<std::string> names;
    if (!s.art.Text("glyph").empty()) names.push_back(s.art.Text("glyph"));
    std::string item;
    // The added commas separate the two lists and close the last name, so no extra step is needed
    // after the loop. "sun, moon" gives "sun" and "moon"; empty items vanish, and spaces are
    // dropped even inside a name.
    for (char ch : s.art.Text("glyphs") + "," + s.art.Text("devices") + ",") {
        if (ch == ',') {
            if (!item.empty()) names.push_back(item);
            item.clear();
        } else if (ch != ' ') {
            item += ch;
        }
    }
    return names;
}

// Every name a record refers to must exist: a typo would otherwise become
// index -1 in the archive and show up only when the game runs.
bool CheckReferences(const Manifest& m, std::string& error)
{
    // Styles handled by the other art modules are asked for through their own functions, so these
    // sets list only the remaining ones. A new style has to be added here or be known to one of
    // those modules, or the manifest is refused.
    static const std::set<std::string> spriteStyles = {"logo",     "glitch",    "cursor",
                                                       "title",  "bar",      "box",       "circle",    "arrow",
                                                       "label",  "button",   "fog_tile",  "snow_tile",
                                                       "noise"};
    static const std::set<std::string> backgroundStyles = {"sky", "hills", "snow"};
    for (const SpriteEntry& s : m.sprites)
        if (s.rig.empty() && !spriteStyles.count(s.art.style) && !Art_IsSceneryStyle(s.art.style) &&
            !Art_IsCrewStyle(s.art.style) && !Art_IsPageStyle(s.art.style) && !Art_IsControlStyle(s.art.style) &&
            !Art_IsInterfaceStyle(s.art.style) && !Art_IsFacilityStyle(s.art.style) && !Art_IsMarkerStyle(s.art.style) &&
            !Art_IsSnowStyle(s.art.style))
            return error = "sprites.json: " + s.name + " has the unknown art style \"" + s.art.style + "\"", false;
    for (const SpriteEntry& s : m.sprites)
        for (const std::string& glyph : GlyphNames(s))
            if (!art_glyphs::Known(glyph))
                return error = "sprites.json: " + s.name + " names the unknown pictogram \"" + glyph + "\"", false;
    for (const BackgroundEntry& b : m.backgrounds)
        if (!backgroundStyles.count(b.art.style))
            return error = "backgrounds.json: " + b.name + " has the unknown art style \"" + b.art.style + "\"", false;
    for (const RoomEntry& r : m.rooms)
        for (const RoomView& v : r.views)
            if (!v.follow.empty() && !Manifest_ObjectIndex(m, v.follow))
                return error = r.name + ": a view follows the unknown object " + v.follow, false;
    for (const ObjectEntry& o : m.objects) {
        // The lookups return an optional, and the test asks only whether a value is there, so a
        // record with index 0 counts as found. An empty sprite or parent means none and is not
        // checked.
        if (!o.sprite.empty() && !Manifest_SpriteIndex(m, o.sprite))
            return error = "objects.json: " + o.name + " names the unknown sprite " + o.sprite, false;
        if (!o.parent.empty() && !Manifest_ObjectIndex(m, o.parent))
            return error = "objects.json: " + o.name + " names the unknown parent " + o.parent, false;
    }
    for (const RoomEntry& r : m.rooms) {
        for (const RoomBackground& b : r.backgrounds)
            if (!Manifest_BackgroundIndex(m, b.background))
                return error = r.name + ": unknown background " + b.background, false;
        for (const RoomInstance& i : r.instances)
            if (!Manifest_ObjectIndex(m, i.object)) return error = r.name + ": unknown object " + i.object, false;
    }
    for (const std::string& name : m.roomOrder)
        if (!Manifest_RoomIndex(m, name)) return error = "game.json: the room order names the unknown room " + name, false;
    return true;
}

// Returns the record's own index, not its place in the list, so the answer is the same before and
// after sorting. The search is linear and takes the first match.
template <class T>
std::optional<int> Find(const std::vector<T>& items, const std::string& name)
{
    for (const T& t : items)
        if (t.name == name) return t.index;
    return std::nullopt;
}

} // namespace

std::string ArtDesc::Text(const std::string& key, const std::string& fallback) const
{
    auto it = texts.find(key);
    return it == texts.end() ? fallback : it->second;
}

double ArtDesc::Number(const std::string& key, double fallback) const
{
    auto it = numbers.find(key);
    return it == numbers.end() ? fallback : it->second;
}

// Takes exactly '#' and six hex digits in either case, and leaves the output alone on failure.
bool Manifest_ParseColour(const std::string& text, uint32_t& out)
{
    if (text.size() != 7 || text[0] != '#') return false;
    uint32_t rgb = 0;
    for (size_t i = 1; i < 7; ++i) {
        const char c = text[i];
        uint32_t d = 0;
        if (c >= '0' && c <= '9') d = uint32_t(c - '0');
        else if (c >= 'a' && c <= 'f') d = uint32_t(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') d = uint32_t(c - 'A' + 10);
        else return false;
        rgb = rgb * 16 + d;
    }
    // Swaps red and blue so that red ends up in the lowest byte: "#ff8000" is read as 0xFF8000 and
    // stored as 0x0080FF.
    out = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
    return true;
}

std::optional<int> Manifest_SpriteIndex(const Manifest& m, const std::string& name) { return Find(m.sprites, name); }
std::optional<int> Manifest_ObjectIndex(const Manifest& m, const std::string& name) { return Find(m.objects, name); }
std::optional<int> Manifest_BackgroundIndex(const Manifest& m, const std::string& name)
{
    return Find(m.backgrounds, name);
}
std::optional<int> Manifest_RoomIndex(const Manifest& m, const std::string& name) { return Find(m.rooms, name); }

// Records are appended to the given Manifest, which is not cleared, so pass a fresh one. After a
// failure it holds whatever was read up to that point.
bool Manifest_Load(const std::string& folder, Manifest& m, std::string& error)
{
    const fs::path dir(folder);
    Doc game, sprites, backgrounds, fonts, sounds, objects;
    // These six files are required; the first that fails stops the chain, so its message is the
    // one reported.
    if (!LoadDoc(dir / "game.json", game, error) || !LoadDoc(dir / "sprites.json", sprites, error) ||
        !LoadDoc(dir / "backgrounds.json", backgrounds, error) || !LoadDoc(dir / "fonts.json", fonts, error) ||
        !LoadDoc(dir / "sounds.json", sounds, error) || !LoadDoc(dir / "objects.json", objects, error))
        return false;
    m.project = Str(game.root, "project", "Varnholt");
    m.displayName = Str(game.root, "display_name", m.project);
    Pair(game.root, "window", m.windowWidth, m.windowHeight);
    m.texturePage = int(Num(game.root, "texture_page", 2048));
    if (m.texturePage < 256 || m.texturePage > 8192) return error = "game.json: texture_page out of range", false;
    if (json_object* groups = Field(game.root, "page_groups")) {
        // {"name": [prefix, ...], ...}, in the order written.
        if (!json_object_is_type(groups, json_type_object)) return error = "game.json: page_groups is not an object", false;
        json_object_object_foreach(groups, name, prefixes) {
            if (!prefixes || !json_object_is_type(prefixes, json_type_array))
                return error = std::string("game.json: page group ") + name + " needs a list of name prefixes", false;
            std::vector<std::string> list;
            for (size_t i = 0; i < json_object_array_length(prefixes); ++i) {
                json_object* p = json_object_array_get_idx(prefixes, i);
                // An empty prefix would match every name and pull all remaining records into its
                // group.
                if (!p || !json_object_is_type(p, json_type_string) || !*json_object_get_string(p))
                    return error = std::string("game.json: page group ") + name + " has an empty or non-text prefix", false;
                list.push_back(json_object_get_string(p));
            }
            m.pageGroups.emplace_back(name, std::move(list));
        }
    }
    std::vector<json_object*> order;
    if (json_object* list = Field(game.root, "room_order"); list && json_object_is_type(list, json_type_array))
        for (size_t i = 0; i < json_object_array_length(list); ++i)
            m.roomOrder.push_back(json_object_get_string(json_object_array_get_idx(list, i)));
    if (!ReadSprites(sprites.root, m, error) || !ReadBackgrounds(backgrounds.root, m, error) ||
        !ReadFonts(fonts.root, m, error) || !ReadSounds(sounds.root, m, error) || !ReadObjects(objects.root, m, error))
        return false;
    // A sprite, background or font belongs to the first page group with a
    // prefix of its name.
    const auto groupOf = [&m](const std::string& name) {
        // Groups are numbered from 1 in the order written, and 0 means no group matched. With
        // prefixes "spr_a" in the first group and "spr_" in the second, spr_ab gets 1 and spr_b
        // gets 2. A narrow prefix must therefore stand before a wider one.
        for (size_t g = 0; g < m.pageGroups.size(); ++g)
            for (const std::string& prefix : m.pageGroups[g].second)
                if (name.compare(0, prefix.size(), prefix) == 0) return int(g) + 1;
        return 0;
    };
    // Runs after the readers, so each member of a language family is matched by its final name.
    for (SpriteEntry& s : m.sprites) s.pageGroup = groupOf(s.name);
    for (BackgroundEntry& b : m.backgrounds) b.pageGroup = groupOf(b.name);
    for (FontEntry& f : m.fonts) f.pageGroup = groupOf(f.name);
    // Rig files lie in the content folder, beside the manifest's.
    {
        // Removes a trailing slash first, as ReadSpokenLines does, so that parent_path gives the
        // content folder.
        fs::path content = fs::absolute(dir);
        if (!content.has_filename()) content = content.parent_path();
        for (SpriteEntry& s : m.sprites)
            if (!s.rig.empty()) s.rig = (content.parent_path() / s.rig).string();
        // Pictures of the crew read each member's look from the rig files.
        for (SpriteEntry& s : m.sprites)
            if (auto it = s.art.texts.find("looks"); it != s.art.texts.end())
                it->second = (content.parent_path() / it->second).string();
    }
    // Spoken lines come from the English cutscene table beside the manifest.
    if (!ReadSpokenLines(dir, m, error)) return false;
    // Rooms in name order, so the result never depends on the directory's order.
    std::vector<fs::path> rooms;
    // With an error code the iterator does not throw when the folder cannot be opened; it is
    // simply empty, and the manifest has no rooms.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir / "rooms", ec))
        if (e.path().extension() == ".json") rooms.push_back(e.path());
    std::sort(rooms.begin(), rooms.end());
    for (const fs::path& p : rooms)
        if (!ReadRoom(p, m, error)) return false;
    if (!CheckUnique(m.rooms, "rooms", error)) return false;
    // The code list is optional, but when the file exists, a failure to load it fails the whole
    // manifest.
    if (fs::exists(dir / "code.json") && !Code_Load((dir / "code.json").string(), m.code, error)) return false;
    if (fs::exists(dir / "shaders.json")) {
        Doc shaders;
        // Shader files are named relative to the content folder, so the same step from the
        // manifest folder to its parent is needed here.
        fs::path manifest = fs::absolute(dir);
        if (!manifest.has_filename()) manifest = manifest.parent_path();
        if (!LoadDoc(dir / "shaders.json", shaders, error) ||
            !ReadShaders(shaders.root, manifest.parent_path(), m, error))
            return false;
    }
    // Indexes are unique within each kind by now, so the order is fully determined although
    // std::sort does not keep equal items in place.
    auto byIndex = [](const auto& a, const auto& b) { return a.index < b.index; };
    std::sort(m.sprites.begin(), m.sprites.end(), byIndex);
    std::sort(m.backgrounds.begin(), m.backgrounds.end(), byIndex);
    std::sort(m.fonts.begin(), m.fonts.end(), byIndex);
    std::sort(m.sounds.begin(), m.sounds.end(), byIndex);
    std::sort(m.shaders.begin(), m.shaders.end(), byIndex);
    std::sort(m.objects.begin(), m.objects.end(), byIndex);
    std::sort(m.rooms.begin(), m.rooms.end(), byIndex);
    // Must come last: a room order or a view can be checked only when the rooms and objects are
    // all loaded.
    return CheckReferences(m, error);
}

} // namespace pack
