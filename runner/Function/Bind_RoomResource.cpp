// Room template builtins (Room/RoomTemplate_Script, Room/Room_Table): names,
// sizes, texts, backgrounds, views and cameras, and the instance and tile
// entries a room places when it starts. A setter reads its values only once
// the room, and the view or background it names, is found.
#include "Background/Background_Table.h"
#include "Code/ValueArray.h"
#include "Function/Bind.h"
#include "Function/Function_Groups.h"
#include "Room/RoomTemplate_Script.h"
#include "Room/Room_Table.h"

namespace {

using namespace binding;

// The room named by the first argument is there; otherwise the result stays.
struct InRoom {
    static bool Runs(RValue*, int32_t, const RValue* args) { return Room_Exists(Arg_GetInt32(args, 0)); }
};

// The room's view, or background, named by the first two arguments is there.
struct OnView {
    static bool Runs(RValue*, int32_t, const RValue* args)
    {
        return RoomTemplate_View(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)) != nullptr;
    }
};
struct OnBackground {
    static bool Runs(RValue*, int32_t, const RValue* args)
    {
        return RoomTemplate_Background(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)) != nullptr;
    }
};

// A tile entry needs its background (reported when missing) and its room;
// without either the answer is -1.
struct TileGuard {
    static bool Runs(RValue* result, int32_t, const RValue* args)
    {
        if (!Background_Exists(Arg_GetInt32(args, 1))) {
            Error_ReportRuntime("Background does not exist.", false);
            RValue_SetReal(result, -1.0);
            return false;
        }
        if (Room_Exists(Arg_GetInt32(args, 0))) return true;
        RValue_SetReal(result, -1.0);
        return false;
    }
};

// Stays hand-written: it answers an array: the view's visibility and port, zeros without the view.
FUNCTION_BUILTIN(F_RoomGetViewport)
{
    const RoomView* v = RoomTemplate_View(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1));
    const double values[5] = {v && v->visible ? 1.0 : 0.0, v ? double(v->portX) : 0.0, v ? double(v->portY) : 0.0,
                              v ? double(v->portW) : 0.0, v ? double(v->portH) : 0.0};
    RValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->pArr = ValueArray_Create(result);
    for (int i = 4; i >= 0; --i) {
        RValue item;
        RValue_SetReal(&item, values[i]);
        ValueArray_SetElement(result, &item, i);
    }
}

// Stays hand-written: it reads its alpha and scales before the background and room are looked for.
FUNCTION_BUILTIN(F_RoomTileAddExt)
{
    const uint32_t colour = RoomTemplate_TileColour(Arg_GetReal(args, 11));
    const float xscale = Arg_GetFloat(args, 9);
    const float yscale = Arg_GetFloat(args, 10);
    if (!TileGuard::Runs(result, argc, args)) return;
    RValue_SetReal(result, RoomTemplate_AddTile(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2),
                                                Arg_GetInt32(args, 3), Arg_GetInt32(args, 4), Arg_GetInt32(args, 5),
                                                Arg_GetInt32(args, 6), Arg_GetInt32(args, 7), Arg_GetInt32(args, 8),
                                                xscale, yscale, colour));
}

} // namespace

// Some entries exist only in games of the older or of the newer format.
void Function_RoomResource_Register(bool newerFormat)
{
    Bind<Room_GetName>("room_name", 1, 0);
    Bind<Room_Exists>("room_exists", 1, 0);
    Bind<Room_GetName>("room_get_name", 1, 0);
    Bind<RoomTemplate_SetWidth, InRoom>("room_set_width", 2, 0);
    Bind<RoomTemplate_SetHeight, InRoom>("room_set_height", 2, 0);
    Bind<RoomTemplate_SetCaption, InRoom>("room_set_caption", 2, 0);
    Bind<RoomTemplate_SetPersistent, InRoom>("room_set_persistent", 2, 0);
    Bind<RoomTemplate_SetCode, InRoom>("room_set_code", 2, 0);
    Bind<RoomTemplate_SetBackgroundColour, InRoom, Int, Colour, Bool>("room_set_background_color", 3, 0);
    Bind<RoomTemplate_SetBackgroundColour, InRoom, Int, Colour, Bool>("room_set_background_colour", 3, 0);
    Bind<RoomTemplate_SetBackground, OnBackground>("room_set_background", 12, 0);
    if (!newerFormat) {
        Bind<RoomTemplate_SetView, OnView>("room_set_view", 16, 0);
    } else {
        Bind<RoomTemplate_SetViewport, OnView>("room_set_viewport", 7, 0);
        Builtin_Register("room_get_viewport", F_RoomGetViewport, 2, 0);
    }
    Bind<RoomTemplate_SetViewsEnabled, InRoom>("room_set_view_enabled", 2, 0);
    Bind<Room_Add>("room_add", 0, 0);
    Bind<Room_Duplicate, IfFound<0, Room_Exists, -1>>("room_duplicate", 1, 0);
    Bind<RoomTemplate_Assign>("room_assign", 2, 0);
    Bind<RoomTemplate_AddInstance, IfFound<0, Room_Exists, -1>>("room_instance_add", 4, 0);
    Bind<RoomTemplate_ClearInstances>("room_instance_clear", 1, 0);
    Bind<RoomTemplate_AddPlainTile, TileGuard>("room_tile_add", 9, 0);
    Builtin_Register("room_tile_add_ext", F_RoomTileAddExt, 12, 0);
    Bind<RoomTemplate_ClearTiles>("room_tile_clear", 1, 0);
    if (newerFormat) {
        Bind<RoomTemplate_GetCamera>("room_get_camera", 2, 0);
        Bind<RoomTemplate_SetCamera, OnView>("room_set_camera", 3, 0);
    }
}
