#include "Physics/Physics.h"

void Physics_InstallAssertHandler() {}
