/*
 * Creates or retunes the physics scene held by the current room; an existing scene is changed in
 * place, so pointers to it stay valid.
 */
#include "Room/Room_PhysicsWorld.h"

#include "Physics/PhysicsScene.h"
#include "Room/GameRoom.h"

void Room_CreatePhysicsWorld(float ratio, int32_t stepRate)
{
    CGameRoom* room = Room_Current();
    if (!room) return;
    if (room->physicsScene) {
        room->physicsScene->m_ratio = ratio;
        room->physicsScene->m_updateSpeed = stepRate;
    } else {
        room->physicsScene = new CPhysicsScene(ratio, stepRate);
    }
}
