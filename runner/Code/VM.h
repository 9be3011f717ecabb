// The bytecode virtual machine.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void VM_End();
