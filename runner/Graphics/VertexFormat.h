// Vertex formats of the vertex builtins.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void VertexFormat_FreeAll();
