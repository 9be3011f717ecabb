// Whole files and folders: existence, delete, rename, copy, folders,
// attributes and the file search.
#include <string>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Console.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_File.h"
#include "Host/Host_FileSystem.h"
#include "Host/Host_Files.h"
#include "IO/Directory.h"
#include "IO/File_Find.h"
#include "IO/File_Folders.h"
#include "IO/LoadSave.h"
#include "Platform/MemoryManager.h"

namespace {

// Serves whole-file and folder calls by mapping each script name to a path in the writable save
// area or the read-only side, the bundle. Lookups accept either area, while delete, rename, create
// and destroy work on save-area paths alone. The search calls share one result list:
// file_find_first fills it, file_find_next walks it and file_find_close empties it, so starting a
// second search discards the first. This mask limits what file_attributes reports to the bits that
// add up to 55.
constexpr int AttributeMask = 1 | 2 | 4 | 16 | 32;

void F_FileExists(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const char* name = Arg_GetString(args, 0);
    RValue_SetReal(result, (LoadSave_BundleFileExists(name) || LoadSave_SaveFileExists(name)) ? 1.0 : 0.0);
}

void F_FileDelete(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // Stays undefined when the save area has no such file, also when the bundle has one. The
    // script gets 1 or 0 only when a delete was really tried.
    Result_SetUndefined(result);
    const char* name = Arg_GetString(args, 0);
    if (LoadSave_SaveFileExists(name)) RValue_SetReal(result, LoadSave_DeleteSaveFile(name) ? 1.0 : 0.0);
}

void F_FileRename(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    Result_SetUndefined(result);
    const char* from = Arg_GetString(args, 0);
    // A bundle file cannot be the source: without a save-area file of that name the result stays
    // undefined and nothing is moved.
    if (!LoadSave_SaveFileExists(from)) return;
    const std::string source = LoadSave_MapWritePath(from);
    const std::string target = LoadSave_MapWritePath(Arg_GetString(args, 1));
    // An empty target means the save area gave no path for the new name. That counts as a failed
    // rename, 0, and the move is not tried.
    RValue_SetReal(result, (!target.empty() && Host_MoveFile(source, target)) ? 1.0 : 0.0);
}

// The source is read whole before the destination is written, so copying a
// file onto itself leaves it intact.
void F_FileCopy(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // Preset to failure, so both early returns below answer -1; 0 is set only after the write
    // succeeded.
    RValue_SetReal(result, -1.0);
    const char* from = Arg_GetString(args, 0);
    const char* to = Arg_GetString(args, 1);
    std::string source;
    // The save area wins when both areas hold the name, so a changed copy is used instead of the
    // shipped file.
    if (LoadSave_SaveFileExists(from)) source = LoadSave_MapWritePath(from);
    else if (LoadSave_BundleFileExists(from)) source = LoadSave_MapReadPath(from);
    const std::string target = LoadSave_MapWritePath(to);
    File_CreateDirectoryOf(target);
    size_t length = 0;
    void* data = LoadSave_ReadWholeFile(source, &length);
    // Second try by name instead of by path, for when the source path is empty or could not be
    // read.
    if (!data) data = LoadSave_ReadBundleFile(from, &length);
    if (!data) {
        Console_Output()->Output("Unable to open source file %s\n", from ? from : "");
        return;
    }
    const bool written = Host_WriteFileAtomic(target, data, length);
    // Released before the outcome is tested, so a failed write does not leak the buffer.
    MemoryManager_Free(data);
    if (!written) {
        Console_Output()->Output("Unable to open destination file %s\n", to ? to : "");
        return;
    }
    RValue_SetReal(result, 0.0);
}

void F_DirectoryExists(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const char* name = Arg_GetString(args, 0);
    // Either area is enough, so a folder that only ships with the game counts as existing.
    const bool exists = File_DirectoryExists(LoadSave_MapWritePath(name)) ||
                        File_DirectoryExists(LoadSave_MapReadPath(name));
    RValue_SetReal(result, exists ? 1.0 : 0.0);
}

void F_DirectoryCreate(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const std::string path = LoadSave_MapWritePath(Arg_GetString(args, 0));
    RValue_SetReal(result, File_CreateDirectoryTree(path) ? 1.0 : 0.0);
}

void F_DirectoryDestroy(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    Result_SetUndefined(result);
    const char* name = Arg_GetString(args, 0);
    if (!name) return;
    const std::string path = LoadSave_MapWritePath(name);
    // An empty path is skipped so that the delete never runs on an empty name. The script gets
    // undefined whatever the delete did.
    if (!path.empty()) Directory_DeleteUtf8(path.c_str());
}

void F_FileAttributes(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const char* name = Arg_GetString(args, 0);
    int bits = 0;
    if (LoadSave_SaveFileExists(name)) bits = Host_PathAttributes(LoadSave_MapWritePath(name));
    else if (LoadSave_BundleFileExists(name)) bits = Host_PathAttributes(LoadSave_MapReadPath(name));
    // A name found in neither area gives 0. As an example of the masking, bits 160 (128 + 32) come
    // out as 32.
    RValue_SetReal(result, bits & AttributeMask);
}

// Save-area names come first; a bundle name already listed is skipped.
void F_FileFindFirst(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    RValue_SetString(result, "");
    // Drops what an earlier search left, so its names cannot mix with the new ones.
    FileFindList_Clear();
    const char* mask = Arg_GetString(args, 0);
    const int attributes = int(Arg_GetReal(args, 1));
    const std::string saveMask = LoadSave_MapWritePath(mask);
    const std::string bundleMask = LoadSave_MapReadPath(mask);
    // The save area has to be searched first, since the order of these two calls sets the order of
    // the names in the list.
    File_FindFiles(saveMask, attributes);
    File_FindFiles(bundleMask, attributes);
    // With no match the list is never activated, and a later file_find_close then has nothing to
    // do.
    if (FileFindList_Get().names.empty()) return;
    FileFindList_Activate();
    RValue_SetString(result, FileFindList_Get().names[0].c_str());
}

void F_FileFindNext(RValue* result, CInstance*, CInstance*, int32_t, RValue*)
{
    RValue_SetString(result, "");
    // Null from the list means there are no more names, and the script sees that as the empty
    // string set above.
    if (const std::string* name = FileFindList_Next()) RValue_SetString(result, name->c_str());
}

void F_FileFindClose(RValue* result, CInstance*, CInstance*, int32_t, RValue*)
{
    Result_SetUndefined(result);
    // The test makes a close without a running search harmless to call.
    if (FileFindList_Get().active) FileFindList_Clear();
}

} // namespace

void Function_FileSystem_Register()
{
    Builtin_Register("file_exists", F_FileExists, 1, 0);
    Builtin_Register("file_delete", F_FileDelete, 1, 0);
    Builtin_Register("file_rename", F_FileRename, 2, 0);
    Builtin_Register("file_copy", F_FileCopy, 2, 0);
    Builtin_Register("directory_exists", F_DirectoryExists, 1, 0);
    Builtin_Register("directory_create", F_DirectoryCreate, 1, 0);
    Builtin_Register("directory_destroy", F_DirectoryDestroy, 1, 0);
    Builtin_Register("file_find_first", F_FileFindFirst, 2, 0);
    Builtin_Register("file_find_next", F_FileFindNext, 0, 0);
    Builtin_Register("file_find_close", F_FileFindClose, 0, 0);
    Builtin_Register("file_attributes", F_FileAttributes, 2, 0);
}
