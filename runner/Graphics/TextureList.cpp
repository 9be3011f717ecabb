#include "Graphics/TextureList.h"

void TextureList_FreeAll() {}
