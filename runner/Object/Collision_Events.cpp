#include "Object/Collision_Events.h"

// Collision tests arrive with bounding boxes and the instance tree.
void Collision_RunEvents() {}
