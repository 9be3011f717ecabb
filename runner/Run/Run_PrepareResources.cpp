/*
 * Runs the prepare steps in a fixed order and stops at the first that fails, leaving the earlier
 * ones done. The constants are defined before the scripts, time lines and objects are compiled.
 * File pages are released only after every step has succeeded.
 */
#include "Run/Run_PrepareResources.h"

#include "Archive/GameArchive.h"
#include "Debug/Console.h"
#include "Extension/Extension.h"
#include "Graphics/Window_MessageBox.h"
#include "Host/Host_Memory.h"
#include "Object/Object_Table.h"
#include "Room/Room_Table.h"
#include "Run/ArchiveLink.h"
#include "Script/Script_Table.h"
#include "Sound/Audio.h"
#include "Timeline/TimeLine.h"

namespace {

// Announces the step before running it, so the last line on the console names the step that was
// under way.
bool Step(const char* announcement, bool (*step)(), const char* failure)
{
    Console_Quiet()->Output("%s", announcement);
    if (step()) return true;
    if (failure) Runner_ShowMessage(failure);
    return false;
}

// Joins the sound calls into one function of the shape Step takes; only the result of
// Sound_Prepare decides success.
bool PrepareSounds()
{
    Sound_InitHardware();
    if (!Sound_Prepare()) return false;
    Audio_PrepareSounds();
    return true;
}

} // namespace

bool Run_PrepareResources()
{
    if (!Step("Extension_Prepare() \n", Extension_Prepare, "Failed to prepare extension packages.")) return false;
    if (!Step("Code_Constant_Prepare() \n", Link_PrepareConstants, "Failed to define the constants.")) return false;
    if (!Step("Script_Prepare() \n", Script_Prepare, "Failed to compile the scripts.")) return false;
    if (!Step("TimeLine_Prepare() \n", TimeLine_Prepare, "Failed to compile the actions in the time lines."))
        return false;
    if (!Step("Object_Prepare() \n", Object_Prepare, "Failed to compile the actions in the objects.")) return false;
    // With no text given, Step shows no message box when this fails.
    if (!Step("Room_Prepare() \n", Room_Prepare, nullptr)) return false;
    if (!Step("Sound_Prepare() \n", PrepareSounds, "Failed to prepare the sounds.")) return false;
    // Loading read the whole archive; what the game reads of it later
    // (pictures, sounds, rooms) comes back from the file when touched.
    Host_ReleaseFilePages(GameArchive_Get().image, GameArchive_Get().length);
    Console_Quiet()->Output("InitGraphics() \n");
    Console_Quiet()->Output("Finished PrepareGame() \n");
    return true;
}
