// camera_* builtins: making, changing, reading and applying cameras; and the
// view_* builtins over the current room's view records.
#include <string>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Function/Function_ScriptMatrix.h"
#include "Room/Camera.h"
#include "Variable/BuiltinVar_Global.h"

namespace {

// Shows "<name>() - <what>" without aborting; false so a handler can return it.
bool Complain(const char* name, const char* what)
{
    const std::string text = std::string(name) + "() - " + what;
    Error_Display(text.c_str(), false);
    return false;
}

// True when the count matches; otherwise it shows the message and hands on the false of Complain,
// so a handler can test and return in one line.
bool CountIs(const char* name, int32_t argc, int32_t wanted)
{
    return argc == wanted || Complain(name, "wrong number of arguments");
}

void SetNumber(RValue* result, double v)
{
    RValue_SetReal(result, v);
}

// Null when no camera has that id. Handlers test for it and then do nothing or answer -1, without
// a message.
CViewCamera* CameraArg(RValue* args)
{
    return CCameraManager::GetById(Arg_GetInt32(args, 0));
}

// camera_set_view_mat and camera_set_proj_mat: the first row of the array
// must hold exactly the 16 elements; anything else leaves the matrix.
bool ReadMatrixArg(const char* name, RValue* value, float m[16])
{
    // The return value is an element count, or negative when the value is no usable array. An
    // array of 12, for example, fails the second test below. The caller may use m only when this
    // function returns true.
    const int n = ScriptMatrix_Read(value, m, 16);
    const std::string prefix = std::string(name) + "() - ";
    if (n < 0) {
        Error_ReportRuntime((prefix + "array invalid (has it been created properly?)").c_str(), false);
        return false;
    }
    if (n != 16) {
        Error_ReportRuntime((prefix + "must be 16 entries in array").c_str(), false);
        return false;
    }
    return true;
}

} // namespace

FUNCTION_BUILTIN(F_CameraCreate)
{
    // Set before the count is checked, so a refused call answers -1.
    SetNumber(result, -1);
    if (argc != 0) {
        Complain("camera_create", "doesn't take any arguments");
        return;
    }
    SetNumber(result, CCameraManager::Create()->GetId());
}

FUNCTION_BUILTIN(F_CameraCreateView)
{
    // Four is only the minimum here, unlike the exact counts that CountIs demands. A refused call
    // leaves the result as it came.
    if (argc < 4) {
        Complain("camera_create_view", "must have at least 4 arguments");
        return;
    }
    CViewCamera* c = CCameraManager::Create();
    c->viewX = Arg_GetFloat(args, 0);
    c->viewY = Arg_GetFloat(args, 1);
    c->viewW = Arg_GetFloat(args, 2);
    c->viewH = Arg_GetFloat(args, 3);
    // The optional arguments go by position, so one can be given only along with those before it.
    // With six arguments the angle and target are set, while speeds and borders keep what Create
    // gave them.
    if (argc > 4) c->angle = Arg_GetFloat(args, 4);
    if (argc > 5) c->target = Arg_GetInt32(args, 5);
    if (argc > 6) c->hspeed = Arg_GetFloat(args, 6);
    if (argc > 7) c->vspeed = Arg_GetFloat(args, 7);
    if (argc > 8) c->hborder = Arg_GetFloat(args, 8);
    if (argc > 9) c->vborder = Arg_GetFloat(args, 9);
    // Rebuild is given the centre of the view, not its corner: a view at (100, 50) of 640 by 480
    // passes (420, 290). It has to come after the fields are filled in.
    c->Rebuild(c->viewX + c->viewW / 2, c->viewY + c->viewH / 2);
    SetNumber(result, c->GetId());
}

FUNCTION_BUILTIN(F_CameraDestroy)
{
    if (!CountIs("camera_destroy", argc, 1)) return;
    const int32_t id = Arg_GetInt32(args, 0);
    CViewCamera* active = CCameraManager::GetActive();
    // The active camera is cleared while it still exists, so the manager is not left with a
    // destroyed camera as the active one.
    if (active && active->GetId() == id) CCameraManager::SetActive(-1);
    CCameraManager::Destroy(id);
    SetNumber(result, -1);
}

