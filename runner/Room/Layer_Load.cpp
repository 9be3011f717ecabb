/*
 * Builds a room's layers and their elements, either from archive records or by copying another
 * room's layers, and then runs them while the room is live. Loading checks each record in full
 * before it builds the first, and the build step relies on those checks for its unguarded reads.
 * Preparing a room binds the elements, places the instances and moves deactivated ones to the end
 * of their layers, an order the per-step update depends on. The update moves layers and advances
 * background, sprite and tile animation. Names and tilemap cells may point straight into the
 * archive, so ownership differs between loaded and cloned data.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include "Archive/ArchiveReader.h"
#include "Archive/GameHeader.h"
#include "Background/Background_Table.h"
#include "Background/CBackdrop.h"
#include "Object/Instance.h"
#include "Object/Instance_Table.h"
#include "Platform/MemoryManager.h"
#include "Room/GameRoom.h"
#include "Room/Layer.h"
#include "Room/Layer_Pool.h"
#include "Room/Layer_State.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Table.h"

namespace {

// Nine four-byte fields, from the name offset at 0 to the visible flag at 32; the data that
// depends on the layer type starts right after, at 36.
constexpr size_t kLayerHeader = 36;
constexpr size_t kTileRecord = 48;
constexpr size_t kSpriteRecord = 44;

// This and the two readers below drop the result of the read, so callers must have checked the
// range with Has first.
int32_t I32(const CArchiveReader& a, size_t at)
{
    int32_t v = 0;
    a.I32(at, &v);
    return v;
}

float F32(const CArchiveReader& a, size_t at)
{
    float v = 0;
    a.F32(at, &v);
    return v;
}

uint32_t U32(const CArchiveReader& a, size_t at)
{
    uint32_t v = 0;
    a.U32(at, &v);
    return v;
}

// A name offset: 0 is none; any other must name a terminated string inside
// the archive.
bool ReadName(const CArchiveReader& a, uint32_t at, const char*& name)
{
    // A null name with a true result means the record has no name; a null name with false means
    // the offset is bad.
    name = nullptr;
    if (at == 0) return true;
    name = a.String(at);
    return name != nullptr;
}

// A list of count offsets, each to a record of size bytes, all inside the
// archive; false otherwise.
bool CheckList(const CArchiveReader& a, uint32_t list, size_t recordSize, uint32_t& count)
{
    count = 0;
    if (list == 0) return true;
    if (!a.U32(list, &count)) return false;
    // The offset table must fit before any entry in it is read; the loop then checks the record
    // behind each entry.
    if (!a.Has(size_t(list) + 4, size_t(count) * 4)) return false;
    for (uint32_t i = 0; i < count; ++i)
        if (!a.Has(U32(a, size_t(list) + 4 + size_t(i) * 4), recordSize)) return false;
    return true;
}

uint32_t ListEntry(const CArchiveReader& a, uint32_t list, uint32_t i)
{
    return U32(a, size_t(list) + 4 + size_t(i) * 4);
}

// Checks a whole layer record before anything is built from it.
bool CheckLayerRecord(const CArchiveReader& a, size_t at)
{
    // The header is checked first because the type at offset 8 decides how much more must be
    // present.
    if (!a.Has(at, kLayerHeader)) return false;
    const char* name = nullptr;
    if (!ReadName(a, U32(a, at), name)) return false;
    switch (I32(a, at + 8)) {
    // Ten four-byte fields, from the visible flag at 36 to the speed type at 72.
    case 1: return a.Has(at + 36, 40);
    case 2: {
        int32_t n = 0;
        if (!a.I32(at + 36, &n)) return false;
        // A negative count passes as an empty list, since the loop in BuildLayer then makes no
        // elements.
        return n <= 0 || a.Has(at + 40, size_t(n) * 4);
    }
    case 3: {
        uint32_t tiles = 0, sprites = 0;
        if (!a.Has(at + 36, 8)) return false;
        if (!CheckList(a, U32(a, at + 36), kTileRecord, tiles)) return false;
        const uint32_t spriteList = U32(a, at + 40);
        if (!CheckList(a, spriteList, kSpriteRecord, sprites)) return false;
        // Sprite records carry a name offset of their own, so it is checked here; BuildLayer
        // ignores the result of ReadName.
        for (uint32_t i = 0; i < sprites; ++i)
            if (!ReadName(a, U32(a, ListEntry(a, spriteList, i)), name)) return false;
        return true;
    }
    case 4: {
        if (!a.Has(at + 36, 12)) return false;
        const int32_t w = I32(a, at + 40), h = I32(a, at + 44);
        if (w < 0 || h < 0) return false;
        // Multiplied in 64 bits: 65536 × 65536 cells would come out as 0 in 32 bits and pass.
        // Comparing with a quarter of the archive length first also keeps the later multiplication
        // by 4 from overflowing.
        const uint64_t cells = uint64_t(w) * uint64_t(h);
        return cells <= a.Length() / 4 && a.Has(at + 48, size_t(cells) * 4);
    }
    // Other types need just the header; BuildLayer makes a layer without elements for them.
    default: return true;
    }
}

// The top byte is the alpha and the low 24 bits the blend colour: 0x80FFFFFF gives blend 0xFFFFFF
// and alpha 128 / 255, about 0.502.
void SplitColour(uint32_t colour, uint32_t& blend, float& alpha)
{
    blend = colour & 0xFFFFFF;
    alpha = float(colour >> 24) / 255.0f;
}

// Needs a record that CheckLayerRecord has accepted, as no read is checked again here. The layer
// is filled first and joins the room at the end.
void BuildLayer(CGameRoom* room, const CArchiveReader& a, size_t at)
{
    CRoomLayer* layer = LayerPool_NewLayer();
    const char* name = nullptr;
    ReadName(a, U32(a, at), name);
    // Points into the archive and ownsName is not set, so LayerPool_FreeLayer does not free it.
    layer->name = const_cast<char*>(name);
    layer->id = I32(a, at + 4);
    layer->depth = I32(a, at + 12);
    layer->x = F32(a, at + 16);
    layer->y = F32(a, at + 20);
    layer->hspeed = F32(a, at + 24);
    layer->vspeed = F32(a, at + 28);
    layer->visible = U32(a, at + 32) != 0;
    switch (I32(a, at + 8)) {
    case 1: {
        CLayerItem* e = LayerPool_NewElement(LayerElement_Background);
        auto* d = new LayerBackgroundData{};
        d->visible = U32(a, at + 36) != 0;
        d->foreground = U32(a, at + 40) != 0;
        d->sprite = I32(a, at + 44);
        d->htiled = U32(a, at + 48) != 0;
        d->vtiled = U32(a, at + 52) != 0;
        d->stretch = U32(a, at + 56) != 0;
        SplitColour(U32(a, at + 60), d->blend, d->alpha);
        d->imageIndex = F32(a, at + 64);
        d->imageSpeed = F32(a, at + 68);
        d->speedType = I32(a, at + 72);
        // No scale is read from the record, so backgrounds start at their natural size.
        d->xscale = d->yscale = 1;
        // The element owns this data from here on; LayerPool_FreeElement deletes it.
        e->background = d;
        e->name = layer->name;
        Layer_AddElement(room, layer, e, false);
        break;
    }
    case 2: {
        const int32_t n = I32(a, at + 36);
        for (int32_t i = 0; i < n; ++i) {
            CLayerItem* e = LayerPool_NewElement(LayerElement_Instance);
            // Just the id is stored; no instance is looked up while loading.
            e->instanceId = I32(a, at + 40 + size_t(i) * 4);
            e->id = Layer_NextElementId();
            Layer_InsertElement(room, layer, e, false);
        }
        break;
    }
    case 3: {
        const uint32_t tileList = U32(a, at + 36), spriteList = U32(a, at + 40);
        // A list offset of 0 means no list, the same rule CheckList applies, so it must not be
        // read as a position.
        const uint32_t tiles = tileList ? U32(a, tileList) : 0, sprites = spriteList ? U32(a, spriteList) : 0;
        for (uint32_t i = 0; i < tiles; ++i) {
            const size_t t = ListEntry(a, tileList, i);
            CLayerItem* e = LayerPool_NewElement(LayerElement_Tile);
            // Tile positions are stored as integers and become floats here. The words at offsets
            // 28 and 32 of the record are not used.
            e->x = float(I32(a, t));
            e->y = float(I32(a, t + 4));
            e->sprite = I32(a, t + 8);
            e->left = I32(a, t + 12);
            e->top = I32(a, t + 16);
            e->width = I32(a, t + 20);
            e->height = I32(a, t + 24);
            e->xscale = F32(a, t + 36);
            e->yscale = F32(a, t + 40);
            SplitColour(U32(a, t + 44), e->blend, e->alpha);
            e->visible = 1;
            Layer_AddElement(room, layer, e, false);
        }
        for (uint32_t i = 0; i < sprites; ++i) {
            const size_t s = ListEntry(a, spriteList, i);
            CLayerItem* e = LayerPool_NewElement(LayerElement_Sprite);
            const char* spriteName = nullptr;
            ReadName(a, U32(a, s), spriteName);
            e->name = spriteName;
            e->sprite = I32(a, s + 4);
            e->x = float(I32(a, s + 8));
            e->y = float(I32(a, s + 12));
            e->xscale = F32(a, s + 16);
            e->yscale = F32(a, s + 20);
            SplitColour(U32(a, s + 24), e->blend, e->alpha);
            e->imageSpeed = F32(a, s + 28);
            e->speedType = I32(a, s + 32);
            e->imageIndex = F32(a, s + 36);
            e->angle = F32(a, s + 40);
            e->id = Layer_NextElementId();
            Layer_InsertElement(room, layer, e, false);
        }
        break;
    }
    case 4: {
        CLayerItem* e = LayerPool_NewElement(LayerElement_Tilemap);
        e->tileSet = I32(a, at + 36);
        e->width = I32(a, at + 40);
        e->height = I32(a, at + 44);
        // The cells are used in place, without a copy. LayerPool_FreeElement tests
        // Archive_Contains before freeing them, and a write through this pointer would change the
        // archive's own bytes.
        e->cells = reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(a.Base()) + at + 48);
        e->name = layer->name;
        Layer_AddElement(room, layer, e, false);
        break;
    }
    default: break;
    }
    Layer_Insert(room, layer);
    Layer_NoteLoadedLayerId(layer->id);
}

LayerBackgroundData* CopyBackground(const LayerBackgroundData* d)
{
    return d ? new LayerBackgroundData(*d) : nullptr;
}

// Makes an unlinked copy that shares no freeable memory with the source, so either can be freed
// first. Null means there was nothing to copy or the kind is unknown; the caller sets the id and
// inserts the result.
CLayerItem* CloneElement(const CLayerItem* s)
{
    switch (s->kind) {
    case LayerElement_Background: {
        // Tested before an element is taken, so that returning null leaves nothing behind in the
        // pool.
        if (!s->background) return nullptr;
        CLayerItem* e = LayerPool_NewElement(s->kind);
        e->background = CopyBackground(s->background);
        e->name = s->name;
        return e;
    }
    case LayerElement_Instance: {
        CLayerItem* e = LayerPool_NewElement(s->kind);
        e->instanceId = s->instanceId;
        return e;
    }
    case LayerElement_TileBatch: {
        if (!s->tiles && !s->firstBlock) return nullptr;
        CLayerItem* e = LayerPool_NewElement(s->kind);
        e->tileCount = s->tileCount;
        if (s->tiles && s->tileCount > 0) {
            // Each tile is 12 four-byte values, so 3 tiles take 144 bytes.
            const size_t bytes = size_t(s->tileCount) * 12 * 4;
            e->tiles = static_cast<int32_t*>(MM_Alloc(bytes, false));
            std::memcpy(e->tiles, s->tiles, bytes);
        }
        // Blocks are copied whole and linked at the tail, which keeps the source's tile order;
        // prev and next must point at the new blocks, not the old ones.
        for (const LegacyTileBlock* b = s->firstBlock; b; b = b->next) {
            LegacyTileBlock* c = LayerPool_NewTileBlock();
            std::memcpy(c->records, b->records, sizeof(b->records));
            c->used = b->used;
            c->prev = e->lastBlock;
            if (e->lastBlock) e->lastBlock->next = c;
            else e->firstBlock = c;
            e->lastBlock = c;
            ++e->blockCount;
        }
        // An element with blocks counts as bound already, so Layer_PrepareRoom passes over it.
        e->bound = e->firstBlock ? 1 : 0;
        return e;
    }
    case LayerElement_Sprite:
    case LayerElement_Tile: {
        CLayerItem* e = LayerPool_NewElement(s->kind);
        e->name = s->name;
        e->sprite = s->sprite;
        e->imageIndex = s->imageIndex;
        e->imageSpeed = s->imageSpeed;
        e->speedType = s->speedType;
        e->xscale = s->xscale;
        e->yscale = s->yscale;
        e->angle = s->angle;
        e->blend = s->blend;
        e->alpha = s->alpha;
        e->x = s->x;
        e->y = s->y;
        e->visible = s->visible;
        e->width = s->width;
        e->height = s->height;
        e->extra = s->extra;
        e->left = s->left;
        e->top = s->top;
        return e;
    }
    case LayerElement_Tilemap: {
        CLayerItem* e = LayerPool_NewElement(s->kind);
        e->tileSet = s->tileSet;
        e->x = s->x;
        e->y = s->y;
        e->width = s->width;
        e->height = s->height;
        e->frame = s->frame;
        e->name = s->name;
        // Negative sizes count as 0, so -1 × 5 gives no cells instead of a huge size_t.
        const size_t cells = size_t(s->width > 0 ? s->width : 0) * size_t(s->height > 0 ? s->height : 0);
        if (cells > 0 && s->cells) {
            // The clone gets its own cells even when the source's lie in the archive, so changing
            // its tiles leaves the source as it was.
            e->cells = static_cast<uint32_t*>(MM_Alloc(cells * 4, false));
            std::memcpy(e->cells, s->cells, cells * 4);
        } else {
            // Without cells the size becomes 0 × 0, so that code looping over the size does not
            // reach a null pointer.
            e->width = e->height = 0;
        }
        return e;
    }
    case LayerElement_Particle: {
        CLayerItem* e = LayerPool_NewElement(s->kind);
        // Both elements refer to the same particle system; the system itself is not copied.
        e->system = s->system;
        e->name = s->name;
        return e;
    }
    default: return nullptr;
    }
}

} // namespace

// True when the layers were built or there were none to build, including a null room or a list
// offset of 0; false when the list or a record does not fit the archive, with the room untouched.
bool Layer_LoadRoomLayers(CGameRoom* room, const CArchiveReader& a, size_t listOffset)
{
    if (!room || listOffset == 0) return true;
    int32_t count = 0;
    if (!a.I32(listOffset, &count)) return false;
    if (count <= 0) return true;
    if (!a.Has(listOffset + 4, size_t(count) * 4)) return false;
    // Every record is checked first, so a bad one leaves no half-built room.
    for (int32_t i = 0; i < count; ++i)
        if (!CheckLayerRecord(a, U32(a, listOffset + 4 + size_t(i) * 4))) return false;
    for (int32_t i = 0; i < count; ++i) BuildLayer(room, a, U32(a, listOffset + 4 + size_t(i) * 4));
    return true;
}

// Replaces whatever layers the room had. The two rooms must differ, because the target's layers
// are freed before the source's are read.
void Layer_CloneRoomLayers(CGameRoom* room, const CGameRoom* source)
{
    if (!room || !source) return;
    Layer_FreeAll(room);
    // The maps must not keep entries for layers and elements that were just freed.
    room->layerIdMap.Reset();
    room->elementIdMap.Reset();
    room->instanceElementMap.Reset();
    for (const CRoomLayer* s = source->firstLayer; s; s = s->next) {
        CRoomLayer* layer = LayerPool_NewLayer();
        layer->id = s->id;
        layer->depth = s->depth;
        layer->x = s->x;
        layer->y = s->y;
        layer->hspeed = s->hspeed;
        layer->vspeed = s->vspeed;
        layer->visible = s->visible;
        layer->beginScript = s->beginScript;
        layer->endScript = s->endScript;
        layer->shader = s->shader;
        // A name inside the archive can be shared. Any other name may be freed along with the
        // source layer, so the clone takes its own copy and sets ownsName to have it freed later.
        if (!s->name || Archive_Contains(s->name)) {
            layer->name = s->name;
        } else {
            const size_t n = std::strlen(s->name) + 1;
            layer->name = static_cast<char*>(MM_Alloc(n, false));
            std::memcpy(layer->name, s->name, n);
            layer->ownsName = true;
        }
        for (const CLayerItem* se = s->first; se; se = se->next) {
            CLayerItem* e = CloneElement(se);
            if (!e) continue;
            // Elements keep the ids they have in the source, so an id found there also names the
            // copy.
            e->id = se->id;
            Layer_InsertElement(room, layer, e, false);
        }
        // Appended: the clone keeps the template's order.
        layer->prev = room->lastLayer;
        if (room->lastLayer) room->lastLayer->next = layer;
        else room->firstLayer = layer;
        room->lastLayer = layer;
        // The layer was linked by hand and not through Layer_Insert, so the count and the id map
        // are updated here too.
        ++room->layerCount;
        room->layerIdMap.Insert(layer->id, layer);
    }
}

// Does nothing for archives of the older format. Elements are bound before the instances are
// placed, and the deactivated instances are moved last, once both instance lists have been through
// Layer_PlaceInstance.
void Layer_PrepareRoom(CGameRoom* room)
{
    if (!room || !Archive_NewerFormat()) return;
    for (CRoomLayer* l = room->firstLayer; l; l = l->next) {
        l->timer.Reset();
        for (CLayerItem* e = l->first; e; e = e->next)
            if (!e->bound && e->kind >= 1 && e->kind <= 7) Layer_BindElement(room, l, e);
    }
    for (CInstance* inst = room->activeInstances.head; inst; inst = inst->m_roomNext)
        Layer_PlaceInstance(room, inst);
    for (CInstance* inst = room->deactivatedInstances.head; inst; inst = inst->m_roomNext)
        Layer_PlaceInstance(room, inst);
    Layer_CreateScriptInstance();
    // Layer_UpdateAll stops a layer at its first deactivated instance, so these have to come after
    // everything that still needs updating.
    for (CRoomLayer* l = room->firstLayer; l; l = l->next) Layer_MoveDeactivatedToEnd(l);
}

// Elements are unbound but stay in their layers: the loop reads e->next after the call, so
// Layer_UnbindElement must not unlink or free e. The script instance is deleted even when room is
// null.
void Layer_RoomEndCleanup(CGameRoom* room)
{
    if (room)
        for (CRoomLayer* l = room->firstLayer; l; l = l->next)
            for (CLayerItem* e = l->first; e; e = e->next) Layer_UnbindElement(e);
    Layer_DeleteScriptInstance();
}

namespace {

// Brings the index back into range by adding or subtracting one length: with 4 frames, 4.5 becomes
// 0.5 and -0.25 becomes 3.75. A missing sprite or one without frames leaves it unchanged, and a
// skeleton sprite counts as one frame.
float WrapFrame(float index, int32_t sprite)
{
    const CSprite* s = Sprite_Get(sprite);
    if (!s) return index;
    const int32_t frames = s->m_kind == SpriteKind_Skeleton ? 1 : s->m_frameCount;
    if (frames <= 0) return index;
    if (index >= float(frames)) index -= float(frames);
    else if (index < 0) index += float(frames);
    return index;
}

// Speed type 1 adds the speed as it is on each step. Other types divide it by the game speed, so
// 15 at a game speed of 30 adds 0.5. A game speed that is zero, negative or not a number leaves
// the index alone.
float Advance(float index, float speed, int32_t speedType)
{
    if (speedType == 1) return index + speed;
    const double gameSpeed = Layer_Hooks().gameSpeed();
    return gameSpeed > 0 ? float(double(index) + double(speed) / gameSpeed) : index;
}

} // namespace

void Layer_UpdateAll(CGameRoom* room)
{
    if (!room) return;
    for (CRoomLayer* l = room->firstLayer; l; l = l->next) {
        l->x += l->hspeed;
        l->y += l->vspeed;
        for (CLayerItem* e = l->first; e; e = e->next) {
            // The rest of the layer is skipped from here, which relies on Layer_PrepareRoom having
            // moved deactivated instances to the end.
            if (e->kind == LayerElement_Instance && e->instance && e->instance->m_deactivated) break;
            if (e->kind == LayerElement_Background && e->background) {
                LayerBackgroundData& d = *e->background;
                d.imageIndex = WrapFrame(Advance(d.imageIndex, d.imageSpeed, d.speedType), d.sprite);
            } else if (e->kind == LayerElement_Sprite) {
                e->imageIndex = WrapFrame(Advance(e->imageIndex, e->imageSpeed, e->speedType), e->sprite);
            } else if (e->kind == LayerElement_Tilemap) {
                const CBackdrop* set = Background_Get(e->tileSet);
                // These tests also keep the division and the fmod below from getting a zero
                // divisor.
                if (!set || set->m_frameTime <= 0 || set->m_framesPerTile <= 0) continue;
                const double gameSpeed = Layer_Hooks().gameSpeed();
                // A game speed that is not a number (a damaged header) does
                // not move the tiles.
                if (!(gameSpeed > 0)) continue;
                // A frame time of 100000 at a game speed of 30 gives 10 / 30, about 0.333 frames
                // per step. With 4 frames per tile, 3.9 then becomes 4.233 and wraps to 0.233.
                const double step = 1000000.0 / double(set->m_frameTime) / gameSpeed;
                e->frame = float(std::fmod(double(e->frame) + step, double(set->m_framesPerTile)));
            }
        }
    }
}
