// Error callback handed to the skeletal-animation runtime.
#pragma once

// Writes "Spine Error:<text>" to the debug console.
void Skeleton_ReportError(const char* text);