FUNCTION_BUILTIN(F_CameraApply)
{
    if (!CountIs("camera_apply", argc, 1)) return;
    if (CViewCamera* c = CameraArg(args)) c->Apply();
    // The answer is -1 whether or not a camera was found and applied.
    SetNumber(result, -1);
}

FUNCTION_BUILTIN(F_CameraGetActive)
{
    if (!CountIs("camera_get_active", argc, 0)) return;
    const CViewCamera* c = CCameraManager::GetActive();
    SetNumber(result, c ? c->GetId() : -1);
}

FUNCTION_BUILTIN(F_CameraGetDefault)
{
    if (!CountIs("camera_get_default", argc, 0)) return;
    const int32_t id = Camera_GetDefaultId();
    // The stored default may name a camera that no longer exists, so it is looked up before the id
    // is given out.
    SetNumber(result, CCameraManager::GetById(id) ? id : -1);
}

FUNCTION_BUILTIN(F_CameraSetDefault)
{
    if (!CountIs("camera_set_default", argc, 1)) return;
    const int32_t id = Arg_GetInt32(args, 0);
    // An id that names no camera leaves the old default in place. The result is not written in
    // either case.
    if (CCameraManager::GetById(id)) Camera_SetDefaultId(id);
}

// Shared body of the two matrix setters. The member function to call is a template argument, so
// each setter is one line that names it.
template <void (CViewCamera::*Set)(const float*)>
void SetMatrix(const char* name, RValue* result, int32_t argc, RValue* args)
{
    if (!CountIs(name, argc, 2)) return;
    // This is the answer on success as well as on failure; a script cannot tell them apart by it.
    SetNumber(result, -1);
    CViewCamera* c = CameraArg(args);
    float m[16];
    // The array is read only once the camera is found, so an unknown camera brings no message
    // about the array. The setter runs only when m holds all 16 elements.
    if (c && ReadMatrixArg(name, &args[1], m)) (c->*Set)(m);
}

FUNCTION_BUILTIN(F_CameraSetViewMat)
{
    SetMatrix<&CViewCamera::SetViewMat>("camera_set_view_mat", result, argc, args);
}

FUNCTION_BUILTIN(F_CameraSetProjMat)
{
    SetMatrix<&CViewCamera::SetProjMat>("camera_set_proj_mat", result, argc, args);
}

// Setters of one or two fields: (camera, value[, value]); -1 as the result.
template <int32_t CViewCamera::* Field>
void SetInt(const char* name, RValue* result, int32_t argc, RValue* args)
{
    if (!CountIs(name, argc, 2)) return;
    // The number is stored as it is, with no check that it names an instance or script.
    if (CViewCamera* c = CameraArg(args)) c->*Field = Arg_GetInt32(args, 1);
    SetNumber(result, -1);
}

// A takes the second script argument and B the third. Dirty is fixed per setter: position and size
// raise the camera's flag, speed and border do not.
template <float CViewCamera::* A, float CViewCamera::* B, bool Dirty>
void SetPair(const char* name, RValue* result, int32_t argc, RValue* args)
{
    if (!CountIs(name, argc, 3)) return;
    if (CViewCamera* c = CameraArg(args)) {
        c->*A = Arg_GetFloat(args, 1);
        c->*B = Arg_GetFloat(args, 2);
        // The flag is only ever raised here; a setter with Dirty false leaves it as it was.
        if (Dirty) c->dirty = true;
    }
    SetNumber(result, -1);
}

