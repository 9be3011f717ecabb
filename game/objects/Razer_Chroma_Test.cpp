// Razer_Chroma_Test: the lighting test bench's object. Its countdown back to
// the default animation is never started; the digit keys' release events
// are empty (the keys act through ScriptAnimateOnKeyRelease).
#include "kit/Script.h"

using namespace kit;
using namespace kit::script;

namespace {
const SelfVar CurrentAnimation{var::CurrentAnimation},
    TimeToReturnToDefaultAnimation{var::TimeToReturnToDefaultAnimation}, FallbackAnimation{var::FallbackAnimation};
} // namespace

GAME_EVENT(Razer_Chroma_Test_Create_0)
{
    CurrentAnimation = "";
    TimeToReturnToDefaultAnimation = 0;
    FallbackAnimation = "ActiveKeys";
}

GAME_EVENT(Razer_Chroma_Test_Step_0)
{
    if (TimeToReturnToDefaultAnimation > 0) TimeToReturnToDefaultAnimation -= Num(delta_time) * 0.000001;
}

GAME_EVENT(Razer_Chroma_Test_KeyRelease_48) {}
GAME_EVENT(Razer_Chroma_Test_KeyRelease_49) {}
GAME_EVENT(Razer_Chroma_Test_KeyRelease_50) {}
GAME_EVENT(Razer_Chroma_Test_KeyRelease_51) {}
GAME_EVENT(Razer_Chroma_Test_KeyRelease_52) {}
