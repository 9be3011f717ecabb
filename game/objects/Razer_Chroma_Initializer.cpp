// Razer_Chroma_Initializer: binds the lighting library when it is created.
#include "kit/Script.h"

using namespace kit;

GAME_EVENT(Razer_Chroma_Initializer_Create_0) { c.Script(scr::ScriptGlobals); }