FUNCTION_BUILTIN(F_CameraSetViewTarget) { SetInt<&CViewCamera::target>("camera_set_view_target", result, argc, args); }
FUNCTION_BUILTIN(F_CameraSetUpdateScript)
{
    SetInt<&CViewCamera::updateScript>("camera_set_update_script", result, argc, args);
}
FUNCTION_BUILTIN(F_CameraSetBeginScript)
{
    SetInt<&CViewCamera::beginScript>("camera_set_begin_script", result, argc, args);
}
FUNCTION_BUILTIN(F_CameraSetEndScript) { SetInt<&CViewCamera::endScript>("camera_set_end_script", result, argc, args); }
FUNCTION_BUILTIN(F_CameraSetViewPos)
{
    // Both fields are floats, so swapping the two pointers would still compile and would exchange
    // x and y.
    SetPair<&CViewCamera::viewX, &CViewCamera::viewY, true>("camera_set_view_pos", result, argc, args);
}
FUNCTION_BUILTIN(F_CameraSetViewSize)
{
    SetPair<&CViewCamera::viewW, &CViewCamera::viewH, true>("camera_set_view_size", result, argc, args);
}
FUNCTION_BUILTIN(F_CameraSetViewSpeed)
{
    SetPair<&CViewCamera::hspeed, &CViewCamera::vspeed, false>("camera_set_view_speed", result, argc, args);
}
FUNCTION_BUILTIN(F_CameraSetViewBorder)
{
    SetPair<&CViewCamera::hborder, &CViewCamera::vborder, false>("camera_set_view_border", result, argc, args);
}

// A single float fits neither SetInt nor SetPair, so this one is written out. It raises the dirty
// flag as the position and size setters do.
FUNCTION_BUILTIN(F_CameraSetViewAngle)
{
    if (!CountIs("camera_set_view_angle", argc, 2)) return;
    if (CViewCamera* c = CameraArg(args)) {
        c->angle = Arg_GetFloat(args, 1);
        c->dirty = true;
    }
    SetNumber(result, -1);
}

// Matrix points to a member that is an array of 16 floats, which lets one body serve both the view
// and the projection.
template <float (CViewCamera::*Matrix)[16]>
void GetMatrix(const char* name, RValue* result, int32_t argc, RValue* args)
{
    if (!CountIs(name, argc, 1)) return;
    const CViewCamera* c = CameraArg(args);
    // A missing camera gives the number -1 in place of an array, so a script should check what it
    // got before indexing it.
    if (!c) return SetNumber(result, -1);
    ScriptMatrix_Return(result, c->*Matrix, 16);
}

FUNCTION_BUILTIN(F_CameraGetViewMat) { GetMatrix<&CViewCamera::view>("camera_get_view_mat", result, argc, args); }
FUNCTION_BUILTIN(F_CameraGetProjMat) { GetMatrix<&CViewCamera::proj>("camera_get_proj_mat", result, argc, args); }

// Field's type depends on T, which is why T comes first and has to be spelt out. Integers and
// floats both widen to double without loss, so an angle set as 0.1 reads back as the nearest
// float, about 0.100000001.
template <typename T, T CViewCamera::* Field>
void GetField(const char* name, RValue* result, int32_t argc, RValue* args)
{
    if (!CountIs(name, argc, 1)) return;
    const CViewCamera* c = CameraArg(args);
    SetNumber(result, c ? double(c->*Field) : -1.0);
}

// The type must be exactly that of the field, or the member pointer does not match the template
// and the line fails to compile.
#define CAMERA_GETTER(handler, name, type, field)                                                                    \
    FUNCTION_BUILTIN(handler) { GetField<type, &CViewCamera::field>(name, result, argc, args); }

