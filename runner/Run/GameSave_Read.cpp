// Reading and checking a saved-game image. Every count is checked against
// the bytes left and against the running game's tables before anything is
// kept, so a damaged or foreign image is refused whole.
#include "Buffer/GameSave_Reader.h"
#include "Buffer/IBuffer.h"
#include "Code/Code_Variable.h"
#include "Code/Variable_GlobalFlags.h"
#include "Object/Instance.h"
#include "Room/Room_Pending.h"
#include "Room/Room_Table.h"
#include "Run/GameSave_Image.h"

namespace {

constexpr int32_t kVirtualKeyBytes = 2 * 2 + 10 * 4;

bool IsRoomRequest(int32_t request)
{
    switch (request) {
    case RoomRequest::None:
    case RoomRequest::EndGame:
    case RoomRequest::Restart:
    case RoomRequest::Abort: return true;
    default: return Room_Exists(request);
    }
}

void ReadGlobals(CSaveReader& in, GameSaveGlobals& g)
{
    if (in.S32() != GAMESAVE_FORMAT) {
        in.Fail("not a saved game of this format");
        return;
    }
    g.gameId = in.S32();
    g.room = in.S32();
    g.pendingRoom = in.S32();
    g.transitionKind = in.S32();
    g.score = in.S32();
    g.showScore = in.Bool();
    g.captionManaged = in.Bool();
    g.captionScore = in.String();
    g.lives = in.S32();
    g.showLives = in.Bool();
    g.captionLives = in.String();
    g.health = in.F64();
    g.showHealth = in.Bool();
    g.captionHealth = in.String();
    g.cursorSprite = in.S32();
    g.stepCounter = in.S32();
    g.drawEventEnabled = in.Bool();
    if (in.Ok() && !IsRoomRequest(g.pendingRoom))
        in.Fail("bad room request " + std::to_string(g.pendingRoom));
}

void ReadGlobalVariables(CSaveReader& in, GameSaveImage& image)
{
    const int32_t count = in.Count("global variable", 4);
    if (!in.Ok()) return;
    // An image of a game with another set of globals still loads: the
    // saved values are read whole (so everything after them stays in
    // step) and only the slots the game has are kept.
    image.globalCountChanged = count != Code_Variable_GlobalCount();
    image.globalValues.reserve(size_t(count));
    for (int32_t i = 0; i < count && in.Ok(); ++i) {
        RValue v;
        in.Value(&v);
        if (in.Ok()) image.globalValues.push_back(v);
    }
    const int32_t flags = in.Count("global flag", 4, VARIABLE_GLOBAL_FLAG_COUNT);
    image.globalFlags.reserve(size_t(flags));
    for (int32_t i = 0; i < flags && in.Ok(); ++i) image.globalFlags.push_back(in.S32() > 0 ? 1 : 0);
}

void ReadRooms(CSaveReader& in, GameSaveImage& image)
{
    const int32_t slots = in.Count("room", 4, Room_GetCount());
    image.lastInstanceId = in.S32();
    image.lastTileId = in.S32();
    image.rooms.resize(size_t(slots));
    for (int32_t i = 0; i < slots && in.Ok(); ++i) {
        if (!in.Bool()) continue;
        auto room = std::make_unique<RoomSaveRecord>();
        if (RoomSave_Read(in, room.get())) image.rooms[size_t(i)] = std::move(room);
    }
    if (!in.Ok()) return;
    const int32_t current = image.globals.room;
    if (current < 0 || current >= slots || !image.rooms[size_t(current)])
        in.Fail("the current room " + std::to_string(current) + " is not in the image");
}

// The virtual-button section; a slot count outside the table's 128 slots
// refuses the image.
void ReadVirtualKeys(CSaveReader& in, std::vector<VirtualButton>& slots)
{
    if (in.S32() != GAMESAVE_FORMAT) {
        in.Fail("the virtual keys are not of this format");
        return;
    }
    const int32_t count = in.Count("virtual key", kVirtualKeyBytes, GAMESAVE_VIRTUAL_KEY_SLOTS);
    for (int32_t i = 0; i < count && in.Ok(); ++i) {
        VirtualButton b{};
        b.flags = in.S16();
        b.slotIndex = in.S16();
        for (int32_t* field : {&b.x, &b.y, &b.right, &b.bottom, &b.width, &b.height, &b.u, &b.v, &b.key, &b.mouseButton})
            *field = in.S32();
        // A key outside 0-255 presses nothing.
        if (b.key < 0 || b.key > 255) b.key = 0;
        slots.push_back(b);
    }
}

} // namespace

GameSaveImage::~GameSaveImage()
{
    for (RValue& v : globalValues) RValue_Release(&v);
}

bool GameSave_ReadImage(IBuffer* buffer, GameSaveImage* image, std::string* error)
{
    CSaveReader in(buffer);
    ReadGlobals(in, image->globals);
    ReadGlobalVariables(in, *image);
    CCameraManager::Deserialise(in, image->cameras);
    ReadRooms(in, *image);
    ReadVirtualKeys(in, image->virtualButtons);
    if (in.Ok()) return true;
    if (error) *error = in.Error();
    return false;
}
