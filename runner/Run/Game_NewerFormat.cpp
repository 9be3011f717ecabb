/*
 * Holds the storage for the newer-format flag, false until something sets it.
 */
#include "Run/Game_NewerFormat.h"

bool Game_NewerFormatFlag = false;
