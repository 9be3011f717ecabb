// Sound, media, resource replacement and system actions.
#include <string>

#include "Background/Background_Table.h"
#include "Background/CBackdrop.h"
#include "Code/ArgReaders.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Action.h"
#include "Graphics/Window.h"
#include "Graphics/Window_Frame.h"
#include "IO/File_Folders.h"
#include "IO/Input_State.h"
#include "IO/Process.h"
#include "Option/Run_State.h"
#include "Option/Switches.h"
#include "Sound/Audio_System.h"
#include "Sound/LegacySound.h"
#include "Sound/Mci.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Add.h"
#include "Sprite/Sprite_Table.h"

namespace {

// The flags the video and cursor actions record.
bool actionVideoFullScreen = false;
bool actionCursorShown = true;

// The file argument of a replace action when its resource exists and the
// file is there; empty after the report otherwise.
std::string ReplaceFile(bool resourceExists, const RValue* fileArg)
{
    // The resource is tested before the file, so a call that is wrong in both ways gives one
    // report, the one about the resource.
    if (!resourceExists) {
        Error_ReportRuntime("Trying to replace non-existing resource.", false);
        return {};
    }
    // The text is held in a string of its own, so it can be returned after the check and used by
    // the caller as long as needed.
    std::string file = Action_Text(fileArg);
    if (!File_Exists(file)) {
        Error_ReportRuntime("File does not exist.", false);
        return {};
    }
    return file;
}

} // namespace

FUNCTION_BUILTIN(A_Sound)
{
    // Leaves before the index is looked up, so with audio switched off a missing sound is not
    // reported either.
    if (g_Switches.noAudio) return;
    const int32_t index = Arg_GetInt32(args, 0);
    const bool loop = Arg_GetBool(args, 1);
    // The newer audio system takes the index as it is, with a fixed priority of 1. Only the legacy
    // path below needs the sound's record and can report it missing.
    if (Audio_InUse()) {
        Audio_PlaySimpleSound(index, 1.0f, loop ? 1 : 0);
        return;
    }
    CLegacySound* sound = SoundList_Get(index);
    if (!sound) return Error_ReportRuntime("Trying to play non-existing sound.", false);
    LegacySound_Play(sound->fileName.c_str(), sound->GetHardwareId(), loop);
}

FUNCTION_BUILTIN(A_EndSound)
{
    if (g_Switches.noAudio) return;
    const int32_t index = Arg_GetInt32(args, 0);
    // Stops by index and returns, so the legacy lookup and its error report are not reached.
    if (Audio_InUse()) return Audio_StopSound(index);
    CLegacySound* sound = SoundList_Get(index);
    if (!sound) return Error_ReportRuntime("Trying to stop non-existing sound.", false);
    LegacySound_Stop(sound->fileName.c_str(), sound->GetHardwareId());
}

FUNCTION_BUILTIN(A_IfSound)
{
    const int32_t index = Arg_GetInt32(args, 0);
    bool playing = false;
    // Unlike the play and stop actions, this one does not return early: a question needs an
    // answer, so switched-off audio and an unknown legacy sound both answer false.
    if (g_Switches.noAudio) playing = false;
    else if (Audio_InUse()) playing = Audio_IsPlaying(index);
    else if (CLegacySound* sound = SoundList_Get(index))
        playing = LegacySound_IsPlaying(sound->fileName.c_str(), sound->GetHardwareId());
    Action_Answer(result, playing);
}

// The media calls check that media is present themselves.
FUNCTION_BUILTIN(A_CdPlay)
{
    Cd_Play(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1));
}

FUNCTION_BUILTIN(A_CdStop)
{
    Cd_Stop();
}

FUNCTION_BUILTIN(A_CdPause)
{
    Cd_Pause();
}

FUNCTION_BUILTIN(A_CdResume)
{
    Cd_Resume();
}

FUNCTION_BUILTIN(A_CdPresent)
{
    Action_Answer(result, Cd_Present());
}

FUNCTION_BUILTIN(A_CdPlaying)
{
    Action_Answer(result, Cd_IsPlaying());
}

FUNCTION_BUILTIN(A_ShowVideo)
{
    actionVideoFullScreen = Arg_GetBool(args, 1);
    IO_ResetState();
}

FUNCTION_BUILTIN(A_ReplaceSprite)
{
    const int32_t index = Arg_GetInt32(args, 0);
    CSprite* sprite = Sprite_Get(index);
    const std::string file = ReplaceFile(sprite != nullptr, &args[1]);
    // A missing sprite has already come back as an empty file name, so this return also keeps the
    // null pointer from being dereferenced below.
    if (file.empty()) return;
    // Only the file and argument 2 come from the action. The other settings are read from the
    // present sprite and handed back, so the replacement keeps them.
    Sprite_Replace(index, file.c_str(), Arg_GetInt32(args, 2), sprite->m_precise, sprite->m_transparent,
                   sprite->m_smooth, sprite->m_preload, sprite->m_xOrigin, sprite->m_yOrigin);
}

FUNCTION_BUILTIN(A_ReplaceSound)
{
    const int32_t index = Arg_GetInt32(args, 0);
    CLegacySound* sound = SoundList_Get(index);
    const std::string file = ReplaceFile(sound != nullptr, &args[1]);
    if (file.empty()) return;
    // The kind and preload setting carry over from the sound being replaced; the null case has
    // returned above.
    SoundList_Replace(index, file.c_str(), sound->kind, sound->preload);
}

FUNCTION_BUILTIN(A_ReplaceBackground)
{
    const int32_t index = Arg_GetInt32(args, 0);
    CBackdrop* background = Background_Get(index);
    const std::string file = ReplaceFile(background != nullptr, &args[1]);
    if (file.empty()) return;
    // As with sprites, the present background supplies its own flags for the replacement.
    Background_Replace(index, file.c_str(), background->IsTransparent(), background->IsSmooth(),
                       background->IsPreload());
}

FUNCTION_BUILTIN(A_SetCursor)
{
    RunState_SetCursorSprite(Arg_GetInt32(args, 0));
    // Read as a real, so 0.5 still counts as shown, while 0 and negative values hide the cursor.
    // The cursor sprite is set in both cases.
    actionCursorShown = Arg_GetReal(args, 1) > 0;
    Window_SetCursor(actionCursorShown ? 0 : -1);
}

FUNCTION_BUILTIN(A_Webpage)
{
    const std::string address = Action_Text(&args[0]);
    const std::string folder = File_GetCurrentDirectory();
    // The current directory is passed along as the working folder, and a refused open is reported
    // to the game.
    if (!IO_ShellOpen(address.c_str(), nullptr, folder.c_str()))
        Error_ReportRuntime("Failed to open the webpage.", false);
}

FUNCTION_BUILTIN(A_Fullscreen)
{
    const int32_t mode = Arg_GetInt32(args, 0);
    // Mode 1 means windowed and mode 2 full screen; any other number, 0 included, switches to the
    // opposite of the present state.
    if (mode == 1) Window_SetFullscreen(false);
    else if (mode == 2) Window_SetFullscreen(true);
    else Window_SetFullscreen(!Window_GetFullscreen());
}
