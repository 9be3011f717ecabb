// The content manifest: what the game's archive holds, read from the JSON
// files under content/manifest/. Every resource has a fixed index; holes
// between indexes stay empty slots in the archive.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pack/CodeManifest.h"

namespace pack {

// How a picture is painted: a style and its parameters (colours as
// "#rrggbb", numbers, a text, a direction).
struct ArtDesc {
    std::string style;
    std::map<std::string, std::string> texts;
    std::map<std::string, double> numbers;
    std::string Text(const std::string& key, const std::string& fallback = "") const;
    double Number(const std::string& key, double fallback) const;
};

struct SpriteEntry {
    int index = 0;
    std::string name;
    int width = 1, height = 1, frames = 1;
    int xOrigin = 0, yOrigin = 0;
    // Each frame alone on a texture page of exactly its size (read with
    // repeat by the shaders).
    bool alone = false;
    // The page group: pictures of different groups never share a texture
    // page (0: the pages every room may draw from).
    int pageGroup = 0;
    // The collision mask: by default the whole picture. "box" gives a
    // rectangle (left, top, right, bottom, inclusive); "rects" a precise mask
    // made of the rectangles listed, all frames alike.
    struct Rect {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    std::vector<Rect> maskRects;
    bool maskPrecise = false;
    ArtDesc art;
    // A skeletal sprite: the path of its rig file (the manifest gives it
    // relative to the content folder; read as an absolute path). Its
    // skeleton, atlas and page come from the rig, not from art.
    std::string rig;
};

struct BackgroundEntry {
    int index = 0;
    std::string name;
    int width = 1, height = 1;
    int pageGroup = 0;  // as a sprite's
    ArtDesc art;
};

struct FontEntry {
    int index = 0;
    int pageGroup = 0;  // as a sprite's
    std::string name, file;
    int size = 12;
    bool bold = false, italic = false;
};

struct SoundEntry {
    int index = 0;
    std::string name, voice;
    double seconds = 1.0, volume = 1.0;
    // Decibels by which the recipe's samples are raised (or lowered, below 0)
    // before they are stored: what sets the sound on the game's loudness scale.
    double level = 0.0;
    // Played looped: its end joins its start without a click.
    bool loop = false;
    // A spoken line ("speech"): entry `line` of the English cutscene table,
    // read at `rate` words a minute; its length must fall within the window
    // (seconds), or the pack fails.
    int line = -1, rate = 175;
    double windowMin = 0, windowMax = 0;
    std::string text;
};

// A shader: its GLSL vertex and fragment texts, read from the content folder.
struct ShaderEntry {
    int index = 0;
    std::string name, vertex, fragment;
};

struct ObjectEntry {
    int index = 0;
    std::string name, sprite, parent;
    bool visible = true, solid = false, persistent = false;
    int depth = 0;
};

struct RoomBackground {
    std::string background;
    int x = 0, y = 0;
    bool tiled = false;  // repeated across and down the room from its place
};

struct RoomInstance {
    std::string object;
    int x = 0, y = 0;
    int creationCode = -1;
    double xscale = 1, yscale = 1;
};

// A view: the part of the room it shows and where on the screen, the
// object it follows (empty for none) and the borders kept around it.
struct RoomView {
    int viewX = 0, viewY = 0, viewW = 1920, viewH = 1080;
    int portX = 0, portY = 0, portW = 1920, portH = 1080;
    int hborder = 32, vborder = 32;
    std::string follow;
};

struct RoomEntry {
    int index = 0;
    std::string name;
    int width = 1920, height = 1080, speed = 60;
    uint32_t colour = 0;  // 0x00BBGGRR
    bool persistent = false;
    std::vector<RoomBackground> backgrounds;
    std::vector<RoomInstance> instances;
    std::vector<RoomView> views;  // none: the room has views off
    bool physics = false;
    double gravityX = 0, gravityY = 10, metresPerPixel = 0.1;
};

struct Manifest {
    std::string project, displayName;
    int windowWidth = 1920, windowHeight = 1080;
    int texturePage = 2048;
    // Page groups 1, 2, ... in order: each a name and the name prefixes of
    // the sprites, backgrounds and fonts it holds.
    std::vector<std::pair<std::string, std::vector<std::string>>> pageGroups;
    std::vector<std::string> roomOrder;
    std::vector<SpriteEntry> sprites;
    std::vector<BackgroundEntry> backgrounds;
    std::vector<FontEntry> fonts;
    std::vector<std::pair<int, int>> glyphRanges;
    std::vector<SoundEntry> sounds;
    std::vector<ShaderEntry> shaders;  // empty when the folder has no shaders.json
    std::vector<ObjectEntry> objects;
    std::vector<RoomEntry> rooms;
    CodeManifest code;  // empty when the folder has no code.json
};

// Reads every manifest file of the folder (code.json only when present); false with a message naming the
// file and the fault (unreadable JSON, a missing field, a doubled index or
// name, a reference to a resource that does not exist).
bool Manifest_Load(const std::string& folder, Manifest& out, std::string& error);

// "#rrggbb" as 0x00BBGGRR (the archive's colour order); false when malformed.
bool Manifest_ParseColour(const std::string& text, uint32_t& out);

// Index of a named resource of a kind, or nullopt.
std::optional<int> Manifest_SpriteIndex(const Manifest& m, const std::string& name);
std::optional<int> Manifest_ObjectIndex(const Manifest& m, const std::string& name);
std::optional<int> Manifest_BackgroundIndex(const Manifest& m, const std::string& name);
std::optional<int> Manifest_RoomIndex(const Manifest& m, const std::string& name);

} // namespace pack
