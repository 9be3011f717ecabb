// Pools and disposal of script objects.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Object_DisposeAll();
void ObjectPool_ResetAll();
