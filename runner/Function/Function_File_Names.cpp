// filename_*: taking file names apart.
#include <string>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Error_Runtime.h"
#include "Function/Function_File.h"
#include "IO/File_Names.h"
#include "IO/LoadSave.h"

namespace {

// The folder of a name: its own text before the last separator, or for a
// bare name the folder of the file it maps to (save area first, then the
// bundle). *separator receives the separator to append.
bool FolderOf(const char* name, std::string& folder, char* separator)
{
    const std::string text = name;
    const size_t cut = text.find_last_of("/\\");
    if (cut != std::string::npos) {
        folder = File_DirectoryOf(text);
        *separator = text[cut];
        return true;
    }
    std::string full;
    if (LoadSave_SaveFileExists(name)) full = LoadSave_MapWritePath(name);
    else if (LoadSave_BundleFileExists(name)) full = LoadSave_MapReadPath(name);
    if (full.empty()) return false;
    folder = File_DirectoryOf(full);
    *separator = '/';
    return true;
}

void F_FilenameName(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const char* name = Arg_GetString(args, 0);
    RValue_SetString(result, name ? File_NameOf(name).c_str() : "");
}

void F_FilenamePath(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const char* name = Arg_GetString(args, 0);
    if (!name) {
        Error_Runtime("null string passed to filename_path");
        return;
    }
    std::string folder;
    char separator = '/';
    if (!FolderOf(name, folder, &separator)) {
        RValue_SetString(result, "");
        return;
    }
    RValue_SetString(result, (folder + separator).c_str());
}

void F_FilenameDir(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const char* name = Arg_GetString(args, 0);
    if (!name) {
        Error_Runtime("null string passed to filename_dir");
        return;
    }
    std::string folder;
    char separator = '/';
    if (!FolderOf(name, folder, &separator)) folder.clear();
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    RValue_SetString(result, folder.c_str());
}

void F_FilenameDrive(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const char* name = Arg_GetString(args, 0);
    RValue_SetString(result, name ? File_DriveOf(name).c_str() : "");
}

void F_FilenameExt(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const char* name = Arg_GetString(args, 0);
    RValue_SetString(result, name ? File_ExtensionOf(name).c_str() : "");
}

// The extension replaces everything from the last dot and brings its own dot;
// a name without a dot gets one added when the extension lacks it.
void F_FilenameChangeExt(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const char* name = Arg_GetString(args, 0);
    if (!name) {
        RValue_SetString(result, "");
        return;
    }
    const char* ext = Arg_GetString(args, 1);
    const std::string extension = ext ? ext : "";
    std::string text = name;
    const size_t dot = text.rfind('.');
    if (dot != std::string::npos) text = text.substr(0, dot) + extension;
    else if (!extension.empty() && extension[0] != '.') text += "." + extension;
    else text += extension;
    RValue_SetString(result, text.c_str());
}

} // namespace

void Function_FileNames_Register()
{
    Builtin_Register("filename_name", F_FilenameName, 1, 0);
    Builtin_Register("filename_path", F_FilenamePath, 1, 0);
    Builtin_Register("filename_dir", F_FilenameDir, 1, 0);
    Builtin_Register("filename_drive", F_FilenameDrive, 1, 0);
    Builtin_Register("filename_ext", F_FilenameExt, 1, 0);
    Builtin_Register("filename_change_ext", F_FilenameChangeExt, 2, 0);
}
