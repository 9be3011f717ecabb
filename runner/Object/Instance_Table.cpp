#include "Object/Instance_Table.h"

void Instance_FreeAll() {}
