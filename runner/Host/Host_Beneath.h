// Opening below a guarded folder (the save area) without ever leaving it.
// A path that lies below the guarded folder is resolved from the opened
// folder one component at a time, and no symbolic link below the folder is
// followed: another process that swaps a folder for a link between a check
// and an open cannot carry the open elsewhere, since the check and the open
// are the same walk. openat2 with RESOLVE_BENEATH does the walk in the kernel
// where it exists; elsewhere each component is opened with O_NOFOLLOW.
// Paths outside the guarded folder are opened as they are.
#pragma once
#include <string>

// The folder to guard ("" guards none). Its own path is trusted as written.
void Host_SetGuardedFolder(const std::string& folder);

// False when the path lies below the guarded folder and a symbolic link
// stands on its way (its deepest existing part included), or when it
// climbs out with ".."; true otherwise. What does not exist yet would be
// made inside the folder.
bool Host_ReachesBeneath(const std::string& path);

// Resolve with the component walk even where the kernel has openat2
// (tests run both).
void Host_SetBeneathWalkOnly(bool walkOnly);

// The host's own openers. A descriptor of the path opened with the open(2)
// flags (O_CLOEXEC added), or -1 with errno set.
int Host_OpenGuarded(const std::string& path, int flags, unsigned mode = 0);
// A descriptor of the folder that holds the path (opened as by
// Host_OpenGuarded) and the path's last component, for the *at calls.
int Host_OpenGuardedParent(const std::string& path, std::string& leaf);
