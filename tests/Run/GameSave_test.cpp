// Saved games on loaded games: the image's layout, a save and load that
// gives the same state back at the step's safe point, the load queue, and
// damaged images refused with the running game left as it was.
#include <cstring>
#include <filesystem>
#include <string>

#include "Buffer/Buffer_Table.h"
#include "Code/Code_Variable.h"
#include "Code/GC.h"
#include "Code/GlobalScriptObject.h"
#include "Code/Variable_GlobalFlags.h"
#include "Code/ZuObjectBase.h"
#include "Buffer/GameSave_Writer.h"
#include "Buffer/RValue_Serialise.h"
#include "Debug/Console.h"
#include "Debug/Error_Report.h"
#include "IO/Runner_Directories.h"
#include "Run/GameSave.h"
#include "Run/GameSave_Image.h"
#include "Run/RoomGame.h"

namespace GameSave_test {

using archive::ObjectDesc;
using archive::RoomDesc;
using archive::RoomInstanceDesc;
using archive::RoomTileDesc;

namespace {

class RecordingConsole final : public tagIConsole {
public:
    void Output(const char* format, ...) override
    {
        char line[4096];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text += line;
    }
    std::string text;
};

int32_t S32At(const IBuffer* b, int at)
{
    int32_t v;
    std::memcpy(&v, b->GetData() + at, 4);
    return v;
}

void PutS32(IBuffer* b, int at, int32_t v)
{
    std::memcpy(b->GetData() + at, &v, 4);
}

// A flat snapshot of what a load must give back or leave alone.
struct Snapshot {
    std::vector<std::tuple<int32_t, int32_t, float, float, int32_t>> instances;  // id, object, x, y, alarm 0
    std::vector<int32_t> tileIds;
    int32_t lastInstanceId, lastTileId, room;
    double score;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take()
{
    Snapshot s{};
    for (CInstance* i = Room_Current()->activeInstances.head; i; i = i->m_roomNext)
        s.instances.emplace_back(i->m_id, i->m_objectIndex, i->m_x, i->m_y, i->m_alarm[0]);
    for (int32_t t = 0; t < Room_Current()->tileCount; ++t) s.tileIds.push_back(Room_Current()->tiles[t].id);
    s.lastInstanceId = Object_LastInstanceId();
    s.lastTileId = Room_LastTileId();
    s.room = Run_CurrentRoomIndex();
    s.score = RunState_Get().score;
    return s;
}

class GameSaveTest : public CRoomGame {
protected:
    void SetUp() override
    {
        CRoomGame::SetUp();
        m_oldConsole = Console_Output();
        Console_SetOutput(&console);
    }
    void TearDown() override
    {
        for (int id : buffers) Buffer_Delete(id);
        GameSave_ClearQueue();
        Variable_FreeGlobalFlags();
        Console_SetOutput(m_oldConsole);
        CRoomGame::TearDown();
        if (GlobalScriptObject()) {
            ZuObjectBase_Dispose(GlobalScriptObject());
            GlobalScriptObject_Set(nullptr);
            Code_Variable_Init(0, 0, 0);
        }
    }
    // Two objects; room 0 with three instances and two tiles, room 1
    // persistent and empty.
    void StartGame(bool secondPersistent = false, const std::function<void()>& beforeStart = nullptr)
    {
        GameDesc g;
        g.codes = {"step"};
        g.objects = {ObjectDesc{.name = "A", .events = {{3, 0, 0}}}, ObjectDesc{.name = "B"}};
        RoomDesc r0{.name = "r0"};
        r0.instances = std::vector<RoomInstanceDesc>{{.x = 10, .y = 20, .object = 0, .id = 100001},
                                                     {.x = 30, .y = 40, .object = 1, .id = 100002},
                                                     {.x = 50, .y = 60, .object = 0, .id = 100003}};
        r0.tiles = std::vector<RoomTileDesc>{{.x = 1, .y = 2, .depth = 5}, {.x = 3, .y = 4, .depth = 6}};
        RoomDesc r1{.name = "r1"};
        r1.persistent = secondPersistent;
        g.rooms = {r0, r1};
        g.roomOrder = {0, 1};
        Load(g);
        if (beforeStart) beforeStart();
        Run_StartGame();
    }
    int NewBuffer()
    {
        const int id = Buffer_Create(256, BUFFER_GROW, 1);
        buffers.push_back(id);
        return id;
    }
    // The image of the running game in a new buffer, seeked back to 0.
    int SaveToBuffer()
    {
        const int id = NewBuffer();
        Call("game_save_buffer", nullptr, {double(id)});
        Buffer_Get(id)->Seek(BUFFER_SEEK_START, 0);
        return id;
    }
    // Changes the running game in every part an image covers.
    void Disturb()
    {
        Instance_Find(100001)->SetPosition(999, 999);
        Instance_Find(100003)->m_destroyed = 1;
        Room_Current()->PurgeDestroyedInstances();
        Room_Current()->CreateInstance(5, 5, 1);
        RoomTile t;
        Room_Current()->AddTile(t);
        RunState_Get().score = 77;
    }

