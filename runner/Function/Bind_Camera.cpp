// camera_* builtins: making, changing, reading and applying cameras
// (Room/Camera_Script); and the view_* builtins over the current room's view
// records. Most camera builtins take an exact number of arguments: another
// count shows "<name>() - wrong number of arguments" and leaves the result.
#include <string>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Error_Report.h"
#include "Function/Bind.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Function/Function_ScriptMatrix.h"
#include "Room/Camera.h"
#include "Room/Camera_Script.h"
#include "Variable/BuiltinVar_Global.h"

namespace {

// Shows "<name>() - <what>" without aborting; false so a handler can return it.
bool Complain(const char* name, const char* what)
{
    const std::string text = std::string(name) + "() - " + what;
    Error_Display(text.c_str(), false);
    return false;
}

bool CountIs(const char* name, int32_t argc, int32_t wanted)
{
    return argc == wanted || Complain(name, "wrong number of arguments");
}

void SetNumber(RValue* result, double v)
{
    RValue_SetReal(result, v);
}

CViewCamera* CameraArg(RValue* args)
{
    return CCameraManager::GetById(Arg_GetInt32(args, 0));
}

// camera_set_view_mat and camera_set_proj_mat: the first row of the array
// must hold exactly the 16 elements; anything else leaves the matrix.
bool ReadMatrixArg(const char* name, RValue* value, float m[16])
{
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

// Stays hand-written: the argument count decides which fields are read.
FUNCTION_BUILTIN(F_CameraCreateView)
{
    if (argc < 4) {
        Complain("camera_create_view", "must have at least 4 arguments");
        return;
    }
    CViewCamera* c = CCameraManager::Create();
    c->viewX = Arg_GetFloat(args, 0);
    c->viewY = Arg_GetFloat(args, 1);
    c->viewW = Arg_GetFloat(args, 2);
    c->viewH = Arg_GetFloat(args, 3);
    if (argc > 4) c->angle = Arg_GetFloat(args, 4);
    if (argc > 5) c->target = Arg_GetInt32(args, 5);
    if (argc > 6) c->hspeed = Arg_GetFloat(args, 6);
    if (argc > 7) c->vspeed = Arg_GetFloat(args, 7);
    if (argc > 8) c->hborder = Arg_GetFloat(args, 8);
    if (argc > 9) c->vborder = Arg_GetFloat(args, 9);
    c->Rebuild(c->viewX + c->viewW / 2, c->viewY + c->viewH / 2);
    SetNumber(result, c->GetId());
}

// Hand-written: the matrix builtins read or answer a script array.
template <void (CViewCamera::*Set)(const float*)>
void SetMatrix(const char* name, RValue* result, int32_t argc, RValue* args)
{
    if (!CountIs(name, argc, 2)) return;
    SetNumber(result, -1);
    CViewCamera* c = CameraArg(args);
    float m[16];
    if (c && ReadMatrixArg(name, &args[1], m)) (c->*Set)(m);
}

// Stays hand-written: it checks its argument count and reads the matrix from a script array.
FUNCTION_BUILTIN(F_CameraSetViewMat)
{
    SetMatrix<&CViewCamera::SetViewMat>("camera_set_view_mat", result, argc, args);
}

// Stays hand-written: it checks its argument count and reads the matrix from a script array.
FUNCTION_BUILTIN(F_CameraSetProjMat)
{
    SetMatrix<&CViewCamera::SetProjMat>("camera_set_proj_mat", result, argc, args);
}

template <float (CViewCamera::*Matrix)[16]>
void GetMatrix(const char* name, RValue* result, int32_t argc, RValue* args)
{
    if (!CountIs(name, argc, 1)) return;
    const CViewCamera* c = CameraArg(args);
    if (!c) return SetNumber(result, -1);
    ScriptMatrix_Return(result, c->*Matrix, 16);
}

// Stays hand-written: it checks its argument count and answers the matrix as an array.
FUNCTION_BUILTIN(F_CameraGetViewMat) { GetMatrix<&CViewCamera::view>("camera_get_view_mat", result, argc, args); }
// Stays hand-written: it checks its argument count and answers the matrix as an array.
FUNCTION_BUILTIN(F_CameraGetProjMat) { GetMatrix<&CViewCamera::proj>("camera_get_proj_mat", result, argc, args); }

namespace {

// The view variable row of that name; view builtins read and write the
// room's views through the same getters and setters scripts use.
const RoomRecordRow* ViewRow(const char* name)
{
    for (int i = 0; i < g_ViewRowCount; ++i)
        if (std::string(g_ViewRows[i].name) == name) return &g_ViewRows[i];
    return nullptr;
}

// A view's field, set through its variable row's setter: the value (read
// first) as a number.
template <const char* Name>
void SetView(double value, int32_t view)
{
    static const RoomRecordRow* row = ViewRow(Name);
    RValue v;
    RValue_SetReal(&v, value);
    if (row && row->setter) row->setter(nullptr, view, &v);
}

constexpr char kVisible[] = "view_visible", kXPort[] = "view_xport", kYPort[] = "view_yport",
               kWPort[] = "view_wport", kHPort[] = "view_hport", kSurface[] = "view_surface_id",
               kCamera[] = "view_camera";

} // namespace

// Stays hand-written: the view variable row's getter writes the result as it finds it.
template <const char* Name>
FUNCTION_BUILTIN(F_ViewGet)
{
    static const RoomRecordRow* row = ViewRow(Name);
    if (row && row->getter) row->getter(nullptr, Arg_GetInt32(args, 0), result);
}


namespace {

// A guard letting the call through only with Count arguments.
template <const char* Name, int32_t Count>
struct Counted {
    static bool Runs(RValue*, int32_t argc, const RValue*) { return CountIs(Name, argc, Count); }
};
// The same, then -1 as the result.
template <const char* Name, int32_t Count>
struct CountedMinusOne {
    static bool Runs(RValue* result, int32_t argc, const RValue*)
    {
        if (!CountIs(Name, argc, Count)) return false;
        SetNumber(result, -1);
        return true;
    }
};
// The same, and only for a camera that exists: a missing one answers -1
// before any other argument is read.
template <const char* Name, int32_t Count>
struct OnCamera {
    static bool Runs(RValue* result, int32_t argc, const RValue* args)
    {
        if (!CountIs(Name, argc, Count)) return false;
        SetNumber(result, -1);
        return CCameraManager::GetById(Arg_GetInt32(args, 0)) != nullptr;
    }
};
// camera_create: -1, and a complaint when given any argument.
struct TakesNone {
    static bool Runs(RValue* result, int32_t argc, const RValue*)
    {
        SetNumber(result, -1);
        return argc == 0 || Complain("camera_create", "doesn't take any arguments");
    }
};

constexpr char kDestroy[] = "camera_destroy", kApply[] = "camera_apply", kGetActive[] = "camera_get_active",
               kGetDefault[] = "camera_get_default", kSetDefault[] = "camera_set_default",
               kSetTarget[] = "camera_set_view_target", kSetUpdate[] = "camera_set_update_script",
               kSetBegin[] = "camera_set_begin_script", kSetEnd[] = "camera_set_end_script",
               kSetPos[] = "camera_set_view_pos", kSetSize[] = "camera_set_view_size",
               kSetSpeed[] = "camera_set_view_speed", kSetBorder[] = "camera_set_view_border",
               kSetAngle[] = "camera_set_view_angle", kGetTarget[] = "camera_get_view_target",
               kGetUpdate[] = "camera_get_update_script", kGetBegin[] = "camera_get_begin_script",
               kGetEnd[] = "camera_get_end_script", kGetX[] = "camera_get_view_x", kGetY[] = "camera_get_view_y",
               kGetWidth[] = "camera_get_view_width", kGetHeight[] = "camera_get_view_height",
               kGetSpeedX[] = "camera_get_view_speed_x", kGetSpeedY[] = "camera_get_view_speed_y",
               kGetBorderX[] = "camera_get_view_border_x", kGetBorderY[] = "camera_get_view_border_y",
               kGetAngle[] = "camera_get_view_angle";

} // namespace

void Camera_RegisterBuiltins()
{
    using namespace binding;
    Bind<Camera_CreateId, TakesNone>("camera_create", 0, 1);
    Builtin_Register("camera_create_view", F_CameraCreateView, 4, 1);
    Bind<Camera_DestroyId, CountedMinusOne<kDestroy, 1>>(kDestroy, 1, 1);
    Bind<Camera_ApplyId, OnCamera<kApply, 1>>(kApply, 1, 1);
    Bind<Camera_ActiveId, Counted<kGetActive, 0>>(kGetActive, 0, 1);
    Bind<Camera_DefaultIdIfExists, Counted<kGetDefault, 0>>(kGetDefault, 0, 1);
    Bind<Camera_SetDefaultIfExists, Counted<kSetDefault, 1>>(kSetDefault, 1, 1);
    Builtin_Register("camera_set_view_mat", F_CameraSetViewMat, 2, 1);
    Builtin_Register("camera_set_proj_mat", F_CameraSetProjMat, 2, 1);
    Bind<Camera_SetViewTargetOf, OnCamera<kSetTarget, 2>>(kSetTarget, 2, 1);
    Bind<Camera_SetUpdateScriptOf, OnCamera<kSetUpdate, 2>>(kSetUpdate, 2, 1);
    Bind<Camera_SetBeginScriptOf, OnCamera<kSetBegin, 2>>(kSetBegin, 2, 1);
    Bind<Camera_SetEndScriptOf, OnCamera<kSetEnd, 2>>(kSetEnd, 2, 1);
    Bind<Camera_SetViewPosOf, OnCamera<kSetPos, 3>>(kSetPos, 3, 1);
    Bind<Camera_SetViewSizeOf, OnCamera<kSetSize, 3>>(kSetSize, 3, 1);
    Bind<Camera_SetViewSpeedOf, OnCamera<kSetSpeed, 3>>(kSetSpeed, 3, 1);
    Bind<Camera_SetViewBorderOf, OnCamera<kSetBorder, 3>>(kSetBorder, 3, 1);
    Bind<Camera_SetViewAngleOf, OnCamera<kSetAngle, 2>>(kSetAngle, 2, 1);
    Builtin_Register("camera_get_view_mat", F_CameraGetViewMat, 1, 1);
    Builtin_Register("camera_get_proj_mat", F_CameraGetProjMat, 1, 1);
    Bind<Camera_ViewTargetOf, OnCamera<kGetTarget, 1>>(kGetTarget, 1, 1);
    Bind<Camera_UpdateScriptOf, OnCamera<kGetUpdate, 1>>(kGetUpdate, 1, 1);
    Bind<Camera_BeginScriptOf, OnCamera<kGetBegin, 1>>(kGetBegin, 1, 1);
    Bind<Camera_EndScriptOf, OnCamera<kGetEnd, 1>>(kGetEnd, 1, 1);
    Bind<Camera_ViewXOf, OnCamera<kGetX, 1>>(kGetX, 1, 1);
    Bind<Camera_ViewYOf, OnCamera<kGetY, 1>>(kGetY, 1, 1);
    Bind<Camera_ViewWidthOf, OnCamera<kGetWidth, 1>>(kGetWidth, 1, 1);
    Bind<Camera_ViewHeightOf, OnCamera<kGetHeight, 1>>(kGetHeight, 1, 1);
    Bind<Camera_ViewSpeedXOf, OnCamera<kGetSpeedX, 1>>(kGetSpeedX, 1, 1);
    Bind<Camera_ViewSpeedYOf, OnCamera<kGetSpeedY, 1>>(kGetSpeedY, 1, 1);
    Bind<Camera_ViewBorderXOf, OnCamera<kGetBorderX, 1>>(kGetBorderX, 1, 1);
    Bind<Camera_ViewBorderYOf, OnCamera<kGetBorderY, 1>>(kGetBorderY, 1, 1);
    Bind<Camera_ViewAngleOf, OnCamera<kGetAngle, 1>>(kGetAngle, 1, 1);
    Builtin_Register("view_get_visible", F_ViewGet<kVisible>, 1, 1);
    Builtin_Register("view_get_xport", F_ViewGet<kXPort>, 1, 1);
    Builtin_Register("view_get_yport", F_ViewGet<kYPort>, 1, 1);
    Builtin_Register("view_get_wport", F_ViewGet<kWPort>, 1, 1);
    Builtin_Register("view_get_hport", F_ViewGet<kHPort>, 1, 1);
    Builtin_Register("view_get_surface_id", F_ViewGet<kSurface>, 1, 1);
    Builtin_Register("view_get_camera", F_ViewGet<kCamera>, 1, 1);
    Bind<SetView<kVisible>, Always, At<1, Real>, At<0, Int>>("view_set_visible", 2, 1);
    Bind<SetView<kXPort>, Always, At<1, Real>, At<0, Int>>("view_set_xport", 2, 1);
    Bind<SetView<kYPort>, Always, At<1, Real>, At<0, Int>>("view_set_yport", 2, 1);
    Bind<SetView<kWPort>, Always, At<1, Real>, At<0, Int>>("view_set_wport", 2, 1);
    Bind<SetView<kHPort>, Always, At<1, Real>, At<0, Int>>("view_set_hport", 2, 1);
    Bind<SetView<kSurface>, Always, At<1, Real>, At<0, Int>>("view_set_surface_id", 2, 1);
    Bind<SetView<kCamera>, Always, At<1, Real>, At<0, Int>>("view_set_camera", 2, 1);
}
