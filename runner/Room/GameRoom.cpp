/*
 * Builds, copies, resets and destroys rooms, and keeps the current room and the last tile id in
 * g_Room. LoadFromArchive turns a ROOM record into a template: plain fields first, then the
 * background, view, instance and tile lists through ReadEntryList, then the layers for room format
 * 2 and up. CloneFrom copies a room and, when asked, turns its entry lists into live tiles and
 * instances. Clear is shared by the constructor, the destructor, loading and cloning, so it has to
 * work on a new room as well as on a full one.
 */
#include "Room/GameRoom.h"

#include <cstdint>
#include <cstring>

#include "Archive/ArchiveReader.h"
#include "Archive/GameArchive.h"
#include "Archive/GameHeader.h"
#include "Background/Background_Table.h"
#include "Code/CCode.h"
#include "Code/CompiledGameLink.h"
#include "Object/Event_Perform.h"
#include "Object/Instance.h"
#include "Object/Instance_Table.h"
#include "Physics/PhysicsScene.h"
#include "Platform/MemoryManager.h"
#include "Platform/WholeNumber.h"
#include "Room/Layer_State.h"
#include "Room/Camera.h"
#include "Room/Layer.h"

Room_State g_Room;

void Room_SetCurrent(CGameRoom* room)
{
    g_Room.current = room;
}

void Room_ForgetCurrent(const CGameRoom* room)
{
    // Deleting some other room, such as a template, must leave the running one current.
    if (room == g_Room.current) g_Room.current = nullptr;
}

void Run_SetLastTileId(int32_t id)
{
    // The counter holds the last id given out, not the next one: after a call with 500,
    // AddTileRecord returns 501.
    g_Room.lastTileId = id;
}

bool Archive_Contains(const void* pointer)
{
    const GameArchiveState& g = GameArchive_Get();
    const auto* p = static_cast<const uint8_t*>(pointer);
    // Without the test of g.image, a null pointer would count as inside when no image is loaded.
    return g.image && p >= g.image && p <= g.image + g.length;
}

namespace {

// The room keeps its gravity in whole units; a damaged record's value that
// is not a number counts as none, and a huge one stops at the range's end.
int32_t WholeGravity(float value)
{
    return WholeNumber_Int32(value);
}

// The result is a block of its own even for null or empty text, so each copy has to go back
// through FreeText. The size counts the closing zero: "abc" takes 4 bytes.
char* CopyText(const char* text)
{
    if (!text) text = "";
    const size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(MM_Alloc(n, false));
    std::memcpy(copy, text, n);
    return copy;
}

// Takes the pointer by reference and nulls it, so a second call does nothing. The destructor
// relies on this, freeing the caption and code text just before Clear does so again.
void FreeText(char*& text)
{
    if (text) MemoryManager_Free(text);
    text = nullptr;
}

bool GameHasCode()
{
    return CompiledGameLink_IsCompiledGame() || GameArchive_Get().hasCodeChunk;
}

// A list of the record: count, then offsets of entries of entrySize bytes.
// False when the list or one of its entries runs outside the archive.
template <typename Visit>
bool ReadEntryList(const CArchiveReader& a, uint32_t listOffset, size_t entrySize, uint32_t maxCount, Visit visit)
{
    uint32_t count = 0;
    // The table of offsets must fit for the count as stored, before any cut to maxCount: with 12
    // stored and a maximum of 8, all 12 offsets must lie in the archive though 8 are visited. The
    // product is taken in size_t because a count of 0x40000000 times 4 would wrap to 0 in 32 bits.
    if (!a.U32(listOffset, &count) || !a.Has(size_t(listOffset) + 4, size_t(count) * 4)) return false;
    if (count > maxCount) count = maxCount;
    // The room keeps a copy of each entry: the copies of all rooms together
    // are bounded by the archive's size.
    if (!Archive_ClaimCopy(size_t(count) * 4)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t entry = 0;
        a.U32(size_t(listOffset) + 4 + size_t(i) * 4, &entry);
        // Entry offsets count from the start of the archive, not from the list. Entries before a
        // bad one have already been visited when this returns false.
        if (!a.Has(entry, entrySize)) return false;
        visit(i, size_t(entry));
    }
    return true;
}

// Flags are stored as whole 32-bit words, and any value but 0 counts as set.
bool NonZero(const CArchiveReader& a, size_t at)
{
    uint32_t v = 0;
    a.U32(at, &v);
    return v != 0;
}

// Reports no failure, so the caller must have checked the range with Has first. The same goes for
// NonZero and F32At.
int32_t I32At(const CArchiveReader& a, size_t at)
{
    int32_t v = 0;
    a.I32(at, &v);
    return v;
}

float F32At(const CArchiveReader& a, size_t at)
{
    float v = 0;
    a.F32(at, &v);
    return v;
}

// Sizes in bytes, which Has checks before the fields are read one by one. Each must cover the last
// field read: the tile entry's colour at offset 44 takes 4 bytes, which gives 48. A field added to
// a reader needs its size raised too.
constexpr size_t ROOM_RECORD_SIZE = 88;
constexpr size_t ROOM_BACKGROUND_ENTRY = 40;
constexpr size_t ROOM_VIEW_ENTRY = 56;
constexpr size_t ROOM_INSTANCE_ENTRY = 40;
constexpr size_t ROOM_TILE_ENTRY = 48;

} // namespace

