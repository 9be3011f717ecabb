#include "Object/Object_Table.h"

void Object_FreeAll() {}
void ObjectClass_End() {}
