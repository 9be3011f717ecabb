#include "Buffer/Buffer.h"

void Buffer_FreeAll() {}
