// The file builtin families, registered by Function_File_Register in this
// order (the order fixes their ids).
#pragma once

void Function_FileBinary_Register();  // file_bin_*
void Function_FileText_Register();    // file_text_*
void Function_FileLegacy_Register();  // file_open_read ... file_writeln
void Function_FileSystem_Register();  // file_exists ... file_attributes
void Function_FileNames_Register();   // filename_*
void Function_FileProcess_Register(); // execute_*, parameter_*, environment_get_variable
void Function_FileIni_Register();     // ini_*
void Function_FileHttp_Register();    // http_post_string, http_get, http_get_file, http_request
void Function_FileZip_Register();     // zip_unzip
void Function_FileCSV_Register();     // load_csv, last of the family
