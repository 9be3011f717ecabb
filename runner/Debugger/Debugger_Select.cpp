// Choosing an instance with the mouse while the debugger holds the game.
#include "Debugger/Debugger.h"

#include "Graphics/Window_DeviceMouse.h"
#include "IO/Input_State.h"
#include "Object/Instance.h"
#include "Room/GameRoom.h"

void Debug_TrackSelectedInstance()
{
    // The message copy of the input: a stopped game runs no step, so the
    // frame copy does not move while it stands.
    const InputMessageState& input = IO_Message();
    const bool down = input.mouseHeld[0] != 0;
    const bool pressed = down && !Debugger_Get().selectButtonDown;
    Debugger_Get().selectButtonDown = down;
    if (!pressed) return;
    Debugger_Get().selectedInstance = -1;
    CGameRoom* room = Room_Current();
    if (!room) return;
    int x = 0, y = 0;
    Window_PointToRoom(input.mouseX, input.mouseY, -1, x, y);
    for (CInstance* in : room->activeInstances.Members()) {
        if (!in || !in->IsLive()) continue;
        if (in->CollidePoint(float(x), float(y), true)) {
            Debugger_Get().selectedInstance = in->m_id;
            return;
        }
    }
}
