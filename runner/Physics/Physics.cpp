/*
 * Gives two physics entry points empty bodies, so calling them has no effect.
 */
#include "Physics/Physics.h"

void Physics_InstallAssertHandler() {}

void PhysicsWorld_Step(int, bool) {}
