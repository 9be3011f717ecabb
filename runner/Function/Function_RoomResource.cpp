// Room template builtins: names, sizes, texts, backgrounds, views and the
// instance and tile entries that a room places when it starts. They change
// the template, so they show the next time the room starts. A missing room,
// or a view or background number outside 0..7, changes nothing.
#include <cmath>

#include "Archive/GameHeader.h"
#include "Background/Background_Table.h"
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Code/ValueArray.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Room/GameRoom.h"
#include "Room/Room_Table.h"

namespace {

// Looks up the room named by the first argument. The result can be null, so each caller tests it
// before touching the template.
CGameRoom* Arg0(const RValue* args)
{
    return Room_Get(Arg_GetInt32(args, 0));
}

void Real(RValue* result, double value)
{
    RValue_SetReal(result, value);
}

// Finds the view entry for a room and view number given as the first two arguments. Null covers a
// missing room, a room without a view array and a number out of range, so callers need just one
// test.
RoomView* ViewArg(const RValue* args)
{
    CGameRoom* room = Arg0(args);
    // The unsigned cast folds both range checks into one: -1 becomes 4294967295, which fails the
    // same comparison as 8 does.
    const uint32_t n = uint32_t(Arg_GetInt32(args, 1));
    if (!room || !room->views || n >= uint32_t(ROOM_VIEW_COUNT)) return nullptr;
    return &room->views[n];
}

FUNCTION_BUILTIN(F_RoomExists)
{
    Real(result, Room_Exists(Arg_GetInt32(args, 0)) ? 1 : 0);
}

FUNCTION_BUILTIN(F_RoomGetName)
{
    RValue_SetString(result, Room_GetName(Arg_GetInt32(args, 0)));
}

FUNCTION_BUILTIN(F_RoomSetWidth)
{
    if (CGameRoom* room = Arg0(args)) room->width = Arg_GetInt32(args, 1);
}

FUNCTION_BUILTIN(F_RoomSetHeight)
{
    if (CGameRoom* room = Arg0(args)) room->height = Arg_GetInt32(args, 1);
}

FUNCTION_BUILTIN(F_RoomSetCaption)
{
    if (CGameRoom* room = Arg0(args)) room->SetCaption(Arg_GetString(args, 1));
}

FUNCTION_BUILTIN(F_RoomSetPersistent)
{
    if (CGameRoom* room = Arg0(args)) room->persistent = Arg_GetBool(args, 1);
}

FUNCTION_BUILTIN(F_RoomSetCode)
{
    if (CGameRoom* room = Arg0(args)) room->SetCodeText(Arg_GetString(args, 1));
}

FUNCTION_BUILTIN(F_RoomSetBackgroundColour)
{
    if (CGameRoom* room = Arg0(args)) {
        // The cast keeps the bits of the script's integer, so -1 is stored as 0xFFFFFFFF.
        room->colour = uint32_t(Arg_GetInt32(args, 1));
        room->showColour = Arg_GetBool(args, 2);
    }
}

FUNCTION_BUILTIN(F_RoomSetBackground)
{
    CGameRoom* room = Arg0(args);
    const uint32_t n = uint32_t(Arg_GetInt32(args, 1));
    // The array pointer is tested as well as the room, since a room can exist without background
    // entries. Nothing is written before this line, so a refused call leaves the template as it
    // was.
    if (!room || !room->backgrounds || n >= uint32_t(ROOM_BACKGROUND_COUNT)) return;
    RoomBackground& b = room->backgrounds[n];
    // Every field below is replaced, so a script has to pass all values even when it wants to
    // change just one.
    b.visible = Arg_GetBool(args, 2);
    b.foreground = Arg_GetBool(args, 3);
    b.index = Arg_GetInt32(args, 4);
    b.x = Arg_GetFloat(args, 5);
    b.y = Arg_GetFloat(args, 6);
    b.htiled = Arg_GetBool(args, 7);
    b.vtiled = Arg_GetBool(args, 8);
    b.hspeed = Arg_GetFloat(args, 9);
    b.vspeed = Arg_GetFloat(args, 10);
    b.alpha = Arg_GetFloat(args, 11);
    // The builtin has no scale arguments. Both scales go back to 1, which drops any scale the
    // entry had before.
    b.xscale = 1.0f;
    b.yscale = 1.0f;
}

// Replaces the view rectangle, port, borders, speeds and followed object in one call. The
// arguments run from 2 to 15, which matches the 16 that the registration asks for.
FUNCTION_BUILTIN(F_RoomSetView)
{
    RoomView* v = ViewArg(args);
    if (!v) return;
    v->visible = Arg_GetBool(args, 2);
    v->viewX = Arg_GetFloat(args, 3);
    v->viewY = Arg_GetFloat(args, 4);
    v->viewW = Arg_GetFloat(args, 5);
    v->viewH = Arg_GetFloat(args, 6);
    v->portX = Arg_GetInt32(args, 7);
    v->portY = Arg_GetInt32(args, 8);
    v->portW = Arg_GetInt32(args, 9);
    v->portH = Arg_GetInt32(args, 10);
    v->hborder = Arg_GetInt32(args, 11);
    v->vborder = Arg_GetInt32(args, 12);
    v->hspeed = Arg_GetInt32(args, 13);
    v->vspeed = Arg_GetInt32(args, 14);
    v->object = Arg_GetInt32(args, 15);
}

// Changes only the visibility and the port rectangle; the view rectangle, borders, speeds and
// object keep their values. The port starts at argument 3 here, but at argument 7 in
// room_set_view, so the two lists are not interchangeable.
FUNCTION_BUILTIN(F_RoomSetViewport)
{
    RoomView* v = ViewArg(args);
    if (!v) return;
    v->visible = Arg_GetBool(args, 2);
    v->portX = Arg_GetInt32(args, 3);
    v->portY = Arg_GetInt32(args, 4);
    v->portW = Arg_GetInt32(args, 5);
    v->portH = Arg_GetInt32(args, 6);
}

FUNCTION_BUILTIN(F_RoomGetViewport)
{
    const RoomView* v = ViewArg(args);
    // The order matches the arguments of room_set_viewport from 2 on: visible, x, y, width,
    // height. Without a view all five are 0, so the script still gets an array of the usual
    // length.
    const double values[5] = {v && v->visible ? 1.0 : 0.0, v ? double(v->portX) : 0.0, v ? double(v->portY) : 0.0,
                              v ? double(v->portW) : 0.0, v ? double(v->portH) : 0.0};
    // The old value is released before the kind and pointer are overwritten, because afterwards
    // nothing would be left to release it by.
    RValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->pArr = ValueArray_Create(result);
    // From the last element down, so the row reaches its full length of five with the first store.
    for (int i = 4; i >= 0; --i) {
        RValue item;
        RValue_SetReal(&item, values[i]);
        ValueArray_SetElement(result, &item, i);
    }
}

FUNCTION_BUILTIN(F_RoomSetViewEnabled)
{
    if (CGameRoom* room = Arg0(args)) room->viewsEnabled = Arg_GetBool(args, 1);
}

FUNCTION_BUILTIN(F_RoomGetCamera)
{
    const RoomView* v = ViewArg(args);
    // -1 stands for a view that could not be found; otherwise the stored id is returned as it is.
    Real(result, v ? v->cameraId : -1);
}

FUNCTION_BUILTIN(F_RoomSetCamera)
{
    if (RoomView* v = ViewArg(args)) v->cameraId = Arg_GetInt32(args, 2);
}

FUNCTION_BUILTIN(F_RoomAdd)
{
    // The script receives what Room_Add returns, as a real.
    Real(result, Room_Add());
}

FUNCTION_BUILTIN(F_RoomDuplicate)
{
    const int32_t index = Arg_GetInt32(args, 0);
    // The source is checked first, so Room_Duplicate runs only for an existing room and a missing
    // one gives -1.
    Real(result, Room_Exists(index) ? Room_Duplicate(index) : -1);
}

FUNCTION_BUILTIN(F_RoomAssign)
{
    // Both room numbers go to Room_Assign unchecked by this function; its false return is what
    // raises the error. No result is written in either case.
    if (!Room_Assign(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)))
        Error_ReportRuntime("Error assigning a room.", false);
}