    RecordingConsole console;
    std::vector<int> buffers;

private:
    tagIConsole* m_oldConsole = nullptr;
};

} // namespace

TEST_F(GameSaveTest, ImageStartsWithFormatAndGlobalsInTheirSizes)
{
    StartGame();
    Variable_ResetGlobalFlags();
    RunState& r = RunState_Get();
    r.score = 12;
    r.lives = 3;
    r.health = 42.5;
    r.captionScore = "S";
    r.captionLives = "L";
    r.captionHealth = "H";
    r.cursorSprite = 7;
    r.stepCounter = 9;
    const int id = SaveToBuffer();
    const IBuffer* b = Buffer_Get(id);
    EXPECT_EQ(S32At(b, 0), 851);
    EXPECT_EQ(S32At(b, 8), 0);    // room
    EXPECT_EQ(S32At(b, 12), -1);  // no room request
    EXPECT_EQ(S32At(b, 20), 12);  // score
    EXPECT_STREQ(reinterpret_cast<const char*>(b->GetData() + 32), "S");
    EXPECT_EQ(S32At(b, 34), 3);  // lives
    EXPECT_STREQ(reinterpret_cast<const char*>(b->GetData() + 42), "L");
    double health;
    std::memcpy(&health, b->GetData() + 44, 8);
    EXPECT_EQ(health, 42.5);
    EXPECT_STREQ(reinterpret_cast<const char*>(b->GetData() + 56), "H");
    EXPECT_EQ(S32At(b, 58), 7);  // cursor sprite
    EXPECT_EQ(S32At(b, 62), 9);  // step counter
    // Global variables: the game's slot count (none here), then every flag
    // byte of the table as an s32.
    EXPECT_EQ(S32At(b, 70), 0);
    EXPECT_EQ(S32At(b, 74), VARIABLE_GLOBAL_FLAG_COUNT);
    const int afterFlags = 78 + 4 * VARIABLE_GLOBAL_FLAG_COUNT;
    EXPECT_EQ(S32At(b, afterFlags), 0);          // camera slots
    EXPECT_EQ(S32At(b, afterFlags + 4), 2);      // room slots
    EXPECT_EQ(S32At(b, afterFlags + 8), Object_LastInstanceId());
    EXPECT_EQ(S32At(b, afterFlags + 12), Room_LastTileId());
    // The image ends with the virtual keys: 851, 128 slots of 44 bytes.
    const int keys = b->UsedSize() - 8 - 128 * 44;
    EXPECT_EQ(S32At(b, keys), 851);
    EXPECT_EQ(S32At(b, keys + 4), 128);
}

TEST_F(GameSaveTest, SaveAndLoadInTheSameRoomKeepIdsTilesAndBothCounters)
{
    StartGame();
    Instance_Find(100002)->m_alarm[0] = 12;
    const Snapshot saved = Take();
    ASSERT_EQ(saved.instances.size(), 3u);
    ASSERT_EQ(saved.tileIds.size(), 2u);
    const int id = SaveToBuffer();
    Disturb();
    ASSERT_NE(Take(), saved);
    EXPECT_EQ(Call("game_load_buffer", nullptr, {double(id)}), -12345);  // sets no result
    // Queued only: the load waits for the step.
    EXPECT_EQ(RunState_Get().score, 77);
    ASSERT_TRUE(GameSave_PerformQueuedLoad());
    Snapshot loaded = Take();
    // Alarms count down in the step, so compare before one runs.
    EXPECT_EQ(loaded, saved);
    EXPECT_EQ(Instance_Find(100001)->m_x, 10.0f);
    EXPECT_EQ(Instance_Find(100003)->m_object, ObjectType_Find(0));
    EXPECT_TRUE(ObjectType_Find(0)->m_instances.Contains(Instance_Find(100003)));
    EXPECT_EQ(ObjectType_Find(0)->m_instances.count, 2);
    // New ids follow the loaded counters.
    EXPECT_EQ(Room_Current()->CreateInstance(0, 0, 1)->m_id, saved.lastInstanceId + 1);
    EXPECT_EQ(Room_Current()->tiles[Room_Current()->AddTile(RoomTile{})].id, saved.lastTileId + 1);
    // The loaded game runs on.
    Frames(2);
    EXPECT_EQ(Count("step"), 4);
}

TEST_F(GameSaveTest, LoadQueuedByAScriptHappensAtTheNextStepsSafePoint)
{
    StartGame();
    const int id = SaveToBuffer();
    const Snapshot saved = Take();
    Disturb();
    // Instance 100001's step queues the load and then moves itself; the
    // rest of this step still sees the running game.
    std::vector<double> scoresSeen;
    Hooks()[0] = [&](CInstance* self, CInstance*) {
        scoresSeen.push_back(RunState_Get().score);
        if (self->m_id == 100001 && scoresSeen.size() == 1) Call("game_load_buffer", self, {double(id)});
    };
    Frames(1);
    EXPECT_EQ(scoresSeen, (std::vector<double>{77}));  // 100003 was destroyed
    EXPECT_EQ(Instance_Find(100001)->m_x, 999.0f);
    Frames(1);
    // The load ran before this step's events: both instances of A are back.
    EXPECT_EQ(scoresSeen, (std::vector<double>{77, 0, 0}));
    EXPECT_EQ(Instance_Find(100001)->m_x, 10.0f);
    EXPECT_EQ(Object_LastInstanceId(), saved.lastInstanceId);
}

TEST_F(GameSaveTest, SecondLoadBufferInOneStepWins)
{
    StartGame();
    RunState_Get().score = 1;
    const int first = SaveToBuffer();
    RunState_Get().score = 2;
    const int second = SaveToBuffer();
    RunState_Get().score = 3;
    EXPECT_EQ(Call("game_load_buffer", nullptr, {double(first)}), -12345);
    Call("game_load_buffer", nullptr, {double(second)});
    Frames(1);
    EXPECT_EQ(RunState_Get().score, 2);
    // The queue is empty again.
    EXPECT_FALSE(GameSave_PerformQueuedLoad());
}

TEST_F(GameSaveTest, QueueRefusalsSayWhy)
{
    StartGame();
    EXPECT_FALSE(GameSave_QueueLoadBuffer(4321));
    EXPECT_NE(console.text.find("WARNING: No buffer available for 4321\n"), std::string::npos);
    EXPECT_FALSE(GameSave_QueueLoadFile(nullptr));
    EXPECT_NE(console.text.find("WARNING: Game load failed, null filename passed\n"), std::string::npos);
    // A buffer deleted after it was queued loads nothing.
    const int id = SaveToBuffer();
    ASSERT_TRUE(GameSave_QueueLoadBuffer(id));
    Buffer_Delete(id);
    buffers.clear();
    EXPECT_FALSE(GameSave_PerformQueuedLoad());
    EXPECT_EQ(Take().instances.size(), 3u);
}

TEST_F(GameSaveTest, OnlyVisitedPersistentRoomsAndTheCurrentRoomAreSaved)
{
    // Room 0 is not persistent; after moving to room 1 only room 1 exists.
    StartGame(/*secondPersistent=*/true);
    Call("room_goto", nullptr, {1});
    Frames(1);
    ASSERT_EQ(Run_CurrentRoomIndex(), 1);
    const int id = SaveToBuffer();
    GameSaveImage image;
    std::string error;
    ASSERT_TRUE(GameSave_ReadImage(Buffer_Get(id), &image, &error)) << error;
    ASSERT_EQ(image.rooms.size(), 2u);
    EXPECT_FALSE(image.rooms[0]);
    EXPECT_TRUE(image.rooms[1]);
    // Back in room 0 and loading: room 1 is current again, room 0 gone.
    Call("room_goto", nullptr, {0});
    Frames(1);
    Buffer_Get(id)->Seek(BUFFER_SEEK_START, 0);
    Call("game_load_buffer", nullptr, {double(id)});
    Frames(1);
    EXPECT_EQ(Run_CurrentRoomIndex(), 1);
    EXPECT_EQ(RoomArray_Get(0), nullptr);
    EXPECT_EQ(Room_Current(), RoomArray_Get(1));
    EXPECT_EQ(Room_Current()->activeInstances.count, 0);
}

// Every damaged image is refused whole: the console says why and the
// running game is exactly as it was.
TEST_F(GameSaveTest, DamagedImagesAreRefusedAndTheGameRunsOn)
{
    StartGame();
    const int good = SaveToBuffer();
    const IBuffer* image = Buffer_Get(good);
    const int length = image->UsedSize();
    // Find the offsets of the parts from the image itself.
    const int captionScoreLength = int(std::strlen(reinterpret_cast<const char*>(image->GetData() + 32)));
    int at = 32 + captionScoreLength + 1 + 8;
    at += int(std::strlen(reinterpret_cast<const char*>(image->GetData() + at))) + 1 + 12;
    at += int(std::strlen(reinterpret_cast<const char*>(image->GetData() + at))) + 1 + 12;
    const int flagCountAt = at + 4;
    const int roomCountAt = at + 12;
    const int keyCountAt = length - 128 * 44 - 4;
    ASSERT_EQ(S32At(image, roomCountAt), 2);
    ASSERT_EQ(S32At(image, keyCountAt), 128);

    struct Damage {
        const char* what;
        int at;
        int32_t value;
        const char* reason;
    };
    const Damage damages[] = {
        {"format", 0, 850, "not a saved game"},
        {"room request", 12, 55, "bad room request"},
        {"flag count", flagCountAt, VARIABLE_GLOBAL_FLAG_COUNT + 1, "bad global flag count"},
        {"room slots beyond the game's", roomCountAt, 3, "bad room count"},
        {"negative room slots", roomCountAt, -1, "bad room count"},
        {"current room never visited", 8, 1, "current room 1 is not in the image"},
        {"virtual keys beyond the table", keyCountAt, 129, "bad virtual key count"},
    };
    Snapshot before = Take();
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        const int id = NewBuffer();
        IBuffer* b = Buffer_Get(id);
        b->CopyIn(image->GetData(), length, 0, length, 0);
        PutS32(b, d.at, d.value);
        b->Seek(BUFFER_SEEK_START, 0);
        console.text.clear();
        ASSERT_TRUE(GameSave_QueueLoadBuffer(id));
        EXPECT_FALSE(GameSave_PerformQueuedLoad());
        EXPECT_NE(console.text.find("WARNING: Game load failed, "), std::string::npos) << console.text;
        EXPECT_NE(console.text.find(d.reason), std::string::npos) << console.text;
        EXPECT_EQ(Take(), before);
    }
    // Cut short anywhere: refused.
    for (int cut = 0; cut < length; cut += (cut < 400 ? 3 : 97)) {
        const int id = Buffer_Create(cut > 0 ? cut : 1, BUFFER_FIXED, 1);
        IBuffer* b = Buffer_Get(id);
        if (cut > 0) b->CopyIn(image->GetData(), cut, 0, cut, 0);
        b->Seek(BUFFER_SEEK_START, 0);
        GameSaveImage parsed;
        std::string error;
        EXPECT_FALSE(GameSave_ReadImage(b, &parsed, &error)) << "cut at " << cut;
        Buffer_Delete(id);
    }
    EXPECT_EQ(Take(), before);
    Frames(1);
    EXPECT_EQ(Count("step"), 2);
    // The undamaged image still loads.
    Disturb();
    Buffer_Get(good)->Seek(BUFFER_SEEK_START, 0);
    ASSERT_TRUE(GameSave_QueueLoadBuffer(good));
    EXPECT_TRUE(GameSave_PerformQueuedLoad());
    EXPECT_EQ(Take().lastInstanceId, before.lastInstanceId);
}

TEST_F(GameSaveTest, InstanceOfAnObjectTheGameLacksIsRefused)
{
    StartGame();
    const int id = SaveToBuffer();
    IBuffer* b = Buffer_Get(id);
    // The first instance record's object index follows its id and flag;
    // find it by the id.
    int at = -1;
    for (int i = 0; i + 4 <= b->UsedSize(); ++i)
        if (S32At(b, i) == 100001 && S32At(b, i + 8) == 0) {
            at = i + 8;
            break;
        }
    ASSERT_GE(at, 0);
    PutS32(b, at, 55);
    GameSaveImage image;
    std::string error;
    EXPECT_FALSE(GameSave_ReadImage(b, &image, &error));
    EXPECT_NE(error.find("object 55"), std::string::npos) << error;
}

TEST_F(GameSaveTest, GameSaveWritesOnlyInsideTheSaveArea)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(::testing::TempDir()) / (std::string("brantle_gamesave") + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "save");
    Runner_SetSaveDirectory((root / "save").string() + "/");
    StartGame();
    RunState_Get().score = 5;
    auto callWithText = [&](const char* name, const std::string& text) {
        int32_t fid = -1;
        ASSERT_TRUE(Builtin_FindByName(name, &fid));
        RValue arg;
        RValue_InitString(&arg, text.c_str());
        RValue* args[] = {&arg};
        RValue result;
        RValue_SetReal(&result, 0);
        Builtin_CallById(nullptr, nullptr, &result, 1, fid, args);
        RValue_Release(&arg);
        RValue_Release(&result);
    };
    const std::string inside = (root / "save" / "slot1.sav").string();
    const std::string outside = (root / "outside.sav").string();
    callWithText("game_save", inside);
    callWithText("game_save", outside);
    EXPECT_TRUE(fs::exists(root / "save" / "slot1.sav"));
    EXPECT_FALSE(fs::exists(root / "outside.sav"));
    EXPECT_NE(console.text.find("not allowing save"), std::string::npos);
    // game_load reads it back at the next step.
    RunState_Get().score = 6;
    callWithText("game_load", inside);
    Frames(1);
    EXPECT_EQ(RunState_Get().score, 5);
    // A missing file queues nothing.
    console.text.clear();
    callWithText("game_load", (root / "save" / "none.sav").string());
    EXPECT_NE(console.text.find("WARNING: Game load failed, "), std::string::npos);
    EXPECT_NE(console.text.find(" not found\n"), std::string::npos);
    Runner_SetSaveDirectory("");
    fs::remove_all(root);
}

