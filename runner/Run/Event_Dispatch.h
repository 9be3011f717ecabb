// The event phases of the step that run one event over the instances of
// the objects that have it. Each phase is one dispatch pass: instances made
// after the pass began are skipped.
#pragma once
#include <cstdint>

class CInstance;

// Begin Step (1), Step (0) or End Step (2).
void Event_DispatchStep(int32_t subtype);
// Alarms 0 .. 11: counted down only on instances whose object has that
// alarm's handler; an alarm reaching 0 fires.
void Event_DispatchAlarms();
// Asynchronous events 60 .. 64, 67 and 69 .. 75; others are ignored.
void Event_DispatchAsync(int32_t subtype);
// The networking event (subtype 68) on every instance that has it.
void Event_DispatchNetworking();
// The in-app purchase event (subtype 66) on every instance that has it.
void Event_DispatchPurchase();
// The asynchronous phase: purchases, extension callbacks, the asynchronous
// request list.
void Async_ProcessRequests();
// Legacy joysticks as mouse events (subtypes 16 .. 43).
void Event_DispatchJoysticks();
// Room ends, Outside Room, Intersect Boundary and the view events.
void Event_DispatchBoundaries();
// The timeline phase: the moments each running timeline passes.
void Timeline_StepInstances();
// The joystick state back to "not worked out" (game start, tests).
void Joystick_ResetState();