FUNCTION_BUILTIN(F_RoomInstanceAdd)
{
    CGameRoom* room = Arg0(args);
    // Returns the value from AddInstanceRecord, or -1 when there is no room to hold the entry. The
    // position is read as floats and the object as an integer.
    Real(result, room ? room->AddInstanceRecord(Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetInt32(args, 3))
                      : -1);
}

// Empties the room's instance entries: the room then starts without them.
FUNCTION_BUILTIN(F_RoomInstanceClear)
{
    if (CGameRoom* room = Arg0(args)) room->ClearInstanceRecords();
}

// The tile entry of room_tile_add and room_tile_add_ext; colour holds the
// alpha in its top byte.
void AddTile(RValue* result, const RValue* args, float xscale, float yscale, uint32_t colour)
{
    // The background is tested before the room, so a call with both missing reports the
    // background. A missing room alone gives -1 without an error.
    if (!Background_Exists(Arg_GetInt32(args, 1))) {
        Error_ReportRuntime("Background does not exist.", false);
        Real(result, -1);
        return;
    }
    CGameRoom* room = Arg0(args);
    if (!room) {
        Real(result, -1);
        return;
    }
    // Arguments 1 to 8 mean the same for both tile builtins. Scale and colour come in as
    // parameters because only the extended one takes them from the script.
    Real(result, room->AddTileRecord(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3),
                                     Arg_GetInt32(args, 4), Arg_GetInt32(args, 5), Arg_GetInt32(args, 6),
                                     Arg_GetInt32(args, 7), Arg_GetInt32(args, 8), xscale, yscale, colour));
}

