#include "Object/Object_Lists.h"

void ObjectLists_Free() {}
void ObjectLists_FreeSpare() {}
void ObjectLists_End() {}
