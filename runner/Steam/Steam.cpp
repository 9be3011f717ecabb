#include "Steam/Steam.h"

void Steam_Shutdown() {}

void Steam_RunCallbacks() {}
