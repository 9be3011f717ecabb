/*
 * Finds the current room's scene and an instance's body, giving null when either is absent, and
 * builds the prefixed missing-world message in a bounded buffer.
 */
#include "Function/Function_Physics_Common.h"

#include <cstdio>

#include "Debug/Error_Report.h"
#include "Room/GameRoom.h"

CPhysicsScene* PhysicsFn_Scene()
{
    return Run_Room ? Run_Room->physicsScene : nullptr;
}

CPhysicsBody* PhysicsFn_Body(CInstance* inst)
{
    return inst ? inst->m_physicsBody : nullptr;
}

void PhysicsFn_ReportNoScene(const char* prefix)
{
    char message[256];
    std::snprintf(message, sizeof message, "%s %s", prefix, kNoPhysicsWorld);
    Error_ReportRuntime(message, false);
}
