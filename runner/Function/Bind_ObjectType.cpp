// Object definition builtins (Object/ObjectType_Script, Object/Object_Table):
// existence, names, properties, parents, events, adding and deleting. A
// setter reads its value only once the definition is found.
#include "Function/Bind.h"
#include "Function/Function_Groups.h"
#include "Object/ObjectType_Script.h"
#include "Object/Object_Table.h"

namespace {

using namespace binding;

// The definition named by the first argument is there; otherwise the result stays.
struct OnObject {
    static bool Runs(RValue*, int32_t, const RValue* args) { return Object_Exists(Arg_GetInt32(args, 0)); }
};

constexpr char kDeleteMissing[] = "Trying to delete non-existing object.";

} // namespace

// The depth entries exist only in games of the older format.
void Function_ObjectType_Register(bool newerFormat)
{
    Bind<Object_GetName>("object_name", 1, 0);
    Bind<Object_Exists>("object_exists", 1, 0);
    Bind<Object_GetName>("object_get_name", 1, 0);
    Bind<ObjectScript_GetSprite>("object_get_sprite", 1, 0);
    Bind<ObjectScript_IsSolid>("object_get_solid", 1, 0);
    Bind<ObjectScript_IsVisible>("object_get_visible", 1, 0);
    if (!newerFormat) {
        Bind<ObjectScript_GetDepth>("object_get_depth", 1, 0);
        Bind<ObjectScript_SetDepth, OnObject>("object_set_depth", 2, 0);
    }
    Bind<ObjectScript_IsPersistent>("object_get_persistent", 1, 0);
    Bind<ObjectScript_GetMask>("object_get_mask", 1, 0);
    Bind<ObjectScript_GetParent>("object_get_parent", 1, 0);
    Bind<ObjectScript_UsesPhysics>("object_get_physics", 1, 0);
    Bind<ObjectScript_IsAncestor, IfFound<0, Object_Exists, 0>>("object_is_ancestor", 2, 0);
    Bind<ObjectScript_SetSprite, OnObject>("object_set_sprite", 2, 0);
    Bind<ObjectScript_SetSolid, OnObject>("object_set_solid", 2, 0);
    Bind<ObjectScript_SetVisible, OnObject>("object_set_visible", 2, 0);
    Bind<ObjectScript_SetPersistent, OnObject>("object_set_persistent", 2, 0);
    Bind<ObjectScript_SetMask, OnObject>("object_set_mask", 2, 0);
    Bind<ObjectScript_SetParent>("object_set_parent", 2, 0);
    Bind<ObjectScript_SetCollisions, OnObject>("object_set_collisions", 2, 0);
    Bind<Object_Add>("object_add", 0, 0);
    Bind<Object_Delete, IfExists<0, Object_Exists, kDeleteMissing, 0>>("object_delete", 1, 0);
    Bind<ObjectScript_ClearEvent>("object_event_clear", 3, 0);
    Bind<ObjectScript_EventAddDeprecated>("object_event_add", 4, 0);
}
