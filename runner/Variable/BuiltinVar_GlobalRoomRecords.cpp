// The background and view records of the current room, read and written
// field by field with an index 0 .. 7 (any other index means record 0).
// The setters are plain stores: nothing else follows a change.
#include "Background/Background_Table.h"
#include "Room/GameRoom.h"
#include "Variable/BuiltinVar_Global.h"
#include "Variable/BuiltinVar_Values.h"

namespace {

// Keeps each record access within the eight slots: 7 stays 7, while 8 and -1 both become 0. A
// script with a wrong index therefore reads and writes the first record and gets no error.
int32_t RecordSlot(int32_t arrayIndex)
{
    return arrayIndex >= 0 && arrayIndex < 8 ? arrayIndex : 0;
}

// Declared without a general body on purpose of the two specialisations below: using another
// record type does not build until it gets its own lookup.
template <typename Record>
Record* RecordOf(int32_t arrayIndex);

// Gives null when there is no current room or the room has no background array. Callers must test
// for it, and they turn it into a return of false.
template <>
RoomBackground* RecordOf<RoomBackground>(int32_t arrayIndex)
{
    return Room_Current() && Room_Current()->backgrounds ? &Room_Current()->backgrounds[RecordSlot(arrayIndex)] : nullptr;
}

template <>
RoomView* RecordOf<RoomView>(int32_t arrayIndex)
{
    return Room_Current() && Room_Current()->views ? &Room_Current()->views[RecordSlot(arrayIndex)] : nullptr;
}

// The overloads let GetField handle each field type with one expression. The conversions to double
// are exact for float and for both 32-bit integer types.
double Widen(bool v)
{
    return v ? 1.0 : 0.0;
}
double Widen(float v)
{
    return double(v);
}
double Widen(int32_t v)
{
    return double(v);
}
double Widen(uint32_t v)
{
    return double(v);
}

// The counterpart of Widen for writing. The field is taken by reference, so the overload is picked
// by the field's exact type and writes straight into the room's record.
void Store(bool& field, RValue* value)
{
    field = BuiltinVar_ToSwitch(value) != 0;
}
void Store(float& field, RValue* value)
{
    field = BuiltinVar_ToSingle(value);
}
void Store(int32_t& field, RValue* value)
{
    field = BuiltinVar_ToRounded(value);
}
void Store(uint32_t& field, RValue* value)
{
    // A negative number wraps here, so a blend of -1 is stored as 4294967295.
    field = uint32_t(BuiltinVar_ToRounded(value));
}

// The member pointer is a template argument, so each table row gets a function of its own with the
// plain getter signature and no field offset has to be passed at run time. The object goes unused
// because the record comes from the current room.
template <typename Record, typename T, T Record::* Field>
bool GetField(ZuObjectBase*, int32_t arrayIndex, RValue* out)
{
    Record* record = RecordOf<Record>(arrayIndex);
    return record && BuiltinVar_OutReal(out, Widen(record->*Field));
}

template <typename Record, typename T, T Record::* Field>
bool SetField(ZuObjectBase*, int32_t arrayIndex, RValue* value)
{
    Record* record = RecordOf<Record>(arrayIndex);
    // A missing record is found before the value is converted, so the failed assignment changes
    // nothing.
    if (!record) return false;
    Store(record->*Field, value);
    return true;
}

// 0 unless the record names an existing background.
bool GetBackgroundWidth(ZuObjectBase*, int32_t arrayIndex, RValue* out)
{
    RoomBackground* record = RecordOf<RoomBackground>(arrayIndex);
    if (!record) return false;
    // A missing room fails the read, but an index that names no background succeeds with 0. The
    // existence test must stay ahead of the size call. The record's xscale is not applied to the
    // result.
    return BuiltinVar_OutReal(out, Background_Exists(record->index) ? Background_GetWidth(record->index) : 0);
}

bool GetBackgroundHeight(ZuObjectBase*, int32_t arrayIndex, RValue* out)
{
    RoomBackground* record = RecordOf<RoomBackground>(arrayIndex);
    if (!record) return false;
    return BuiltinVar_OutReal(out, Background_Exists(record->index) ? Background_GetHeight(record->index) : 0);
}

} // namespace

// The type must match the field's declared type exactly, since it forms the member pointer's type.
// A wrong one stops the build and does not convert silently.
#define BACKGROUND_ROW(name, type, field)                                                                              \
    {name, GetField<RoomBackground, type, &RoomBackground::field>, SetField<RoomBackground, type, &RoomBackground::field>}
#define VIEW_ROW(name, type, field) {name, GetField<RoomView, type, &RoomView::field>, SetField<RoomView, type, &RoomView::field>}

// Width and height carry no setter, because they are measured from the background that the
// record's index names and are not fields of the record.
const RoomRecordRow g_BackgroundRows[] = {
    BACKGROUND_ROW("background_visible", bool, visible),
    BACKGROUND_ROW("background_foreground", bool, foreground),
    BACKGROUND_ROW("background_index", int32_t, index),
    BACKGROUND_ROW("background_x", float, x),
    BACKGROUND_ROW("background_y", float, y),
    {"background_width", GetBackgroundWidth, nullptr},
    {"background_height", GetBackgroundHeight, nullptr},
    BACKGROUND_ROW("background_htiled", bool, htiled),
    BACKGROUND_ROW("background_vtiled", bool, vtiled),
    BACKGROUND_ROW("background_xscale", float, xscale),
    BACKGROUND_ROW("background_yscale", float, yscale),
    BACKGROUND_ROW("background_hspeed", float, hspeed),
    BACKGROUND_ROW("background_vspeed", float, vspeed),
    BACKGROUND_ROW("background_blend", uint32_t, blend),
    BACKGROUND_ROW("background_alpha", float, alpha),
};
const int g_BackgroundRowCount = int(sizeof g_BackgroundRows / sizeof g_BackgroundRows[0]);

// The type column decides the rounding: 2.4 assigned to view_xview is kept in single precision,
// while view_xport stores 2.
const RoomRecordRow g_ViewRows[] = {
    VIEW_ROW("view_visible", bool, visible),   VIEW_ROW("view_xview", float, viewX),
    VIEW_ROW("view_yview", float, viewY),      VIEW_ROW("view_wview", float, viewW),
    VIEW_ROW("view_hview", float, viewH),      VIEW_ROW("view_xport", int32_t, portX),
    VIEW_ROW("view_yport", int32_t, portY),    VIEW_ROW("view_wport", int32_t, portW),
    VIEW_ROW("view_hport", int32_t, portH),    VIEW_ROW("view_angle", float, angle),
    VIEW_ROW("view_hborder", int32_t, hborder), VIEW_ROW("view_vborder", int32_t, vborder),
    VIEW_ROW("view_hspeed", int32_t, hspeed),  VIEW_ROW("view_vspeed", int32_t, vspeed),
    VIEW_ROW("view_object", int32_t, object),  VIEW_ROW("view_surface_id", int32_t, surfaceId),
    VIEW_ROW("view_camera", int32_t, cameraId),
};
// Derived from the array, so an added row is counted without a second edit. The same goes for the
// background table.
const int g_ViewRowCount = int(sizeof g_ViewRows / sizeof g_ViewRows[0]);
