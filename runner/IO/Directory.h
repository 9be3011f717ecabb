// Folder removal for scripts.
#pragma once

// Deletes everything inside the folder, recursively, and then the folder.
// Symbolic links are removed as links, never followed.
bool Directory_DeleteUtf8(const char* folder);
