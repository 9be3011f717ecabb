// The instance-id table.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Instance_FreeAll();
