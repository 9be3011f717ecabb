// The saved-game image: the whole running state of the game as one sequence
// of typed buffer values. An image is read and checked whole into a
// GameSaveImage before any of it replaces the running game.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Code/RValue.h"
#include "IO/Input_VirtualButtons.h"
#include "Room/Camera.h"
#include "Room/GameRoom_Save.h"

class IBuffer;

constexpr int32_t GAMESAVE_FORMAT = 851;
// Slots of the virtual-key table.
constexpr int32_t GAMESAVE_VIRTUAL_KEY_SLOTS = 128;

struct GameSaveGlobals {
    int32_t gameId = 0;
    int32_t room = -1;
    int32_t pendingRoom = -1;
    int32_t transitionKind = 0;
    int32_t score = 0;
    bool showScore = false;
    bool captionManaged = false;
    std::string captionScore;
    int32_t lives = 0;
    bool showLives = false;
    std::string captionLives;
    double health = 0;
    bool showHealth = false;
    std::string captionHealth;
    int32_t cursorSprite = -1;
    int32_t stepCounter = 0;
    bool drawEventEnabled = true;
};

struct GameSaveImage {
    GameSaveGlobals globals;
    std::vector<RValue> globalValues;  // owned
    // The image holds another number of globals than the game.
    bool globalCountChanged = false;
    std::vector<uint8_t> globalFlags;
    // The saved cameras in file order.
    std::vector<CViewCamera> cameras;
    int32_t lastInstanceId = 0;
    int32_t lastTileId = 0;
    // One entry per slot of the run-time room table; null for an empty slot.
    std::vector<std::unique_ptr<RoomSaveRecord>> rooms;
    // The virtual-button slots, in table order.
    std::vector<VirtualButton> virtualButtons;

    GameSaveImage() = default;
    GameSaveImage(const GameSaveImage&) = delete;
    GameSaveImage& operator=(const GameSaveImage&) = delete;
    ~GameSaveImage();
};

// The whole image at the buffer's position.
void GameSave_WriteImage(IBuffer* buffer);
// Reads and checks the whole image at the buffer's position against the
// running game; false with the reason in *error when it cannot be used.
bool GameSave_ReadImage(IBuffer* buffer, GameSaveImage* image, std::string* error);
// Replaces the running game's state with a checked image.
void GameSave_ApplyImage(GameSaveImage* image);
