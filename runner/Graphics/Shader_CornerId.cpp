/*
 * Replaces bits 0 and 16 of a colour with a corner number while a file-wide switch is on.
 */
#include "Graphics/Shader_CornerId.h"

namespace {
bool s_cornerId = false;
}

bool Shader_CornerIdEnabled()
{
    return s_cornerId;
}

void Shader_EnableCornerId(bool on)
{
    s_cornerId = on;
}

uint32_t Shader_CornerColour(uint32_t argb, int corner)
{
    if (!s_cornerId) return argb;
    // Corner 2 turns 0xFFFFFFFF into 0xFFFFFFFE.
    return (argb & ~0x00010001u) | ((corner & 1) ? 0x1u : 0u) | ((corner & 2) ? 0x10000u : 0u);
}
