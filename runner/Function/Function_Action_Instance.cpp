// Instance and sprite actions: creating, destroying and changing instances,
// and the instance's sprite settings, through the instance command back ends.
#include <cstdio>

#include "Code/ArgReaders.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Action.h"
#include "Object/Instance.h"
#include "Object/Object_Table.h"
#include "Run/Run_Command.h"
#include "Run/Run_Query.h"
#include "Support/Random.h"

namespace {

// Creates the instance with the speed and direction set before its events
// when `motion` is given.
void CreateObject(CInstance* self, int32_t object, double x, double y, const float* motion)
{
    // An unknown object is reported with its number and nothing is created.
    if (!Object_Exists(object)) {
        char message[256];
        std::snprintf(message, sizeof message, "Creating instance for non-existing object: %d", object);
        Error_ReportRuntime(message, false);
        return;
    }
    // The position is taken against the calling instance, or against 0 when there is none, so
    // creation also works without a caller.
    const float cx = float(Action_Rel(x, self ? self->m_x : 0));
    const float cy = float(Action_Rel(y, self ? self->m_y : 0));
    Instance_CreateWithMotion(cx, cy, object, motion);
}

} // namespace

FUNCTION_BUILTIN(A_KillObject)
{
    if (self) Instance_Destroy(self);
}

FUNCTION_BUILTIN(A_CreateObject)
{
    CreateObject(self, Arg_GetInt32(args, 0), Arg_GetReal(args, 1), Arg_GetReal(args, 2), nullptr);
}

FUNCTION_BUILTIN(A_CreateObjectMotion)
{
    // Carries arguments 3 and 4 as a pair. The array is local, so it lasts only as long as the
    // create call.
    const float motion[2] = {Arg_GetFloat(args, 3), Arg_GetFloat(args, 4)};
    CreateObject(self, Arg_GetInt32(args, 0), Arg_GetReal(args, 1), Arg_GetReal(args, 2), motion);
}

FUNCTION_BUILTIN(A_CreateObjectRandom)
{
    int32_t objects[4];
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        objects[i] = Arg_GetInt32(args, i);
        any = any || Object_Exists(objects[i]);
    }
    // With no existing object among the four, nothing is created and no error is reported. This
    // check also guarantees that the loop below can end.
    if (!any) return;
    int32_t pick = 0;
    // Draws again until the pick exists, so the existing entries share the chance equally. An
    // object listed twice counts twice: with 5, 5, 7 and a missing one, 5 comes up two times in
    // three.
    do pick = int32_t(Random_Int(4));
    while (!Object_Exists(objects[pick]));
    CreateObject(self, objects[pick], Arg_GetReal(args, 4), Arg_GetReal(args, 5), nullptr);
}

FUNCTION_BUILTIN(A_ChangeObject)
{
    if (self) Instance_ChangeObject(self, Arg_GetInt32(args, 0), Arg_GetBool(args, 1));
}

// Needs no instance; the position is then measured from 0.
FUNCTION_BUILTIN(A_KillPosition)
{
    Query_PositionDestroy(float(Action_Rel(Arg_GetReal(args, 0), self ? self->m_x : 0)),
                          float(Action_Rel(Arg_GetReal(args, 1), self ? self->m_y : 0)));
}

FUNCTION_BUILTIN(A_SetSprite)
{
    if (!self) return;
    Instance_SetSprite(self, Arg_GetInt32(args, 0));
    const float scale = Arg_GetFloat(args, 1);
    // Only a positive scale is applied, equally to both axes. Zero or less keeps the scale the
    // instance already has.
    if (scale > 0) {
        self->SetImageXScale(scale);
        self->SetImageYScale(scale);
    }
}

FUNCTION_BUILTIN(A_SpriteSet)
{
    if (!self) return;
    Instance_SetSprite(self, Arg_GetInt32(args, 0));
    const float subimage = Arg_GetFloat(args, 1);
    // A negative subimage keeps the current frame, while the animation speed below is set in
    // either case.
    if (subimage >= 0) self->m_imageIndex = subimage;
    self->m_imageSpeed = Arg_GetFloat(args, 2);
}

FUNCTION_BUILTIN(A_SpriteTransform)
{
    if (!self) return;
    const float xs = Arg_GetFloat(args, 0), ys = Arg_GetFloat(args, 1);
    self->SetImageXScale(xs);
    self->SetImageYScale(ys);
    self->SetImageAngle(Arg_GetFloat(args, 2));
    const int32_t mirror = Arg_GetInt32(args, 3);
    // Mirror 1 flips x, 2 flips y and 3 flips both. The sign comes from the arguments, not from
    // the current scale, so repeating the action does not flip back: a scale of 2 with mirror 1 is
    // -2 each time.
    if (mirror == 1 || mirror == 3) self->SetImageXScale(-xs);
    if (mirror == 2 || mirror == 3) self->SetImageYScale(-ys);
}

FUNCTION_BUILTIN(A_SpriteColour)
{
    if (!self) return;
    self->m_imageBlend = Arg_GetUInt32(args, 0);
    self->m_imageAlpha = Arg_GetFloat(args, 1);
}
