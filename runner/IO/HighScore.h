// The ten-entry high-score table.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void HighScore_Clear();
void HighScore_SaveIfChanged();