// Rooms come from the memory manager, and operator delete gives them back to it; the two must stay
// a pair.
void* CGameRoom::operator new(size_t size)
{
    return MM_Alloc(size, true);
}

void CGameRoom::operator delete(void* block)
{
    MemoryManager_Free(block);
}

CGameRoom::CGameRoom()
{
    thisRoom = this;
    // Both arrays must exist before Clear, which writes to each of their elements.
    backgrounds = new RoomBackground[ROOM_BACKGROUND_COUNT];
    views = new RoomView[ROOM_VIEW_COUNT];
    Clear();
    // Comes after Clear, because Clear frees the maps.
    InitMaps();
}

CGameRoom::~CGameRoom()
{
    CGameRoom* const saved = g_Room.current;
    // The room is made current while it is torn down, so that code run by the events below finds
    // this room through g_Room.
    g_Room.current = this;
    if (Archive_NewerFormat()) {
        for (CInstance* inst = activeInstances.head; inst;) {
            // The link is read before the event runs, so the walk doesn't depend on what the event
            // does to this instance.
            CInstance* next = inst->m_roomNext;
            if (!inst->m_destroyed && !inst->m_deactivated && !inst->m_persistent)
                Event_PerformSelf(inst, inst, 12, 0);
            inst = next;
        }
    }
    FreeText(caption);
    FreeText(creationCodeName);
    Clear();
    // If this room was the current one, none is current afterwards; otherwise the earlier one
    // comes back.
    g_Room.current = saved == this ? nullptr : saved;
    // Clear leaves the name alone, so it is freed here.
    FreeText(name);
    delete[] backgrounds;
    delete[] views;
    layerIdMap.Free();
    elementIdMap.Free();
    instanceElementMap.Free();
}

void CGameRoom::InitMaps()
{
    layerIdMap.Init(128);
    elementIdMap.Init(128);
    instanceElementMap.Init(128);
}

void CGameRoom::Clear()
{
    FreeText(caption);
    FreeText(creationCodeName);
    // Only the room that made the code deletes it. A clone holds the same pointer with the flag
    // false and just drops it, so a template has to outlive the use of the code by its clones.
    if (m_ownsCreationCode) delete creationCode;
    m_ownsCreationCode = false;
    creationCode = nullptr;
    hasRecord = false;
    recordSpeed = 0;
    roomFormat = 0;
    layerListOffset = 0;
    tileRecords.clear();
    instanceRecords.clear();
    hasInstanceRecords = false;
    speed = 30;
    width = 640;
    height = 480;
    persistent = false;
    colour = 0xC0C0C0;
    showColour = true;
    physicsWorld = false;
    for (int i = 0; i < ROOM_BACKGROUND_COUNT; ++i) backgrounds[i] = RoomBackground{};
    for (int i = 0; i < ROOM_VIEW_COUNT; ++i) {
        // Each view has a camera of its own in the newer format. It is destroyed while the view
        // still holds its id, before Reset.
        if (Archive_NewerFormat()) CCameraManager::Destroy(views[i].cameraId);
        views[i].Reset();
    }
    viewsEnabled = clearViewBackground = clearDisplayBuffer = false;
    DestroyActiveInstances();
    DestroyDeactivatedInstances();
    // Bodies went with their instances; the world goes after them.
    delete physicsScene;
    physicsScene = nullptr;
    creationIds.clear();
    FreeTiles();
    // The layers go before the maps and the cached element pointer, which would otherwise still
    // refer to them.
    Layer_FreeAll(this);
    layerIdMap.Free();
    elementIdMap.Free();
    layerElementCache = nullptr;
    instanceElementMap.Free();
    lastTileIndex = -1;
}

