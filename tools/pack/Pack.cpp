#include "pack/Pack.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include "archive/ArchiveChunks.h"
#include "archive/ArchiveRooms.h"
#include "archive/ArchiveWriter.h"
#include "archive/SpriteChunk.h"
#include "pack/Skeleton.h"
#include "pack/FontRaster.h"
#include "pack/Pages.h"
#include "pack/Sound.h"

namespace pack {

namespace {

using archive::CArchiveWriter;
using archive::CChunk;
using archive::Label;

// Sound kind: compressed, decoded when played, data in the archive.
constexpr uint32_t kSoundCompressedInMemory = 102;

template <class T>
size_t SlotCount(const std::vector<T>& items)
{
    return items.empty() ? 0 : size_t(items.back().index) + 1;
}

void WriteBackgrounds(CArchiveWriter& w, const Manifest& m, const std::vector<Label>& pageItems,
                      const std::map<int, size_t>& itemOf)
{
    std::vector<CChunk::RecordWriter> records(SlotCount(m.backgrounds));
    for (const BackgroundEntry& b : m.backgrounds) {
        const Label item = pageItems[itemOf.at(b.index)];
        const std::string name = b.name;
        records[size_t(b.index)] = [name, item](CChunk& c) {
            c.String(name).U32(1).U32(0).U32(1).Ref(item);
        };
    }
    w.Chunk("BGND").ResourceList(records);
}

void WriteFonts(CArchiveWriter& w, const Manifest& m, const std::vector<RasterFont>& rasters,
                const std::vector<Label>& pageItems, const std::map<int, size_t>& itemOf)
{
    std::vector<CChunk::RecordWriter> records(SlotCount(m.fonts));
    for (size_t f = 0; f < m.fonts.size(); ++f) {
        const FontEntry& font = m.fonts[f];
        const RasterFont* raster = &rasters[f];
        const Label item = pageItems[itemOf.at(font.index)];
        records[size_t(font.index)] = [font, raster, item](CChunk& c) {
            c.String(font.name).String(font.file).I32(font.size).U32(font.bold).U32(font.italic);
            c.U32(uint32_t(raster->first)).I32(raster->last).Ref(item).F32(1.0f).F32(1.0f);
            c.U32(uint32_t(raster->glyphs.size()));
            const size_t table = c.Size();
            for (size_t g = 0; g < raster->glyphs.size(); ++g) c.U32(0);
            for (size_t g = 0; g < raster->glyphs.size(); ++g) {
                const GlyphBox& b = raster->glyphs[g];
                c.RefAt(table + 4 * g, c.Here());
                c.U16(b.character).U16(uint16_t(b.x)).U16(uint16_t(b.y)).U16(uint16_t(b.width));
                c.U16(uint16_t(b.height)).U16(uint16_t(b.advance)).U16(uint16_t(b.offset)).U16(0);
            }
        };
    }
    CChunk& c = w.Chunk("FONT");
    c.ResourceList(records);
    // The character table closes the chunk: single bytes map to themselves
    // below 128 and to '?' above.
    for (uint32_t i = 0; i < 256; ++i) c.U16(uint16_t(i < 128 ? i : '?'));
}

// Every sound encoded from its samples, in manifest order.
bool EncodeSounds(const Manifest& m, const std::vector<std::vector<float>>& samples,
                  std::vector<std::vector<uint8_t>>& oggs, std::string& error)
{
    for (size_t i = 0; i < m.sounds.size(); ++i) {
        const SoundEntry& s = m.sounds[i];
        oggs.push_back(Sound_EncodeOgg(samples[i], 1000 + s.index));
        if (oggs.back().empty()) return error = s.name + ": the Vorbis encoder refused the sound", false;
    }
    return true;
}

void WriteSounds(CArchiveWriter& w, const Manifest& m, const std::vector<std::vector<uint8_t>>& oggs)
{
    std::vector<CChunk::RecordWriter> records(SlotCount(m.sounds));
    for (size_t i = 0; i < m.sounds.size(); ++i) {
        const SoundEntry& s = m.sounds[i];
        const int32_t audio = int32_t(i);
        records[size_t(s.index)] = [s, audio](CChunk& c) {
            c.String(s.name).U32(kSoundCompressedInMemory).String(".ogg").String(s.name + ".ogg").U32(0);
            c.F32(float(s.volume)).F32(0.0f).U32(0).I32(audio);
        };
    }
    w.Chunk("SOND").ResourceList(records);
    CChunk& audo = w.Chunk("AUDO");
    audo.U32(uint32_t(oggs.size()));
    const size_t slots = audo.Size();
    for (size_t i = 0; i < oggs.size(); ++i) audo.U32(0);
    for (size_t i = 0; i < oggs.size(); ++i) {
        audo.RefAt(slots + 4 * i, audo.Here());
        audo.U32(uint32_t(oggs[i].size())).Bytes(oggs[i].data(), oggs[i].size()).Align(4);
    }
}

// The scripts (a script's index is its code id, but for scripts that share
// another's code row) and every object's events from the code manifest.
// Events of an object that the archive does not hold yet stay in the code
// table only.
void WriteScripts(CArchiveWriter& w, const Manifest& m)
{
    std::vector<std::optional<archive::ScriptDesc>> scripts;
    for (const ScriptRecord& r : Code_ScriptRecords(m.code)) {
        if (r.codeId < 0) scripts.push_back(std::nullopt);
        else scripts.push_back(archive::ScriptDesc{r.name, uint32_t(r.codeId)});
    }
    archive::WriteScripts(w, scripts);
}

void WriteObjects(CArchiveWriter& w, const Manifest& m)
{
    std::vector<std::optional<archive::ObjectDesc>> objects(SlotCount(m.objects));
    for (const ObjectEntry& o : m.objects) {
        archive::ObjectDesc d;
        d.name = o.name;
        d.sprite = o.sprite.empty() ? -1 : *Manifest_SpriteIndex(m, o.sprite);
        d.parent = o.parent.empty() ? -100 : *Manifest_ObjectIndex(m, o.parent);
        d.visible = o.visible;
        d.solid = o.solid;
        d.persistent = o.persistent;
        d.depth = o.depth;
        for (const CodeEntry& e : m.code.entries)
            if (e.kind == CodeEntry::Event && e.name == o.name)
                d.events.push_back({uint32_t(e.eventType), uint32_t(e.eventSubtype), e.id});
        objects[size_t(o.index)] = d;
    }
    archive::WriteObjects(w, objects);
}

// The GLSL pair of each shader, with the three vertex attributes the
// runner's batches supply.
void WriteShaders(CArchiveWriter& w, const Manifest& m)
{
    if (m.shaders.empty()) return;
    std::vector<std::optional<archive::ShaderDesc>> shaders(SlotCount(m.shaders));
    for (const ShaderEntry& e : m.shaders) {
        archive::ShaderDesc d;
        d.name = e.name;
        d.texts[2] = e.vertex;
        d.texts[3] = e.fragment;
        d.attributes = {"in_Position", "in_Colour", "in_TextureCoord"};
        shaders[size_t(e.index)] = d;
    }
    archive::WriteShaders(w, shaders);
}

uint32_t WriteRooms(CArchiveWriter& w, const Manifest& m)
{
    std::vector<std::optional<archive::RoomDesc>> rooms(SlotCount(m.rooms));
    uint32_t nextId = 100001;
    for (const RoomEntry& r : m.rooms) {
        archive::RoomDesc d;
        d.name = r.name;
        d.width = r.width;
        d.height = r.height;
        d.speed = r.speed;
        d.persistent = r.persistent;
        d.colour = r.colour;
        for (size_t b = 0; b < r.backgrounds.size(); ++b) {
            d.backgrounds[b].visible = true;
            d.backgrounds[b].index = *Manifest_BackgroundIndex(m, r.backgrounds[b].background);
            d.backgrounds[b].x = r.backgrounds[b].x;
            d.backgrounds[b].y = r.backgrounds[b].y;
            d.backgrounds[b].htiled = d.backgrounds[b].vtiled = r.backgrounds[b].tiled;
        }
        for (size_t v = 0; v < r.views.size(); ++v) {
            const RoomView& from = r.views[v];
            archive::RoomViewDesc& to = d.views[v];
            to.visible = true;
            to.viewX = from.viewX;
            to.viewY = from.viewY;
            to.viewW = from.viewW;
            to.viewH = from.viewH;
            to.portX = from.portX;
            to.portY = from.portY;
            to.portW = from.portW;
            to.portH = from.portH;
            to.hborder = from.hborder;
            to.vborder = from.vborder;
            to.object = from.follow.empty() ? -1 : *Manifest_ObjectIndex(m, from.follow);
        }
        // Bit 0: views on; bit 1: the views' area is cleared first.
        if (!r.views.empty()) d.flags = 3;
        d.physics = r.physics;
        d.gravityX = float(r.gravityX);
        d.gravityY = float(r.gravityY);
        d.pixelsToMetres = float(r.metresPerPixel);
        d.instances.emplace();
        for (const RoomInstance& i : r.instances) {
            archive::RoomInstanceDesc p;
            p.x = i.x;
            p.y = i.y;
            p.object = *Manifest_ObjectIndex(m, i.object);
            p.id = int32_t(nextId++);
            p.creationCode = i.creationCode;
            p.xscale = float(i.xscale);
            p.yscale = float(i.yscale);
            d.instances->push_back(p);
        }
        d.tiles.emplace();
        rooms[size_t(r.index)] = d;
    }
    archive::WriteRooms(w, rooms);
    return nextId - 1;
}

} // namespace

bool Pack_Build(const Manifest& m, const std::string& fontFolder, PackResult& out, std::string& error)
{
    // Fonts first: a missing font file is found before any painting.
    std::vector<RasterFont> rasters(m.fonts.size());
    for (size_t f = 0; f < m.fonts.size(); ++f)
        if (!Font_Rasterise(m.fonts[f], m.glyphRanges, fontFolder, rasters[f], error)) return false;
    // Rigs next: a broken rig is found before the pages are painted.
    std::map<size_t, SkeletonPack> rigs;
    for (size_t s = 0; s < m.sprites.size(); ++s)
        if (!m.sprites[s].rig.empty() && !Skeleton_Pack(m.sprites[s], rigs[s], error)) return false;
    // Labels next, so a word its language's font cannot draw is found before
    // the sounds are made and the rest is painted; the pictures keep the
    // sprites' order.
    std::vector<std::vector<Picture>> painted(m.sprites.size());
    const auto paint = [&](size_t s) {
        for (int f = 0; f < m.sprites[s].frames && m.sprites[s].rig.empty(); ++f) {
            painted[s].push_back(Art_PaintSpriteFrame(m.sprites[s], f));
            if (!painted[s].back().problem.empty()) return error = painted[s].back().problem, false;
            painted[s].back().alone = m.sprites[s].alone;
            painted[s].back().group = m.sprites[s].pageGroup;
        }
        return true;
    };
    const auto isLabel = [&](size_t s) { return m.sprites[s].art.numbers.count("language") != 0; };
    for (size_t s = 0; s < m.sprites.size(); ++s)
        if (isLabel(s) && !paint(s)) return false;
    // Sounds next: every one is made, so a spoken line that misses its
    // window is found, before any is encoded.
    std::vector<std::vector<float>> samples(m.sounds.size());
    for (size_t i = 0; i < m.sounds.size(); ++i)
        if (!Sound_Synthesise(m.sounds[i], samples[i], error)) return false;
    std::vector<std::vector<uint8_t>> oggs;
    if (!EncodeSounds(m, samples, oggs, error)) return false;
    samples.clear();
    // Every picture that goes on a page, and what it belongs to. The labels
    // are painted already; the other sprites' frames and the backgrounds
    // are placed by their sizes and painted when their page is made, so that
    // only one page's pictures are held at a time.
    std::vector<Picture> pictures;
    std::vector<std::function<Picture()>> later;
    std::vector<std::vector<size_t>> spriteFrames(m.sprites.size());
    const auto planned = [&](int width, int height, bool alone, int group, std::function<Picture()> paintIt) {
        Picture p;
        p.width = width, p.height = height, p.alone = alone, p.group = group;
        pictures.push_back(std::move(p));
        later.push_back(std::move(paintIt));
    };
    for (size_t s = 0; s < m.sprites.size(); ++s) {
        const SpriteEntry& e = m.sprites[s];
        if (isLabel(s)) {
            for (Picture& frame : painted[s]) {
                spriteFrames[s].push_back(pictures.size());
                pictures.push_back(std::move(frame));
                later.emplace_back();
            }
            continue;
        }
        for (int f = 0; f < e.frames && e.rig.empty(); ++f) {
            spriteFrames[s].push_back(pictures.size());
            planned(e.width, e.height, e.alone, e.pageGroup, [&e, f] { return Art_PaintSpriteFrame(e, f); });
        }
    }
    painted.clear();
    std::map<int, size_t> backgroundPicture, fontPicture;
    for (const BackgroundEntry& b : m.backgrounds) {
        backgroundPicture[b.index] = pictures.size();
        planned(b.width, b.height, false, b.pageGroup, [&b] { return Art_PaintBackground(b); });
    }
    for (size_t f = 0; f < m.fonts.size(); ++f) {
        fontPicture[m.fonts[f].index] = pictures.size();
        pictures.push_back(rasters[f].picture);
        pictures.back().group = m.fonts[f].pageGroup;
        later.emplace_back();
    }

    std::vector<Placement> placements;
    int pageCount = 0;
    if (!Pages_Place(pictures, m.texturePage, 2, placements, pageCount))
        return error = "a picture is larger than a texture page", false;
    // One page at a time, painted, composed and encoded: the pictures and
    // the pages whole would hold about two gigabytes. A picture is let go
    // once its page holds it; its size stays for the page items.
    for (const std::vector<size_t>& onPage : Pages_Members(placements, pageCount)) {
        for (size_t i : onPage) {
            if (!later[i]) continue;
            Picture painting = later[i]();
            if (!painting.problem.empty()) return error = painting.problem, false;
            if (painting.width != pictures[i].width || painting.height != pictures[i].height)
                return error = "a picture was painted at another size than its sprite's", false;
            pictures[i].rgba = std::move(painting.rgba);
        }
        const Picture page = Pages_ComposePage(pictures, placements, onPage);
        out.pagePngs.push_back(Png_Encode(page));
        if (out.pagePngs.back().empty()) return error = "a texture page could not be encoded", false;
        out.pageSizes.emplace_back(page.width, page.height);
        for (size_t i : onPage) std::vector<uint8_t>().swap(pictures[i].rgba);
    }

    archive::HeaderDesc header;
    header.projectName = m.project;
    header.displayName = m.displayName;
    header.windowWidth = uint32_t(m.windowWidth);
    header.windowHeight = uint32_t(m.windowHeight);
    for (const std::string& name : m.roomOrder) header.roomOrder.push_back(uint32_t(*Manifest_RoomIndex(m, name)));
    CArchiveWriter w;
    // The game's sounds go through the audio system (audio_play_sound and
    // the rest), which starts only when the options say so.
    archive::OptionsDesc options;
    options.flags |= 0x4;  // the new audio system
    archive::WriteOptions(w, options);

    std::vector<archive::PageItemDesc> items;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const int16_t pw = int16_t(pictures[i].width), ph = int16_t(pictures[i].height);
        items.push_back({int16_t(placements[i].x), int16_t(placements[i].y), pw, ph, 0, 0, pw, ph, pw, ph,
                         int16_t(placements[i].page)});
    }
    const std::vector<Label> pageItems = archive::WriteTexturePages(w, items);

