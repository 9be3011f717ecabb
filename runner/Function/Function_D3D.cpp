// The legacy 3D builtins: 3D mode and its render switches, primitives built
// vertex by vertex, and the ready-made shapes.
#include <cmath>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Function/Function_Builtin.h"
#include "Graphics/Draw_State.h"
#include "Graphics/GpuState.h"
#include "Graphics/Graphics3D.h"
#include "Graphics/Light.h"
#include "Graphics/Primitive3D.h"
#include "Graphics/Shape3D.h"

namespace {

// Turns script calls into calls of the 3D, light, fog, primitive and shape code. Handlers unpack
// their arguments by position with the small readers at the top and pass them on; the state they
// change lives in the modules they call. A primitive is built over several calls: a begin
// function, then vertex functions, then d3d_primitive_end, which submits what was gathered.
// Ready-made shapes need one call. Registration is split over three functions so that the lighting
// and blend names can be added at other points than the main block.
float F(RValue* args, int i)
{
    return Arg_GetFloat(args, i);
}

// Reads a signed 32-bit number and reinterprets its bits, so -1 becomes 0xFFFFFFFF and 16777215
// becomes 0x00FFFFFF.
uint32_t Colour(RValue* args, int i)
{
    return uint32_t(Arg_GetInt32(args, i));
}

// Reads the nine arguments that the shape functions have in common; whatever a shape adds starts
// at index 9. Index 6 may hold a pointer or a number, hence its different reader. The braces make
// the reads run from left to right, so the lowest bad argument is met first.
Shape3DBox Box(RValue* args)
{
    return Shape3DBox{F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5),
                      Arg_GetPtrOrInt(args, 6), F(args, 7), F(args, 8)};
}

} // namespace

FUNCTION_BUILTIN(F_D3DEnableAlphaBlend)
{
    // The number is passed on as it is, not reduced to 0 or 1: an argument of 2 reaches the render
    // state as 2.
    CGpuState::SetRenderState(GpuRS_Blend, uint32_t(Arg_GetInt32(args, 0)));
}

FUNCTION_BUILTIN(F_D3DStart)
{
    // Start and end both answer with the return value of Graphics_Set3DMode, as 1 or 0, and not
    // with the mode that was asked for.
    RValue_SetReal(result, Graphics_Set3DMode(true) ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_D3DEnd)
{
    RValue_SetReal(result, Graphics_Set3DMode(false) ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_D3DSetPerspective)
{
    Render_SetPerspectiveFlag(Arg_GetBool(args, 0));
}

FUNCTION_BUILTIN(F_D3DSetHidden)
{
    Render_SetHidden(Arg_GetBool(args, 0));
}

FUNCTION_BUILTIN(F_D3DSetDepth)
{
    Draw_SetDepth(F(args, 0));
}

FUNCTION_BUILTIN(F_D3DSetLighting)
{
    // Read once and given to two modules, the lights and the renderer, which each take the switch.
    // Setting just one would let them disagree.
    const bool on = Arg_GetBool(args, 0);
    Light_SetLightingSwitch(on);
    Render_SetLighting(on);
}

FUNCTION_BUILTIN(F_D3DSetShading)
{
    Render_SetShading(Arg_GetBool(args, 0));
}

FUNCTION_BUILTIN(F_D3DSetFog)
{
    const bool enable = Arg_GetBool(args, 0);
    // Rounds to a whole number first; in the default rounding mode halves go to the even
    // neighbour, so 2.5 gives 2.
    const double colour = std::nearbyint(Arg_GetReal(args, 1));
    // Converting an infinite, NaN or too large double to an integer is undefined, so the first two
    // become 0 and fmod brings the rest below 2^32 in size. The step through int64_t lets
    // negatives wrap: -1 gives 0xFFFFFFFF, and 4294967297 gives 1.
    const uint32_t c = std::isfinite(colour) ? uint32_t(int64_t(std::fmod(colour, 4294967296.0))) : 0u;
    Fog_Set(enable, c, Arg_GetInt32(args, 2), Arg_GetInt32(args, 3));
}

FUNCTION_BUILTIN(F_D3DSetCulling)
{
    Render_SetCulling(Arg_GetBool(args, 0));
}

FUNCTION_BUILTIN(F_D3DSetZWriteEnable)
{
    Render_SetZWrite(Arg_GetBool(args, 0));
}

FUNCTION_BUILTIN(F_D3DPrimitiveBegin)
{
    // The -1 fills the place where the textured form passes its texture.
    Primitive_Begin(Arg_GetInt32(args, 0), -1);
}

FUNCTION_BUILTIN(F_D3DPrimitiveBeginTexture)
{
    // Read in a statement of its own because C++ does not fix the order in which call arguments
    // are evaluated; this way argument 0 is read before argument 1.
    const int kind = Arg_GetInt32(args, 0);
    Primitive_Begin(kind, Arg_GetPtrOrInt(args, 1));
}

FUNCTION_BUILTIN(F_D3DPrimitiveEnd)
{
    Primitive_Submit();
}

FUNCTION_BUILTIN(F_D3DVertex)
{
    Primitive_Vertex(F(args, 0), F(args, 1), F(args, 2));
}

FUNCTION_BUILTIN(F_D3DVertexColour)
{
    Primitive_VertexColour(F(args, 0), F(args, 1), F(args, 2), Colour(args, 3), F(args, 4));
}

FUNCTION_BUILTIN(F_D3DVertexTexture)
{
    Primitive_VertexTexture(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4));
}

FUNCTION_BUILTIN(F_D3DVertexTextureColour)
{
    Primitive_VertexTextureColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), Colour(args, 5),
                                  F(args, 6));
}

FUNCTION_BUILTIN(F_D3DVertexNormal)
{
    Primitive_VertexNormal(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5));
}

