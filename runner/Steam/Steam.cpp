#include "Steam/Steam.h"

void Steam_Shutdown() {}
