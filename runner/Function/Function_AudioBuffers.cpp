// The builtins of buffer sounds and play queues. Under "-noaudio" each
// leaves its result as the call gave it.
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Option/Switches.h"
#include "Sound/Audio_System.h"
#include "Sound/BufferSound.h"

// Hands script calls about buffer sounds and play queues to the audio system and turns its integer
// answers into script numbers. The no-audio switch is tested first, before an argument is read.
// The create and free handlers then ask Audio_InUse: when it says no, creating answers -1, freeing
// answers 0, and the audio function itself is not called. AudioBuffer_RegisterBuiltins ties the
// handlers to their script names.
FUNCTION_BUILTIN(F_AudioCreateBufferSound)
{
    if (g_Switches.noAudio) return;
    int32_t v[6];
    for (int i = 0; i < 6; ++i) v[i] = Arg_GetInt32(args, i);
    const int32_t id = Audio_InUse() ? Audio_CreateBufferSound(v[0], v[1], v[2], v[3], v[4], v[5]) : -1;
    RValue_SetReal(result, double(id));
}

FUNCTION_BUILTIN(F_AudioFreeBufferSound)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, Audio_InUse() ? double(Audio_FreeBufferSound(Arg_GetInt32(args, 0))) : 0.0);
}

FUNCTION_BUILTIN(F_AudioCreatePlayQueue)
{
    if (g_Switches.noAudio) return;
    // The arguments are read only on the branch that makes the queue.
    const int32_t id = Audio_InUse() ? Audio_CreatePlayQueue(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1),
                                                             Arg_GetInt32(args, 2))
                                     : -1;
    RValue_SetReal(result, double(id));
}

FUNCTION_BUILTIN(F_AudioFreePlayQueue)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, Audio_InUse() ? double(Audio_FreePlayQueue(Arg_GetInt32(args, 0))) : 0.0);
}

FUNCTION_BUILTIN(F_AudioQueueSound)
{
    if (g_Switches.noAudio) return;
    RValue_SetReal(result, double(Audio_QueueBufferSound(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1),
                                                         Arg_GetInt32(args, 2), Arg_GetInt32(args, 3))));
}

// The number after each handler is its argument count and has to cover the highest index read:
// F_AudioCreateBufferSound fills v[0] to v[5], hence 6.
void AudioBuffer_RegisterBuiltins()
{
    Builtin_Register("audio_create_buffer_sound", F_AudioCreateBufferSound, 6, 0);
    Builtin_Register("audio_free_buffer_sound", F_AudioFreeBufferSound, 1, 0);
    Builtin_Register("audio_create_play_queue", F_AudioCreatePlayQueue, 3, 0);
    Builtin_Register("audio_free_play_queue", F_AudioFreePlayQueue, 1, 0);
    Builtin_Register("audio_queue_sound", F_AudioQueueSound, 4, 0);
}