void CGameRoom::SetName(const char* text)
{
    FreeText(name);
    name = CopyText(text);
}

// An offset of 0 for a list means the room has none, which is no error. A list that can't be read
// ends the load at once with false.
bool CGameRoom::LoadFromArchive(const CArchiveReader& a, size_t record)
{
    Clear();
    // Clear has just freed the maps, and the layers loaded at the end need them again.
    InitMaps();
    if (!a.Has(record, ROOM_RECORD_SIZE)) return false;
    hasRecord = true;
    uint32_t nameAt = 0, captionAt = 0;
    a.U32(record, &nameAt);
    a.U32(record + 4, &captionAt);
    SetName(a.StringOrEmpty(nameAt));
    caption = CopyText(a.StringOrEmpty(captionAt));
    width = I32At(a, record + 8);
    height = I32At(a, record + 12);
    // recordSpeed keeps the value from the record, while speed can change later.
    speed = recordSpeed = I32At(a, record + 16);
    persistent = NonZero(a, record + 20);
    a.U32(record + 24, &colour);
    showColour = NonZero(a, record + 28);
    if (GameHasCode()) {
        creationCodeName = CopyText("");
        const int32_t code = I32At(a, record + 32);
        // A code id of -1 means no creation code, and then there is nothing to own either.
        creationCode = code == -1 ? nullptr : new CCode(code, false);
        m_ownsCreationCode = creationCode != nullptr;
    }
    uint16_t flags = 0, format = 0;
    a.U16(record + 36, &flags);
    a.U16(record + 38, &format);
    // The third bit is stored the other way round: set means don't clear. Flags of 5 turn views
    // on, leave clearViewBackground off and turn clearDisplayBuffer off; flags of 0 leave only
    // clearDisplayBuffer on.
    viewsEnabled = (flags & 1) != 0;
    clearViewBackground = (flags & 2) != 0;
    clearDisplayBuffer = (flags & 4) == 0;
    // The value is read as signed, so 0xFFFF becomes -1 and the room is taken as one without
    // layers.
    roomFormat = int16_t(format);
    if (GameHeader_Get().version >= 6) {
        physicsWorld = NonZero(a, record + 56);
        physicsGravityX = WholeGravity(F32At(a, record + 76));
        physicsGravityY = WholeGravity(F32At(a, record + 80));
        pixelsToMetres = F32At(a, record + 84);
        if (physicsWorld) {
            // Without a gameSpeed hook the room's own speed is used. In the older format the
            // hook's answer is not used at all.
            const double gameSpeed = Layer_Hooks().gameSpeed ? Layer_Hooks().gameSpeed() : speed;
            // A game speed that is not a number (a damaged header) steps the
            // world at the room's speed.
            const int32_t updateSpeed = Archive_NewerFormat() ? WholeNumber_Int32(gameSpeed, speed) : speed;
            physicsScene = new CPhysicsScene(pixelsToMetres, updateSpeed);
            physicsScene->SetGravity(float(physicsGravityX), float(physicsGravityY));
        }
    }

    uint32_t list = 0;
    a.U32(record + 40, &list);
    // The maximum keeps i inside the fixed backgrounds array, however large the stored count is.
    // The views below rely on the same limit.
    if (list && !ReadEntryList(a, list, ROOM_BACKGROUND_ENTRY, ROOM_BACKGROUND_COUNT, [&](uint32_t i, size_t e) {
            RoomBackground& b = backgrounds[i];
            b.visible = NonZero(a, e);
            b.foreground = NonZero(a, e + 4);
            b.index = I32At(a, e + 8);
            b.x = float(I32At(a, e + 12));
            b.y = float(I32At(a, e + 16));
            b.htiled = NonZero(a, e + 20);
            b.vtiled = NonZero(a, e + 24);
            b.hspeed = float(I32At(a, e + 28));
            b.vspeed = float(I32At(a, e + 32));
            b.blend = 0xFFFFFF;
            b.alpha = 1;
            // A stretched background is scaled to fill the room: 320 wide in a room of 640 gives
            // an xscale of 2. The tests for a positive size prevent a division by zero. This needs
            // width and height, which are read above.
            if (NonZero(a, e + 36) && Background_Exists(b.index)) {
                const int32_t bw = Background_GetWidth(b.index), bh = Background_GetHeight(b.index);
                if (bw > 0) b.xscale = float(double(width) / double(bw));
                if (bh > 0) b.yscale = float(double(height) / double(bh));
            }
        }))
        return false;

    a.U32(record + 44, &list);
    if (list && !ReadEntryList(a, list, ROOM_VIEW_ENTRY, ROOM_VIEW_COUNT, [&](uint32_t i, size_t e) {
            RoomView& v = views[i];
            v.visible = NonZero(a, e);
            v.viewX = float(I32At(a, e + 4));
            v.viewY = float(I32At(a, e + 8));
            v.viewW = float(I32At(a, e + 12));
            v.viewH = float(I32At(a, e + 16));
            v.portX = I32At(a, e + 20);
            v.portY = I32At(a, e + 24);
            v.portW = I32At(a, e + 28);
            v.portH = I32At(a, e + 32);
            v.angle = 0;
            v.hborder = I32At(a, e + 36);
            v.vborder = I32At(a, e + 40);
            v.hspeed = I32At(a, e + 44);
            v.vspeed = I32At(a, e + 48);
            v.object = I32At(a, e + 52);
            // The camera is made from the view, so the fields above must be filled first.
            if (Archive_NewerFormat()) v.cameraId = CCameraManager::CreateFromRoomView(v);
        }))
        return false;

    a.U32(record + 48, &list);
    if (list) {
        std::vector<RoomInstanceRecord> entries;
        // No limit on the count is needed, since the vector grows and ReadEntryList bounds the
        // list by the archive. The entries gather in a local vector, so a list that fails halfway
        // leaves instanceRecords empty.
        if (!ReadEntryList(a, list, ROOM_INSTANCE_ENTRY, UINT32_MAX, [&](uint32_t, size_t e) {
                RoomInstanceRecord r;
                r.x = I32At(a, e);
                r.y = I32At(a, e + 4);
                r.object = I32At(a, e + 8);
                r.id = I32At(a, e + 12);
                r.xscale = F32At(a, e + 20);
                r.yscale = F32At(a, e + 24);
                a.U32(e + 28, &r.colour);
                r.rotation = F32At(a, e + 32);
                // The entry names code ids; the room keeps creation-code
                // list positions.
                r.creationCode = Code_AddCode(I32At(a, e + 16), false);
                r.preCreationCode = Code_AddCode(I32At(a, e + 36), false);
                entries.push_back(r);
            }))
            return false;
        if (entries.empty()) {
            // An empty list reads as none from here on.
            uint8_t* at = const_cast<uint8_t*>(a.Base()) + record + 48;
            std::memset(at, 0, 4);
        } else {
            instanceRecords = std::move(entries);
            hasInstanceRecords = true;
        }
    }

    a.U32(record + 52, &list);
    if (list && !ReadEntryList(a, list, ROOM_TILE_ENTRY, UINT32_MAX, [&](uint32_t, size_t e) {
            RoomTileRecord t;
            t.x = I32At(a, e);
            t.y = I32At(a, e + 4);
            t.background = I32At(a, e + 8);
            t.left = I32At(a, e + 12);
            t.top = I32At(a, e + 16);
            t.width = I32At(a, e + 20);
            t.height = I32At(a, e + 24);
            t.depth = I32At(a, e + 28);
            t.id = I32At(a, e + 32);
            t.xscale = F32At(a, e + 36);
            t.yscale = F32At(a, e + 40);
            a.U32(e + 44, &t.colour);
            tileRecords.push_back(t);
        }))
        return false;

    if (roomFormat >= 2) {
        uint32_t layerList = 0;
        // This field lies just past the 88 bytes checked at the start, so its own read is tested.
        if (!a.U32(record + 88, &layerList)) return false;
        layerListOffset = layerList;
        if (!Layer_LoadRoomLayers(this, a, layerListOffset)) return false;
    }
    return true;
}

