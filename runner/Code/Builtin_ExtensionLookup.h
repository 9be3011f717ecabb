// How function names reach the extension packages: they sit above the VM,
// so start-up installs their lookup. Until then no name is an extension
// function.
#pragma once
#include <cstdint>

// The id of the extension function of that script name; -1 when none.
using Builtin_ExtensionLookup = int32_t (*)(const char* name);

// Null restores the default (no extension functions).
void Builtin_SetExtensionLookup(Builtin_ExtensionLookup lookup);
int32_t Builtin_FindExtension(const char* name);
