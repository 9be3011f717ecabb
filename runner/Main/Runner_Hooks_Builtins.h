// The hooks through which lower layers reach the builtin families.
#pragma once

// Installs them; called from Runner_InstallHooks.
void Runner_InstallBuiltinHooks();
