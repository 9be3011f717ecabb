// The draw colour, alpha and colour arithmetic builtins, the render-state
// builtins of the drawing family, the 2D shapes and the script-built
// primitive.
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Draw.h"
#include "Function/Function_Groups.h"
#include "Graphics/Colour_Hsv.h"
#include "Graphics/Draw_Primitive.h"
#include "Graphics/Draw_Shapes.h"
#include "Graphics/Draw_State.h"
#include "Graphics/GpuState.h"
#include "Graphics/Graphics_Device.h"
#include "Graphics_API/Colour_Pack.h"
#include "Path/MotionPath.h"
#include "Path/Path_Table.h"

namespace {

// Every shape coordinate and size goes through this reader, so a script's double is narrowed to a
// float before any drawing call sees it.
float F(RValue* args, int i)
{
    return Arg_GetFloat(args, i);
}
// Colours are read as a signed 32-bit integer and then reinterpreted as unsigned, which keeps the
// bits: -1 becomes 0xFFFFFFFF. Nothing is masked here, so a handler that needs a clean top byte
// has to mask or set it itself.
uint32_t C(RValue* args, int i)
{
    return uint32_t(Arg_GetInt32(args, i));
}
// Not interchangeable with Positive below: a flag of 0.3 is false here and true there. Which of
// the two a shape uses is part of its script behaviour, so keep the choice when editing a handler.
bool B(RValue* args, int i)
{
    return Arg_GetBool(args, i);
}
// The flag some shapes read as "above 0" rather than "above 0.5".
bool Positive(RValue* args, int i)
{
    return Arg_GetReal(args, i) > 0.0;
}

FUNCTION_BUILTIN(F_DrawSetColour)
{
    Draw_SetColour(C(args, 0));
}
FUNCTION_BUILTIN(F_DrawGetColour)
{
    // The top byte is masked off, so scripts see only the 24 colour bits: a stored 0xFF0000FF
    // comes back as 255.
    RValue_SetReal(result, double(Draw_GetColour() & 0xFFFFFFu));
}
FUNCTION_BUILTIN(F_DrawSetAlpha)
{
    // The value is passed on as given, with no clamping at this level.
    Draw_SetAlpha(F(args, 0));
}
FUNCTION_BUILTIN(F_DrawGetAlpha)
{
    // Alpha is rebuilt from its stored byte, so the result is a multiple of 1/255 and need not
    // equal what the script set. A byte of 128 reads back as about 0.50196.
    RValue_SetReal(result, double(float(Draw_GetAlphaByte()) / 255.0f));
}
FUNCTION_BUILTIN(F_MakeColourRgb)
{
    // Red lands in the low byte, green in the next and blue in the third: 255, 128, 0 gives 255 +
    // 128 * 256 = 33023.
    RValue_SetReal(result, double(make_colour_rgb_direct(int32_t(C(args, 0)), int32_t(C(args, 1)),
                                                         int32_t(C(args, 2)))));
}
FUNCTION_BUILTIN(F_MakeColourHsv)
{
    // The narrowing to a byte wraps instead of clamping: 256 becomes 0 and 300 becomes 44. Scripts
    // have to keep the three values within 0 to 255 to get the colour they expect.
    const HsvBytes hsv{uint8_t(C(args, 0)), uint8_t(C(args, 1)), uint8_t(C(args, 2))};
    RValue_SetReal(result, double(Colour_FromHsv(hsv)));
}
FUNCTION_BUILTIN(F_ColourGetRed)
{
    // The remainder keeps the low byte. For the colour 33023 that is 255.
    RValue_SetReal(result, double(Arg_GetInt32(args, 0) % 256));
}
FUNCTION_BUILTIN(F_ColourGetGreen)
{
    // Dividing by 256 drops the red byte before the remainder cuts off blue: 33023 / 256 is 128,
    // and 128 % 256 stays 128.
    RValue_SetReal(result, double(Arg_GetInt32(args, 0) / 256 % 256));
}
FUNCTION_BUILTIN(F_ColourGetBlue)
{
    // Dividing by 65536 drops red and green. The remainder still matters, because it removes
    // whatever the script left in the top byte.
    RValue_SetReal(result, double(Arg_GetInt32(args, 0) / 65536 % 256));
}
FUNCTION_BUILTIN(F_ColourGetHue)
{
    // The hue, saturation and value getters each run the full conversion and keep one field of it,
    // so a script asking for all three converts the colour three times.
    RValue_SetReal(result, double(Colour_ToHsv(C(args, 0)).hue));
}
FUNCTION_BUILTIN(F_ColourGetSaturation)
{
    RValue_SetReal(result, double(Colour_ToHsv(C(args, 0)).saturation));
}
FUNCTION_BUILTIN(F_ColourGetValue)
{
    RValue_SetReal(result, double(Colour_ToHsv(C(args, 0)).value));
}
FUNCTION_BUILTIN(F_MergeColour)
{
    RValue_SetReal(result, double(Colour_Mix(C(args, 0), C(args, 1), F(args, 2))));
}
FUNCTION_BUILTIN(F_DrawSetBlendMode)
{
    // Goes through the direct entry rather than calling Blend_SetMode itself, so the builtin and
    // compiled game code take the same path.
    draw_set_blend_mode_direct(Arg_GetInt32(args, 0));
}
FUNCTION_BUILTIN(F_DrawSetBlendModeExt)
{
    // Takes a pair of factors, source first and then destination, instead of one mode number.
    Blend_SetFactors(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1));
}
FUNCTION_BUILTIN(F_DrawSetColourWriteEnable)
{
    // All four channel flags are set together, in the order red, green, blue, alpha. A script that
    // wants to change one has to restate the other three.
    Render_SetColourWriteMask(B(args, 0), B(args, 1), B(args, 2), B(args, 3));
}
FUNCTION_BUILTIN(F_DrawSetAlphaTest)
{
    AlphaTest_SetEnable(B(args, 0));
}
FUNCTION_BUILTIN(F_DrawGetAlphaTest)
{
    // The answer is a real 1 or 0, not a boolean value.
    RValue_SetReal(result, AlphaTest_GetEnable() ? 1.0 : 0.0);
}
FUNCTION_BUILTIN(F_DrawSetAlphaTestRefValue)
{
    AlphaTest_SetRef(C(args, 0));
}
FUNCTION_BUILTIN(F_DrawGetAlphaTestRefValue)
{
    RValue_SetReal(result, double(AlphaTest_GetRef()));
}
FUNCTION_BUILTIN(F_DrawClear)
{
    // The top byte is forced to 255, so this clear is opaque whatever the script's colour holds
    // there. Use draw_clear_alpha for any other alpha.
    Draw_Clear(C(args, 0) | 0xFF000000u);
}
FUNCTION_BUILTIN(F_DrawClearAlpha)
{
    // The colour's own top byte is masked out first; otherwise its bits would mix with the alpha
    // byte in the OR. The shift binds tighter than the OR, so only the alpha byte moves to bits 24
    // to 31.
    Draw_Clear((C(args, 0) & 0xFFFFFFu) | Colour_AlphaToByte(F(args, 1)) << 24);
}
FUNCTION_BUILTIN(F_DrawPoint)
{
    Draw_Point(F(args, 0), F(args, 1));
}
FUNCTION_BUILTIN(F_DrawPointColour)
{
    Draw_PointColour(F(args, 0), F(args, 1), C(args, 2));
}
FUNCTION_BUILTIN(F_DrawLine)
{
    Draw_Line(F(args, 0), F(args, 1), F(args, 2), F(args, 3));
}
FUNCTION_BUILTIN(F_DrawLineColour)
{
    Draw_LineColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), C(args, 4), C(args, 5));
}
FUNCTION_BUILTIN(F_DrawLineWidth)
{
    Draw_LineWidth(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4));
}
FUNCTION_BUILTIN(F_DrawLineWidthColour)
{
    Draw_LineWidthColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), C(args, 5), C(args, 6));
}
FUNCTION_BUILTIN(F_DrawRectangle)
{
    Draw_Rectangle(F(args, 0), F(args, 1), F(args, 2), F(args, 3), B(args, 4));
}
FUNCTION_BUILTIN(F_DrawRectangleColour)
{
    Draw_RectangleColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), C(args, 4), C(args, 5), C(args, 6),
                         C(args, 7), B(args, 8));
}
FUNCTION_BUILTIN(F_DrawRoundRect)
{
    // The plain form has fixed corner sizes of 10 by 10. The ext form reads them from arguments 4
    // and 5, which moves its flag from index 4 to index 6.
    Draw_RoundRect(F(args, 0), F(args, 1), F(args, 2), F(args, 3), 10, 10, B(args, 4));
}
FUNCTION_BUILTIN(F_DrawRoundRectExt)
{
    // The flag uses the "above 0" test here, while draw_roundrect and both colour forms use the
    // boolean reader. A flag of 0.3 therefore counts as set only in this form.
    Draw_RoundRect(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), Positive(args, 6));
}
FUNCTION_BUILTIN(F_DrawRoundRectColour)
{
    // Same fixed 10 by 10 corners as draw_roundrect, with the two colours at 4 and 5 pushing the
    // flag to index 6.
    Draw_RoundRectColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), 10, 10, C(args, 4), C(args, 5), B(args, 6));
}
FUNCTION_BUILTIN(F_DrawRoundRectColourExt)
{
    Draw_RoundRectColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), C(args, 6),
                         C(args, 7), B(args, 8));
}
FUNCTION_BUILTIN(F_DrawTriangle)
{
    // Reads its flag with the "above 0" test, unlike draw_triangle_colour, so the same 0.3 gives
    // different results in the two builtins.
    Draw_Triangle(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), Positive(args, 6));
}
FUNCTION_BUILTIN(F_DrawTriangleColour)
{
    Draw_TriangleColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), C(args, 6),
                        C(args, 7), C(args, 8), B(args, 9));
}
FUNCTION_BUILTIN(F_DrawCircle)
{
    Draw_Circle(F(args, 0), F(args, 1), F(args, 2), B(args, 3));
}
FUNCTION_BUILTIN(F_DrawCircleColour)
{
    Draw_CircleColour(F(args, 0), F(args, 1), F(args, 2), C(args, 3), C(args, 4), B(args, 5));
}
FUNCTION_BUILTIN(F_DrawEllipse)
{
    Draw_Ellipse(F(args, 0), F(args, 1), F(args, 2), F(args, 3), B(args, 4));
}
FUNCTION_BUILTIN(F_DrawEllipseColour)
{
    Draw_EllipseColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), C(args, 4), C(args, 5), B(args, 6));
}
FUNCTION_BUILTIN(F_DrawArrow)
{
    Draw_Arrow(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4));
}
FUNCTION_BUILTIN(F_DrawButton)
{
    Draw_Button(F(args, 0), F(args, 1), F(args, 2), F(args, 3), B(args, 4));
}
FUNCTION_BUILTIN(F_DrawHealthbar)
{
    // The two end colours are read up front because both are needed twice: passed on as they are,
    // and blended for the middle colour.
    const uint32_t minColour = C(args, 6), maxColour = C(args, 7);
    // Scripts give only the end colours; the middle one is their half-way mix, passed between
    // them. Argument 5 is a separate colour and takes no part in the blend.
    Draw_Healthbar(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), C(args, 5), minColour,
                   Colour_Mix(minColour, maxColour, 0.5f), maxColour, Arg_GetInt32(args, 8), B(args, 9),
                   B(args, 10));
}
FUNCTION_BUILTIN(F_DrawPath)
{
    const CMotionPath* path = Path_Get(Arg_GetInt32(args, 0));
    // An unknown path index raises the runtime error and draws nothing; the return keeps the null
    // pointer away from the Draw calls below.
    if (!path) {
        Error_ReportRuntime("Trying to drawn non-existing path.", false);
        return;
    }
    // With the flag in argument 3 set, the script's x and y are ignored and zeros are passed.
    // Otherwise they are handed on as the position for the path.
    if (B(args, 3)) path->Draw(0, 0, true);
    else path->Draw(F(args, 1), F(args, 2), false);
}
FUNCTION_BUILTIN(F_DrawSetCirclePrecision)
{
    Draw_SetCirclePrecision(Arg_GetInt32(args, 0));
}
FUNCTION_BUILTIN(F_DrawPrimitiveBegin)
{
    // The -1 fills the place where the textured form passes its texture, marking a primitive
    // without one.
    Draw_PrimitiveBegin(Arg_GetInt32(args, 0), -1);
}
FUNCTION_BUILTIN(F_DrawPrimitiveBeginTexture)
{
    // The texture argument may arrive as a pointer or as a plain number, so it needs this reader
    // rather than the 32-bit integer one.
    Draw_PrimitiveBegin(Arg_GetInt32(args, 0), Arg_GetPtrOrInt(args, 1));
}
FUNCTION_BUILTIN(F_DrawPrimitiveEnd)
{
    // Closes the primitive that a begin call opened. Scripts call begin, then one of the vertex
    // builtins per corner, then this.
    Draw_PrimitiveEnd();
}
FUNCTION_BUILTIN(F_DrawVertex)
{
    Draw_Vertex(F(args, 0), F(args, 1));
}
FUNCTION_BUILTIN(F_DrawVertexColour)
{
    // Colour and alpha are separate arguments and belong to this one vertex.
    Draw_VertexColour(F(args, 0), F(args, 1), C(args, 2), F(args, 3));
}
FUNCTION_BUILTIN(F_DrawVertexTexture)
{
    Draw_VertexTexture(F(args, 0), F(args, 1), F(args, 2), F(args, 3));
}
FUNCTION_BUILTIN(F_DrawVertexTextureColour)
{
    // Position comes first, then the texture coordinates, then colour and alpha, so the colour
    // sits at index 4 here and at index 2 in draw_vertex_colour.
    Draw_VertexTextureColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), C(args, 4), F(args, 5));
}

