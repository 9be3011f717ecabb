// The achievement cache kept in the save area.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

void AchievementCache_Save();
