// obj_Test_SteamOvelay: placed in the main menu, does nothing.
#include "kit/Kit.h"

GAME_EVENT(obj_Test_SteamOvelay_Create_0) {}
