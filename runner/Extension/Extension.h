// Extension packages: the EXTN reader, the preparation that binds their
// functions, and the initialisation and finalisation functions run at game
// start and end.
#pragma once
#include <cstddef>
#include <cstdint>

class CInstance;
class CExtensionPackage;

// Reads the EXTN chunk into a new package table; false for a chunk whose
// records do not lie inside the archive (what was read stays).
bool Extension_Load(const uint8_t* chunk, size_t size);
// The first step of game preparation: binds every function of every
// package through the DLL call table. Always true.
bool Extension_Prepare();
// Game start and end: the packages' initialisation and finalisation
// functions; false (after the message) when one cannot be found or fails.
bool Extension_RunInitialisers();
bool Extension_RunFinalisers();

// The package table (slots may be null).
int32_t Extension_PackageCount();
CExtensionPackage* Extension_GetPackage(int32_t index);

// What the packages need from the game above them (Main installs it): the
// stand-in instance that serves as self and other while an initialisation
// or finalisation script runs, and the game's constant table. Without hooks
// the scripts run with no instance and constants are not added.
struct ExtensionHooks {
    CInstance* (*createInstance)();
    void (*destroyInstance)(CInstance*);
    bool (*addConstant)(const char* name, const char* valueText);
};
void Extension_SetHooks(const ExtensionHooks& hooks);
// A package's constant through the installed hook.
void Extension_AddConstant(const char* name, const char* valueText);
