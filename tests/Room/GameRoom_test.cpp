// Rooms: defaults, ROOM records of both formats, damaged records, clones,
// template entries and legacy tiles.
#include "Run/RoomGame.h"

#include <cstring>

namespace GameRoom_test {

using archive::ObjectDesc;
using archive::RoomDesc;
using archive::RoomInstanceDesc;
using archive::RoomTileDesc;

namespace {

// Builds small archives in memory from description structs, loads them and checks the room
// templates that result, then clones a template into a running room and clears it again. Other
// tests skip the archive and work on a CGameRoom directly: its defaults, its template entries, its
// legacy tile array and the map from instance ids to elements. The damage tests patch bytes of a
// finished archive before loading it. Rooms and the id counters are global state, so tests that
// depend on ids set the counters first, and loops that load repeatedly reset between passes.
class Rooms : public CRoomGame {};

// Copies the bytes instead of casting the pointer, because the offset need not be aligned. The
// caller must make sure that four bytes follow it.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// Leaves the id alone: AddTile numbers the tiles itself.
RoomTile Tile(float x, float y, float depth, int32_t w = 10, int32_t h = 10)
{
    RoomTile t;
    t.x = x;
    t.y = y;
    t.depth = depth;
    t.width = w;
    t.height = h;
    return t;
}

} // namespace

TEST_F(Rooms, NewRoomHasTheDefaults)
{
    CGameRoom room;
    EXPECT_EQ(room.speed, 30);
    EXPECT_EQ(room.width, 640);
    EXPECT_EQ(room.height, 480);
    EXPECT_EQ(room.colour, 0xC0C0C0u);
    EXPECT_TRUE(room.showColour);
    EXPECT_FALSE(room.persistent);
    EXPECT_FALSE(room.viewsEnabled || room.clearViewBackground || room.clearDisplayBuffer);
    // Each view starts out showing 640 by 480 of the room on a port of the same size, so nothing
    // is scaled, and with no object to follow.
    for (int i = 0; i < ROOM_VIEW_COUNT; ++i) {
        const RoomView& v = room.views[i];
        EXPECT_EQ(v.viewW, 640.0f);
        EXPECT_EQ(v.viewH, 480.0f);
        EXPECT_EQ(v.portW, 640);
        EXPECT_EQ(v.portH, 480);
        EXPECT_EQ(v.hborder, 32);
        EXPECT_EQ(v.vborder, 32);
        EXPECT_EQ(v.hspeed, -1);
        EXPECT_EQ(v.object, -1);
        EXPECT_EQ(v.surfaceId, -1);
    }
    for (int i = 0; i < ROOM_BACKGROUND_COUNT; ++i) {
        const RoomBackground& b = room.backgrounds[i];
        EXPECT_EQ(b.index, -1);
        EXPECT_TRUE(b.htiled && b.vtiled);
        EXPECT_EQ(b.blend, 0xFFFFFFu);
        EXPECT_EQ(b.alpha, 1.0f);
    }
    EXPECT_EQ(room.instanceElementMap.capacity, 128);
    EXPECT_EQ(room.instanceElementMap.threshold, 76);
}

TEST_F(Rooms, RecordsOfBothFormatsAreRead)
{
    // The same description goes through both record formats, and nearly all expectations are
    // shared, so a field read from the wrong place in one of them shows up.
    for (uint32_t major : {1u, 2u}) {
        GameDesc g;
        g.majorVersion = major;
        RoomDesc r{.name = "hall", .caption = "The Hall", .width = 800, .height = 600, .speed = 60,
                   .persistent = true, .colour = 0x123456, .showColour = false, .flags = 1 | 2 | 4,
                   .format = int16_t(major >= 2 ? 2 : 1)};
        r.backgrounds[1] = {.visible = true, .foreground = true, .index = 3, .x = 5, .y = 6, .htiled = false,
                            .vtiled = true, .hspeed = 2, .vspeed = -1};
        r.views[2] = {.visible = true, .viewX = 10, .viewY = 20, .viewW = 320, .viewH = 240, .portX = 1,
                      .portY = 2, .portW = 640, .portH = 480, .hborder = 8, .vborder = 9, .hspeed = 4,
                      .vspeed = 5, .object = 0};
        // The colour carries alpha in its top byte and the blend colour in the lower 24 bits:
        // 0x80FF0000 becomes alpha 128 / 255, about 0.502, and blend 0xFF0000.
        r.tiles = std::vector<RoomTileDesc>{{.x = 16, .depth = 100, .id = 10000005, .colour = 0x80FF0000}};
        r.instances = std::vector<RoomInstanceDesc>{{.x = 1, .y = 2, .object = -1, .id = 100001},
                                                    {.x = 3, .y = 4, .object = 0, .id = 100002}};
        r.physics = true;
        r.gravityX = 1.9f;
        r.gravityY = 9.8f;
        g.objects = {ObjectDesc{.name = "A"}};
        // The empty first entry still takes up index 0. The count is therefore 2, Room_Exists(0)
        // is false and "hall" sits at index 1.
        g.rooms = {std::nullopt, r};
        Load(g);
        EXPECT_EQ(Room_GetCount(), 2);
        EXPECT_FALSE(Room_Exists(0));
        CGameRoom* t = Room_Get(1);
        ASSERT_NE(t, nullptr) << major;
        EXPECT_STREQ(Room_GetName(1), "hall");
        EXPECT_STREQ(t->caption, "The Hall");
        EXPECT_EQ(t->width, 800);
        EXPECT_EQ(t->speed, 60);
        EXPECT_TRUE(t->persistent);
        EXPECT_EQ(t->colour, 0x123456u);
        EXPECT_FALSE(t->showColour);
        EXPECT_TRUE(t->viewsEnabled);
        EXPECT_TRUE(t->clearViewBackground);
        // The flags value is 1 | 2 | 4 = 7; it turns on the two settings above but leaves this one
        // false.
        EXPECT_FALSE(t->clearDisplayBuffer);
        EXPECT_EQ(t->roomFormat, major >= 2 ? 2 : 1);
        EXPECT_TRUE(t->backgrounds[1].visible && t->backgrounds[1].foreground);
        EXPECT_FALSE(t->backgrounds[1].htiled);
        EXPECT_EQ(t->backgrounds[1].x, 5.0f);
        EXPECT_EQ(t->backgrounds[1].vspeed, -1.0f);
        EXPECT_EQ(t->views[2].viewW, 320.0f);
        EXPECT_EQ(t->views[2].portY, 2);
        EXPECT_EQ(t->views[2].vborder, 9);
        EXPECT_EQ(t->views[2].object, 0);
        EXPECT_TRUE(t->physicsWorld);
        EXPECT_EQ(t->physicsGravityX, 1);  // truncated
        EXPECT_EQ(t->physicsGravityY, 9);
        // The template keeps both instance entries, including the one without an object; that one
        // is dropped only when the room is cloned.
        ASSERT_EQ(t->instanceRecords.size(), 2u);
        ASSERT_EQ(t->tileRecords.size(), 1u);

        // A run-time clone: tiles and instances from the entries; the entry
        // without an object makes nothing.
        CGameRoom room;
        Room_SetCurrent(&room);
        room.CloneFrom(t, true);
        EXPECT_EQ(room.creationIds, std::vector<int32_t>{100002});
        EXPECT_EQ(room.activeInstances.count, 1);
        ASSERT_EQ(room.tileCount, 1);
        EXPECT_EQ(room.tiles[0].blend, 0xFF0000u);
        EXPECT_NEAR(room.tiles[0].alpha, 128.0f / 255.0f, 1e-6);
        EXPECT_EQ(room.tiles[0].depth, 100.0f);
        EXPECT_EQ(Instance_Find(100002), room.activeInstances.head);
        // Clearing takes the instance out of the id lookup too, which the check after it relies
        // on.
        room.Clear();
        Room_SetCurrent(nullptr);
        EXPECT_EQ(Instance_Find(100002), nullptr);
        // Resets the fixture by hand so that the second format loads into a fresh state. The SetUp
        // that follows also leaves something for the framework's own TearDown after the last pass.
        TearDown();
        SetUp();
    }
}

TEST_F(Rooms, PhysicsFieldsNeedHeaderVersionSix)
{
    GameDesc g;
    g.version = 5;
    RoomDesc r{.name = "r"};
    // The description asks for physics, yet under header version 5 the loaded room must come out
    // without it.
    r.physics = true;
    g.rooms = {r};
    Load(g);
    EXPECT_FALSE(Room_Get(0)->physicsWorld);
}

TEST_F(Rooms, EmptyInstanceListReadsAsNone)
{
    GameDesc g;
    RoomDesc r{.name = "r"};
    // A list that is present but has no entries, as opposed to a field left unset.
    r.instances = std::vector<RoomInstanceDesc>{};
    g.rooms = {r};
    Load(g);
    CGameRoom* t = Room_Get(0);
    EXPECT_FALSE(t->hasInstanceRecords);
    // The record's instance list offset reads 0 from now on.
    const CArchiveReader& a = Archive_Current();
    uint32_t list = 0, record = 0, count = 0;
    size_t room = 0;
    // Walks the chunks after the 8-byte outer header. Each has a 4-byte tag, a 4-byte size and
    // then its data, so the data starts at at + 8 and the next chunk at at + 8 + size. The
    // condition makes sure a whole chunk header is left to read.
    for (size_t at = 8; at + 8 <= a.Length();) {
        uint32_t tag = 0, size = 0;
        a.U32(at, &tag);
        a.U32(at + 4, &size);
        if (tag == Archive_Tag("ROOM")) room = at + 8;
        at += 8 + size;
    }
    ASSERT_NE(room, 0u);
    // The chunk data is a count followed by the records' offsets, and the instance list offset
    // lies 48 bytes into the record. Reading the loaded archive itself shows that the loader
    // changed the bytes, not just its own copy.
    a.U32(room, &count);
    a.U32(room + 4, &record);
    a.U32(record + 48, &list);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(list, 0u);
}

TEST_F(Rooms, DamagedRecordsFailTheLoadWithoutReadingPastTheArchive)
{
    // Each case breaks one offset of the only room record.
    const size_t fields[] = {40, 44, 48, 52};
    for (size_t field : fields) {
        archive::CArchiveWriter w = archive::MinimalArchive();
        RoomDesc r{.name = "r"};
        // Gives the record both an instance and a tile, so those lists have content before an
        // offset is broken.
        r.instances = std::vector<RoomInstanceDesc>{{.object = 0, .id = 100001}};
        r.tiles = std::vector<RoomTileDesc>{{}};
        archive::WriteRooms(w, {r});
        std::vector<uint8_t> bytes = w.Build();
        const size_t room = w.OffsetOf(w.Chunk("ROOM").At(0));
        const uint32_t record = U32At(bytes, room + 4);
        // Points two bytes before the end. The start is still inside the archive, but a 4-byte
        // count read there would run past it, so checking only the start is not enough.
        const uint32_t bad = uint32_t(bytes.size() - 2);
        std::memcpy(bytes.data() + record + field, &bad, 4);
        CLoadedArchive loaded(std::move(bytes));
        EXPECT_FALSE(loaded.result) << field;
        EXPECT_NE(loaded.debug.text.find("Room record 0 is damaged"), std::string::npos) << field;
        EXPECT_FALSE(Room_Exists(0));
        // Clears the room table before the next broken archive is loaded.
        Room_Free();
    }
}

TEST_F(Rooms, TemplateEntriesTakeTheNextIds)
{
    CGameRoom room;
    // Both counters hold the last id given, so the first new instance gets 100050 + 1 and the
    // first new tile 10000020 + 1. The two ranges advance separately.
    Object_SetLastInstanceId(100050);
    Run_SetLastTileId(10000020);
    room.CreateEmptyRecord();
    EXPECT_EQ(room.AddInstanceRecord(3.7f, 4.2f, 2), 100051);
    EXPECT_EQ(room.AddInstanceRecord(0, 0, 1), 100052);
    EXPECT_EQ(room.AddTileRecord(0, 0, 0, 16, 16, 5, 6, 10, 1, 1, 0xFFFFFFFF), 10000021);
    ASSERT_EQ(room.instanceRecords.size(), 2u);
    // Positions are cut to whole numbers, not rounded: 3.7 becomes 3.
    EXPECT_EQ(room.instanceRecords[0].x, 3);
    EXPECT_EQ(room.instanceRecords[0].y, 4);
    EXPECT_EQ(room.instanceRecords[0].colour, 0xFFFFFFFFu);
    room.ClearTileRecords();
    EXPECT_TRUE(room.tileRecords.empty());
}

TEST_F(Rooms, LegacyTileOperations)
{
    CGameRoom room;
    Run_SetLastTileId(0);
    // Two tiles whose centres are equally near the point: the earlier wins.
    room.AddTile(Tile(0, 0, 5, 20, 20));
    room.AddTile(Tile(0, 0, 5, 20, 20));
    // Room for ten tiles is set aside at the first addition, so the second needs no new array.
    EXPECT_EQ(room.tileCapacity, 10);
    EXPECT_EQ(room.tiles[1].id, 2);
    EXPECT_EQ(room.FindTileAt(5, 10, 10), 0);
    EXPECT_EQ(room.FindTileAt(5, 20, 10), -1);  // the right edge is outside
    // The point lies inside both tiles, but the depth has to match as well.
    EXPECT_EQ(room.FindTileAt(6, 10, 10), -1);
    // Takes an id and gives an index: tile 2 is at index 1.
    EXPECT_EQ(room.FindTileIndex(2), 1);
    // DeleteTile takes an index, and 7 is beyond the two tiles, so nothing is removed. The next
    // two calls each delete the front tile, the second one having moved up to index 0.
    room.DeleteTile(7);
    room.DeleteTile(0);
    room.DeleteTile(0);
    EXPECT_EQ(room.tiles, nullptr);  // the last delete frees the array
    room.AddTile(Tile(0, 0, 10));
    EXPECT_EQ(room.tileCapacity, 10);

    // Depths 10, 10, 20 sort to 20, 10, 10 with the tens in their order.
    room.AddTile(Tile(1, 0, 10));
    room.AddTile(Tile(2, 0, 20));
    room.SortTilesByDepth();
    EXPECT_EQ(room.tiles[0].x, 2.0f);
    EXPECT_EQ(room.tiles[1].x, 0.0f);
    EXPECT_EQ(room.tiles[2].x, 1.0f);

    // Shifts both tiles at depth 10 by (5, 1): x 0 and 1 become 5 and 6, y becomes 1.
    room.ShiftTilesAtDepth(10, 5, 1);
    EXPECT_EQ(room.tiles[1].x, 5.0f);
    room.HideTilesAtDepth(20);
    EXPECT_FALSE(room.tiles[0].visible);
    // The first tile now spans x 5 to 15 and the second 6 to 16, so x 5.5 falls in the first
    // alone.
    room.DeleteTilesAtDepthPoint(10, 5.5f, 5);  // only the first ten contains it
    EXPECT_EQ(room.tileCount, 2);
    // Hidden tiles are still in the array and are deleted like the others.
    room.DeleteTilesAtDepth(20);
    room.DeleteTilesAtDepth(10);
    EXPECT_EQ(room.tileCount, 0);
    EXPECT_EQ(room.tiles, nullptr);
}

TEST_F(Rooms, InstanceElementMapSearchStopsAtALongerDistance)
{
    InstanceElementMap map;
    map.Init(8);
    int a = 0, b = 0;
    // Ids 7 and 15 share home bucket 0 (hash 8 and 16): 15 sits one further.
    map.buckets[0] = {7, &a, RoomIdMap::HashOf(7)};
    map.buckets[1] = {15, &b, RoomIdMap::HashOf(15)};
    EXPECT_EQ(map.FindIndex(7), 0);
    EXPECT_EQ(map.Find(15), &b);
    // With hash 24, id 23 would also start at bucket 0. It passes both occupied buckets without a
    // match and must end there instead of going round the table.
    EXPECT_EQ(map.FindIndex(23), -1);
    EXPECT_EQ(map.FindIndex(3), -1);
    // The stored elements are local variables, so this may release only the table and not what it
    // points to.
    map.Free();
}

}  // namespace GameRoom_test
