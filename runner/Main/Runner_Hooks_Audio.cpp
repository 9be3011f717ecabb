// The audio system times its fades in frames of the running game, and
// hears of script buffers whose memory its buffer sounds play.
#include "Main/Runner.h"
#include "Room/GameRoom.h"
#include "Run/Run_Frame.h"
#include "Buffer/IBuffer.h"
#include "Sound/Audio_System.h"
#include "Sound/BufferSound.h"

namespace {

double GameFrameRate()
{
    if (Frame_GameTimer().targetRate > 0.0) return Frame_GameTimer().targetRate;
    if (Room_Current() && Room_Current()->speed > 0) return double(Room_Current()->speed);
    return 30.0;
}

} // namespace

void Runner_InstallAudioHooks()
{
    Audio_SetFrameRateSource(GameFrameRate);
    Buffer_SetAudioReleaseHook(BufferSound_ReleaseScriptBuffer);
}
