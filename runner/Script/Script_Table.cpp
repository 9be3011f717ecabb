#include "Script/Script_Table.h"

void Script_FreeAll() {}
