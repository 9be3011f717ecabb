// Steam integration.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Steam_Shutdown();
