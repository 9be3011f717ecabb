// The version of the operating system kernel.
#pragma once

// The major and minor numbers of the running kernel's release; false when
// they cannot be read.
bool Host_GetOsVersion(int& major, int& minor);
