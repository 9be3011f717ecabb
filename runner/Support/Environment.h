// Environment variables as runner texts.
#pragma once

// The variable's value as a new UTF-8 text in a zero-filled memory-manager
// block (free with MemoryManager_Free), or null when it is not set.
char* Support_GetEnvironmentVariableUTF8(const char* name);
