// Touch screens: the display's dots per inch, and which pointer device each
// finger holds.
#pragma once
#include <cstdint>

// Horizontal and vertical DPI of the first display; 96 when unknown or 0.
void Host_GetDisplayDpi(float& x, float& y);

// Fingers take the lowest free pointer device 0-9 while they are down; an
// eleventh finger gets none.
class CHostFingerSlots {
public:
    static constexpr int kDevices = 10;
    // The device the finger now holds, or -1 when all are taken (or it is
    // down already: then its own device).
    int Down(int64_t finger);
    // The finger's device, or -1.
    int Find(int64_t finger) const;
    // Frees the finger's device and returns it, or -1.
    int Up(int64_t finger);
    void Clear();

private:
    int64_t m_finger[kDevices] = {};
    bool m_used[kDevices] = {};
};
