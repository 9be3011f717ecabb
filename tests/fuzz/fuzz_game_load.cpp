// Feeds saved-game images to game_load_buffer and runs the queued load. The
// game has two objects, two rooms and a few instances and tiles. The first
// byte picks the form: odd bytes use the rest as the image; even bytes take
// a valid image of the game and overwrite part of it with the rest (two
// bytes of offset, then the patch), so the fuzzer reaches the deep parts.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Buffer/Buffer_Table.h"
#include "Buffer/IBuffer.h"
#include "Debug/Console.h"
#include "Main/Runner.h"
#include "Object/Instance.h"
#include "Object/Object_Table.h"
#include "Room/GameRoom.h"
#include "Room/Room_Table.h"
#include "Run/GameSave.h"
#include "Run/GameSave_Image.h"
#include "Run/Run_Room.h"

namespace {

std::vector<uint8_t> s_valid;

void MakeGame()
{
    Runner_InstallHooks();
    static DummyConsole dummy;
    Console_SetOutput(&dummy);
    Console_SetDebug(&dummy);
    Object_Init();
    Object_Add();
    Object_Add();
    Room_Init();
    Room_Add();
    Room_Add();
    RoomArray_SetLength(2);
    auto* room = new CGameRoom();
    RoomArray_Set(0, room);
    Room_SetCurrent(room);
    Run_SetRoomIndex(0);
    room->persistent = true;
    room->CreateInstance(10, 20, 0);
    room->CreateInstance(30, 40, 1)->m_alarm[3] = 7;
    RoomTile tile;
    room->AddTile(tile);
    IBuffer image(1024, BUFFER_GROW, 1);
    GameSave_WriteImage(&image);
    s_valid.assign(image.GetData(), image.GetData() + image.UsedSize());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (MakeGame(), true);
    (void)ready;
    if (size == 0) return 0;
    std::vector<uint8_t> bytes;
    if (data[0] & 1) {
        bytes.assign(data + 1, data + size);
    } else {
        bytes = s_valid;
        if (size >= 3) {
            const size_t at = (size_t(data[1]) | size_t(data[2]) << 8) % bytes.size();
            const size_t n = std::min(size - 3, bytes.size() - at);
            std::memcpy(bytes.data() + at, data + 3, n);
        }
        // Bit 1 also cuts the image short.
        if ((data[0] & 2) && size >= 3) bytes.resize((size_t(data[1]) * 131) % bytes.size());
    }
    const int size32 = bytes.empty() ? 1 : int(bytes.size());
    auto* block = static_cast<uint8_t*>(std::calloc(size_t(size32), 1));
    if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
    const int id = Buffer_Create(size32, BUFFER_GROW, 1);
    Buffer_Get(id)->CopyIn(block, int(bytes.size()), 0, int(bytes.size()), 0);
    Buffer_Get(id)->Seek(BUFFER_SEEK_START, 0);
    std::free(block);
    GameSave_QueueLoadBuffer(id);
    GameSave_PerformQueuedLoad();
    Buffer_Delete(id);
    return 0;
}