FUNCTION_BUILTIN(F_D3DVertexNormalColour)
{
    Primitive_VertexNormalColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5),
                                 Colour(args, 6), F(args, 7));
}

FUNCTION_BUILTIN(F_D3DVertexNormalTexture)
{
    Primitive_VertexNormalTexture(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6),
                                  F(args, 7));
}

FUNCTION_BUILTIN(F_D3DVertexNormalTextureColour)
{
    // The longest vertex form shows the layout: three numbers of position, three of normal, two of
    // texture, then the colour and one last number, 3 + 3 + 2 + 2 = 10. Shorter forms leave out
    // groups and close up the gap, so the colour sits at 8 here but at 3 in F_D3DVertexColour.
    Primitive_VertexNormalTextureColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5),
                                        F(args, 6), F(args, 7), Colour(args, 8), F(args, 9));
}

FUNCTION_BUILTIN(F_D3DDrawBlock)
{
    Shape_Block(Box(args));
}

FUNCTION_BUILTIN(F_D3DDrawCylinder)
{
    Shape_Cylinder(Box(args), Arg_GetBool(args, 9), Arg_GetInt32(args, 10));
}

FUNCTION_BUILTIN(F_D3DDrawCone)
{
    Shape_Cone(Box(args), Arg_GetBool(args, 9), Arg_GetInt32(args, 10));
}

FUNCTION_BUILTIN(F_D3DDrawEllipsoid)
{
    // This shape has no flag, so its whole number moves up to index 9 and the registered count is
    // 10, not 11.
    Shape_Ellipsoid(Box(args), Arg_GetInt32(args, 9));
}

FUNCTION_BUILTIN(F_D3DDrawWall)
{
    Shape_Wall(Box(args));
}

FUNCTION_BUILTIN(F_D3DDrawFloor)
{
    Shape_Floor(Box(args));
}

void D3D_RegisterBuiltins()
{
    // The count in each row must cover the highest index its handler reads. Names with both
    // spellings of colour share one handler, so a change reaches both.
    Builtin_Register("d3d_start", &F_D3DStart, 0, 0);
    Builtin_Register("d3d_end", &F_D3DEnd, 0, 0);
    Builtin_Register("d3d_set_perspective", &F_D3DSetPerspective, 1, 0);
    Builtin_Register("d3d_set_hidden", &F_D3DSetHidden, 1, 0);
    Builtin_Register("d3d_set_depth", &F_D3DSetDepth, 1, 0);
    Builtin_Register("d3d_set_shading", &F_D3DSetShading, 1, 0);
    Builtin_Register("d3d_set_fog", &F_D3DSetFog, 4, 0);
    Builtin_Register("d3d_set_culling", &F_D3DSetCulling, 1, 0);
    Builtin_Register("d3d_set_zwriteenable", &F_D3DSetZWriteEnable, 1, 0);
    Builtin_Register("d3d_primitive_begin", &F_D3DPrimitiveBegin, 1, 0);
    Builtin_Register("d3d_primitive_begin_texture", &F_D3DPrimitiveBeginTexture, 2, 0);
    Builtin_Register("d3d_primitive_end", &F_D3DPrimitiveEnd, 0, 0);
    Builtin_Register("d3d_vertex", &F_D3DVertex, 3, 0);
    Builtin_Register("d3d_vertex_color", &F_D3DVertexColour, 5, 0);
    Builtin_Register("d3d_vertex_colour", &F_D3DVertexColour, 5, 0);
    Builtin_Register("d3d_vertex_texture", &F_D3DVertexTexture, 5, 0);
    Builtin_Register("d3d_vertex_texture_color", &F_D3DVertexTextureColour, 7, 0);
    Builtin_Register("d3d_vertex_texture_colour", &F_D3DVertexTextureColour, 7, 0);
    Builtin_Register("d3d_vertex_normal", &F_D3DVertexNormal, 6, 0);
    Builtin_Register("d3d_vertex_normal_color", &F_D3DVertexNormalColour, 8, 0);
    Builtin_Register("d3d_vertex_normal_colour", &F_D3DVertexNormalColour, 8, 0);
    Builtin_Register("d3d_vertex_normal_texture", &F_D3DVertexNormalTexture, 8, 0);
    Builtin_Register("d3d_vertex_normal_texture_color", &F_D3DVertexNormalTextureColour, 10, 0);
    Builtin_Register("d3d_vertex_normal_texture_colour", &F_D3DVertexNormalTextureColour, 10, 0);
    Builtin_Register("d3d_draw_block", &F_D3DDrawBlock, 9, 0);
    Builtin_Register("d3d_draw_cylinder", &F_D3DDrawCylinder, 11, 0);
    Builtin_Register("d3d_draw_cone", &F_D3DDrawCone, 11, 0);
    Builtin_Register("d3d_draw_ellipsoid", &F_D3DDrawEllipsoid, 10, 0);
    Builtin_Register("d3d_draw_wall", &F_D3DDrawWall, 9, 0);
    Builtin_Register("d3d_draw_floor", &F_D3DDrawFloor, 9, 0);
}

// Registered after the lights: the lighting switch and the blend switch.
void D3D_RegisterSwitchBuiltins()
{
    Builtin_Register("d3d_set_lighting", &F_D3DSetLighting, 1, 0);
    Builtin_Register("Zunder_EnableAlphaBlend", &F_D3DEnableAlphaBlend, 1, 0);
    Builtin_Register("draw_enable_alphablend", &F_D3DEnableAlphaBlend, 1, 0);
}

void D3D_RegisterNewerLightingSwitch()
{
    // Same handler as d3d_set_lighting, so both names flip the same two switches.
    Builtin_Register("draw_set_lighting", &F_D3DSetLighting, 1, 0);
}
