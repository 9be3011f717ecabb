// The registration routine of each builtin family, defined in the family's
// Function_ file or, for a family in the declaration form, its Bind_ file.
// Builtin_RegisterAll (Main) calls them in a fixed order, which fixes the
// builtin ids.
#pragma once

void Function_Instance_Register();        // instances, motion, collisions, rooms, game
void Function_Math_Register();            // math, types, arrays, random, strings
void Function_Graphics_Register();        // display, window, drawing, colour, text
void Function_Texture_Register();         // texture handles, coordinates and setters
void Function_Display_Register();         // display and window builtins, draw switches
void Function_Surface_Register();         // surfaces and the target stack
void Function_Screen_Register();          // screen captures and screen pixels
void Function_Sprite_Draw_Register();     // sprite drawing (Bind_Sprite)
void Function_Draw_Register();            // draw colour and alpha, colour arithmetic, shapes, primitives
void Function_Tile_Register();            // legacy tiles of the current room (Bind_Tile)
void Function_Sprite_Register();          // sprite resources, prefetch and flush (by generation and format; Bind_Sprite)
void Function_Sprite_RegisterBackgroundCopies(); // the unsupported background copies (newer generation)
void Function_Sprite_RegisterAssetLookups();     // asset_get_index and asset_get_type
void Function_Skeleton_Register();        // skeleton animations, skins, bones, bounds and drawing
void Function_Background_Register();      // backgrounds: resources, prefetch, flush and drawing (Bind_Background)
void Function_Resource_Register();        // the other resource families (by game format)
void Function_Font_Register();            // fonts: the table, font files, sprite fonts (Bind_Font)
void Function_Text_Register();            // text state, measuring, the draw_text family
void Function_SoundResource_Register();   // sound resources: queries, add, replace, delete
void Function_Script_Register();          // scripts and script_execute (Bind_Script)
void Function_PathResource_Register();    // paths: queries, points, shape changes, add and delete
void Function_Timeline_Register();        // timelines and their moments
void Function_ObjectType_Register(bool newerFormat); // object definitions
void Function_RoomResource_Register(bool newerFormat); // room templates
void Action_Register();                   // legacy actions
void Function_File_Register();            // files, text and byte files, ini
void Interaction_RegisterBuiltins();      // splash, joysticks, keyboard, mouse, dialogs, scores
void Gesture_RegisterBuiltins();          // touch gestures
void Builtins_RegisterGraphics3D();       // 3D, matrices, GPU state (by game format)
void Function_Particle_Register();        // particle types, systems, emitters and effects (Bind_Particle)
void Function_Physics_Register();         // physics world, fixtures, bodies, joints and particles
void Function_Physics_Joint_Register();
void Function_Physics_Particle_Register();
void Function_Misc_Register();            // events, external calls, debug output, game speed (Bind_Misc)
void Function_Data_Structures_Register(); // data structures
void Audio_RegisterBuiltins();            // audio system, groups, buffer sounds, streams, legacy sound, CD, MCI
void Gamepad_RegisterBuiltins();          // gamepads
void Buffer_RegisterBuiltins();           // buffers
void VertexBuffer_RegisterBuiltins();     // vertex buffers
void Network_Init();                      // network sockets and servers (clears the slot table)
void Shader_RegisterBuiltins();           // shaders
void VertexFormat_RegisterBuiltins();     // vertex formats
void Steam_RegisterBuiltins();            // Steam
void Platform_RegisterBuiltins();         // platform services
void JS_RegisterHookBuiltins();           // object-model hook builtins ("@@...@@")
void Function_IAP_Register();             // in-app purchases
void Layer_RegisterBuiltins();            // layers, tiles, tilemaps (Bind_Layer)
void Camera_RegisterBuiltins();           // cameras and the views of the current room
// Swaps the element writers, vertex_submit and vertex_freeze between their
// validating forms (true, the start) and their fast forms.
void VertexBuffer_SetValidatingWriters(bool validating);
