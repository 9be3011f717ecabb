/*
 * Prepares the binary and text file slots, then registers the file builtin families one after
 * another; JSON sits between HTTP and zip, and moving a call shifts the ids registered after it.
 */
#include "Function/Function_File.h"

#include "Function/Function_Groups.h"
#include "Function/Function_Json.h"
#include "IO/File_Slots.h"

// The file, text-file, byte-file, ini, zip and CSV builtins are registered here.
void Function_File_Register()
{
    File_InitBinarySlots();
    File_InitTextSlots();
    Function_FileBinary_Register();
    Function_FileText_Register();
    Function_FileLegacy_Register();
    Function_FileSystem_Register();
    Function_FileNames_Register();
    Function_FileProcess_Register();
    Function_FileIni_Register();
    Function_FileHttp_Register();
    Function_Json_Register();
    Function_FileZip_Register();
    Function_FileCSV_Register();
}
