#include "Graphics/EmbeddedImage.h"

bool EmbeddedImage_Load(const uint8_t*)
{
    return true;
}
