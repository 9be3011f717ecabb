// The 32 view-port records through which window positions map to room
// positions and back, and the area of the back buffer the application
// surface is shown in.
#pragma once

constexpr int kViewPortRecords = 32;

struct ViewPortRecord {
    bool active = false;
    float viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0;
    float portX = 0, portY = 0, portWidth = 0, portHeight = 0;
    float angle = 0;
    int surface = -1;
    int camera = -1;
};

// Records 0-31; other indices do nothing.
void ViewPort_Set(int index, float portX, float portY, float portWidth, float portHeight, float viewX, float viewY,
                  float viewWidth, float viewHeight, float angle, int surface, int camera);
void ViewPort_Clear(int index);
// Every record inactive, port scale 1, no application surface.
void ViewPort_InitAll();
const ViewPortRecord* ViewPort_Get(int index);
// The application surface's bounding-box scale kept by the room draw pass.
void ViewPort_SetPortScale(float x, float y);
// Whether the application surface is shown, and its size.
void ViewPort_SetAppSurface(bool inUse, int width, int height);

// The view-projection matrix of a camera (or its inverse), row vectors, as
// newer-format games map through their views' cameras; false when there is
// no such camera. The camera module sits above and installs it; until then
// (and with null) no camera is found.
using ViewPort_CameraMatrixSource = bool (*)(int camera, bool inverse, float out[16]);
void ViewPort_SetCameraMatrixSource(ViewPort_CameraMatrixSource source);

// Left, top, right and bottom of the application surface's area in the
// back buffer; centred at its own aspect when keep-aspect is on.
void Window_GetAppSurfaceRect(int& left, int& top, int& right, int& bottom);
// A window point through view port k; false (outputs untouched) when the
// record is inactive or its port or the client area has no size. In a
// newer-format game the point goes through the record's camera; without
// one the outputs are the point relative to the port.
bool View_WindowToRoom(int k, int x, int y, int& roomX, int& roomY);
// A room point onto port k (outputs the rounded point when k maps nothing,
// or when a newer-format game's record names no camera).
void View_RoomToPort(int k, float roomX, float roomY, int& portX, int& portY);

// What the mapping needs to know of the current room.
struct RoomViewInfo {
    bool hasRoom = false;
    int roomWidth = 0, roomHeight = 0;
    bool viewVisible[8] = {};
};
// A window point in the room: through the screen view containing it, else
// the lowest-numbered one tried; without views scaled to the room.
void Window_MouseToRoom(const RoomViewInfo& room, int x, int y, int& roomX, int& roomY);
// The screen view containing a window point, or -1.
int Window_FindViewAt(const RoomViewInfo& room, int x, int y);
