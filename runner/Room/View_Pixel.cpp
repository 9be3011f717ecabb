/*
 * Maps a room position to a port position through the current view and reads the screen pixel
 * there.
 */
#include "Room/View_Pixel.h"

#include "Graphics/ReadBack.h"
#include "Graphics/Window_ViewPorts.h"
#include "Room/View.h"

double View_PixelAt(float x, float y)
{
    int px = 0, py = 0;
    View_RoomToPort(View_GetCurrent(), x, y, px, py);
    return double(Screen_GetPixel(px, py));
}

double View_PixelColourAt(float x, float y)
{
    // A double holds every 32-bit integer exactly, so the mask sees unrounded bits.
    return double(uint32_t(View_PixelAt(x, y)) & 0xFFFFFFu);
}
