/*
 * Turns a room layer into a flat run of saved fields and builds it again from them. Writing walks
 * the live element list for each saved kind; reading only fills a plain record, and
 * Layer_RestoreSaved alone takes items from the pool and links them into a room. The fields carry
 * no names or tags, so each Write function and its Read partner must list the same fields in the
 * same order and of the same width. Call Layer_RestoreSaved only after Layer_ReadFromBuffer has
 * returned true.
 */
#include "Room/Layer_Save.h"

#include <cstring>
#include <set>

#include "Buffer/GameSave_Reader.h"
#include "Buffer/GameSave_Writer.h"
#include "Platform/MemoryManager.h"
#include "Room/GameRoom.h"
#include "Room/Layer.h"
#include "Room/Layer_Pool.h"
#include "Room/Layer_State.h"

namespace {

// Least bytes of each saved record, to bound the counts before anything is
// made: the fixed fields, texts at their terminating zero alone.
constexpr int32_t kBackgroundBytes = 13 * 4;
// Tile set 4, the name's zero 1, then x, y, width, height and frame 20, and the mask 4: 29 bytes
// for a tilemap with no name and no cells. These sums must follow the Write functions: a sum above
// the real least size would refuse good images.
constexpr int32_t kTilemapBytes = 4 + 1 + 5 * 4 + 4;
constexpr int32_t kSpriteBytes = 10 * 4;
constexpr int32_t kTileBytes = 13 * 4;

// Element names are never owned by their element. A restored tilemap's name
// is its layer's when they match; other names are kept here for the run
// (one copy of each distinct text).
const char* KeptName(const std::string& name, const char* layerName)
{
    if (name.empty()) return nullptr;
    // The texts are compared, but the pointer returned is the layer's own, so the name lasts as
    // long as the layer's name does.
    if (layerName && name == layerName) return layerName;
    static std::set<std::string> s_names;
    // Inserting into a std::set does not move its other entries, and none is erased or changed
    // here, so the pointer stays good for the run. A text already present gives back the entry
    // made earlier.
    return s_names.insert(name).first->c_str();
}

bool HasCells(const CLayerItem* e)
{
    // Both sides must be above zero before WriteTilemap multiplies them as size_t, where a
    // negative side would become a huge number.
    return e->cells && e->width > 0 && e->height > 0;
}

void WriteBackground(CSaveWriter& out, const LayerBackgroundData& d)
{
    out.Bool(d.visible);
    out.Bool(d.foreground);
    out.S32(d.sprite);
    out.Bool(d.htiled);
    out.Bool(d.vtiled);
    out.F32(d.xscale);
    out.F32(d.yscale);
    out.Bool(d.stretch);
    // The signed cast here and the unsigned one in ReadBackground keep all 32 bits: 0xFFFFFFFF is
    // stored as -1 and comes back as 0xFFFFFFFF.
    out.S32(int32_t(d.blend));
    out.F32(d.alpha);
    out.F32(d.imageIndex);
    out.F32(d.imageSpeed);
    out.S32(d.speedType);
}

void WriteTilemap(CSaveWriter& out, const CLayerItem* e)
{
    const bool cells = HasCells(e);
    out.S32(e->tileSet);
    out.String(e->name);
    out.F32(e->x);
    out.F32(e->y);
    // The reader takes width times height as the number of cells that follow, so a tilemap without
    // cells is saved as 0 x 0, whatever its own size fields say, and the mask comes right after
    // the frame.
    out.S32(cells ? e->width : 0);
    out.S32(cells ? e->height : 0);
    out.F32(e->frame);
    if (cells) {
        const size_t n = size_t(e->width) * size_t(e->height);
        for (size_t i = 0; i < n; ++i) out.U32(e->cells[i]);
    }
    out.U32(e->mask);
}

void WriteSprite(CSaveWriter& out, const CLayerItem* e)
{
    out.S32(e->sprite);
    out.F32(e->imageSpeed);
    out.S32(e->speedType);
    out.F32(e->xscale);
    out.F32(e->yscale);
    out.F32(e->angle);
    out.U32(e->blend);
    out.F32(e->alpha);
    out.F32(e->x);
    out.F32(e->y);
}

void WriteTile(CSaveWriter& out, const CLayerItem* e)
{
    out.Bool(e->visible);
    out.S32(e->sprite);
    out.F32(e->x);
    out.F32(e->y);
    out.S32(e->width);
    out.S32(e->height);
    out.F32(e->xscale);
    out.F32(e->yscale);
    out.F32(e->extra);
    out.U32(e->blend);
    out.F32(e->alpha);
    out.S32(e->left);
    out.S32(e->top);
}

bool Saved(const CLayerItem* e, uint32_t kind)
{
    // A background element without its data is left out, because the background writer
    // dereferences that pointer.
    return e->kind == kind && (kind != LayerElement_Background || e->background);
}

// One group: its count, then its elements in list order.
template <typename Write>
void WriteGroup(CSaveWriter& out, const CRoomLayer* layer, uint32_t kind, Write write)
{
    // The count stands before the elements, so the list is walked twice with the same test. If the
    // two walks disagreed, the reader would take bytes of the next group for elements. For the
    // list tile, sprite, tile, the sprite group is 1 and that sprite, the tile group 2 and both
    // tiles.
    int32_t count = 0;
    for (const CLayerItem* e = layer->first; e; e = e->next) count += Saved(e, kind) ? 1 : 0;
    out.S32(count);
    for (const CLayerItem* e = layer->first; e; e = e->next)
        if (Saved(e, kind)) write(out, e);
}

LayerBackgroundData ReadBackground(CSaveReader& in)
{
    LayerBackgroundData d;
    d.visible = in.Bool();
    d.foreground = in.Bool();
    d.sprite = in.S32();
    d.htiled = in.Bool();
    d.vtiled = in.Bool();
    d.xscale = in.F32();
    d.yscale = in.F32();
    d.stretch = in.Bool();
    d.blend = uint32_t(in.S32());
    d.alpha = in.F32();
    d.imageIndex = in.F32();
    d.imageSpeed = in.F32();
    d.speedType = in.S32();
    return d;
}

void ReadTilemap(CSaveReader& in, LayerSaveTilemap& t)
{
    t.tileSet = in.S32();
    t.name = in.String();
    t.x = in.F32();
    t.y = in.F32();
    t.width = in.S32();
    t.height = in.S32();
    t.frame = in.F32();
    // After a failed read the sizes mean nothing, so they are not used.
    if (!in.Ok()) return;
    // The cells must fit in what is left of the image before they are made.
    if (t.width < 0 || t.height < 0 || int64_t(t.width) * t.height > in.Left() / 4) {
        // The signs are tested apart because two negative sides give a positive product, and the
        // product is taken in 64 bits because 65536 x 65536 does not fit in 32. A map of 100 x 50
        // needs 5000 cells, so at least 20000 bytes must be left.
        in.Fail("bad tilemap size " + std::to_string(t.width) + " x " + std::to_string(t.height));
        return;
    }
    // A side of 0 passes the check and leaves the cells empty.
    t.cells.resize(size_t(t.width) * size_t(t.height));
    for (uint32_t& c : t.cells) c = in.U32();
    t.mask = in.U32();
}

LayerSaveItem ReadSprite(CSaveReader& in)
{
    LayerSaveItem s;
    s.sprite = in.S32();
    s.imageSpeed = in.F32();
    s.speedType = in.S32();
    s.xscale = in.F32();
    s.yscale = in.F32();
    s.angle = in.F32();
    s.blend = in.U32();
    s.alpha = in.F32();
    s.x = in.F32();
    s.y = in.F32();
    return s;
}

LayerSaveItem ReadTile(CSaveReader& in)
{
    LayerSaveItem t;
    t.visible = in.Bool();
    t.sprite = in.S32();
    t.x = in.F32();
    t.y = in.F32();
    t.width = in.S32();
    t.height = in.S32();
    t.xscale = in.F32();
    t.yscale = in.F32();
    t.extra = in.F32();
    t.blend = in.U32();
    t.alpha = in.F32();
    t.left = in.S32();
    t.top = in.S32();
    return t;
}

// Reads a checked count, then that many records.
template <typename T, typename Read>
void ReadGroup(CSaveReader& in, std::vector<T>& out, const char* what, int32_t minBytes, Read read)
{
    // The least record size bounds the count: with 400 bytes left there can be at most 10 sprites
    // of 40 bytes. The loop also stops once the reader fails, so a damaged image can leave fewer
    // records than the count.
    const int32_t count = in.Count(what, minBytes);
    out.reserve(size_t(count));
    for (int32_t i = 0; i < count && in.Ok(); ++i) out.push_back(read(in));
}

// Every restored element takes the next element id and goes to the front.
void AddRestored(CGameRoom* room, CRoomLayer* layer, CLayerItem* e, bool bind)
{
    // The caller fills in the element's fields first, since binding may happen before this
    // returns.
    e->id = Layer_NextElementId();
    Layer_InsertElement(room, layer, e, false);
    if (bind) Layer_BindElement(room, layer, e);
}

} // namespace

