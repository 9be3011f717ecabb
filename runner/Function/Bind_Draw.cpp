// The draw builtins, one declaration each, in the order of their ids: the
// draw colour and alpha, colour arithmetic, the render state of drawing,
// clearing, the 2D shapes and the script-built primitive. Most come in a
// "colour" and a "color" spelling, registered one after the other.
#include "Code/ArgReaders.h"
#include "Function/Bind.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Graphics/Colour_Hsv.h"
#include "Graphics/Colour_Script.h"
#include "Graphics/Draw_Primitive.h"
#include "Graphics/Draw_ScriptForms.h"
#include "Graphics/Draw_Shapes.h"
#include "Graphics/Draw_State.h"
#include "Graphics/GpuState.h"
#include "Path/MotionPath.h"
#include "Path/Path_Draw.h"

using namespace binding;

namespace {

// A colour is read as an int and its bits kept.
using Colour = Int;

// The flag some shapes read as "above 0" rather than "above 0.5".
struct Positive {
    // This reader uses up one script argument, so the reader after it in a row takes the next
    // index. Fixed, which supplies a constant, uses none.
    static constexpr bool kTakesArgument = true;
    // A value of 0.25 sets the flag here; 0 and negative numbers leave it clear.
    static bool Read(const RValue* args, int index, int32_t) { return Arg_GetReal(args, index) > 0.0; }
};

// A texture: a pointer value, or a number.
struct Texture {
    static constexpr bool kTakesArgument = true;
    // The result is as wide as a pointer, so a pointer value is not cut to 32 bits on a 64-bit
    // build.
    static intptr_t Read(const RValue* args, int index, int32_t) { return Arg_GetPtrOrInt(args, index); }
};

// The "colour" and "color" spellings of one builtin.
template <auto Fn, class... Kinds>
void Both(const char* colour, const char* color, int32_t argumentCount)
{
    // The guard is set to Always for both spellings, so a builtin that needs a check before its
    // call cannot go through here. With no Kinds given, Bind picks the readers.
    Bind<Fn, Always, Kinds...>(colour, argumentCount, 0);
    Bind<Fn, Always, Kinds...>(color, argumentCount, 0);
}

// Stays hand-written: it finds the path first, then reads the position only when drawing relative to it.
FUNCTION_BUILTIN(F_DrawPath)
{
    // The lookup comes before the other arguments are read, so with no path to draw, arguments 1
    // to 3 are left untouched. The result is not written on any way through.
    const CMotionPath* path = Path_GetToDraw(Arg_GetInt32(args, 0));
    if (!path) return;
    // With argument 3 true the path is drawn with a zero offset, and whatever the script passed as
    // arguments 1 and 2 is ignored.
    if (Arg_GetBool(args, 3)) path->Draw(0, 0, true);
    else path->Draw(Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), false);
}

void DrawColour_Bind()
{
    Both<Draw_SetColour, Colour>("draw_set_colour", "draw_set_color", 1);
    Both<Draw_GetColourRgb>("draw_get_colour", "draw_get_color", 0);
    Bind<Draw_SetAlpha>("draw_set_alpha", 1, 0);
    Bind<Draw_GetAlphaStored>("draw_get_alpha", 0, 0);
    Both<Colour_MakeRgb>("make_colour_rgb", "make_color_rgb", 3);
    // The short names are further aliases of the same function, so Colour_MakeRgb is reachable
    // under four names.
    Both<Colour_MakeRgb>("make_colour", "make_color", 3);
    Both<Colour_MakeHsv>("make_colour_hsv", "make_color_hsv", 3);
    Both<Colour_GetRed>("colour_get_red", "color_get_red", 1);
    Both<Colour_GetGreen>("colour_get_green", "color_get_green", 1);
    Both<Colour_GetBlue>("colour_get_blue", "color_get_blue", 1);
    Both<Colour_GetHue, Colour>("colour_get_hue", "color_get_hue", 1);
    Both<Colour_GetSaturation, Colour>("colour_get_saturation", "color_get_saturation", 1);
    Both<Colour_GetValue, Colour>("colour_get_value", "color_get_value", 1);
    // The first two arguments are read as whole colours, but the amount between them as a float,
    // so that a fraction such as 0.5 survives.
    Both<Colour_Mix, Colour, Colour, Float>("merge_colour", "merge_color", 3);
}

void DrawState_Bind()
{
    Bind<Blend_SetMode>("draw_set_blend_mode", 1, 0);
    Bind<Blend_SetFactors>("draw_set_blend_mode_ext", 2, 0);
    Both<Render_SetColourWriteMask>("draw_set_colour_write_enable", "draw_set_color_write_enable", 4);
    Bind<AlphaTest_SetEnable>("draw_set_alpha_test", 1, 0);
    Bind<AlphaTest_GetEnable>("draw_get_alpha_test", 0, 0);
    // Not a colour: the Colour alias is used only for its reading, an int with its bits kept.
    Bind<AlphaTest_SetRef, Always, Colour>("draw_set_alpha_test_ref_value", 1, 0);
    Bind<AlphaTest_GetRef>("draw_get_alpha_test_ref_value", 0, 0);
    Bind<Draw_ClearOpaque, Always, Colour>("draw_clear", 1, 0);
    Bind<Draw_ClearWithAlpha, Always, Colour, Float>("draw_clear_alpha", 2, 0);
}

