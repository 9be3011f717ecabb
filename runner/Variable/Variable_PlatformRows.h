// The platform services' rows of the built-in variable table.
#pragma once

// Registers os_type, os_device, os_version, os_browser, browser_width and
// browser_height, read-only, after the global rows.
void Platform_RegisterBuiltinVariables();
