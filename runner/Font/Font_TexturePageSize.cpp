#include "Font/Font_TexturePageSize.h"

int64_t Font_TexturePageSize = 1024;
