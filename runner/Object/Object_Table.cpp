#include "Object/Object_Table.h"

void Object_FreeAll() {}
void ObjectClass_End() {}

void Object_Init()
{
}

bool Object_Load(const uint8_t*, size_t, const uint8_t*)
{
    return true;
}

bool Object_Prepare()
{
    return true;
}
