// Extension packages: the EXTN reader and the prepare step.
#pragma once
#include <cstdint>

bool Extension_Load(const uint8_t* chunk);
bool Extension_Prepare();
// Game start and end: the packages' initialisation and finalisation
// functions; false (after the message) when one cannot be found or fails.
bool Extension_RunInitialisers();
bool Extension_RunFinalisers();
// Script callbacks queued by extensions, drained in the asynchronous phase.
void ExtensionCallbacks_Drain();