// Where a row lists its readers, they take the script's arguments from left to right, and those
// that use one must add up to the count. For draw_rectangle_colour that is four floats, four
// colours and a flag, 9 in all, with the flag at index 8.
void DrawShapes_Bind()
{
    Bind<Draw_Point>("draw_point", 2, 0);
    Both<Draw_PointColour, Float, Float, Colour>("draw_point_colour", "draw_point_color", 3);
    Bind<Draw_Line>("draw_line", 4, 0);
    Both<Draw_LineColour, Float, Float, Float, Float, Colour, Colour>("draw_line_colour", "draw_line_color", 6);
    Bind<Draw_LineWidth>("draw_line_width", 5, 0);
    Both<Draw_LineWidthColour, Float, Float, Float, Float, Float, Colour, Colour>("draw_line_width_colour",
                                                                                  "draw_line_width_color", 7);
    Bind<Draw_Rectangle>("draw_rectangle", 5, 0);
    Both<Draw_RectangleColour, Float, Float, Float, Float, Colour, Colour, Colour, Colour, Bool>(
        "draw_rectangle_colour", "draw_rectangle_color", 9);
    // The plain form has no radius arguments: the two Fixed<10> fill the places that
    // draw_roundrect_ext reads from arguments 4 and 5. Since they use no argument, the flag after
    // them is read from index 4, which gives the count of 5.
    Bind<Draw_RoundRect, Always, Float, Float, Float, Float, Fixed<10>, Fixed<10>, Bool>("draw_roundrect", 5,
                                                                                                0);
    // The flag is read as Positive here but as Bool in draw_roundrect and the colour forms, so a
    // fraction can count differently between them. Swapping the reader would change what existing
    // scripts draw.
    Bind<Draw_RoundRect, Always, Float, Float, Float, Float, Float, Float, Positive>("draw_roundrect_ext", 7, 0);
    Both<Draw_RoundRectColour, Float, Float, Float, Float, Fixed<10>, Fixed<10>, Colour, Colour, Bool>(
        "draw_roundrect_colour", "draw_roundrect_color", 7);
    Both<Draw_RoundRectColour, Float, Float, Float, Float, Float, Float, Colour, Colour, Bool>(
        "draw_roundrect_colour_ext", "draw_roundrect_color_ext", 9);
    Bind<Draw_Triangle, Always, Float, Float, Float, Float, Float, Float, Positive>("draw_triangle", 7, 0);
    Both<Draw_TriangleColour, Float, Float, Float, Float, Float, Float, Colour, Colour, Colour, Bool>(
        "draw_triangle_colour", "draw_triangle_color", 10);
    Bind<Draw_Circle>("draw_circle", 4, 0);
    Both<Draw_CircleColour, Float, Float, Float, Colour, Colour, Bool>("draw_circle_colour", "draw_circle_color", 6);
    Bind<Draw_Ellipse>("draw_ellipse", 5, 0);
    Both<Draw_EllipseColour, Float, Float, Float, Float, Colour, Colour, Bool>("draw_ellipse_colour",
                                                                               "draw_ellipse_color", 7);
    Bind<Draw_Arrow>("draw_arrow", 5, 0);
    Bind<Draw_Button>("draw_button", 5, 0);
    // Eleven arguments: floats at 0 to 4, colours at 5 to 7, an int at 8 and two flags at 9 and
    // 10.
    Bind<Draw_HealthbarBetween, Always, Float, Float, Float, Float, Float, Colour, Colour, Colour, Int, Bool, Bool>(
        "draw_healthbar", 11, 0);
    // Registered directly, since F_DrawPath reads its own arguments and has no list of readers for
    // Bind.
    Builtin_Register("draw_path", F_DrawPath, 4, 0);
    Bind<Draw_SetCirclePrecision>("draw_set_circle_precision", 1, 0);
}

void DrawPrimitive_Bind()
{
    // The same function serves both begin forms. Without a texture argument it gets -1 in that
    // place, written as intptr_t to match what the Texture reader returns.
    Bind<Draw_PrimitiveBegin, Always, Int, Fixed<intptr_t(-1)>>("draw_primitive_begin", 1, 0);
    Bind<Draw_PrimitiveBegin, Always, Int, Texture>("draw_primitive_begin_texture", 2, 0);
    Bind<Draw_PrimitiveEnd>("draw_primitive_end", 0, 0);
    Bind<Draw_Vertex>("draw_vertex", 2, 0);
    Both<Draw_VertexColour, Float, Float, Colour, Float>("draw_vertex_colour", "draw_vertex_color", 4);
    Bind<Draw_VertexTexture>("draw_vertex_texture", 4, 0);
    Both<Draw_VertexTextureColour, Float, Float, Float, Float, Colour, Float>("draw_vertex_texture_colour",
                                                                              "draw_vertex_texture_color", 6);
}

} // namespace

// Runs the four groups in turn. Their sequence, like that of the rows inside them, settles the
// order of registration, so a new builtin belongs in its place within a group.
void Function_Draw_Register()
{
    DrawColour_Bind();
    DrawState_Bind();
    DrawShapes_Bind();
    DrawPrimitive_Bind();
}
