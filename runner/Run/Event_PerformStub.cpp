#include "Run/Event_Perform.h"

// Objects have no event handlers yet: every request finds none and runs
// nothing, which is what a missing handler does.
void Event_Perform(CInstance*, CInstance*, int32_t, int32_t, int32_t) {}

void Event_PerformSelf(CInstance*, CInstance*, int32_t, int32_t) {}

void Event_PerformInherited(CInstance*, CInstance*) {}