CAMERA_GETTER(F_CameraGetViewTarget, "camera_get_view_target", int32_t, target)
CAMERA_GETTER(F_CameraGetUpdateScript, "camera_get_update_script", int32_t, updateScript)
CAMERA_GETTER(F_CameraGetBeginScript, "camera_get_begin_script", int32_t, beginScript)
CAMERA_GETTER(F_CameraGetEndScript, "camera_get_end_script", int32_t, endScript)
CAMERA_GETTER(F_CameraGetViewX, "camera_get_view_x", float, viewX)
CAMERA_GETTER(F_CameraGetViewY, "camera_get_view_y", float, viewY)
CAMERA_GETTER(F_CameraGetViewWidth, "camera_get_view_width", float, viewW)
CAMERA_GETTER(F_CameraGetViewHeight, "camera_get_view_height", float, viewH)
CAMERA_GETTER(F_CameraGetViewSpeedX, "camera_get_view_speed_x", float, hspeed)
CAMERA_GETTER(F_CameraGetViewSpeedY, "camera_get_view_speed_y", float, vspeed)
CAMERA_GETTER(F_CameraGetViewBorderX, "camera_get_view_border_x", float, hborder)
CAMERA_GETTER(F_CameraGetViewBorderY, "camera_get_view_border_y", float, vborder)
CAMERA_GETTER(F_CameraGetViewAngle, "camera_get_view_angle", float, angle)

namespace {

// The view variable row of that name; view builtins read and write the
// room's views through the same getters and setters scripts use.
const RoomRecordRow* ViewRow(const char* name)
{
    // Names are compared by content, one row after another. An unknown name gives null, which the
    // callers test.
    for (int i = 0; i < g_ViewRowCount; ++i)
        if (std::string(g_ViewRows[i].name) == name) return &g_ViewRows[i];
    return nullptr;
}

template <const char* Name>
void GetView(RValue* result, RValue* args)
{
    // Each name makes its own instance of this template with its own static, so the search runs
    // once per builtin, on its first call. The pointer is kept from then on, which relies on the
    // rows staying where they are.
    static const RoomRecordRow* row = ViewRow(Name);
    // There is no instance behind a view variable, so null is passed for it. The first script
    // argument is the index of the view, and it is not range-checked here.
    if (row && row->getter) row->getter(nullptr, Arg_GetInt32(args, 0), result);
}

template <const char* Name>
void SetView(RValue* args)
{
    static const RoomRecordRow* row = ViewRow(Name);
    RValue value;
    // The setter always receives a real, whatever kind the script passed, even for view_visible.
    RValue_SetReal(&value, Arg_GetReal(args, 1));
    if (row && row->setter) row->setter(nullptr, Arg_GetInt32(args, 0), &value);
}

// Named arrays are used because a string literal cannot be a template argument. The text must
// match a name in g_ViewRows exactly; otherwise ViewRow finds nothing and the builtin does
// nothing.
constexpr char kVisible[] = "view_visible", kXPort[] = "view_xport", kYPort[] = "view_yport",
               kWPort[] = "view_wport", kHPort[] = "view_hport", kSurface[] = "view_surface_id",
               kCamera[] = "view_camera";

} // namespace

FUNCTION_BUILTIN(F_ViewGetVisible) { GetView<kVisible>(result, args); }
FUNCTION_BUILTIN(F_ViewGetXPort) { GetView<kXPort>(result, args); }
FUNCTION_BUILTIN(F_ViewGetYPort) { GetView<kYPort>(result, args); }
FUNCTION_BUILTIN(F_ViewGetWPort) { GetView<kWPort>(result, args); }
FUNCTION_BUILTIN(F_ViewGetHPort) { GetView<kHPort>(result, args); }
FUNCTION_BUILTIN(F_ViewGetSurfaceId) { GetView<kSurface>(result, args); }
FUNCTION_BUILTIN(F_ViewGetCamera) { GetView<kCamera>(result, args); }
// The setters get no result to fill, so the script's result stays as the caller prepared it.
FUNCTION_BUILTIN(F_ViewSetVisible) { SetView<kVisible>(args); }
FUNCTION_BUILTIN(F_ViewSetXPort) { SetView<kXPort>(args); }
FUNCTION_BUILTIN(F_ViewSetYPort) { SetView<kYPort>(args); }
FUNCTION_BUILTIN(F_ViewSetWPort) { SetView<kWPort>(args); }
FUNCTION_BUILTIN(F_ViewSetHPort) { SetView<kHPort>(args); }
FUNCTION_BUILTIN(F_ViewSetSurfaceId) { SetView<kSurface>(args); }
FUNCTION_BUILTIN(F_ViewSetCamera) { SetView<kCamera>(args); }

