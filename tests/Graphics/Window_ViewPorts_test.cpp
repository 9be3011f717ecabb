// Window points map into the room through the view-port records, and a
// window without a client area maps nothing rather than dividing by zero.
#include <gtest/gtest.h>

#include "Archive/GameHeader.h"
#include "Graphics/Display_State.h"
#include "Graphics/Window_ViewPorts.h"
#include "Room/Camera.h"

namespace Window_ViewPorts_test {

namespace {

void SetSizes(int backWidth, int backHeight, int clientWidth, int clientHeight, bool keepAspect)
{
    DisplayState& d = Display_MutableState();
    d.backBufferWidth = backWidth, d.backBufferHeight = backHeight;
    d.clientWidth = clientWidth, d.clientHeight = clientHeight;
    d.keepAspect = keepAspect;
}

TEST(WindowViewPorts, AKeptAspectSurfaceIsCentredAndItsTopRowIsRowZero)
{
    SetSizes(1280, 1024, 1280, 1024, true);
    ViewPort_SetAppSurface(true, 1280, 720);
    int left = 0, top = 0, right = 0, bottom = 0;
    Window_GetAppSurfaceRect(left, top, right, bottom);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 152);
    EXPECT_EQ(right, 1280);
    EXPECT_EQ(bottom, 872);
    ViewPort_Set(0, 0, 0, 1280, 720, 0, 0, 1280, 720, 0, -1, -1);
    int rx = -1, ry = -1;
    ASSERT_TRUE(View_WindowToRoom(0, 10, 152, rx, ry));
    EXPECT_EQ(rx, 10);
    EXPECT_EQ(ry, 0);
    // Without keep-aspect the surface fills the back buffer.
    Display_MutableState().keepAspect = false;
    Window_GetAppSurfaceRect(left, top, right, bottom);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, 1024);
}

TEST(WindowViewPorts, APointOutsideEveryScreenViewMapsThroughTheLowestVisibleOne)
{
    SetSizes(200, 100, 200, 100, false);
    // Two side-by-side screen views and one drawing into a surface.
    ViewPort_Set(0, 0, 0, 100, 100, 0, 0, 100, 100, 0, -1, -1);
    ViewPort_Set(1, 100, 0, 100, 100, 500, 0, 100, 100, 0, -1, -1);
    ViewPort_Set(2, 0, 0, 200, 100, 900, 900, 200, 100, 0, 7, -1);
    RoomViewInfo room;
    room.hasRoom = true, room.roomWidth = 1000, room.roomHeight = 1000;
    room.viewVisible[0] = room.viewVisible[1] = room.viewVisible[2] = true;
    int rx = 0, ry = 0;
    Window_MouseToRoom(room, 150, 50, rx, ry);
    EXPECT_EQ(rx, 550);
    EXPECT_EQ(Window_FindViewAt(room, 150, 50), 1);
    // Below both ports: no view holds it, view 0's mapping is kept.
    Window_MouseToRoom(room, 150, 150, rx, ry);
    EXPECT_EQ(rx, 150);
    EXPECT_EQ(ry, 150);
    EXPECT_EQ(Window_FindViewAt(room, 150, 150), -1);
    // Without screen views the client area is scaled to the room.
    room.viewVisible[0] = room.viewVisible[1] = false;
    Window_MouseToRoom(room, 100, 50, rx, ry);
    EXPECT_EQ(rx, 500);
    EXPECT_EQ(ry, 500);
}

