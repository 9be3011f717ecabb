#include "Graphics/Shader.h"

bool Shader_Load(const uint8_t*)
{
    return true;
}
