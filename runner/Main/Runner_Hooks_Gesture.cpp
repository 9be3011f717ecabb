// Gesture events find and reach instances through the run's dispatch.
#include "IO/Gesture.h"
#include "Main/Runner.h"
#include "Run/Event_DispatchGesture.h"

void Runner_InstallGestureHooks()
{
    Gesture_SetHooks(Gesture_CollectInstances, Gesture_SendToInstances);
}
