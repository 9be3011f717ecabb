/*
 * Holds the one shared header instance and the format flag, false at start.
 */
#include "Run/GameHeader.h"

GameHeader g_GameHeader;
bool g_NewerFormat = false;
