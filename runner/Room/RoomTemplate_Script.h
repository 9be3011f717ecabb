// Changes to room templates by script: names, sizes, texts, backgrounds,
// views and cameras, and the instance and tile entries a room places when
// it starts. They show the next time the room starts. A missing room, or a
// view or background number outside 0..7, changes nothing.
#pragma once
#include <cstdint>

#include "Room/RoomParts.h"

// The room's view n, or null when the room or the view is not there.
RoomView* RoomTemplate_View(int32_t room, int32_t n);
// The room's background n, or null when the room or the background is not there.
RoomBackground* RoomTemplate_Background(int32_t room, int32_t n);

void RoomTemplate_SetWidth(int32_t room, int32_t width);
void RoomTemplate_SetHeight(int32_t room, int32_t height);
void RoomTemplate_SetCaption(int32_t room, const char* caption);
void RoomTemplate_SetPersistent(int32_t room, bool persistent);
void RoomTemplate_SetCode(int32_t room, const char* code);
void RoomTemplate_SetBackgroundColour(int32_t room, uint32_t colour, bool show);
void RoomTemplate_SetBackground(int32_t room, int32_t n, bool visible, bool foreground, int32_t background, float x,
                                float y, bool htiled, bool vtiled, float hspeed, float vspeed, float alpha);
void RoomTemplate_SetView(int32_t room, int32_t n, bool visible, float viewX, float viewY, float viewW, float viewH,
                          int32_t portX, int32_t portY, int32_t portW, int32_t portH, int32_t hborder,
                          int32_t vborder, int32_t hspeed, int32_t vspeed, int32_t object);
void RoomTemplate_SetViewport(int32_t room, int32_t n, bool visible, int32_t x, int32_t y, int32_t w, int32_t h);
void RoomTemplate_SetViewsEnabled(int32_t room, bool enabled);
// The camera of the room's view n; -1 without that view.
int32_t RoomTemplate_GetCamera(int32_t room, int32_t n);
void RoomTemplate_SetCamera(int32_t room, int32_t n, int32_t camera);

// Copies room source over target; a failure is reported.
void RoomTemplate_Assign(int32_t target, int32_t source);

// The new instance entry's id; -1 without the room.
int32_t RoomTemplate_AddInstance(int32_t room, float x, float y, int32_t object);
// Empties the room's instance entries: the room then starts without them.
void RoomTemplate_ClearInstances(int32_t room);
// The alpha of a tile entry as the top byte of its colour, clamped to 0..1
// (NaN counts as transparent).
uint32_t RoomTemplate_TileColour(double alpha);
// The new tile entry's id; -1 without the room.
int32_t RoomTemplate_AddTile(int32_t room, int32_t background, int32_t left, int32_t top, int32_t width,
                             int32_t height, int32_t x, int32_t y, int32_t depth, float xscale, float yscale,
                             uint32_t colour);
// The same, unscaled and opaque.
int32_t RoomTemplate_AddPlainTile(int32_t room, int32_t background, int32_t left, int32_t top, int32_t width,
                                  int32_t height, int32_t x, int32_t y, int32_t depth);
void RoomTemplate_ClearTiles(int32_t room);
