/*
 * Remembers the cursor kind last asked for and passes its host shape to the main window. The kind
 * is stored before it is checked, so Window_GetCursor returns even a kind outside 0 to -22, for
 * which the window's shape is left alone.
 */
#include "Graphics/Window.h"

#include "Host/Host_Video.h"

namespace {
int s_cursor = 0;

// The cursor kinds (cr_ constants, 0 down to -22) as shapes of the host.
constexpr int kShapes[23] = {
    HostCursor_Arrow,    HostCursor_None,     HostCursor_Arrow,      HostCursor_Cross,    HostCursor_Beam,
    HostCursor_None,     HostCursor_SizeNESW, HostCursor_SizeNS,     HostCursor_SizeNWSE, HostCursor_SizeWE,
    HostCursor_UpArrow,  HostCursor_Wait,     HostCursor_Hand,       HostCursor_No,       HostCursor_No,
    HostCursor_No,       HostCursor_No,       HostCursor_No,         HostCursor_No,       HostCursor_AppStarting,
    HostCursor_Help,     HostCursor_Hand,     HostCursor_SizeAll,
};
} // namespace

int Window_CursorShape(int kind)
{
    // Negating the kind gives its index: -12 reads kShapes[12], the hand.
    return kind <= 0 && kind >= -22 ? kShapes[-kind] : -1;
}

void Window_SetCursor(int kind)
{
    s_cursor = kind;
    const int shape = Window_CursorShape(kind);
    if (shape < 0) return;
    if (IHostVideo* window = Window_GetHandle()) window->SetCursor(shape);
}

int Window_GetCursor()
{
    return s_cursor;
}
