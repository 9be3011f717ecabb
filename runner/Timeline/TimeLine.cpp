#include "Timeline/TimeLine.h"

void TimeLine_FreeAll() {}
