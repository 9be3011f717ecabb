// Platform hooks of the operating system services.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void OS_SetAllowedOrientations(int landscape, int portrait, int landscapeFlipped, int portraitFlipped);
