// Registration of the 3D, matrix and GPU-state builtins; which groups a game
// gets depends on its format.
#include "Archive/GameHeader.h"
#include "Code/Builtin_Table.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Debug/DebugLink.h"
#include "Graphics/Projection.h"
#include "Graphics/TextureList.h"
#include "Graphics/VertexBatch.h"

void Matrix_RegisterLegacyTransforms();
void Matrix_RegisterBuiltins();
void Matrix_RegisterStackBuiltins();
void GpuState_RegisterBuiltins();
void D3D_RegisterBuiltins();
void D3D_RegisterSwitchBuiltins();
void Model3D_RegisterBuiltins();
void Light_RegisterLegacyBuiltins();
void Light_RegisterBuiltins();

FUNCTION_BUILTIN(F_DrawFlush)
{
    VertexBatch_Flush();
    RValue_SetReal(result, 0.0);
}

FUNCTION_BUILTIN(F_DrawTextureFlush)
{
    VertexBatch_Flush();
    TextureList_UnloadAll();
    if (Archive_NewerFormat() && GameHeader_Get().debuggerDisabled == 0) Debug_AddTagName("Flushed all textures", 4);
    RValue_SetReal(result, 0.0);
}

void Builtins_RegisterGraphics3D()
{
    if (!Archive_NewerFormat()) {
        D3D_RegisterBuiltins();
        Matrix_RegisterLegacyTransforms();
        Model3D_RegisterBuiltins();
        Light_RegisterLegacyBuiltins();
        D3D_RegisterSwitchBuiltins();
    }
    Matrix_RegisterBuiltins();
    Builtin_Register("draw_texture_flush", &F_DrawTextureFlush, 0, 0);
    Builtin_Register("draw_flush", &F_DrawFlush, 0, 0);
    if (!Archive_NewerFormat()) return;
    Matrix_RegisterStackBuiltins();
    GpuState_RegisterBuiltins();
    Light_RegisterBuiltins();
    MatrixStack_Clear();
}
