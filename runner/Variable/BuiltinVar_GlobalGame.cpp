// Fixed values and markers, the game's names and ids, and its folders.
#include "Archive/GameHeader.h"
#include "IO/File_Names.h"
#include "IO/File_TempDirectory.h"
#include "IO/Runner_Directories.h"
#include "Run/Run_State.h"
#include "Variable/BuiltinVar_Global.h"
#include "Variable/BuiltinVar_Values.h"

namespace {

// Lets a getter finish in one call by returning true each time. The old content of out is released
// before the new string is set up, so a string it still held is not overwritten while owned.
bool OutText(RValue* out, const char* text)
{
    RValue_Release(out);
    out->flags = 0;
    RValue_InitString(out, text);
    return true;
}

// Sets the kind to VALUE_PTR, so the two pointer markers below reach the script as pointers and
// not as the numbers -1 and 0.
bool OutPointer(RValue* out, void* pointer)
{
    RValue_Release(out);
    out->ptr = pointer;
    out->flags = 0;
    out->kind = VALUE_PTR;
    return true;
}

} // namespace

BUILTIN_VAR_GETTER(GV_DebugMode)
{
    (void)self, (void)arrayIndex;
    // Bit 0 alone decides, and its sense is inverted: a field of 0 or 2 reads as 1, while 1 or 3
    // reads as 0.
    return BuiltinVar_OutReal(out, (GameHeader_Get().debuggerDisabled & 1) == 0 ? 1 : 0);
}

BUILTIN_VAR_GETTER(GV_PointerInvalid)
{
    (void)self, (void)arrayIndex;
    // Going through intptr_t sets every bit of the pointer, whatever the pointer width of the
    // platform.
    return OutPointer(out, reinterpret_cast<void*>(intptr_t(-1)));
}

BUILTIN_VAR_GETTER(GV_PointerNull)
{
    (void)self, (void)arrayIndex;
    return OutPointer(out, nullptr);
}

BUILTIN_VAR_GETTER(GV_Undefined)
{
    (void)self, (void)arrayIndex;
    RValue_Release(out);
    RValue_SetUndefined(out);
    return true;
}

BUILTIN_VAR_GETTER(GV_GameId)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, GameHeader_Get().gameId);
}

BUILTIN_VAR_GETTER(GV_GameGuid)
{
    (void)self, (void)arrayIndex;
    return OutText(out, nullptr);
}

BUILTIN_VAR_GETTER(GV_GameDisplayName)
{
    (void)self, (void)arrayIndex;
    const std::string& name = GameHeader_Get().displayName;
    // A header without a display name gives the fixed text, so scripts do not see an empty title
    // here.
    return OutText(out, name.empty() ? "Made with Brantle" : name.c_str());
}

BUILTIN_VAR_GETTER(GV_GameProjectName)
{
    (void)self, (void)arrayIndex;
    return OutText(out, GameHeader_Get().projectName.c_str());
}

BUILTIN_VAR_GETTER(GV_GameSaveId)
{
    (void)self, (void)arrayIndex;
    return OutText(out, Runner_GetSaveDirectory().c_str());
}

BUILTIN_VAR_GETTER(GV_WorkingDirectory)
{
    (void)self, (void)arrayIndex;
    return OutText(out, RunState_Get().workingDirectory.c_str());
}

BUILTIN_VAR_GETTER(GV_TempDirectory)
{
    (void)self, (void)arrayIndex;
    return OutText(out, File_GetTempDirectory().c_str());
}

// The executable's folder without its trailing separator.
BUILTIN_VAR_GETTER(GV_ProgramDirectory)
{
    (void)self, (void)arrayIndex;
    std::string folder = File_DirectoryOf(Runner_GetExecutablePath());
    // Either slash style is trimmed, and one separator at most: "/games/" becomes "/games". The
    // empty test must come first, because back() on an empty string is undefined.
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return OutText(out, folder.c_str());
}

BUILTIN_VAR_GETTER(GV_SecureMode)
{
    (void)self, (void)arrayIndex;
    return BuiltinVar_OutReal(out, 0);
}