    std::vector<std::optional<archive::SpriteDesc>> sprites(SlotCount(m.sprites));
    for (size_t s = 0; s < m.sprites.size(); ++s) {
        const SpriteEntry& e = m.sprites[s];
        archive::SpriteDesc d;
        d.name = e.name;
        d.width = e.width;
        d.height = e.height;
        d.bboxRight = e.width - 1;
        d.bboxBottom = e.height - 1;
        if (!e.maskRects.empty()) {
            // Manual bounds: the rectangles' union; a precise mask marks their pixels.
            d.bboxMode = 2;
            d.bboxLeft = e.width, d.bboxTop = e.height, d.bboxRight = -1, d.bboxBottom = -1;
            std::vector<uint8_t> mask(size_t(e.width) * size_t(e.height), 0);
            for (const SpriteEntry::Rect& r : e.maskRects) {
                d.bboxLeft = std::min(d.bboxLeft, r.left);
                d.bboxTop = std::min(d.bboxTop, r.top);
                d.bboxRight = std::max(d.bboxRight, r.right);
                d.bboxBottom = std::max(d.bboxBottom, r.bottom);
                for (int y = r.top; y <= r.bottom; ++y)
                    std::fill_n(&mask[size_t(y) * size_t(e.width) + size_t(r.left)], size_t(r.right - r.left + 1), 1);
            }
            if (e.maskPrecise) {
                d.precise = true;
                d.masks.assign(size_t(e.frames), mask);
            }
        }
        d.xOrigin = e.xOrigin;
        d.yOrigin = e.yOrigin;
        if (!e.rig.empty()) {
            // A skeletal sprite carries its skeleton, atlas and page itself.
            SkeletonPack& rig = rigs[s];
            d.extended = true;
            d.kind = 2;
            d.json.assign(rig.json.begin(), rig.json.end());
            d.atlas.assign(rig.atlas.begin(), rig.atlas.end());
            d.texture = std::move(rig.page);
            d.textureWidth = uint32_t(rig.pageWidth);
            d.textureHeight = uint32_t(rig.pageHeight);
        }
        for (size_t p : spriteFrames[s]) d.frames.push_back(pageItems[p]);
        sprites[size_t(e.index)] = d;
    }
    archive::WriteSprites(w, sprites, false);
    WriteBackgrounds(w, m, pageItems, backgroundPicture);
    WriteFonts(w, m, rasters, pageItems, fontPicture);
    WriteSounds(w, m, oggs);
    for (const char* tag : {"PATH"}) archive::WriteEmptyResourceList(w, tag);
    WriteScripts(w, m);
    WriteShaders(w, m);
    archive::WriteEmptyResourceList(w, "TMLN");
    WriteObjects(w, m);
    header.lastInstanceId = WriteRooms(w, m);
    archive::WriteHeader(w, header);

