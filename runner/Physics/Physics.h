// The physics engine hooks.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Physics_InstallAssertHandler();

// One physics step of the current room's world at that rate.
void PhysicsWorld_Step(int rate, bool anyInstanceOnPath);
