/*
 * Checks the arguments of achievement postings and cloud saves, and answers the calls without a
 * service behind them. The checks report a runtime error and return false, so a caller can stop
 * before using the arguments; the file save only proves that the file opens.
 */
#include "IO/Achievement_Script.h"

#include <cstdio>
#include <string>

#include "Debug/Console.h"
#include "Debug/Error_Runtime.h"
#include "IO/AsyncRequest.h"
#include "IO/File_Folders.h"
#include "IO/LoadSave.h"

bool Achievement_PostingIsWellFormed(int32_t argc, const RValue* args)
{
    if (argc != 2) {
        Error_Runtime("Illegal argument count");
        return false;
    }
    if (RValue_Kind(&args[0]) != VALUE_STRING || RValue_Kind(&args[1]) != VALUE_REAL) {
        Error_Runtime("Illegal argument type");
        return false;
    }
    return true;
}

int32_t Achievement_Event()
{
    Console_Output()->Output("Calling F_Zunder_AchievementEvent\n");
    return 0;
}

bool Cloud_ArgumentsAreWellFormed(int32_t argc, const RValue* args)
{
    if (argc != 2) {
        Error_Runtime("Illegal argument count");
        return false;
    }
    // Fails only when neither argument is a string: (5, "a") passes, (5, 7) does not. The count is
    // tested first because args[1] is read here.
    if (RValue_Kind(&args[0]) != VALUE_STRING && RValue_Kind(&args[1]) != VALUE_STRING) {
        Error_Runtime("Illegal argument type");
        return false;
    }
    return true;
}

int32_t Cloud_FileSave(const char* name)
{
    std::string path;
    // A file in the save area wins over a bundled one of the same name; with neither, path stays
    // empty.
    if (name && LoadSave_SaveFileExists(name))
        path = LoadSave_MapWritePath(name);
    else if (name && LoadSave_BundleFileExists(name))
        path = LoadSave_MapReadPath(name);
    if (path.empty()) {
        Console_Output()->Output("ERROR!!! :: Failed to open file: %s\n", name ? name : "");
        return 0;
    }
    FILE* f = File_OpenUtf8(path, "rb");
    if (!f) {
        Console_Output()->Output("ERROR!!! :: Failed to open file: %s\n", path.c_str());
        return 0;
    }
    // The platform's cloud hook would take the data here; there is none.
    std::fclose(f);
    return AsyncRequest_PeekNextId();
}
