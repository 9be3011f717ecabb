#include "Graphics/Display_Antialias.h"

int32_t Display_AntialiasFlags = 0;
