#include "Timeline/TimeLine.h"

void TimeLine_FreeAll() {}

void TimeLine_Init()
{
}

bool TimeLine_Load(const uint8_t*, size_t, const uint8_t*)
{
    return true;
}

bool TimeLine_Prepare()
{
    return true;
}