void Layer_WriteToBuffer(CSaveWriter& out, const CRoomLayer* l)
{
    out.S32(l->id);
    out.String(l->name);
    out.S32(l->depth);
    out.F32(l->x);
    out.F32(l->y);
    out.F32(l->hspeed);
    out.F32(l->vspeed);
    out.Bool(l->visible);
    out.Bool(l->managed);
    out.S32(l->beginScript);
    out.S32(l->endScript);
    out.S32(l->shader);
    WriteGroup(out, l, LayerElement_Background,
               [](CSaveWriter& o, const CLayerItem* e) { WriteBackground(o, *e->background); });
    WriteGroup(out, l, LayerElement_Tilemap, WriteTilemap);
    WriteGroup(out, l, LayerElement_Sprite, WriteSprite);
    WriteGroup(out, l, LayerElement_Tile, WriteTile);
}

bool Layer_ReadFromBuffer(CSaveReader& in, LayerSaveRecord* r)
{
    r->id = in.S32();
    r->name = in.String();
    r->depth = in.S32();
    r->x = in.F32();
    r->y = in.F32();
    r->hspeed = in.F32();
    r->vspeed = in.F32();
    r->visible = in.Bool();
    r->managed = in.Bool();
    r->beginScript = in.S32();
    r->endScript = in.S32();
    r->shader = in.S32();
    ReadGroup(in, r->backgrounds, "layer background", kBackgroundBytes, ReadBackground);
    const int32_t tilemaps = in.Count("tilemap", kTilemapBytes);
    r->tilemaps.reserve(size_t(tilemaps));
    for (int32_t i = 0; i < tilemaps && in.Ok(); ++i) ReadTilemap(in, r->tilemaps.emplace_back());
    ReadGroup(in, r->sprites, "sprite element", kSpriteBytes, ReadSprite);
    ReadGroup(in, r->tiles, "tile element", kTileBytes, ReadTile);
    return in.Ok();
}

