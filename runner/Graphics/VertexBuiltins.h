// The vertex_* builtins.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void VertexBuiltins_SetReleaseMode(bool releaseMode);
