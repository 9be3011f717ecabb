/*
 * Maps window points to room points and back through the records in s_ports. A window point is
 * scaled to application-surface pixels and taken relative to a port; then the record's camera
 * matrix maps it in newer-format games, and the view's rectangle and angle do so in the others.
 * FindView walks the screen views for both Window_MouseToRoom and Window_FindViewAt. The records,
 * port scale and surface size must be set before a query, which reads whatever s_ports holds at
 * that moment.
 */
#include "Graphics/Window_ViewPorts.h"

#include <cmath>

#include "Archive/GameHeader.h"
#include "Graphics/Display_State.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

// The surface size may be divided by only while appSurface is true; ViewPort_SetAppSurface turns
// that on for positive sizes alone.
struct ViewPorts {
    ViewPortRecord records[kViewPortRecords];
    float scaleX = 1, scaleY = 1;
    bool appSurface = false;
    int appWidth = 0, appHeight = 0;
};
ViewPorts s_ports;

// Leaves the matrix unwritten, so callers may read it only after a true result.
bool NoCamera(int, bool, float*)
{
    return false;
}
constinit ViewPort_CameraMatrixSource s_cameraMatrix = &NoCamera;

// In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Nearest(double v)
{
    return int(std::nearbyint(v));
}

// A camera's matrix may send a point anywhere: truncated and held inside
// the int range (a point at infinity or no number at all gives 0). The
// matrices are single precision and inverted, so a point that lands on a
// whole pixel may come out a hair below it: within a thousandth it counts
// as that pixel rather than the one before.
int TruncToInt(double v)
{
    if (!std::isfinite(v)) return 0;
    // Held in range before the cast, because converting a double outside the int range is
    // undefined.
    v = std::fmax(-2147483648.0, std::fmin(2147483647.0, v));
    const double whole = std::nearbyint(v);
    // 41.9996 counts as 42, while 41.5 is cut to 41 and -41.5 to -41.
    return int(std::fabs(v - whole) < 1e-3 ? whole : std::trunc(v));
}

// The window point in application-surface pixels; false when the client
// area has no size left to divide by (a minimised window).
bool ToSurface(int x, int y, double& sx, double& sy)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    Window_GetAppSurfaceRect(left, top, right, bottom);
    const DisplayState& d = Display_GetState();
    // The same margin comes off both sides, as the surface's area is centred.
    const double cw = d.clientWidth - 2 * left, ch = d.clientHeight - 2 * top;
    if (cw <= 0 || ch <= 0 || s_ports.scaleX == 0 || s_ports.scaleY == 0) return false;
    const double aw = s_ports.appSurface ? s_ports.appWidth : d.backBufferWidth;
    const double ah = s_ports.appSurface ? s_ports.appHeight : d.backBufferHeight;
    // With no margin, a client 1280 wide, a surface 640 wide and scale 1, window x 300 gives 150.
    sx = std::trunc(aw / cw / s_ports.scaleX * (x - left));
    sy = std::trunc(ah / ch / s_ports.scaleY * (y - top));
    return true;
}
} // namespace

void ViewPort_SetCameraMatrixSource(ViewPort_CameraMatrixSource source)
{
    s_cameraMatrix = source ? source : &NoCamera;
}

void ViewPort_Set(int index, float portX, float portY, float portWidth, float portHeight, float viewX, float viewY,
                  float viewWidth, float viewHeight, float angle, int surface, int camera)
{
    if (index < 0 || index >= kViewPortRecords) return;
    s_ports.records[index] = ViewPortRecord{true,      viewX,      viewY, viewWidth, viewHeight, portX,
                                            portY,     portWidth,  portHeight, angle, surface,   camera};
}

void ViewPort_Clear(int index)
{
    // Only the flag changes. The old numbers stay visible through ViewPort_Get, so its callers
    // must test active.
    if (index >= 0 && index < kViewPortRecords) s_ports.records[index].active = false;
}

void ViewPort_InitAll()
{
    s_ports = ViewPorts{};
}

const ViewPortRecord* ViewPort_Get(int index)
{
    // Points into s_ports itself, so a later ViewPort_Set on the same index shows through it.
    return index >= 0 && index < kViewPortRecords ? &s_ports.records[index] : nullptr;
}

void ViewPort_SetPortScale(float x, float y)
{
    s_ports.scaleX = x, s_ports.scaleY = y;
}

