/*
 * Reads the display's DPI from SDL and assigns fingers to pointer devices; m_finger[d] counts just
 * while m_used[d] is set.
 */
#include "Host/Host_Touch.h"

#include <SDL.h>

void Host_GetDisplayDpi(float& x, float& y)
{
    x = y = 96.0f;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    float diagonal = 0, h = 0, v = 0;
    if (SDL_GetDisplayDPI(0, &diagonal, &h, &v) != 0) return;
    if (h > 0) x = h;
    if (v > 0) y = v;
}

int CHostFingerSlots::Down(int64_t finger)
{
    const int held = Find(finger);
    if (held >= 0) return held;
    // If fingers 7 and 8 hold 0 and 1 and 7 lifts, the next finger gets 0 while 8 keeps 1.
    for (int d = 0; d < kDevices; ++d) {
        if (m_used[d]) continue;
        m_used[d] = true;
        m_finger[d] = finger;
        return d;
    }
    return -1;
}

int CHostFingerSlots::Find(int64_t finger) const
{
    for (int d = 0; d < kDevices; ++d)
        if (m_used[d] && m_finger[d] == finger) return d;
    return -1;
}

int CHostFingerSlots::Up(int64_t finger)
{
    const int d = Find(finger);
    if (d >= 0) m_used[d] = false;
    return d;
}

void CHostFingerSlots::Clear()
{
    for (bool& used : m_used) used = false;
}