TEST_F(GameSaveTest, VariablesComeBackAndSavedPointersLoadAsNull)
{
    StartGame(false, [] {
        Code_Variable_Init(2, 2, 0);
        for (int32_t i = 0; i < 2; ++i) {
            Code_Variable_SetSlot(i ? "g1" : "g0", -5, i);
            Code_Variable_SetSlot(i ? "v1" : "v0", -1, i);
        }
        GlobalScriptObject_Create(2);
    });
    Variable_ResetGlobalFlags();
    RValue_InitString(GlobalScriptObject()->GetSlot(0), "hi");
    RValue_SetReal(GlobalScriptObject()->GetSlot(1), 3);
    CInstance* a = Instance_Find(100001);
    ASSERT_EQ(a->m_slotCount, 2);
    RValue_InitString(a->GetSlot(0), "mine");
    a->GetSlot(1)->kind = VALUE_PTR;
    a->GetSlot(1)->ptr = a;
    const int id = SaveToBuffer();
    ZuObjectBase_ReleaseValue(GlobalScriptObject()->GetSlot(0));
    RValue_SetReal(GlobalScriptObject()->GetSlot(0), 1);
    RValue_SetReal(GlobalScriptObject()->GetSlot(1), 4);
    ASSERT_TRUE(GameSave_QueueLoadBuffer(id));
    ASSERT_TRUE(GameSave_PerformQueuedLoad());
    EXPECT_STREQ(RValue_GetText(GlobalScriptObject()->GetSlot(0)), "hi");
    EXPECT_EQ(GlobalScriptObject()->GetSlot(1)->val, 3);
    CInstance* loaded = Instance_Find(100001);
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(RValue_GetText(loaded->GetSlot(0)), "mine");
    EXPECT_EQ(RValue_Kind(loaded->GetSlot(1)), uint32_t(VALUE_PTR));
    EXPECT_EQ(loaded->GetSlot(1)->ptr, nullptr);
    EXPECT_EQ(Variable_GlobalFlagCount(), VARIABLE_GLOBAL_FLAG_COUNT);
}

