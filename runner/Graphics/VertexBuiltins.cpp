/*
 * Accepts the release mode flag and ignores it, changing no state.
 */
#include "Graphics/VertexBuiltins.h"

void VertexBuiltins_SetReleaseMode(bool) {}
