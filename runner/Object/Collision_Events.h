// The collision phase of the step: events (4, object) for every pair of
// instances that meet.
#pragma once

void Collision_RunEvents();
