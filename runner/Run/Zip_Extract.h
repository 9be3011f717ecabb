// Unpacking a zip archive into a folder of the save area (zip_unzip).
#pragma once
#include <cstddef>
#include <string>

// Writes every entry of non-zero size of the archive at the (mapped) path to
// folder/entry name in the save area, creating folders as needed; returns
// the number of entries (folders included), 0 when the archive cannot be
// opened. When nameCount is above 0 the first nameCount entries also get
// "folder/name" written into consecutive slots of slotSize bytes of names.
// Entry names never lead out of the folder: ".", ".." and empty parts and a
// leading "/" are dropped, with a console warning.
int Zip_ExtractAll(const std::string& archivePath, const std::string& folder, int nameCount, int slotSize,
                   char* names);
// The entry name as a path inside the folder: its parts other than "", "."
// and "..", joined by "/".
std::string Zip_SafeEntryName(const char* name);
