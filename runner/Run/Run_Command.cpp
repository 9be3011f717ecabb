#include "Run/Run_Command.h"

#include <cstdio>

#include "Debug/Error_Report.h"
#include "Object/Instance.h"
#include "Object/Instance_Table.h"
#include "Object/Object_Table.h"
#include "Room/GameRoom.h"
#include "Run/Event_Perform.h"

CInstance* Instance_Create(float x, float y, int32_t objectIndex)
{
    if (!Object_Exists(objectIndex)) {
        char message[96];
        std::snprintf(message, sizeof message, "Creating instance for non-existing object: %d", int(objectIndex));
        Error_ReportRuntime(message, false);
        return nullptr;
    }
    if (!Run_Room) return nullptr;
    CInstance* inst = Run_Room->CreateInstance(x, y, objectIndex);
    Event_PerformSelf(inst, inst, 14, 0);
    Event_PerformSelf(inst, inst, 0, 0);
    return inst;
}

void Instance_Destroy(CInstance* inst, bool runDestroyEvent)
{
    if (!inst || inst->m_destroyEventsRan) return;
    inst->m_destroyEventsRan = 1;
    if (runDestroyEvent) Event_PerformSelf(inst, inst, 1, 0);
    Event_PerformSelf(inst, inst, 12, 0);
    inst->m_destroyed = 1;
    ++g_DestroyedCount;
}
