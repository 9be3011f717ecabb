// The legacy 3D switch. The hidden-surface and perspective flags follow it;
// depth testing is on exactly when 3D mode and hidden-surface removal are.
#pragma once

// Always true.
bool Graphics_Set3DMode(bool on);
bool Graphics_Get3DMode();
// Back to 2D without touching the render state (start of a run).
void Graphics_Reset3DMode();
