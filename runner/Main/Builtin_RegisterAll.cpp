/*
 * Calls the registration function of each builtin family, one after another, and prints group
 * headings on the quiet console as it goes. The calls share no data here and none of their results
 * is looked at; what ties them together is their order, from which the ids follow. Moving or
 * inserting a call therefore shifts the ids of the families after it.
 */
#include "Main/Builtin_RegisterAll.h"

#include "Debug/Console.h"
#include "Function/Function_Groups.h"
#include "Function/Function_Platform.h"

// Builtin ids follow this order; compiled code resolves names, never fixed
// numbers, so families may grow without breaking games.
void Builtin_RegisterAll()
{
    // This heading has no registration call of its own; the next one follows at once.
    QuietConsoleOutput("HighScore..");
    QuietConsoleOutput("Game..");
    Function_Instance_Register();
    QuietConsoleOutput("Math..");
    Function_Math_Register();
    QuietConsoleOutput("Graphic..");
    Function_Graphics_Register();
    QuietConsoleOutput("Action..");
    Action_Register();
    QuietConsoleOutput("File..");
    Function_File_Register();
    QuietConsoleOutput("Resource..");
    Function_Sprite_Register();
    Function_Skeleton_Register();
    Function_Background_Register();
    Function_Resource_Register();
    QuietConsoleOutput("Interaction..");
    Interaction_RegisterBuiltins();
    Gesture_RegisterBuiltins();
    QuietConsoleOutput("3D..");
    Builtins_RegisterGraphics3D();
    QuietConsoleOutput("Particle..");
    Function_Particle_Register();
    QuietConsoleOutput("Misc..");
    Function_Misc_Register();
    QuietConsoleOutput("DS..");
    Function_Data_Structures_Register();
    QuietConsoleOutput("Sound..");
    Audio_RegisterBuiltins();
    QuietConsoleOutput("Physics..");
    Function_Physics_Register();
    QuietConsoleOutput("Gamepad..");
    Gamepad_RegisterBuiltins();
    QuietConsoleOutput("Buffers..");
    Buffer_RegisterBuiltins();
    VertexBuffer_RegisterBuiltins();
    QuietConsoleOutput("Networking..");
    Network_Init();
    QuietConsoleOutput("Shaders..");
    Shader_RegisterBuiltins();
    VertexFormat_RegisterBuiltins();
    // This call and the next print no heading, so on the console they fall under Shaders.
    Steam_RegisterBuiltins();
    Function_PushStubs_Register();
    QuietConsoleOutput("Zunder..");
    Platform_RegisterBuiltins();
    Function_Win8Stubs_Register();
    JS_RegisterHookBuiltins();
    Function_IAP_Register();
    Layer_RegisterBuiltins();
    Camera_RegisterBuiltins();
    // The one string here that ends in a newline; the headings carry none.
    QuietConsoleOutput("Fini\n");
}