void CGameRoom::CloneFrom(const CGameRoom* source, bool buildFromRecords)
{
    // The source must be another room: clearing comes first and would empty it before anything is
    // copied. A null source leaves this room at its defaults.
    Clear();
    if (!source) return;
    const CGameRoom& s = *source;
    caption = CopyText(s.caption);
    width = s.width;
    height = s.height;
    speed = s.speed;
    persistent = s.persistent;
    colour = s.colour;
    showColour = s.showColour;
    if (s.creationCodeName) creationCodeName = CopyText(s.creationCodeName);
    // The pointer is shared. Clear has set m_ownsCreationCode to false, so this room won't delete
    // it.
    creationCode = s.creationCode;
    physicsWorld = s.physicsWorld;
    physicsGravityX = s.physicsGravityX;
    physicsGravityY = s.physicsGravityY;
    pixelsToMetres = s.pixelsToMetres;
    if (s.physicsScene) physicsScene = CPhysicsScene::CopyFrom(*s.physicsScene);
    for (int i = 0; i < ROOM_BACKGROUND_COUNT; ++i) backgrounds[i] = s.backgrounds[i];
    viewsEnabled = s.viewsEnabled;
    clearViewBackground = s.clearViewBackground;
    clearDisplayBuffer = s.clearDisplayBuffer;
    for (int i = 0; i < ROOM_VIEW_COUNT; ++i) {
        // The surface belongs to this room's view, so its id is kept across the copy of the whole
        // struct.
        const int32_t surface = views[i].surfaceId;
        views[i] = s.views[i];
        views[i].surfaceId = surface;
        // The struct copy brought the source's camera id along. Without a clone, clearing this
        // room would destroy the source's camera.
        if (Archive_NewerFormat()) views[i].cameraId = CCameraManager::Clone(s.views[i].cameraId);
    }
    roomFormat = s.roomFormat;
    layerListOffset = s.layerListOffset;
    // The layers must be in place before Layer_PlaceInstance puts instances on them below.
    Layer_CloneRoomLayers(this, source);

    // With ownsRecord set, the room counts as having a record and an instance list whatever the
    // source says; otherwise it takes over the source's flags.
    if (ownsRecord) {
        hasRecord = true;
        recordSpeed = s.recordSpeed;
        hasInstanceRecords = true;
    } else {
        hasRecord = s.hasRecord;
        recordSpeed = s.recordSpeed;
        hasInstanceRecords = s.hasInstanceRecords;
    }
    instanceRecords = s.instanceRecords;
    tileRecords = s.tileRecords;

    if (buildFromRecords && s.hasRecord) {
        if (!s.tileRecords.empty()) {
            tiles = static_cast<RoomTile*>(MM_Alloc(sizeof(RoomTile) * s.tileRecords.size(), true));
            tileCapacity = tileCount = int32_t(s.tileRecords.size());
            for (size_t i = 0; i < s.tileRecords.size(); ++i) {
                const RoomTileRecord& r = s.tileRecords[i];
                RoomTile& t = tiles[i];
                t.x = float(r.x);
                t.y = float(r.y);
                t.depth = float(r.depth);
                t.background = r.background;
                t.left = r.left;
                t.top = r.top;
                t.width = r.width;
                t.height = r.height;
                t.id = r.id;
                t.xscale = r.xscale;
                t.yscale = r.yscale;
                // A record's colour packs alpha in the top byte and the blend colour in the lower
                // three. 0x80FF0000 gives blend 0xFF0000 and alpha 128 / 255, about 0.5.
                t.blend = r.colour & 0xFFFFFF;
                t.alpha = float(r.colour >> 24) / 255.0f;
                t.visible = true;
            }
        }
        for (const RoomInstanceRecord& r : s.instanceRecords) {
            // An entry with a negative object makes no instance, and its id stays out of
            // creationIds.
            if (r.object < 0) continue;
            auto* inst = new CInstance(float(r.x), float(r.y), r.id, r.object, true);
            inst->m_creationCode = Code_GetByIndex(r.creationCode);
            inst->m_preCreationCode = Code_GetByIndex(r.preCreationCode);
            inst->m_imageXScale = r.xscale;
            inst->m_imageYScale = r.yscale;
            inst->m_imageBlend = r.colour & 0xFFFFFF;
            inst->m_imageAlpha = float(r.colour >> 24) / 255.0f;
            inst->m_imageAngle = r.rotation;
            // The body is made once position, scale and angle are set.
            inst->CreatePhysicsBody();
            if (Archive_NewerFormat()) Layer_PlaceInstance(this, inst);
            // InsertByDepth keeps the active list sorted, and placing on a layer comes before it.
            activeInstances.InsertByDepth(inst);
            Instance_AddToIdMap(inst);
            creationIds.push_back(r.id);
        }
    }

    // Copies the source's live instances under their own ids, so in the id map the copies take the
    // entries for those ids. For a template that never ran, both lists are empty and these loops
    // do nothing.
    for (CInstance* src = s.activeInstances.head; src; src = src->m_roomNext) {
        auto* inst = new CInstance(src->m_x, src->m_y, src->m_id, src->m_objectIndex, false);
        inst->CopyFrom(src, true);
        activeInstances.InsertByDepth(inst);
        Instance_AddToIdMap(inst);
    }
    for (CInstance* src = s.deactivatedInstances.head; src; src = src->m_roomNext) {
        auto* inst = new CInstance(src->m_x, src->m_y, src->m_id, src->m_objectIndex, false);
        inst->CopyFrom(src, false);
        // Deactivated instances keep the order of the source's list; they aren't sorted by depth.
        deactivatedInstances.Append(inst);
        Instance_AddToIdMap(inst);
    }
}