// An image of a game with another number of globals says so and still
// loads: the game's slots take the first saved values, and everything after
// the globals (rooms, instances, score) comes back in step.
TEST_F(GameSaveTest, OtherGlobalCountIsReportedAndTheLoadFinishes)
{
    StartGame(false, [] {
        Code_Variable_Init(2, 0, 0);
        Code_Variable_SetSlot("g0", -5, 0);
        Code_Variable_SetSlot("g1", -5, 1);
        GlobalScriptObject_Create(2);
    });
    Variable_ResetGlobalFlags();
    RValue_SetReal(GlobalScriptObject()->GetSlot(0), 10);
    RValue_SetReal(GlobalScriptObject()->GetSlot(1), 11);
    const Snapshot saved = Take();
    const int good = SaveToBuffer();
    const IBuffer* image = Buffer_Get(good);
    const int length = image->UsedSize();
    int countAt = 32 + int(std::strlen(reinterpret_cast<const char*>(image->GetData() + 32))) + 1 + 8;
    countAt += int(std::strlen(reinterpret_cast<const char*>(image->GetData() + countAt))) + 1 + 12;
    countAt += int(std::strlen(reinterpret_cast<const char*>(image->GetData() + countAt))) + 1 + 12;
    ASSERT_EQ(S32At(image, countAt), 2);
    // Three saved globals: a new first value in front of the two saved ones.
    const int extra = NewBuffer();
    RValue first;
    RValue_SetReal(&first, 7);
    RValue_WriteToBuffer(&first, Buffer_Get(extra));
    const IBuffer* e = Buffer_Get(extra);
    std::vector<uint8_t> bytes(image->GetData(), image->GetData() + countAt);
    const int32_t three = 3;
    bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&three), reinterpret_cast<const uint8_t*>(&three) + 4);
    bytes.insert(bytes.end(), e->GetData(), e->GetData() + e->Position());
    bytes.insert(bytes.end(), image->GetData() + countAt + 4, image->GetData() + length);
    const int id = NewBuffer();
    Buffer_Get(id)->CopyIn(bytes.data(), int(bytes.size()), 0, int(bytes.size()), 0);
    Buffer_Get(id)->Seek(BUFFER_SEEK_START, 0);

    Disturb();
    RValue_SetReal(GlobalScriptObject()->GetSlot(0), 0);
    Call("game_load_buffer", nullptr, {double(id)});
    Frames(1);
    EXPECT_NE(Error_GetDialogRecord().text ? std::string(Error_GetDialogRecord().text).find("Save game format has changed")
                                           : std::string::npos,
              std::string::npos);
    EXPECT_EQ(console.text.find("Game load failed"), std::string::npos) << console.text;
    EXPECT_EQ(GlobalScriptObject()->GetSlot(0)->val, 7);
    EXPECT_EQ(GlobalScriptObject()->GetSlot(1)->val, 10);
    EXPECT_EQ(RunState_Get().score, saved.score);
    EXPECT_EQ(Instance_Find(100001)->m_x, 10.0f);
    EXPECT_NE(Instance_Find(100003), nullptr);
    EXPECT_EQ(Room_Current()->activeInstances.count, 3);
}

