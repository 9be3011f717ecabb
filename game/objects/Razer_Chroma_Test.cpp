// Razer_Chroma_Test: the lighting test bench's object. Its countdown back to
// the default animation is never started; the digit keys' release events
// are empty (the keys act through ScriptAnimateOnKeyRelease).
#include "kit/Kit.h"

using namespace kit;

GAME_EVENT(Razer_Chroma_Test_Create_0)
{
    c.Set(var::CurrentAnimation, Val("").v);
    c.Set(var::TimeToReturnToDefaultAnimation, Val(0).v);
    c.Set(var::FallbackAnimation, Val("ActiveKeys").v);
}

GAME_EVENT(Razer_Chroma_Test_Step_0)
{
    if (Gt(c.V(var::TimeToReturnToDefaultAnimation), 0)) {
        const double seconds = Num(c.B(bvar::delta_time).v) * 0.000001;
        c.Set(var::TimeToReturnToDefaultAnimation,
              Sub(c.V(var::TimeToReturnToDefaultAnimation), Val(seconds).v).v);
    }
}

GAME_EVENT(Razer_Chroma_Test_KeyRelease_48) {}
GAME_EVENT(Razer_Chroma_Test_KeyRelease_49) {}
GAME_EVENT(Razer_Chroma_Test_KeyRelease_50) {}
GAME_EVENT(Razer_Chroma_Test_KeyRelease_51) {}
GAME_EVENT(Razer_Chroma_Test_KeyRelease_52) {}
