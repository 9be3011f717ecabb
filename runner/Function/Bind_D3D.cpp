// The legacy 3D builtins: 3D mode and its render switches
// (Graphics/Graphics3D, Graphics/GpuState, Graphics/Graphics3D_Script),
// primitives built vertex by vertex (Graphics/Primitive3D) and the
// ready-made shapes.
#include "Function/Bind.h"
#include "Graphics/Draw_State.h"
#include "Graphics/GpuState.h"
#include "Graphics/Graphics3D.h"
#include "Graphics/Graphics3D_Script.h"
#include "Graphics/Primitive3D.h"

namespace {

using namespace binding;

} // namespace

// A box's corners, texture and repeats, as every shape reads them.
#define BOX Float, Float, Float, Float, Float, Float, PointerOrInt, Float, Float

// The number in each row of this function is how many arguments the script passes. A Fixed kind
// adds nothing to it and BOX adds nine, so a changed kind list needs its count changed with it.
void D3D_RegisterBuiltins()
{
    // One function serves d3d_start and d3d_end: the row supplies its bool through Fixed, so
    // neither builtin takes an argument.
    Bind<Graphics_Set3DMode, Always, Fixed<true>>("d3d_start", 0, 0);
    Bind<Graphics_Set3DMode, Always, Fixed<false>>("d3d_end", 0, 0);
    Bind<Render_SetPerspectiveFlag>("d3d_set_perspective", 1, 0);
    Bind<Render_SetHidden>("d3d_set_hidden", 1, 0);
    Bind<Draw_SetDepth>("d3d_set_depth", 1, 0);
    Bind<Render_SetShading>("d3d_set_shading", 1, 0);
    Bind<D3D_SetFog>("d3d_set_fog", 4, 0);
    Bind<Render_SetCulling>("d3d_set_culling", 1, 0);
    Bind<Render_SetZWrite>("d3d_set_zwriteenable", 1, 0);
    // The untextured form passes -1 in the texture's place. The cast gives the constant a
    // pointer-wide type, because the same parameter is filled by PointerOrInt in the row below.
    Bind<Primitive_Begin, Always, Int, Fixed<intptr_t(-1)>>("d3d_primitive_begin", 1, 0);
    Bind<Primitive_Begin, Always, Int, PointerOrInt>("d3d_primitive_begin_texture", 2, 0);
    Bind<Primitive_Submit>("d3d_primitive_end", 0, 0);
    Bind<Primitive_Vertex>("d3d_vertex", 3, 0);
    // Both spellings bind the same handler with the same kinds, here and in the coloured rows
    // below, so an edit to one row has to be repeated in its twin.
    Bind<Primitive_VertexColour, Always, Float, Float, Float, Colour, Float>("d3d_vertex_color", 5, 0);
    Bind<Primitive_VertexColour, Always, Float, Float, Float, Colour, Float>("d3d_vertex_colour", 5, 0);
    Bind<Primitive_VertexTexture>("d3d_vertex_texture", 5, 0);
    Bind<Primitive_VertexTextureColour, Always, Float, Float, Float, Float, Float, Colour, Float>(
        "d3d_vertex_texture_color", 7, 0);
    Bind<Primitive_VertexTextureColour, Always, Float, Float, Float, Float, Float, Colour, Float>(
        "d3d_vertex_texture_colour", 7, 0);
    Bind<Primitive_VertexNormal>("d3d_vertex_normal", 6, 0);
    Bind<Primitive_VertexNormalColour, Always, Float, Float, Float, Float, Float, Float, Colour, Float>(
        "d3d_vertex_normal_color", 8, 0);
    Bind<Primitive_VertexNormalColour, Always, Float, Float, Float, Float, Float, Float, Colour, Float>(
        "d3d_vertex_normal_colour", 8, 0);
    Bind<Primitive_VertexNormalTexture>("d3d_vertex_normal_texture", 8, 0);
    // The eight floats are those of d3d_vertex_normal_texture; the colour and one more float
    // follow them, which makes 10.
    Bind<Primitive_VertexNormalTextureColour, Always, Float, Float, Float, Float, Float, Float, Float, Float, Colour,
         Float>("d3d_vertex_normal_texture_color", 10, 0);
    Bind<Primitive_VertexNormalTextureColour, Always, Float, Float, Float, Float, Float, Float, Float, Float, Colour,
         Float>("d3d_vertex_normal_texture_colour", 10, 0);
    Bind<D3D_DrawBlock, Always, BOX>("d3d_draw_block", 9, 0);
    // BOX fills arguments 0 to 8, so the Bool is argument 9 and the Int argument 10, for a count
    // of 11.
    Bind<D3D_DrawCylinder, Always, BOX, Bool, Int>("d3d_draw_cylinder", 11, 0);
    Bind<D3D_DrawCone, Always, BOX, Bool, Int>("d3d_draw_cone", 11, 0);
    // With no Bool in this row the Int moves up to argument 9, and the count is 10.
    Bind<D3D_DrawEllipsoid, Always, BOX, Int>("d3d_draw_ellipsoid", 10, 0);
    Bind<D3D_DrawWall, Always, BOX>("d3d_draw_wall", 9, 0);
    Bind<D3D_DrawFloor, Always, BOX>("d3d_draw_floor", 9, 0);
}

#undef BOX

// Registered after the lights: the lighting switch and the blend switch.
void D3D_RegisterSwitchBuiltins()
{
    Bind<D3D_SetLighting>("d3d_set_lighting", 1, 0);
    Bind<D3D_EnableAlphaBlend>("Zunder_EnableAlphaBlend", 1, 0);
    Bind<D3D_EnableAlphaBlend>("draw_enable_alphablend", 1, 0);
}

// Adds a second script name for the handler behind d3d_set_lighting. As a function of its own, it
// lets the caller choose where that name falls in the registration order.
void D3D_RegisterNewerLightingSwitch()
{
    Bind<D3D_SetLighting>("draw_set_lighting", 1, 0);
}
