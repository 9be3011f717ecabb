#include "Graphics/Window.h"

namespace {
int s_cursor = 0;
} // namespace

void Window_SetCursor(int kind)
{
    s_cursor = kind;
}

int Window_GetCursor()
{
    return s_cursor;
}
