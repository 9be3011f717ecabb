/*
 * Does nothing: the save step is an empty function.
 */
#include "Support/AchievementCache.h"

void AchievementCache_Save() {}
