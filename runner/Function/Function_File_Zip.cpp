// zip_unzip: unpacks a zip archive into a folder of the save area.
#include <string>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Function/Function_File.h"
#include "IO/LoadSave.h"
#include "Run/Zip_Extract.h"

namespace {

// Looks for the archive in the save area, then in the bundle, and passes it to Zip_ExtractAll,
// whose return value goes back to the script as a real; a name found in neither still gets a
// save-area path, so the extractor settles that case.
void F_ZipUnzip(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const char* name = Arg_GetString(args, 0);
    const char* folder = Arg_GetString(args, 1);
    std::string path;
    if (LoadSave_SaveFileExists(name)) path = LoadSave_MapWritePath(name);
    else if (LoadSave_BundleFileExists(name)) path = LoadSave_MapReadPath(name);
    else path = LoadSave_MapWritePath(name);
    const std::string target = LoadSave_MapWritePath(folder);
    RValue_SetReal(result, double(Zip_ExtractAll(path, target, 0, 0, nullptr)));
}

} // namespace

void Function_FileZip_Register()
{
    Builtin_Register("zip_unzip", &F_ZipUnzip, 2, 0);
}