void ViewPort_SetAppSurface(bool inUse, int width, int height)
{
    s_ports.appSurface = inUse && width > 0 && height > 0;
    s_ports.appWidth = width, s_ports.appHeight = height;
}

void Window_GetAppSurfaceRect(int& left, int& top, int& right, int& bottom)
{
    const DisplayState& d = Display_GetState();
    const double W = d.backBufferWidth, H = d.backBufferHeight;
    left = top = 0;
    right = d.backBufferWidth, bottom = d.backBufferHeight;
    if (!d.keepAspect || !s_ports.appSurface) return;
    const double aw = s_ports.appWidth, ah = s_ports.appHeight, r = aw / ah;
    // The back buffer is taller than the surface's shape, so the width is filled. A 640 by 480
    // surface in 1280 by 1024 becomes 960 high, with top 32 and bottom 992.
    if (H > W / r) {
        const double h = ah / aw * W;
        top = int(std::trunc((H - h) / 2));
        bottom = int(std::trunc(top + h));
    } else {
        // Here the height is filled: the same surface in 1920 by 1080 becomes 1440 wide, with left
        // 240 and right 1680.
        const double w = H * r;
        left = int(std::trunc((W - w) / 2));
        right = int(std::trunc(left + w));
    }
}

bool View_WindowToRoom(int k, int x, int y, int& roomX, int& roomY)
{
    const ViewPortRecord* p = ViewPort_Get(k);
    if (!p || !p->active || p->portWidth == 0 || p->portHeight == 0) return false;
    double px = 0, py = 0;
    if (!ToSurface(x, y, px, py)) return false;
    px -= std::trunc(p->portX);
    py -= std::trunc(p->portY);
    if (Archive_NewerFormat()) {
        // Written before the camera is asked for, so these values remain when there is none.
        roomX = int(px), roomY = int(py);
        float m[16];
        if (!s_cameraMatrix(p->camera, true, m)) return true;
        // The port spans -1 to 1 on each axis: in a port 320 wide, px 160 gives 0. The matrix is
        // then applied with z as 0 and no divide by w.
        const double nx = px / p->portWidth * 2 - 1, ny = py / p->portHeight * 2 - 1;
        roomX = TruncToInt(m[0] * nx + m[4] * ny + m[12]);
        roomY = TruncToInt(m[1] * nx + m[5] * ny + m[13]);
        return true;
    }
    // Port pixels become view units: a view 640 wide in a port 320 wide takes px 100 to dx 200.
    const double dx = px * p->viewWidth / p->portWidth, dy = py * p->viewHeight / p->portHeight;
    if (std::fabs(p->angle) < 0.0001) {
        roomX = Nearest(p->viewX + dx);
        roomY = Nearest(p->viewY + dy);
        return true;
    }
    // Turns the point about the view's centre by the negated angle. With a 200 by 200 view at 0,
    // 0, a port of equal size and angle 90, the port point 200, 100 has u 100 and v 0 and lands at
    // room 100, 200.
    const double t = -double(p->angle) * kPi / 180.0;
    const double u = dx - p->viewWidth / 2.0, v = dy - p->viewHeight / 2.0;
    roomX = Nearest(p->viewX + p->viewWidth / 2.0 + std::cos(t) * u + std::sin(t) * v);
    roomY = Nearest(p->viewY + p->viewHeight / 2.0 - std::sin(t) * u + std::cos(t) * v);
    return true;
}

