// The debugger's breakpoint table.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void Breakpoint_Reset();