CRoomLayer* Layer_RestoreSaved(CGameRoom* room, LayerSaveRecord& r, bool bind)
{
    // Without a room nothing is taken from the pool.
    if (!room) return nullptr;
    CRoomLayer* layer = LayerPool_NewLayer();
    layer->id = r.id;
    if (!r.name.empty()) {
        // The layer gets its own copy, with the terminating zero, since the record may be gone
        // long before the layer. The ownsName flag marks the copy as the layer's to free.
        layer->name = static_cast<char*>(MM_Alloc(r.name.size() + 1, false));
        std::memcpy(layer->name, r.name.c_str(), r.name.size() + 1);
        layer->ownsName = true;
    }
    layer->depth = r.depth;
    layer->x = r.x;
    layer->y = r.y;
    layer->hspeed = r.hspeed;
    layer->vspeed = r.vspeed;
    layer->visible = r.visible;
    layer->managed = r.managed;
    layer->beginScript = r.beginScript;
    layer->endScript = r.endScript;
    layer->shader = r.shader;
    // The depth is set before the layer enters the room's list, which LayerScript_IdsAtDepth reads
    // as sorted by depth.
    Layer_Insert(room, layer);
    // A later layer_create must not hand out a restored id again.
    Layer_NoteRestoredLayerId(r.id);

    // Each element goes in at the front, so the groups end up reversed: saved backgrounds A and B
    // and a tile T come out as T, B, A.
    for (const LayerBackgroundData& d : r.backgrounds) {
        CLayerItem* e = LayerPool_NewElement(LayerElement_Background);
        e->background = new LayerBackgroundData(d);
        AddRestored(room, layer, e, bind);
    }
    for (LayerSaveTilemap& t : r.tilemaps) {
        CLayerItem* e = LayerPool_NewElement(LayerElement_Tilemap);
        e->tileSet = t.tileSet;
        // The layer's copy of the name is passed, not the record's, because KeptName may return
        // that very pointer.
        e->name = KeptName(t.name, layer->name);
        e->x = t.x;
        e->y = t.y;
        e->frame = t.frame;
        e->mask = t.mask;
        // Without cells the width and height are not taken over either, so a size never stands
        // without its cells.
        if (!t.cells.empty()) {
            e->width = t.width;
            e->height = t.height;
            e->cells = static_cast<uint32_t*>(MM_Alloc(t.cells.size() * 4, false));
            std::memcpy(e->cells, t.cells.data(), t.cells.size() * 4);
        }
        AddRestored(room, layer, e, bind);
    }
    for (const LayerSaveItem& s : r.sprites) {
        CLayerItem* e = LayerPool_NewElement(LayerElement_Sprite);
        e->sprite = s.sprite;
        e->imageSpeed = s.imageSpeed;
        e->speedType = s.speedType;
        e->xscale = s.xscale;
        e->yscale = s.yscale;
        e->angle = s.angle;
        e->blend = s.blend;
        e->alpha = s.alpha;
        e->x = s.x;
        e->y = s.y;
        AddRestored(room, layer, e, bind);
    }
    for (const LayerSaveItem& t : r.tiles) {
        CLayerItem* e = LayerPool_NewElement(LayerElement_Tile);
        e->visible = t.visible;
        e->sprite = t.sprite;
        e->x = t.x;
        e->y = t.y;
        e->width = t.width;
        e->height = t.height;
        e->xscale = t.xscale;
        e->yscale = t.yscale;
        e->extra = t.extra;
        e->blend = t.blend;
        e->alpha = t.alpha;
        e->left = t.left;
        e->top = t.top;
        // Tiles are linked in but not bound, whatever the caller asked for.
        AddRestored(room, layer, e, false);
    }
    return layer;
}
