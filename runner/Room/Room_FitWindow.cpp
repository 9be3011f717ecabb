#include <algorithm>
#include <cstdint>

#include "Graphics/Display_State.h"
#include "Graphics/View_Projection.h"
#include "Graphics/Window_Frame.h"
#include "Room/GameRoom.h"
#include "Room/Room_Draw.h"

void Room_FitWindow()
{
    CGameRoom* room = Room_Current();
    if (!room) return;
    int width = room->width, height = room->height;
    if (room->viewsEnabled) {
        // Even ports of no size leave an 8 × 8 window to show.
        width = height = 8;
        for (int i = 0; i < ROOM_VIEW_COUNT; ++i) {
            const RoomView& v = room->views[i];
            if (!v.visible) continue;
            // Ports come from the room record or a script: their far edges
            // are summed wide, then the screen bounds them below.
            width = int(std::clamp<int64_t>(std::max<int64_t>(width, int64_t(v.portX) + v.portW), 0, INT32_MAX));
            height = int(std::clamp<int64_t>(std::max<int64_t>(height, int64_t(v.portY) + v.portH), 0, INT32_MAX));
        }
    }
    width = std::min(width, Display_GetScreenWidth());
    height = std::min(height, Display_GetScreenHeight());
    // The window follows over the next frames (the display reset); the
    // render size changes at once so this frame already draws at it.
    const DisplayState& d = Display_GetState();
    if (width != d.windowedWidth || height != d.windowedHeight) Window_SetSize(width, height);
    int current = 0, currentHeight = 0;
    Screen_GetRenderSize(current, currentHeight);
    if (width == current && height == currentHeight) return;
    Screen_SetRenderSize(width, height);
}
