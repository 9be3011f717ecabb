// load_csv: a comma-separated file of the save area or the bundle becomes a
// ds_grid of strings.
#include <string>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "DataStructures/DsGrid.h"
#include "Debug/Error_Runtime.h"
#include "Function/Function_File.h"
#include "IO/LoadSave.h"
#include "Support/CSV.h"

namespace {

void F_LoadCsv(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    RValue_SetReal(result, -1.0);
    if (RValue_Kind(&args[0]) != VALUE_STRING) {
        Error_Runtime("load_csv - parameter should be a filename");
        return;
    }
    const char* name = Arg_GetString(args, 0);
    // The save area first, then the bundle; a file in neither loads nothing.
    std::string path;
    if (LoadSave_SaveFileExists(name)) path = LoadSave_MapWritePath(name);
    else if (LoadSave_BundleFileExists(name)) path = LoadSave_MapReadPath(name);
    if (path.empty()) return;
    RValue_SetReal(result, Support_LoadCSV(path.c_str(), DsGrid_CSVStore()));
}

} // namespace

void Function_FileCSV_Register()
{
    Builtin_Register("load_csv", F_LoadCsv, 1, 1);
}
