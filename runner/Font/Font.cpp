#include "Font/Font.h"

void Font_Shutdown() {}
void Font_InitTextures() {}
void Text_Shutdown() {}
