// Asking the user for a file to open or save. A chosen path joins the read
// or write path list, so the game may then use it outside its own areas.
#pragma once
#include <string>

// Initial file names stop at this many bytes.
constexpr size_t FileDialog_NameLimit = 259;

// The save dialog's default extension: from the first "." after the first
// "|" to the next "|" ("Text|*.txt|All|*.*" gives "txt"); empty for none.
std::string FileDialog_DefaultExtension(const std::string& filter);
// True with the chosen path; false when cancelled or when no dialog can be
// shown (nothing joins the lists then). Empty folder or title: none.
bool FileDialog_Run(bool save, const std::string& filter, const std::string& fileName, const std::string& folder,
                    const std::string& title, std::string& path);