namespace {

// The bytes that a writer puts into a fresh packed buffer.
std::vector<uint8_t> Written(const std::function<void(CSaveWriter&)>& write)
{
    const int id = Buffer_Create(64, BUFFER_GROW, 1);
    IBuffer* b = Buffer_Get(id);
    CSaveWriter out(b);
    write(out);
    std::vector<uint8_t> bytes(b->GetData(), b->GetData() + b->Position());
    Buffer_Delete(id);
    return bytes;
}

uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

} // namespace

// Cameras and room layers come back out of a load and a save byte for byte,
// floats and texts included.
TEST_F(GameSaveTest, SavedCamerasAndLayersSurviveALoadAndASave)
{
    StartGame();
    const int plain = SaveToBuffer();
    const IBuffer* image = Buffer_Get(plain);
    const uint8_t* d = image->GetData();
    const int length = image->UsedSize();
    int at = 32 + int(std::strlen(reinterpret_cast<const char*>(d + 32))) + 1 + 8;
    at += int(std::strlen(reinterpret_cast<const char*>(d + at))) + 1 + 12;
    at += int(std::strlen(reinterpret_cast<const char*>(d + at))) + 1 + 12;
    const int cameraAt = at + 8 + 4 * S32At(image, at + 4);
    ASSERT_EQ(S32At(image, cameraAt), 0);
    // Room 0: present flag, caption, six words, creation-code name, the
    // backgrounds, views flag and views, then its two tiles.
    int roomAt = cameraAt + 4 + 12 + 4;
    roomAt += int(std::strlen(reinterpret_cast<const char*>(d + roomAt))) + 1 + 6 * 4;
    roomAt += int(std::strlen(reinterpret_cast<const char*>(d + roomAt))) + 1 + (8 * 13 + 1 + 8 * 17) * 4;
    ASSERT_EQ(S32At(image, roomAt), 2);
    const int layerAt = roomAt + 4 + 2 * 14 * 4;
    ASSERT_EQ(S32At(image, layerAt), 0);

    // Id, matrices, rectangle, speeds, borders, angle, target and scripts;
    // then the two flags.
    const auto camera = [](CSaveWriter& out) {
        out.S32(1);
        for (uint32_t k = 0; k < 110; ++k) out.U32(k == 50 ? Bits(-0.125f) : 0x3F800000u + k);
        out.S32(1);
        out.S32(0);
    };
    const std::vector<uint8_t> cameras = Written([&](CSaveWriter& out) {
        out.S32(2);  // slots: one empty, one camera
        out.S32(0);
        camera(out);
    });
    // The camera table has no empty slots: the empty one is not written back.
    const std::vector<uint8_t> camerasBack = Written([&](CSaveWriter& out) {
        out.S32(1);
        camera(out);
    });
    // Flags are saved as 0 or 1; every other field keeps its bits.
    const std::vector<uint8_t> layers = Written([](CSaveWriter& out) {
        out.S32(1);
        out.S32(7);
        out.String("Tiles");
        out.S32(-40);  // depth
        for (uint32_t k = 0; k < 4; ++k) out.U32(Bits(1.5f) + k);
        out.S32(0);  // invisible
        out.S32(1);  // managed
        out.S32(3);
        out.S32(-1);
        out.S32(2);
        out.S32(1);  // a background element
        for (uint32_t k = 0; k < 13; ++k) out.U32(k == 0 || k == 3 || k == 7 ? 1 : k == 1 || k == 4 ? 0 : 100 + k);
        out.S32(1);  // a 2 x 3 tilemap
        out.S32(4);
        out.String("map");
        out.F32(16.5f);
        out.F32(-8);
        out.S32(2);
        out.S32(3);
        out.F32(0.25f);
        for (uint32_t c = 0; c < 6; ++c) out.U32(0x80000000u | c);
        out.U32(0x7FFFF);
        out.S32(1);  // a sprite element
        for (uint32_t k = 0; k < 10; ++k) out.U32(k == 6 ? 0xFEDCBA98u : Bits(2.5f) + k);
        out.S32(1);  // a tile element
        out.S32(1);
        for (uint32_t k = 1; k < 13; ++k) out.U32(300 + k);
    });
    std::vector<uint8_t> bytes(d, d + cameraAt);
    bytes.insert(bytes.end(), cameras.begin(), cameras.end());
    bytes.insert(bytes.end(), d + cameraAt + 4, d + layerAt);
    bytes.insert(bytes.end(), layers.begin(), layers.end());
    bytes.insert(bytes.end(), d + layerAt + 4, d + length);
    std::vector<uint8_t> expected(d, d + cameraAt);
    expected.insert(expected.end(), camerasBack.begin(), camerasBack.end());
    expected.insert(expected.end(), bytes.begin() + cameraAt + int(cameras.size()), bytes.end());
    const int id = NewBuffer();
    Buffer_Get(id)->CopyIn(bytes.data(), int(bytes.size()), 0, int(bytes.size()), 0);
    Buffer_Get(id)->Seek(BUFFER_SEEK_START, 0);

    ASSERT_TRUE(GameSave_QueueLoadBuffer(id));
    ASSERT_TRUE(GameSave_PerformQueuedLoad()) << console.text;
    const IBuffer* again = Buffer_Get(SaveToBuffer());
    ASSERT_EQ(again->Position(), 0);
    const std::vector<uint8_t> resaved(again->GetData(), again->GetData() + int(expected.size()));
    EXPECT_EQ(resaved, expected);
    EXPECT_EQ(again->UsedSize(), int(expected.size()));
    // Cameras belong to the game, not to a run of it: a restart keeps the
    // loaded one (only a game load or an archive load replaces them).
    Run_FinishGame();
    Run_StartGame();
    const IBuffer* fresh = Buffer_Get(SaveToBuffer());
    EXPECT_EQ(S32At(fresh, cameraAt), 1);
}

// A moved instance whose box is still marked dirty saves its new box.
TEST_F(GameSaveTest, DirtyBoundingBoxIsRecomputedBeforeItIsSaved)
{
    StartGame();
    CInstance* a = Instance_Find(100001);
    a->EnsureBoundingBox();
    ASSERT_EQ(a->m_bboxLeft, 10);
    a->SetPosition(55.5f, 66);
    ASSERT_TRUE(a->m_bboxDirty);
    const int id = SaveToBuffer();
    ASSERT_TRUE(GameSave_QueueLoadBuffer(id));
    ASSERT_TRUE(GameSave_PerformQueuedLoad());
    const CInstance* loaded = Instance_Find(100001);
    EXPECT_EQ(loaded->m_bboxLeft, 55);
    EXPECT_EQ(loaded->m_bboxRight, 55);
    EXPECT_EQ(loaded->m_bboxTop, 66);
    EXPECT_EQ(loaded->m_bboxBottom, 66);
}

}  // namespace GameSave_test
