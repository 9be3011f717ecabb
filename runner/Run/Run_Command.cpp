/*
 * Creates, destroys and alters instances, running their events in a fixed order around each
 * change. The creating functions check the object and the current room first, have the room build
 * the instance, then pass it to one helper for its first events. Destroying and changing object
 * share the m_destroyEventsRan mark, which keeps the Destroy and Clean Up events from running
 * again on an instance already being destroyed. Bad indices are reported and leave the instance as
 * it was.
 */
#include "Run/Run_Command.h"

#include <cstdio>

#include "Debug/Console.h"
#include "Debug/Error_Report.h"
#include "Object/Event_Perform.h"
#include "Object/Instance.h"
#include "Object/Instance_Table.h"
#include "Object/Object_Table.h"
#include "Room/GameRoom.h"
#include "Room/Layer_Find.h"
#include "Sprite/Sprite_Table.h"

namespace {

bool ObjectIsThere(int32_t objectIndex)
{
    if (Object_Exists(objectIndex)) return true;
    char message[96];
    std::snprintf(message, sizeof message, "Creating instance for non-existing object: %d", int(objectIndex));
    Error_ReportRuntime(message, false);
    return false;
}

CInstance* RunCreateEvents(CInstance* inst)
{
    // Takes null so that callers can hand over the room's result unchecked; the events run only on
    // an instance that was really made.
    if (!inst) return nullptr;
    Event_PerformSelf(inst, inst, 14, 0);
    Event_PerformSelf(inst, inst, 0, 0);
    return inst;
}

} // namespace

CInstance* Instance_Create(float x, float y, int32_t objectIndex)
{
    return Instance_CreateWithMotion(x, y, objectIndex, nullptr);
}

CInstance* Instance_CreateWithMotion(float x, float y, int32_t objectIndex, const float* motion)
{
    // The object is tested first, so a missing one is reported even when there is no room; a
    // missing room alone gives null silently.
    if (!ObjectIsThere(objectIndex) || !Room_Current()) return nullptr;
    CInstance* inst = Room_Current()->CreateInstance(x, y, objectIndex);
    // Speed and direction go in before RunCreateEvents, so the PreCreate and Create code can
    // already read them, or override them.
    if (inst && motion) {
        inst->SetSpeed(motion[0]);
        inst->SetDirection(motion[1]);
    }
    return RunCreateEvents(inst);
}

CInstance* Instance_CreateDepth(float x, float y, int32_t depth, int32_t objectIndex)
{
    if (!ObjectIsThere(objectIndex) || !Room_Current()) return nullptr;
    return RunCreateEvents(Room_Current()->CreateInstanceAtDepth(x, y, depth, objectIndex));
}

CInstance* Instance_CreateOnLayerId(float x, float y, int32_t layerId, int32_t objectIndex)
{
    if (!ObjectIsThere(objectIndex) || !Room_Current()) return nullptr;
    CRoomLayer* layer = Layer_FindById(Room_Current(), layerId);
    if (!layer) {
        Console_Debug()->Output("Specified layer does not exist\n");
        return nullptr;
    }
    return RunCreateEvents(Room_Current()->CreateInstanceOnLayer(x, y, layer, objectIndex));
}

CInstance* Instance_CreateOnLayerName(float x, float y, const char* layerName, int32_t objectIndex)
{
    if (!ObjectIsThere(objectIndex) || !Room_Current()) return nullptr;
    // A null name is looked up as an empty one, and reported the same way below.
    CRoomLayer* layer = Layer_FindByName(Room_Current(), layerName ? layerName : "");
    if (!layer) {
        char message[512];
        std::snprintf(message, sizeof message, "instance_create_layer :: specified layer \"%s\" does not exist",
                      layerName ? layerName : "");
        Error_ReportRuntime(message, false);
        return nullptr;
    }
    return RunCreateEvents(Room_Current()->CreateInstanceOnLayer(x, y, layer, objectIndex));
}

void Instance_Destroy(CInstance* inst, bool runDestroyEvent)
{
    if (!inst || inst->m_destroyEventsRan) return;
    // Marked before the events run, so a destroy call made on this instance from inside its own
    // Destroy or Clean Up event returns at once instead of recursing.
    inst->m_destroyEventsRan = 1;
    if (runDestroyEvent) Event_PerformSelf(inst, inst, 1, 0);
    Event_PerformSelf(inst, inst, 12, 0);
    // Set only after both events, which therefore run on an instance not yet marked destroyed.
    inst->m_destroyed = 1;
    Instance_CountDestroyed();
}

void Instance_ChangeObject(CInstance* inst, int32_t objectIndex, bool perform)
{
    if (!inst) return;
    if (!Object_Exists(objectIndex)) {
        char message[96];
        std::snprintf(message, sizeof message, "Asking to change into non-existing object: %d", int(objectIndex));
        Error_ReportRuntime(message, false);
        return;
    }
    if (inst->m_objectIndex == objectIndex) return;
    // The mark is read but not set here: the instance lives on as the new object, and a later
    // Instance_Destroy still has to run that object's events.
    if (perform && !inst->m_destroyEventsRan) {
        Event_PerformSelf(inst, inst, 1, 0);
        Event_PerformSelf(inst, inst, 12, 0);
    }
    // The events above run as the old object and those below as the new one, so this call must
    // stay between them.
    inst->ChangeObject(objectIndex);
    if (perform) {
        Event_PerformSelf(inst, inst, 14, 0);
        Event_PerformSelf(inst, inst, 0, 0);
    }
}

void Instance_SetSprite(CInstance* inst, int32_t spriteIndex)
{
    if (!inst) return;
    if (!Sprite_Exists(spriteIndex)) {
        char message[96];
        std::snprintf(message, sizeof message, "Setting instance to non-existing sprite: %d", int(spriteIndex));
        Error_ReportRuntime(message, false);
        return;
    }
    inst->SetSprite(spriteIndex);
}