// The colour and color spellings share one handler.
void Both(const char* colour, const char* color, BuiltinHandler handler, int32_t argc)
{
    // Each call adds two table entries, the colour spelling first. Swapping or splitting them
    // changes the registration order.
    Builtin_Register(colour, handler, argc, 0);
    Builtin_Register(color, handler, argc, 0);
}

} // namespace

// The sum is made in unsigned arithmetic so that large or negative channels wrap instead of
// overflowing a signed integer. Nothing is clamped: red 256 with green 0 gives 256, the same
// colour as red 0 with green 1.
int32_t make_colour_rgb_direct(int32_t red, int32_t green, int32_t blue)
{
    // 32-bit integer arithmetic: a channel above 255 carries into the next.
    return int32_t(uint32_t(red) + uint32_t(green) * 256u + uint32_t(blue) * 65536u);
}

void draw_set_blend_mode_direct(int32_t mode)
{
    Blend_SetMode(mode);
}

// The handlers read fixed argument indexes and never look at a count, so each count here must
// cover the highest index its handler uses. draw_healthbar reads up to index 10 and is registered
// with 11. Change a handler and its count together.
void Function_Draw_Register()
{
    Both("draw_set_colour", "draw_set_color", F_DrawSetColour, 1);
    Both("draw_get_colour", "draw_get_color", F_DrawGetColour, 0);
    Builtin_Register("draw_set_alpha", F_DrawSetAlpha, 1, 0);
    Builtin_Register("draw_get_alpha", F_DrawGetAlpha, 0, 0);
    Both("make_colour_rgb", "make_color_rgb", F_MakeColourRgb, 3);
    // A second pair of names for the same RGB handler, so make_colour and make_colour_rgb cannot
    // drift apart.
    Both("make_colour", "make_color", F_MakeColourRgb, 3);
    Both("make_colour_hsv", "make_color_hsv", F_MakeColourHsv, 3);
    Both("colour_get_red", "color_get_red", F_ColourGetRed, 1);
    Both("colour_get_green", "color_get_green", F_ColourGetGreen, 1);
    Both("colour_get_blue", "color_get_blue", F_ColourGetBlue, 1);
    Both("colour_get_hue", "color_get_hue", F_ColourGetHue, 1);
    Both("colour_get_saturation", "color_get_saturation", F_ColourGetSaturation, 1);
    Both("colour_get_value", "color_get_value", F_ColourGetValue, 1);
    Both("merge_colour", "merge_color", F_MergeColour, 3);
    Builtin_Register("draw_set_blend_mode", F_DrawSetBlendMode, 1, 0);
    Builtin_Register("draw_set_blend_mode_ext", F_DrawSetBlendModeExt, 2, 0);
    Both("draw_set_colour_write_enable", "draw_set_color_write_enable", F_DrawSetColourWriteEnable, 4);
    Builtin_Register("draw_set_alpha_test", F_DrawSetAlphaTest, 1, 0);
    Builtin_Register("draw_get_alpha_test", F_DrawGetAlphaTest, 0, 0);
    Builtin_Register("draw_set_alpha_test_ref_value", F_DrawSetAlphaTestRefValue, 1, 0);
    Builtin_Register("draw_get_alpha_test_ref_value", F_DrawGetAlphaTestRefValue, 0, 0);
    Builtin_Register("draw_clear", F_DrawClear, 1, 0);
    Builtin_Register("draw_clear_alpha", F_DrawClearAlpha, 2, 0);
    Builtin_Register("draw_point", F_DrawPoint, 2, 0);
    Both("draw_point_colour", "draw_point_color", F_DrawPointColour, 3);
    Builtin_Register("draw_line", F_DrawLine, 4, 0);
    Both("draw_line_colour", "draw_line_color", F_DrawLineColour, 6);
    Builtin_Register("draw_line_width", F_DrawLineWidth, 5, 0);
    Both("draw_line_width_colour", "draw_line_width_color", F_DrawLineWidthColour, 7);
    Builtin_Register("draw_rectangle", F_DrawRectangle, 5, 0);
    Both("draw_rectangle_colour", "draw_rectangle_color", F_DrawRectangleColour, 9);
    Builtin_Register("draw_roundrect", F_DrawRoundRect, 5, 0);
    Builtin_Register("draw_roundrect_ext", F_DrawRoundRectExt, 7, 0);
    Both("draw_roundrect_colour", "draw_roundrect_color", F_DrawRoundRectColour, 7);
    Both("draw_roundrect_colour_ext", "draw_roundrect_color_ext", F_DrawRoundRectColourExt, 9);
    Builtin_Register("draw_triangle", F_DrawTriangle, 7, 0);
    Both("draw_triangle_colour", "draw_triangle_color", F_DrawTriangleColour, 10);
    Builtin_Register("draw_circle", F_DrawCircle, 4, 0);
    Both("draw_circle_colour", "draw_circle_color", F_DrawCircleColour, 6);
    Builtin_Register("draw_ellipse", F_DrawEllipse, 5, 0);
    Both("draw_ellipse_colour", "draw_ellipse_color", F_DrawEllipseColour, 7);
    Builtin_Register("draw_arrow", F_DrawArrow, 5, 0);
    Builtin_Register("draw_button", F_DrawButton, 5, 0);
    Builtin_Register("draw_healthbar", F_DrawHealthbar, 11, 0);
    Builtin_Register("draw_path", F_DrawPath, 4, 0);
    Builtin_Register("draw_set_circle_precision", F_DrawSetCirclePrecision, 1, 0);
    Builtin_Register("draw_primitive_begin", F_DrawPrimitiveBegin, 1, 0);
    Builtin_Register("draw_primitive_begin_texture", F_DrawPrimitiveBeginTexture, 2, 0);
    Builtin_Register("draw_primitive_end", F_DrawPrimitiveEnd, 0, 0);
    Builtin_Register("draw_vertex", F_DrawVertex, 2, 0);
    Both("draw_vertex_colour", "draw_vertex_color", F_DrawVertexColour, 4);
    Builtin_Register("draw_vertex_texture", F_DrawVertexTexture, 4, 0);
    Both("draw_vertex_texture_colour", "draw_vertex_texture_color", F_DrawVertexTextureColour, 6);
}
