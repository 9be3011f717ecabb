// The hooks through which the VM and the layers below it reach the object
// model, the run, the extension packages and the message pump.
#pragma once

void Runner_InstallVMHooks();
