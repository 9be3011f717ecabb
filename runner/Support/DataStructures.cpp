/*
 * Both functions do nothing, and the release-mode argument is ignored.
 */
#include "Support/DataStructures.h"

void DataStructures_FreeAll() {}
void DataStructures_SetReleaseMode(bool) {}
