#include "Archive/GameHeader.h"

GameHeader g_GameHeader;
bool g_NewerFormat = false;
bool g_ObjectMode = false;
bool g_SteamEnabled = false;
int g_ArchiveGeneration = 800;
