/*
 * Turns mouse clicks into changes of the debug overlay's flags. The pointer is scaled from client
 * pixels to the room, or to view 0's port, and the current flags then pick the path. With the
 * banner hidden, clicks feed the first tap sequence; with it shown, they can close it, feed the
 * second sequence or toggle single displays. Both sequences share one progress counter.
 */
#include "Graphics/DebugOverlay.h"
#include "Graphics/DebugOverlay_Mouse.h"

#include "Graphics/Display_State.h"
#include "Graphics/Window_DeviceMouse.h"
#include "Graphics/Window_ViewPorts.h"
#include "IO/Input_State.h"
#include "Option/Switches.h"

namespace {
// Taps on a 10 x 10 grid over the window: column (low byte), row (second
// byte), tolerance in cells (third byte). Corners, then the middle.
constexpr uint32_t kShowBanner[7] = {0x010000, 0x010009, 0x010909, 0x010900, 0x010000, 0x010505, 0x010505};
constexpr uint32_t kShowSwitches[8] = {0x010505, 0x010000, 0x010505, 0x010009, 0x010505, 0x010909,
                                       0x010505, 0x010900};

int s_progress = 0;

// A hit moves on to the next tap; a miss restarts the sequence, and the missed tap is not tried as
// its first. For example, 0x010909 wants column 9, row 9 within 1 cell, so a tap in column 8, row
// 9 passes.
bool MatchTap(const uint32_t* taps, int count, int column, int row)
{
    // The counter serves lists of different length, so a value left by one may lie past the end of
    // the other.
    if (s_progress < 0 || s_progress >= count) s_progress = 0;
    const uint32_t tap = taps[s_progress];
    const int c = int(tap & 0xFF), r = int((tap >> 8) & 0xFF), tolerance = int((tap >> 16) & 0xFF);
    const int dc = column - c, dr = row - r;
    if (dc >= -tolerance && dc <= tolerance && dr >= -tolerance && dr <= tolerance) {
        if (++s_progress == count) {
            s_progress = 0;
            return true;
        }
        return false;
    }
    s_progress = 0;
    return false;
}
} // namespace

bool DebugOverlay_MatchTap(bool second, int mx, int my)
{
    const DisplayState& d = Display_GetState();
    if (d.windowedWidth <= 0 || d.windowedHeight <= 0 || mx < 0 || my < 0) return false;
    // In an 800 x 600 window a tap at (760, 30) lands in column 9, row 0. Taps outside the grid
    // are refused before MatchTap, so they leave the progress as it was.
    const int column = int(double(mx) / d.windowedWidth * 10), row = int(double(my) / d.windowedHeight * 10);
    if (column >= 10 || row >= 10) return false;
    return second ? MatchTap(kShowSwitches, 8, column, row) : MatchTap(kShowBanner, 7, column, row);
}

int DebugOverlay_TapProgress()
{
    return s_progress;
}

void DebugOverlay_ResetTaps()
{
    s_progress = 0;
}

void DebugOverlay_HandleMouse()
{
    const DisplayState& d = Display_GetState();
    const int w = d.clientWidth, h = d.clientHeight;
    // A minimised window has no size to scale the mouse by.
    if (w <= 0 || h <= 0) return;
    RoomViewInfo room;
    Window_GetRoomViewInfo(&room);
    int c = w, dh = h;
    if (room.hasRoom) {
        c = room.roomWidth;
        dh = room.roomHeight;
        const ViewPortRecord* v0 = ViewPort_Get(0);
        if (room.viewVisible[0] && v0 && v0->active) {
            c = int(v0->portWidth);
            dh = int(v0->portHeight);
        }
    }
    // The product is taken in 64 bits to avoid overflow. With a client width of 960 and a room
    // width of 640, device x 480 becomes 320.
    const int mx = int(int64_t(IO_DeviceX(0)) * c / w), my = int(int64_t(IO_DeviceY(0)) * dh / h);
    const bool down = IO_CheckMouseButton(0, 1);
    const int r = d.windowedWidth;
    int flags = Switches_Get().debugOverlay;
    if (flags & DebugOverlay_Banner) {
        if (down && mx > r - 80 && mx < r - 16 && my >= 81 && my <= 95) {
            // Closing the banner clears the switches bit as well, so the second sequence has to be
            // tapped again.
            Switches_SetDebugOverlay(flags & ~(DebugOverlay_Banner | DebugOverlay_Switches));
            return;
        }
        if (flags & DebugOverlay_Switches) {
            if (!down) return;
            if (mx >= 11 && mx <= 73 && my >= 11 && my <= 25)
                flags ^= DebugOverlay_Fps;
            else if (mx > 10 && mx < 74 && my > 30 && my < 46)
                flags ^= DebugOverlay_Audio;
            Switches_SetDebugOverlay(flags);
        } else if (down && DebugOverlay_MatchTap(true, mx, my)) {
            Switches_SetDebugOverlay(flags | DebugOverlay_Switches);
        }
    } else if (down && DebugOverlay_MatchTap(false, mx, my)) {
        Switches_SetDebugOverlay(flags | DebugOverlay_Banner);
    }
}
