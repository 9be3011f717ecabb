// Motion-planning grids.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void MotionGrid_FreeAll();
