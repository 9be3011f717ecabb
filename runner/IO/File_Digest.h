// Digests of a whole file, from the save area, else from the bundle: the
// lower-case hex digest, or the empty text when neither holds it.
#pragma once
#include <string>

std::string File_Md5(const char* name);
std::string File_Sha1(const char* name);
