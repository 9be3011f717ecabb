// The main window. It is the host's video surface: a real window, or an
// off-screen target in headless runs.
#pragma once
#include <string>

class IHostVideo;

// Creates and shows the main window with a client area of the given size;
// null when the host could not make one.
IHostVideo* Window_Create(int width, int height);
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