void CGameRoom::CreateEmptyRecord()
{
    // hasRecord is what lets CloneFrom build from the entry lists, so entries added later take
    // effect.
    hasRecord = true;
    recordSpeed = 30;
    hasInstanceRecords = true;
    instanceRecords.clear();
    tileRecords.clear();
}

// Changes the template only. The entry becomes an instance under the returned id at the next
// CloneFrom that builds from records; rooms already cloned don't get it.
int32_t CGameRoom::AddInstanceRecord(float x, float y, int32_t object)
{
    RoomInstanceRecord r;
    // The cast cuts toward zero: 10.9 becomes 10 and -10.9 becomes -10.
    r.x = int32_t(x);
    r.y = int32_t(y);
    r.object = object;
    r.id = Object_NextInstanceId();
    // No creation code: position -1 of the creation-code list is none.
    r.creationCode = -1;
    r.preCreationCode = -1;
    instanceRecords.push_back(r);
    hasInstanceRecords = true;
    return r.id;
}

int32_t CGameRoom::AddTileRecord(int32_t background, int32_t left, int32_t top, int32_t tileWidth,
                                 int32_t tileHeight, int32_t x, int32_t y, int32_t depth, float xscale, float yscale,
                                 uint32_t tileColour)
{
    RoomTileRecord t;
    t.x = x;
    t.y = y;
    t.background = background;
    t.left = left;
    t.top = top;
    t.width = tileWidth;
    t.height = tileHeight;
    t.depth = depth;
    // The counter is raised first, so the id given out is also the new last id.
    t.id = ++g_Room.lastTileId;
    t.xscale = xscale;
    t.yscale = yscale;
    // The top byte is the alpha, as in archive entries: 0xFFFFFFFF is opaque white, while
    // 0x00FFFFFF can't be seen.
    t.colour = tileColour;
    tileRecords.push_back(t);
    return t.id;
}

void CGameRoom::ClearTileRecords()
{
    tileRecords.clear();
}

void CGameRoom::ClearInstanceRecords()
{
    // hasInstanceRecords is left as it was, so the list can be empty and still count as present.
    instanceRecords.clear();
}

// Both texts are always the room's own copies (archive texts are copied in
// when the record is read), so the old one is freed.
void CGameRoom::SetCaption(const char* text)
{
    // The copy is made before the old text is freed, so the room's own caption may be passed in.
    // SetCodeText keeps the same order.
    char* copy = CopyText(text);
    FreeText(caption);
    caption = copy;
}

void CGameRoom::SetCodeText(const char* text)
{
    char* copy = CopyText(text);
    FreeText(creationCodeName);
    creationCodeName = copy;
}

void CGameRoom::ScrollBackgrounds()
{
    for (int i = 0; i < ROOM_BACKGROUND_COUNT; ++i) {
        RoomBackground& b = backgrounds[i];
        // Positions just add up and are not wrapped to the background's size here.
        b.x = float(double(b.x) + double(b.hspeed));
        b.y = float(double(b.y) + double(b.vspeed));
    }
}

void CGameRoom::UpdateLayers()
{
    Layer_UpdateAll(this);
}
