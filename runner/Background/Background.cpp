#include "Background/Background.h"

void Background_Shutdown() {}
void Background_InitTextures() {}