// Registers the camera and view builtins from one table. A count here goes together with the one
// its handler passes to CountIs, as with the 3 of camera_set_view_pos, so both have to change at
// once.
void Camera_RegisterBuiltins()
{
    struct Row {
        const char* name;
        BuiltinHandler handler;
        // For camera_create_view this is the minimum of 4, although its handler reads up to ten
        // arguments.
        int32_t argc;
    };
    static const Row rows[] = {
        {"camera_create", F_CameraCreate, 0},
        {"camera_create_view", F_CameraCreateView, 4},
        {"camera_destroy", F_CameraDestroy, 1},
        {"camera_apply", F_CameraApply, 1},
        {"camera_get_active", F_CameraGetActive, 0},
        {"camera_get_default", F_CameraGetDefault, 0},
        {"camera_set_default", F_CameraSetDefault, 1},
        {"camera_set_view_mat", F_CameraSetViewMat, 2},
        {"camera_set_proj_mat", F_CameraSetProjMat, 2},
        {"camera_set_view_target", F_CameraSetViewTarget, 2},
        {"camera_set_update_script", F_CameraSetUpdateScript, 2},
        {"camera_set_begin_script", F_CameraSetBeginScript, 2},
        {"camera_set_end_script", F_CameraSetEndScript, 2},
        {"camera_set_view_pos", F_CameraSetViewPos, 3},
        {"camera_set_view_size", F_CameraSetViewSize, 3},
        {"camera_set_view_speed", F_CameraSetViewSpeed, 3},
        {"camera_set_view_border", F_CameraSetViewBorder, 3},
        {"camera_set_view_angle", F_CameraSetViewAngle, 2},
        {"camera_get_view_mat", F_CameraGetViewMat, 1},
        {"camera_get_proj_mat", F_CameraGetProjMat, 1},
        {"camera_get_view_target", F_CameraGetViewTarget, 1},
        {"camera_get_update_script", F_CameraGetUpdateScript, 1},
        {"camera_get_begin_script", F_CameraGetBeginScript, 1},
        {"camera_get_end_script", F_CameraGetEndScript, 1},
        {"camera_get_view_x", F_CameraGetViewX, 1},
        {"camera_get_view_y", F_CameraGetViewY, 1},
        {"camera_get_view_width", F_CameraGetViewWidth, 1},
        {"camera_get_view_height", F_CameraGetViewHeight, 1},
        {"camera_get_view_speed_x", F_CameraGetViewSpeedX, 1},
        {"camera_get_view_speed_y", F_CameraGetViewSpeedY, 1},
        {"camera_get_view_border_x", F_CameraGetViewBorderX, 1},
        {"camera_get_view_border_y", F_CameraGetViewBorderY, 1},
        {"camera_get_view_angle", F_CameraGetViewAngle, 1},
        {"view_get_visible", F_ViewGetVisible, 1},
        {"view_get_xport", F_ViewGetXPort, 1},
        {"view_get_yport", F_ViewGetYPort, 1},
        {"view_get_wport", F_ViewGetWPort, 1},
        {"view_get_hport", F_ViewGetHPort, 1},
        {"view_get_surface_id", F_ViewGetSurfaceId, 1},
        {"view_get_camera", F_ViewGetCamera, 1},
        {"view_set_visible", F_ViewSetVisible, 2},
        {"view_set_xport", F_ViewSetXPort, 2},
        {"view_set_yport", F_ViewSetYPort, 2},
        {"view_set_wport", F_ViewSetWPort, 2},
        {"view_set_hport", F_ViewSetHPort, 2},
        {"view_set_surface_id", F_ViewSetSurfaceId, 2},
        {"view_set_camera", F_ViewSetCamera, 2},
    };
    for (const Row& r : rows) Builtin_Register(r.name, r.handler, r.argc, 1);
}