void View_RoomToPort(int k, float rx, float ry, int& portX, int& portY)
{
    portX = Nearest(rx), portY = Nearest(ry);
    const ViewPortRecord* p = ViewPort_Get(k);
    if (!p || !p->active || p->viewWidth == 0 || p->viewHeight == 0) return;
    if (Archive_NewerFormat()) {
        float v[16];
        if (!s_cameraMatrix(p->camera, false, v)) return;
        // The room point is taken at z 0. Dividing by w gives the place on the port under a
        // perspective camera too.
        const double w = double(v[3]) * rx + double(v[7]) * ry + v[15];
        if (w == 0) return;  // a point on the eye's plane has no place on the port
        const double cx = (double(v[0]) * rx + double(v[4]) * ry + v[12]) / w;
        const double cy = (double(v[1]) * rx + double(v[5]) * ry + v[13]) / w;
        // Takes -1 to 1 back to the port, so cx 0 lands on its middle. The y axis is not flipped,
        // which matches View_WindowToRoom.
        portX = TruncToInt((cx * 0.5 + 0.5) * p->portWidth + p->portX);
        portY = TruncToInt((cy * 0.5 + 0.5) * p->portHeight + p->portY);
        return;
    }
    const double dx = (double(rx) - p->viewX) * p->portWidth / p->viewWidth;
    const double dy = (double(ry) - p->viewY) * p->portHeight / p->viewHeight;
    if (std::fabs(p->angle) < 0.01) {
        portX = Nearest(p->portX + dx), portY = Nearest(p->portY + dy);
        return;
    }
    // The angle keeps its sign here, so this turn undoes the one in View_WindowToRoom: room 100,
    // 200 in the example there comes back to 200, 100.
    const double t = double(p->angle) * kPi / 180.0;
    const double u = dx - p->portWidth / 2.0, v = dy - p->portHeight / 2.0;
    portX = Nearest(p->portX + p->portWidth / 2.0 + std::cos(t) * u + std::sin(t) * v);
    portY = Nearest(p->portY + p->portHeight / 2.0 - std::sin(t) * u + std::cos(t) * v);
}

namespace {
// Shared walk of the screen views, highest index first.
int FindView(const RoomViewInfo& room, int x, int y, int& roomX, int& roomY, bool& mapped)
{
    // The outputs are overwritten by each record that maps the point, whether or not it contains
    // it. That is how they end up with the lowest-numbered one when the walk finds no container;
    // if mapped stays false they are untouched.
    mapped = false;
    for (int k = 7; k >= 0; --k) {
        const ViewPortRecord& p = s_ports.records[k];
        if (!p.active || !room.viewVisible[k] || p.surface != -1) continue;
        int rx = 0, ry = 0;
        if (!View_WindowToRoom(k, x, y, rx, ry)) continue;
        roomX = rx, roomY = ry;
        mapped = true;
        if (Archive_NewerFormat()) {
            // A camera may turn or tilt the view: the port holds the point.
            double sx = 0, sy = 0;
            if (ToSurface(x, y, sx, sy) && sx >= p.portX && sx < p.portX + p.portWidth && sy >= p.portY &&
                sy < p.portY + p.portHeight)
                return k;
            continue;
        }
        // The right and bottom edges lie outside: a view at 0 that is 640 wide holds room x 0 to
        // 639.
        if (rx >= p.viewX && rx < p.viewX + p.viewWidth && ry >= p.viewY && ry < p.viewY + p.viewHeight) return k;
    }
    return -1;
}

bool AnyScreenView(const RoomViewInfo& room)
{
    // Applies the same three tests as FindView but not the size checks of View_WindowToRoom, so a
    // true result does not promise that a point can be mapped.
    for (int k = 0; k < 8; ++k)
        if (s_ports.records[k].active && room.viewVisible[k] && s_ports.records[k].surface == -1) return true;
    return false;
}
} // namespace

void Window_MouseToRoom(const RoomViewInfo& room, int x, int y, int& roomX, int& roomY)
{
    if (!room.hasRoom || !AnyScreenView(room)) {
        int left = 0, top = 0, right = 0, bottom = 0;
        Window_GetAppSurfaceRect(left, top, right, bottom);
        const DisplayState& d = Display_GetState();
        const double cw = d.clientWidth - 2 * left, ch = d.clientHeight - 2 * top;
        if (!room.hasRoom) {
            // Without a room there is nothing to scale to; only the margin is taken off.
            roomX = x - left, roomY = y - top;
            return;
        }
        // A client area with no size (minimised) has no scale: the raw point.
        if (cw <= 0 || ch <= 0) {
            roomX = x, roomY = y;
            return;
        }
        // With no margin, a room 1280 wide in a client 640 wide takes x 100 to 200.
        roomX = int(std::trunc((x - left) * (room.roomWidth / cw)));
        roomY = int(std::trunc((y - top) * (room.roomHeight / ch)));
        return;
    }
    bool mapped = false;
    // Starts from the window point, which is the result when no view can map it.
    int rx = x, ry = y;
    FindView(room, x, y, rx, ry, mapped);
    roomX = rx, roomY = ry;
}

int Window_FindViewAt(const RoomViewInfo& room, int x, int y)
{
    if (!room.hasRoom) return -1;
    int rx = 0, ry = 0;
    bool mapped = false;
    return FindView(room, x, y, rx, ry, mapped);
}
