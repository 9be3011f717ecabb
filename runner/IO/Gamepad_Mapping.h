// The mapping database: for joysticks known by their GUID text, which raw
// button, axis or hat direction plays which standard role. Filled from a
// built-in text, a file and the environment, extended and listed by scripts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

constexpr int32_t GamepadMapping_RoleCount = 21;

enum GamepadRoleKind : int32_t {
    GamepadRole_Unmapped = 0,
    GamepadRole_Axis = 1,
    GamepadRole_Button = 2,
    GamepadRole_Hat = 3,
};

struct GamepadRole {
    int32_t kind = GamepadRole_Unmapped;
    int32_t index = -1;
    int32_t hatMask = -1;
};

struct GamepadMapping {
    std::string guid;
    std::string name;
    int32_t platform = -1; // os_type code; -1 when not given
    GamepadRole roles[GamepadMapping_RoleCount];
};

// The role names in record order.
extern const char* const GamepadMapping_RoleNames[GamepadMapping_RoleCount];

// Parses one mapping text and puts it at the head of the list; null (and
// nothing added) when the text has no GUID and name.
const GamepadMapping* GamepadMapping_Parse(const char* text);
// Parses every line that is not a comment; returns how many were added.
int32_t GamepadMapping_ParseText(const char* text, size_t length);
// The file from the save area, else the bundle; 0 when there is none.
int32_t GamepadMapping_LoadFile(const char* name);
// The newest mapping of this GUID text (any case) for this platform.
const GamepadMapping* GamepadMapping_FindByGuid(const char* guid);
// Fills one role from "a<n>", "b<n>" or "h<d>.<mask>"; false (role kept)
// for anything else.
bool GamepadMapping_SetRole(GamepadMapping* mapping, int32_t role, const char* value);
// Every mapping, newest first, one line each.
std::string GamepadMapping_List();
// The built-in database, the mapping file and the environment's mapping.
void GamepadMapping_LoadDefaults();
void GamepadMapping_Clear();