    std::vector<archive::TextureDesc> textures;
    for (const std::vector<uint8_t>& png : out.pagePngs) textures.push_back({0, 0, png});
    archive::WriteTextures(w, textures, false);
    out.archive = w.Build();
    return true;
}

std::string Pack_IdHeader(const Manifest& m)
{
    std::ostringstream h;
    h << "// Generated by tools/pack from content/manifest/: do not edit.\n"
         "// Resource ids of the game's archive, by name.\n"
         "#pragma once\n\nnamespace varnholt {\n";
    auto block = [&h](const char* title, const auto& items) {
        h << "\n// " << title << "\n";
        for (const auto& e : items) h << "inline constexpr int " << e.name << " = " << e.index << ";\n";
    };
    block("Objects", m.objects);
    block("Sprites", m.sprites);
    block("Backgrounds", m.backgrounds);
    block("Fonts", m.fonts);
    block("Sounds", m.sounds);
    block("Shaders", m.shaders);
    block("Rooms", m.rooms);
    if (m.code.entryCount > 0) h << Code_HeaderText(m.code);
    h << "\n} // namespace varnholt\n";
    return h.str();
}

namespace {

struct TableShape {
    const char* folder;
    const char* prefix;
    int lines;  // lines the game reads, from line 0
    int cells;  // cells it reads of each
};

// What the texts object reads of each table.
constexpr TableShape kTables[] = {
    {"Story", "story_", 21, 8},           {"Events", "events_", 21, 1},
    {"Tutorial", "tutorial_", 21, 1},     {"Description", "description_", 21, 1},
    {"GUI", "gui_", 22, 1},               {"Menu", "menu_", 37, 1},
    {"Cutscenes", "cutscenes_", 21, 1},   {"Notifications", "notifications_", 21, 1},
    {"Help", "help_", 21, 1},
};
constexpr const char* kLanguages[] = {"en", "pl", "de", "fr", "es", "pt", "it", "cz", "hu", "ru", "jp", "cn", "kr"};

// Cells the game's reader makes of a line: a separator ends each cell, and
// one at the end of the line adds no empty cell.
int CellCount(const std::string& line)
{
    if (line.empty()) return 0;
    int cells = 1;
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '@' && i + 1 < line.size()) ++cells;
    return cells;
}

