/*
 * Moves the current room's instances and advances their animations. Movement goes either through
 * the room's physics scene, when it has one, or through a walk over the active list that applies
 * friction, gravity, paths and speed. Animation is stepped one instance at a time, wrapping the
 * image index and raising an event when it passes either end.
 */
#include "Run/Run_Motion.h"

#include "Archive/GameHeader.h"
#include "Debug/Profiler.h"
#include "Object/Event_Perform.h"
#include "Object/Instance.h"
#include "Object/Instance_Table.h"
#include "Physics/PhysicsScene.h"
#include "Platform/WholeNumber.h"
#include "Room/GameRoom.h"
#include "Run/Run_Frame.h"
#include "Sprite/Sprite_Table.h"

void Run_AdvanceImage(CInstance* inst)
{
    const int32_t sprite = inst->m_spriteIndex;
    if (!Archive_NewerFormat() || !Sprite_Exists(sprite)) {
        inst->m_imageIndex += inst->m_imageSpeed;
    } else if (Sprite_GetPlaybackSpeedType(sprite) == 1) {
        inst->m_imageIndex += inst->m_imageSpeed * Sprite_GetPlaybackSpeed(sprite);
    } else {
        const float fps = float(Frame_GameTimer().GetFps());
        // Frames a second become frames a step: a sprite speed of 15 in a game at 60 with image
        // speed 1 adds 0.25. A stopped timer gives 0, and the image then stands still.
        if (fps != 0) inst->m_imageIndex += (Sprite_GetPlaybackSpeed(sprite) / fps) * inst->m_imageSpeed;
    }
    const int32_t n = inst->GetImageNumber();
    // Without frames there is no animation to end.
    if (n <= 0) return;
    // With 4 frames, an index of 4.25 wraps to 0.25, and one of -0.5, from playing backwards,
    // wraps to 3.5.
    if (WholeNumber_Int32(inst->m_imageIndex) < n) {
        if (inst->m_imageIndex >= 0) return;
        inst->m_imageIndex += float(n);
    } else {
        inst->m_imageIndex -= float(n);
    }
    Event_PerformSelf(inst, inst, 7, 7);
}

bool Run_MoveInstances(bool anyInstanceOnPath)
{
    CGameRoom* room = Room_Current();
    if (!room) return false;
    if (g_Profiler.profilingFrame) g_Profiler.Begin(6, 5);
    bool stepped = false;
    if (room->physicsScene) {
        room->physicsScene->Step(Archive_NewerFormat() ? int32_t(Frame_GameTimer().GetFps()) : room->speed, anyInstanceOnPath);
        stepped = true;
    } else {
        const uint64_t stamp = Run_BeginDispatchPass();
        for (CInstance* inst = room->activeInstances.head; inst;) {
            // Read before the path event, whose code may take this instance out of the list.
            CInstance* next = inst->m_roomNext;
            inst->ApplyFrictionAndGravity();
            if (inst->StepPath() && inst->IsEligible(stamp)) Event_PerformSelf(inst, inst, 7, 8);
            // Comes after the event, so speeds changed there already count in this frame's move.
            inst->SetPosition(inst->m_x + inst->m_hspeed, inst->m_y + inst->m_vspeed);
            inst = next;
        }
    }
    if (g_Profiler.profilingFrame) g_Profiler.End();
    return stepped;
}
