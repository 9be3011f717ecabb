/*
 * Puts the drawing modules back to their starting state by calling their resets one after another.
 * Each module owns its own state, so nothing is kept here, and a module that gains state needs its
 * reset to cover it. Some calls free objects, such as the models, whose indices then start again
 * from 0.
 */
#include "Graphics/Graphics_Reset.h"

#include "Graphics/DebugOverlay.h"
#include "Graphics/DebugOverlay_Mouse.h"
#include "Graphics/Display_Adapters.h"
#include "Graphics/Display_AlternateSync.h"
#include "Graphics/Display_State.h"
#include "Graphics/Display_Switches.h"
#include "Graphics/Draw_Primitive.h"
#include "Graphics/Draw_Shapes.h"
#include "Graphics/Draw_State.h"
#include "Graphics/GpuState.h"
#include "Graphics/Graphics3D.h"
#include "Graphics/Light.h"
#include "Graphics/Model3D.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/Primitive3D.h"
#include "Graphics/Projection.h"
#include "Graphics/Shader.h"
#include "Graphics/Surface.h"
#include "Graphics/Transform.h"
#include "Graphics/VertexBatch.h"
#include "Graphics/VertexBuffer.h"
#include "Graphics/VertexFormat.h"
#include "Graphics/Window.h"
#include "Graphics/Window_Frame.h"
#include "Graphics/Window_ViewPorts.h"

void Graphics_Reset()
{
    CGpuState::Reset();
    Graphics_Reset3DMode();
    Draw_ResetState();
    Draw_InitCirclePrecision();
    Draw_PrimitiveReset();
    Model3D_FreeAll();
    Primitive_Reset();
    // This empties the light table without telling the device; Light_SendAll is what carries the
    // table over.
    Light_Reset();
    Transform_ResetAll();
    Display_ResetState();
    Display_ResetAdapters();
    Display_ResetSwitches();
    Display_ResetAlternateSync();
    Window_ResetFrameState();
    DebugOverlay_Reset();
    DebugOverlay_ResetTaps();
    ViewPort_InitAll();
    Window_SetCursor(0);
    TransformStack_Clear();
    // Restores the unbuilt frustum planes and leaves the script matrix stack with one identity
    // entry.
    Projection_ResetScriptState();
    Projection_SetLegacy({true, 1.0f, 32000.0f});
    D3DTexture_SetOnDemand(false);
    PlatformTexture_ResetState();
    Surface_ResetState();
    Shader_FreeAll();
    VertexBuffer_FreeAll();
    VertexFormat_ResetAll();
    VertexBatch_ResetSizes();
}