bool CheckTable(const std::string& text, const TableShape& shape, const std::string& name, std::string& error)
{
    std::istringstream in(text);
    std::string line;
    for (int n = 0; n < shape.lines; ++n) {
        if (!std::getline(in, line)) line.clear();
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (CellCount(line) < shape.cells)
            return error = name + ": line " + std::to_string(n + 1) + " has fewer than " +
                           std::to_string(shape.cells) + " cells",
                   false;
    }
    return true;
}

} // namespace

bool Pack_Texts(const std::string& sourceFolder, const std::string& outFolder, std::string& error)
{
    namespace fs = std::filesystem;
    // A language goes into the game only with all of its tables: the game
    // offers the languages whose tables it finds, and a language with some
    // of them would show the rest in English. English must be whole.
    std::vector<const char*> whole;
    for (const char* code : kLanguages) {
        int present = 0;
        std::string missing;
        for (const TableShape& t : kTables) {
            if (fs::exists(fs::path(sourceFolder) / t.folder / (std::string(t.prefix) + code + ".csv"))) ++present;
            else if (missing.empty()) missing = std::string(t.prefix) + code + ".csv";
        }
        if (present == int(std::size(kTables))) whole.push_back(code);
        else if (present > 0 || std::string(code) == "en")
            return error = std::string("the texts of language ") + code + " lack " + missing, false;
    }
    // Every table is read and checked before any is written: a broken table
    // leaves the previous pack's tables as they were.
    std::vector<std::pair<fs::path, std::string>> files;
    for (const TableShape& t : kTables) {
        for (const char* code : whole) {
            const fs::path source = fs::path(sourceFolder) / t.folder / (std::string(t.prefix) + code + ".csv");
            std::ifstream in(source, std::ios::binary);
            if (!in) return error = source.string() + ": cannot be read", false;
            std::ostringstream text;
            text << in.rdbuf();
            if (!CheckTable(text.str(), t, source.string(), error)) return false;
            files.emplace_back(fs::path(outFolder) / t.folder / (std::string(t.prefix) + code + ".csv"), text.str());
        }
    }
    for (const auto& [target, text] : files) {
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        std::ofstream o(target, std::ios::binary | std::ios::trunc);
        o << text;
        if (!o) return error = target.string() + ": cannot be written", false;
    }
    // Tables of a language an earlier pack held and this one does not.
    for (const TableShape& t : kTables)
        for (const char* code : kLanguages) {
            if (std::find(whole.begin(), whole.end(), code) != whole.end()) continue;
            std::error_code ec;
            fs::remove(fs::path(outFolder) / t.folder / (std::string(t.prefix) + code + ".csv"), ec);
        }
    return true;
}

} // namespace pack
