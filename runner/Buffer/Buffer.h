// The buffer table.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Buffer_FreeAll();
