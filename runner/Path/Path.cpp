#include "Path/Path.h"

void Path_ModuleReset() {}