FUNCTION_BUILTIN(F_RoomTileAdd)
{
    // No scaling, white, and a full alpha byte of 0xFF.
    AddTile(result, args, 1.0f, 1.0f, 0xFFFFFFFFu);
}

FUNCTION_BUILTIN(F_RoomTileAddExt)
{
    double alpha = Arg_GetReal(args, 11);
    // NaN counts as transparent, so the conversion below always has a byte.
    if (!(alpha >= 0.0)) alpha = 0.0;
    // Together with the lower bound this keeps alpha * 255 within 0..255. A larger value would
    // lose its upper bits in the shift.
    if (alpha > 1.0) alpha = 1.0;
    // The fraction is cut, not rounded: alpha 0.5 gives 127.5, then 127 or 0x7F, and the colour
    // becomes 0x7FFFFFFF. The low three bytes stay white.
    const uint32_t colour = 0xFFFFFFu | (uint32_t(std::trunc(alpha * 255.0)) << 24);
    AddTile(result, args, Arg_GetFloat(args, 9), Arg_GetFloat(args, 10), colour);
}

FUNCTION_BUILTIN(F_RoomTileClear)
{
    if (CGameRoom* room = Arg0(args)) room->ClearTileRecords();
}

} // namespace

// Some entries exist only in games of the older or of the newer format.
void Function_RoomResource_Register(bool newerFormat)
{
    // The same function serves room_name and room_get_name.
    Builtin_Register("room_name", F_RoomGetName, 1, 0);
    Builtin_Register("room_exists", F_RoomExists, 1, 0);
    Builtin_Register("room_get_name", F_RoomGetName, 1, 0);
    Builtin_Register("room_set_width", F_RoomSetWidth, 2, 0);
    Builtin_Register("room_set_height", F_RoomSetHeight, 2, 0);
    Builtin_Register("room_set_caption", F_RoomSetCaption, 2, 0);
    Builtin_Register("room_set_persistent", F_RoomSetPersistent, 2, 0);
    Builtin_Register("room_set_code", F_RoomSetCode, 2, 0);
    // Both spellings of colour lead to one function, so a change to it affects both.
    Builtin_Register("room_set_background_color", F_RoomSetBackgroundColour, 3, 0);
    Builtin_Register("room_set_background_colour", F_RoomSetBackgroundColour, 3, 0);
    Builtin_Register("room_set_background", F_RoomSetBackground, 12, 0);
    // A game has either room_set_view or the viewport pair, never both, so the two argument
    // layouts do not meet in one game.
    if (!newerFormat) {
        Builtin_Register("room_set_view", F_RoomSetView, 16, 0);
    } else {
        Builtin_Register("room_set_viewport", F_RoomSetViewport, 7, 0);
        Builtin_Register("room_get_viewport", F_RoomGetViewport, 2, 0);
    }
    Builtin_Register("room_set_view_enabled", F_RoomSetViewEnabled, 2, 0);
    Builtin_Register("room_add", F_RoomAdd, 0, 0);
    Builtin_Register("room_duplicate", F_RoomDuplicate, 1, 0);
    Builtin_Register("room_assign", F_RoomAssign, 2, 0);
    Builtin_Register("room_instance_add", F_RoomInstanceAdd, 4, 0);
    Builtin_Register("room_instance_clear", F_RoomInstanceClear, 1, 0);
    Builtin_Register("room_tile_add", F_RoomTileAdd, 9, 0);
    Builtin_Register("room_tile_add_ext", F_RoomTileAddExt, 12, 0);
    Builtin_Register("room_tile_clear", F_RoomTileClear, 1, 0);
    // The camera pair is registered last and only for the newer format; older games do not get
    // these names from here.
    if (newerFormat) {
        Builtin_Register("room_get_camera", F_RoomGetCamera, 2, 0);
        Builtin_Register("room_set_camera", F_RoomSetCamera, 3, 0);
    }
}