TEST(WindowViewPorts, AWindowOrPortWithoutSizeMapsNothing)
{
    ViewPort_Set(0, 0, 0, 100, 100, 0, 0, 100, 100, 0, -1, -1);
    ViewPort_Set(1, 0, 0, 0, 100, 0, 0, 100, 100, 0, -1, -1);
    RoomViewInfo room;
    room.hasRoom = true, room.roomWidth = 1000, room.roomHeight = 1000;
    room.viewVisible[0] = true;
    int rx = -7, ry = -7;

    SetSizes(100, 100, 100, 100, false);
    EXPECT_FALSE(View_WindowToRoom(1, 5, 5, rx, ry)) << "a port of width 0";
    EXPECT_FALSE(View_WindowToRoom(32, 5, 5, rx, ry));
    EXPECT_EQ(rx, -7);

    // A minimised window: no client area to scale from.
    SetSizes(100, 100, 0, 0, false);
    EXPECT_FALSE(View_WindowToRoom(0, 5, 5, rx, ry));
    EXPECT_EQ(rx, -7);
    Window_MouseToRoom(room, 5, 6, rx, ry);
    EXPECT_EQ(rx, 5);
    EXPECT_EQ(ry, 6);
    room.viewVisible[0] = false;
    Window_MouseToRoom(room, 5, 6, rx, ry);
    EXPECT_EQ(rx, 5);
    EXPECT_EQ(ry, 6);
}

TEST(WindowViewPorts, RoomPointsMapOntoTurnedAndUnturnedPorts)
{
    ViewPort_Set(0, 10, 20, 200, 100, 0, 0, 100, 50, 0, -1, -1);
    int px = 0, py = 0;
    View_RoomToPort(0, 50, 25, px, py);
    EXPECT_EQ(px, 110);
    EXPECT_EQ(py, 70);
    // The centre stays put whatever the angle.
    ViewPort_Set(0, 10, 20, 200, 100, 0, 0, 100, 50, 90, -1, -1);
    View_RoomToPort(0, 50, 25, px, py);
    EXPECT_EQ(px, 110);
    EXPECT_EQ(py, 70);
    // An inactive record gives the rounded room point.
    View_RoomToPort(5, 2.5f, 3.5f, px, py);
    EXPECT_EQ(px, 2);
    EXPECT_EQ(py, 4);
}

// Newer-format games map through the camera a record names, in both
// directions; a record whose camera is gone leaves the point relative to
// the port one way and rounded the other.
TEST(WindowViewPorts, NewerFormatMapsThroughTheRecordsCamera)
{
    SetSizes(640, 480, 640, 480, false);
    ViewPort_SetAppSurface(false, 0, 0);
    CViewCamera* camera = CCameraManager::Create();
    camera->SetViewWidth(160);
    camera->SetViewHeight(120);
    camera->SetViewAngle(90);
    camera->BuildOrthoView(280, 160);
    Archive_SetNewerFormat(true);
    // The camera shows (200, 100, 160 x 120) turned by 90 degrees in a
    // 320 x 240 port; the record's own rectangle and angle are not used.
    ViewPort_Set(1, 0, 0, 320, 240, 0, 0, 1, 1, 0, -1, camera->GetId());
    int rx = 0, ry = 0;
    ASSERT_TRUE(View_WindowToRoom(1, 32, 24, rx, ry));
    EXPECT_EQ(rx, 328);
    EXPECT_EQ(ry, 96);
    // The centre of the port is the camera's centre.
    ASSERT_TRUE(View_WindowToRoom(1, 160, 120, rx, ry));
    EXPECT_EQ(rx, 280);
    EXPECT_EQ(ry, 160);
    int px = 0, py = 0;
    View_RoomToPort(1, 330.25f, 100.25f, px, py);
    EXPECT_EQ(px, 40);
    EXPECT_EQ(py, 19);

    ViewPort_Set(2, 10, 10, 100, 100, 0, 0, 100, 100, 0, -1, 999);
    ASSERT_TRUE(View_WindowToRoom(2, 30, 45, rx, ry));
    EXPECT_EQ(rx, 20);
    EXPECT_EQ(ry, 35);
    View_RoomToPort(2, 5.4f, 6.6f, px, py);
    EXPECT_EQ(px, 5);
    EXPECT_EQ(py, 7);
    Archive_SetNewerFormat(false);
}

} // namespace

}  // namespace Window_ViewPorts_test
