// Platform test of the vertex-buffer builtins.
#pragma once

// This platform never takes the extra per-format vertex path.
bool Support_ReturnFalse();
