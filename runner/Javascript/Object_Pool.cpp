#include "Javascript/Object_Pool.h"

// Does nothing when called, as its body is empty.
void ObjectPool_ResetAll() {}
