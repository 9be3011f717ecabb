// Registration of the 3D, matrix and GPU-state builtins, with the flushes;
// which groups a game gets depends on its format.
#include "Archive/GameHeader.h"
#include "Function/Bind.h"
#include "Function/Function_Groups.h"
#include "Graphics/Projection.h"
#include "Graphics/Texture_Flush.h"
#include "Graphics/VertexBatch.h"

// Gathers registration routines defined elsewhere behind a single entry point. Older-format games
// get the legacy groups first, then the matrix builtins and flushes that both formats share, and
// newer-format games continue with their own groups. Builtin ids follow registration order, so
// moving a call renumbers what comes after it.
void Matrix_RegisterLegacyTransforms();
void Matrix_RegisterBuiltins();
void Matrix_RegisterStackBuiltins();
void GpuState_RegisterBuiltins();
void D3D_RegisterBuiltins();
void D3D_RegisterSwitchBuiltins();
void Model3D_RegisterBuiltins();
void Light_RegisterLegacyBuiltins();
void Light_RegisterBuiltins();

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
    Bind<Texture_FlushAll, binding::AnswersZero>("draw_texture_flush", 0, 0);
    Bind<VertexBatch_Flush, binding::AnswersZero>("draw_flush", 0, 0);
    if (!Archive_NewerFormat()) return;
    Matrix_RegisterStackBuiltins();
    GpuState_RegisterBuiltins();
    Light_RegisterBuiltins();
    // Runs only on the newer-format path, the one that registers the stack builtins.
    MatrixStack_Clear();
}
