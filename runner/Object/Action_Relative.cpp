#include "Object/Action_Relative.h"

bool actionRelative = false;
