#include "Javascript/Object_Pool.h"

void Object_DisposeAll() {}
void ObjectPool_ResetAll() {}
