// Shared by the layer element builtins.
#pragma once
#include <string>

#include "Code/RValue.h"

class CGameRoom;
struct CRoomLayer;

namespace LayerArgs {
// "<name>() - <message>" through the error display when the count is wrong.
bool CountIs(const char* name, int32_t argc, int32_t wanted, const char* message = "wrong number of arguments");
// A layer by name (string arguments) or by id (anything else).
CRoomLayer* Layer(CGameRoom* room, const RValue* args, int index);
void Notice(const char* text);
} // namespace LayerArgs

// layer_background_* and layer_sprite_*, in their registration order.
void Layer_RegisterBackgroundSpriteBuiltins();
// instance_(de)activate_layer, tilemaps, draw_tile(map) and tile data words.
void Layer_RegisterTilemapBuiltins();
// layer_tile_*.
void Layer_RegisterTileElementBuiltins();
