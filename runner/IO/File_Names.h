// Taking file names apart. '/' and '\' both separate folders.
#pragma once
#include <string>

// The text before the last separator; empty when there is none or it is the
// first character.
std::string File_DirectoryOf(const std::string& path);
// The text after the last separator; the whole text when there is none.
std::string File_NameOf(const std::string& path);
// From the last '.' on, the dot included; empty without a dot.
std::string File_ExtensionOf(const std::string& path);
// A leading drive ("C:"); empty for paths without one.
std::string File_DriveOf(const std::string& path);
// Drops one trailing separator from a text of two bytes or more.
void File_StripTrailingBackslash(std::string& path);
// Script paths use '\' as freely as '/'; the file system wants '/'.
std::string File_ToHostSeparators(const std::string& path);
