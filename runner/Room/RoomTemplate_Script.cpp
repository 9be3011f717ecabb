/*
 * Edits stored rooms by number. The setters look the room up with Room_Get and write straight into
 * its fields. View and background edits first pass through RoomTemplate_View or
 * RoomTemplate_Background, which add the range check and hand back a pointer into the room's own
 * array. Instance and tile entries are added and cleared by the CGameRoom itself, and the adding
 * calls return the id it gives.
 */
#include "Room/RoomTemplate_Script.h"

#include <cmath>

#include "Debug/Error_Report.h"
#include "Room/GameRoom.h"
#include "Room/Room_Table.h"

RoomView* RoomTemplate_View(int32_t room, int32_t n)
{
    CGameRoom* r = Room_Get(room);
    // As unsigned, a negative n becomes huge, so one comparison covers both ends: -1 turns into
    // 4294967295 and fails just as 8 does.
    if (!r || !r->views || uint32_t(n) >= uint32_t(ROOM_VIEW_COUNT)) return nullptr;
    return &r->views[n];
}

RoomBackground* RoomTemplate_Background(int32_t room, int32_t n)
{
    CGameRoom* r = Room_Get(room);
    if (!r || !r->backgrounds || uint32_t(n) >= uint32_t(ROOM_BACKGROUND_COUNT)) return nullptr;
    return &r->backgrounds[n];
}

void RoomTemplate_SetWidth(int32_t room, int32_t width)
{
    if (CGameRoom* r = Room_Get(room)) r->width = width;
}

void RoomTemplate_SetHeight(int32_t room, int32_t height)
{
    if (CGameRoom* r = Room_Get(room)) r->height = height;
}

void RoomTemplate_SetCaption(int32_t room, const char* caption)
{
    if (CGameRoom* r = Room_Get(room)) r->SetCaption(caption);
}

void RoomTemplate_SetPersistent(int32_t room, bool persistent)
{
    if (CGameRoom* r = Room_Get(room)) r->persistent = persistent;
}

void RoomTemplate_SetCode(int32_t room, const char* code)
{
    if (CGameRoom* r = Room_Get(room)) r->SetCodeText(code);
}

void RoomTemplate_SetBackgroundColour(int32_t room, uint32_t colour, bool show)
{
    if (CGameRoom* r = Room_Get(room)) {
        // Stored even when show is false, but Room_DrawView reads the colour only while showColour
        // is set, and forces its top byte to 0xFF there.
        r->colour = colour;
        r->showColour = show;
    }
}

void RoomTemplate_SetBackground(int32_t room, int32_t n, bool visible, bool foreground, int32_t background, float x,
                                float y, bool htiled, bool vtiled, float hspeed, float vspeed, float alpha)
{
    RoomBackground* b = RoomTemplate_Background(room, n);
    if (!b) return;
    b->visible = visible;
    b->foreground = foreground;
    b->index = background;
    b->x = x;
    b->y = y;
    b->htiled = htiled;
    b->vtiled = vtiled;
    b->hspeed = hspeed;
    b->vspeed = vspeed;
    b->alpha = alpha;
    // There is no scale argument, so a scale set earlier is undone here; blend, which has none
    // either, keeps its value.
    b->xscale = 1.0f;
    b->yscale = 1.0f;
}

void RoomTemplate_SetView(int32_t room, int32_t n, bool visible, float viewX, float viewY, float viewW, float viewH,
                          int32_t portX, int32_t portY, int32_t portW, int32_t portH, int32_t hborder,
                          int32_t vborder, int32_t hspeed, int32_t vspeed, int32_t object)
{
    // The view's angle, surface and camera are not touched: unlike RoomView::Reset, this
    // overwrites only what the caller passes.
    RoomView* v = RoomTemplate_View(room, n);
    if (!v) return;
    v->visible = visible;
    v->viewX = viewX;
    v->viewY = viewY;
    v->viewW = viewW;
    v->viewH = viewH;
    v->portX = portX;
    v->portY = portY;
    v->portW = portW;
    v->portH = portH;
    v->hborder = hborder;
    v->vborder = vborder;
    v->hspeed = hspeed;
    v->vspeed = vspeed;
    v->object = object;
}

void RoomTemplate_SetViewport(int32_t room, int32_t n, bool visible, int32_t x, int32_t y, int32_t w, int32_t h)
{
    // Only the port and the visibility change; the region shown and the followed object stay as
    // they were.
    RoomView* v = RoomTemplate_View(room, n);
    if (!v) return;
    v->visible = visible;
    v->portX = x;
    v->portY = y;
    v->portW = w;
    v->portH = h;
}

void RoomTemplate_SetViewsEnabled(int32_t room, bool enabled)
{
    if (CGameRoom* r = Room_Get(room)) r->viewsEnabled = enabled;
}

int32_t RoomTemplate_GetCamera(int32_t room, int32_t n)
{
    const RoomView* v = RoomTemplate_View(room, n);
    // A view without a camera holds -1 too, so the result does not tell it from a missing view.
    return v ? v->cameraId : -1;
}

void RoomTemplate_SetCamera(int32_t room, int32_t n, int32_t camera)
{
    if (RoomView* v = RoomTemplate_View(room, n)) v->cameraId = camera;
}

void RoomTemplate_Assign(int32_t target, int32_t source)
{
    if (!Room_Assign(target, source)) Error_ReportRuntime("Error assigning a room.", false);
}

int32_t RoomTemplate_AddInstance(int32_t room, float x, float y, int32_t object)
{
    CGameRoom* r = Room_Get(room);
    return r ? r->AddInstanceRecord(x, y, object) : -1;
}

void RoomTemplate_ClearInstances(int32_t room)
{
    if (CGameRoom* r = Room_Get(room)) r->ClearInstanceRecords();
}

uint32_t RoomTemplate_TileColour(double alpha)
{
    // NaN counts as transparent, so the conversion below always has a byte.
    if (!(alpha >= 0.0)) alpha = 0.0;
    // Without this cap 2.0 would give 510, whose ninth bit the shift drops, leaving alpha 254.
    if (alpha > 1.0) alpha = 1.0;
    // The fraction is cut, not rounded: 0.5 gives 127.5, then 127, so the result is 0x7FFFFFFF
    // with white as the blend.
    return 0xFFFFFFu | (uint32_t(std::trunc(alpha * 255.0)) << 24);
}

int32_t RoomTemplate_AddTile(int32_t room, int32_t background, int32_t left, int32_t top, int32_t width,
                             int32_t height, int32_t x, int32_t y, int32_t depth, float xscale, float yscale,
                             uint32_t colour)
{
    CGameRoom* r = Room_Get(room);
    if (!r) return -1;
    return r->AddTileRecord(background, left, top, width, height, x, y, depth, xscale, yscale, colour);
}

int32_t RoomTemplate_AddPlainTile(int32_t room, int32_t background, int32_t left, int32_t top, int32_t width,
                                  int32_t height, int32_t x, int32_t y, int32_t depth)
{
    // The colour equals RoomTemplate_TileColour(1.0): white blend and full alpha.
    return RoomTemplate_AddTile(room, background, left, top, width, height, x, y, depth, 1.0f, 1.0f, 0xFFFFFFFFu);
}

void RoomTemplate_ClearTiles(int32_t room)
{
    if (CGameRoom* r = Room_Get(room)) r->ClearTileRecords();
}
