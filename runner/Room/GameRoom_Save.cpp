// A room's part of a saved game: its settings, backgrounds, views, legacy
// tiles, layers and instances.
#include "Room/GameRoom_Save.h"

#include <cstring>

#include "Buffer/GameSave_Reader.h"
#include "Buffer/GameSave_Writer.h"
#include "Object/Instance.h"
#include "Object/Instance_Table.h"
#include "Object/ObjectType.h"
#include "Platform/MemoryManager.h"
#include "Room/GameRoom.h"
#include "Room/Layer.h"

namespace {

// Least bytes of the fixed-size records, to bound their counts.
constexpr int32_t kTileBytes = 14 * 4;
// With 2600 bytes left, for instance, no more than ten instances can follow.
constexpr int32_t kInstanceBytes = 65 * 4;
// A layer: its header fields (the name at its zero alone) and four counts.
constexpr int32_t kLayerBytes = 15 * 4 + 1;

// The room frees its strings with MemoryManager_Free, so the copy must come from the same
// allocator. An empty text still gets a one-byte block for its zero.
char* CopyText(const std::string& text)
{
    auto* copy = static_cast<char*>(MM_Alloc(text.size() + 1, false));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// The order and type of these calls are the format: ReadBackground has to mirror them exactly, as
// does each other pair of write and read functions here.
void WriteBackground(CSaveWriter& out, const RoomBackground& b)
{
    out.Bool(b.visible);
    out.Bool(b.foreground);
    out.S32(b.index);
    out.F32(b.x);
    out.F32(b.y);
    out.Bool(b.htiled);
    out.Bool(b.vtiled);
    out.F32(b.hspeed);
    out.F32(b.vspeed);
    out.F32(b.xscale);
    out.F32(b.yscale);
    // Saved as a signed number and cast back on reading, which keeps all 32 bits: 0xFFFFFFFF is
    // written as -1 and returns as 0xFFFFFFFF.
    out.S32(int32_t(b.blend));
    out.F32(b.alpha);
}

void ReadBackground(CSaveReader& in, RoomBackground& b)
{
    b.visible = in.Bool();
    b.foreground = in.Bool();
    b.index = in.S32();
    b.x = in.F32();
    b.y = in.F32();
    b.htiled = in.Bool();
    b.vtiled = in.Bool();
    b.hspeed = in.F32();
    b.vspeed = in.F32();
    b.xscale = in.F32();
    b.yscale = in.F32();
    b.blend = uint32_t(in.S32());
    b.alpha = in.F32();
}

void WriteView(CSaveWriter& out, const RoomView& v)
{
    out.Bool(v.visible);
    // The view rectangle is held as floats but saved as whole numbers, cut toward zero: 12.75 is
    // written as 12 and comes back as 12.0.
    out.S32(int32_t(v.viewX));
    out.S32(int32_t(v.viewY));
    out.S32(int32_t(v.viewW));
    out.S32(int32_t(v.viewH));
    out.S32(v.portX);
    out.S32(v.portY);
    out.S32(v.portW);
    out.S32(v.portH);
    out.F32(v.angle);
    out.S32(v.hborder);
    out.S32(v.vborder);
    out.S32(v.hspeed);
    out.S32(v.vspeed);
    out.S32(v.object);
    out.S32(v.surfaceId);
    out.S32(v.cameraId);
}

void ReadView(CSaveReader& in, RoomView& v)
{
    v.visible = in.Bool();
    v.viewX = float(in.S32());
    v.viewY = float(in.S32());
    v.viewW = float(in.S32());
    v.viewH = float(in.S32());
    v.portX = in.S32();
    v.portY = in.S32();
    v.portW = in.S32();
    v.portH = in.S32();
    v.angle = in.F32();
    v.hborder = in.S32();
    v.vborder = in.S32();
    v.hspeed = in.S32();
    v.vspeed = in.S32();
    v.object = in.S32();
    v.surfaceId = in.S32();
    v.cameraId = in.S32();
}

// Writes fourteen fields, the number behind kTileBytes; a new field here also needs a change to
// ReadTile and to that constant.
void WriteTile(CSaveWriter& out, const RoomTile& t)
{
    out.F32(t.x);
    out.F32(t.y);
    out.S32(t.background);
    out.S32(t.left);
    out.S32(t.top);
    out.S32(t.width);
    out.S32(t.height);
    out.F32(t.depth);
    out.S32(t.id);
    out.F32(t.xscale);
    out.F32(t.yscale);
    out.S32(int32_t(t.blend));
    out.F32(t.alpha);
    out.Bool(t.visible);
}

RoomTile ReadTile(CSaveReader& in)
{
    RoomTile t;
    t.x = in.F32();
    t.y = in.F32();
    t.background = in.S32();
    t.left = in.S32();
    t.top = in.S32();
    t.width = in.S32();
    t.height = in.S32();
    t.depth = in.F32();
    t.id = in.S32();
    t.xscale = in.F32();
    t.yscale = in.F32();
    t.blend = uint32_t(in.S32());
    t.alpha = in.F32();
    t.visible = in.Bool();
    return t;
}

// Fills a list the record owns, so when the reader fails halfway the instances loaded up to then
// are still deleted by the record's destructor.
bool ReadInstances(CSaveReader& in, std::vector<CInstance*>& out, const char* what)
{
    const int32_t count = in.Count(what, kInstanceBytes);
    out.reserve(size_t(count));
    for (int32_t i = 0; i < count && in.Ok(); ++i) {
        CInstance* inst = CInstance::Load(in);
        // A null from Load is skipped, so the list can end up shorter than the saved count.
        if (inst) out.push_back(inst);
    }
    return in.Ok();
}

} // namespace

// Deletes only what the room has not taken: ReadFromSave empties both lists after handing the
// instances over.
RoomSaveRecord::~RoomSaveRecord()
{
    for (CInstance* inst : active) delete inst;
    for (CInstance* inst : deactivated) delete inst;
}

// Each list is preceded by its count, and RoomSave_Read reads exactly that many records. The
// stored counts must therefore match the real length of the linked lists, or everything after them
// is read from the wrong place.
void CGameRoom::WriteToBuffer(CSaveWriter& out) const
{
    out.String(caption);
    out.S32(width);
    out.S32(height);
    out.S32(speed);
    out.Bool(persistent);
    out.U32(colour);
    out.Bool(showColour);
    out.String(creationCodeName);
    for (int i = 0; i < ROOM_BACKGROUND_COUNT; ++i) WriteBackground(out, backgrounds[i]);
    out.Bool(viewsEnabled);
    for (int i = 0; i < ROOM_VIEW_COUNT; ++i) WriteView(out, views[i]);
    out.S32(tileCount);
    for (int32_t i = 0; i < tileCount; ++i) WriteTile(out, tiles[i]);
    out.S32(layerCount);
    for (const CRoomLayer* l = firstLayer; l; l = l->next) Layer_WriteToBuffer(out, l);
    out.S32(activeInstances.count);
    for (CInstance* inst = activeInstances.head; inst; inst = inst->m_roomNext) inst->Save(out);
    out.S32(deactivatedInstances.count);
    for (CInstance* inst = deactivatedInstances.head; inst; inst = inst->m_roomNext) inst->Save(out);
}

// Fills the record alone and leaves the room untouched, so a damaged image can be dropped by
// destroying the record. The fields must be read in the order WriteToBuffer writes them.
bool RoomSave_Read(CSaveReader& in, RoomSaveRecord* r)
{
    r->caption = in.String();
    r->width = in.S32();
    r->height = in.S32();
    r->speed = in.S32();
    r->persistent = in.Bool();
    r->colour = in.U32();
    r->showColour = in.Bool();
    r->creationCodeName = in.String();
    for (RoomBackground& b : r->backgrounds) ReadBackground(in, b);
    r->viewsEnabled = in.Bool();
    for (RoomView& v : r->views) ReadView(in, v);
    const int32_t tileCount = in.Count("tile", kTileBytes);
    r->tiles.reserve(size_t(tileCount));
    for (int32_t i = 0; i < tileCount && in.Ok(); ++i) r->tiles.push_back(ReadTile(in));
    const int32_t layers = in.Count("layer", kLayerBytes);
    r->layers.reserve(size_t(layers));
    for (int32_t i = 0; i < layers && in.Ok(); ++i) Layer_ReadFromBuffer(in, &r->layers.emplace_back());
    // Both results are ignored because the reader keeps its own state, which the return below asks
    // for.
    ReadInstances(in, r->active, "instance");
    ReadInstances(in, r->deactivated, "deactivated instance");
    return in.Ok();
}

// Moves the record's contents into the room and takes over its instances. Tiles and instances are
// added to those the room already has; nothing here empties those lists first. When isCurrent is
// false the instances only join the room's lists, and stay out of the id map, the object lists and
// the layers.
void CGameRoom::ReadFromSave(RoomSaveRecord& r, bool isCurrent)
{
    // The old text is freed before its pointer is replaced; the room owns both strings.
    if (caption) MemoryManager_Free(caption);
    caption = CopyText(r.caption);
    width = r.width;
    height = r.height;
    speed = r.speed;
    persistent = r.persistent;
    colour = r.colour;
    showColour = r.showColour;
    if (creationCodeName) MemoryManager_Free(creationCodeName);
    creationCodeName = CopyText(r.creationCodeName);
    for (int i = 0; i < ROOM_BACKGROUND_COUNT; ++i) backgrounds[i] = r.backgrounds[i];
    viewsEnabled = r.viewsEnabled;
    for (int i = 0; i < ROOM_VIEW_COUNT; ++i) views[i] = r.views[i];
    // Layers first: the instances are placed on them by their saved ids.
    for (LayerSaveRecord& l : r.layers) Layer_RestoreSaved(this, l, isCurrent);
    r.layers.clear();

    // Tiles keep their saved ids, and the tile counter its loaded value.
    for (const RoomTile& t : r.tiles) {
        // AddTile hands out a fresh id and raises the counter, and both are undone. With the
        // counter at 500 and a saved id of 12, the tile first gets 501, then 12, and the counter
        // returns to 500.
        const int32_t index = AddTile(t);
        tiles[index].id = t.id;
        --g_Room.lastTileId;
    }

    for (CInstance* inst : r.active) {
        activeInstances.InsertByDepth(inst);
        if (!isCurrent) continue;
        Instance_AddToIdMap(inst);
        if (inst->m_object) inst->m_object->AddInstance(inst);
        Layer_PlaceInstance(this, inst);
    }
    // Drops the pointers without deleting anything: the instances belong to the room now, and the
    // record's destructor must not find them.
    r.active.clear();
    for (CInstance* inst : r.deactivated) {
        // Append keeps the saved order. These instances are not added to their object's list, in
        // line with ApplyActivation, which removes an instance from it on deactivation.
        deactivatedInstances.Append(inst);
        if (!isCurrent) continue;
        Instance_AddToIdMap(inst);
        Layer_PlaceInstance(this, inst);
    }
    r.deactivated.clear();
}
