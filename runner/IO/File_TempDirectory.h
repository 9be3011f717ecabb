// The temporary folder of the file services (temp_directory).
#pragma once
#include <string>

// TEMP, else TMP, else TMPDIR, else "/tmp"; looked up once.
const std::string& File_GetTempDirectory();
