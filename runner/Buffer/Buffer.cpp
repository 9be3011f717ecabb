#include "Buffer/Buffer.h"

#include "Buffer/Buffer_Table.h"

void Buffer_FreeAll()
{
    Buffer_DeleteAll();
}
