/*
 * Gives RValue_AppendText a 256-byte starting block and returns start afterwards, since growing
 * may have replaced that block.
 */
#include "Code/Value_ToNewText.h"

#include "Code/ValueText.h"
#include "Platform/MemoryManager.h"

char* Value_ToNewText(const RValue* value)
{
    int32_t capacity = 256;
    char* start = static_cast<char*>(MM_Alloc(size_t(capacity), true));
    char* cursor = start;
    RValue_AppendText(&cursor, &start, &capacity, value);
    return start;
}
