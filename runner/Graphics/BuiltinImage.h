// Built-in images (the splash image among them) compiled into the runner.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void BuiltinImage_RegisterTable();
