// The main window. It is the host's video surface: a real window, or an
// off-screen target in headless runs.
#pragma once
#include <cstdint>
#include <string>

class IHostVideo;

// Creates the main window (hidden until the first present) with a client
// area of the given size, reduced to fit the primary screen and centred on
// it; null when the host could not make one. Option flags: bit 4 keeps the
// aspect ratio while fitting, bit 14 is a borderless window.
IHostVideo* Window_Create(int width, int height, uint32_t infoFlags = 0);
// The fit: a width above the screen's becomes it, then a height above the
// available height (the screen less the window's own frame) becomes that;
// with keepAspect each cut scales the other side by the same ratio.
void Window_FitToScreen(int& width, int& height, int screenWidth, int availableHeight, bool keepAspect);
void Window_Destroy(IHostVideo* window);
// The main window, null when there is none.
IHostVideo* Window_GetHandle();
// Set by the shutdown list once the window is gone.
bool Window_IsDestroyed();
void Window_SetDestroyed();
// Resets the window and view state (early initialisation).
void Window_ResetState();
const std::string& Window_GetCaption();
void Window_SetCaption(const std::string& caption);
void Window_GetSize(int& width, int& height);

// The cursor kind (a cr_ constant; -1 none) shown over the window.
void Window_SetCursor(int kind);
// The host shape (HostCursor) of a cursor kind; -1 outside the kinds.
int Window_CursorShape(int kind);
int Window_GetCursor();
// Whether the main window is the active window (true until the host
// reports focus changes).
bool Window_IsActive();
