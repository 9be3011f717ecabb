// Texture handles and coordinates of sprite frames, backgrounds and fonts,
// texture queries, and the texture setters that apply to later drawing
// (Graphics/Texture_Script).
#include <array>
#include <cmath>

#include "Background/Background_Table.h"
#include "Background/CBackdrop.h"
#include "Code/ValueArray.h"
#include "Debug/Error_Report.h"
#include "Font/CFontBR.h"
#include "Font/Font_Table.h"
#include "Function/Bind.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Graphics/GpuState.h"
#include "Graphics/Texture_Script.h"
#include "Object/Instance.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Table.h"

using namespace binding;

namespace {

// The result becomes an array of one row holding the first n coordinates.
void SetUVs(RValue* result, intptr_t handle, int n)
{
    const std::array<double, 8> uv = Texture_UVsOf(handle);
    RValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->pArr = ValueArray_Create(result);
    for (int i = n - 1; i >= 0; --i) {  // the last first: the row grows once
        RValue v;
        RValue_SetReal(&v, uv[size_t(i)]);
        ValueArray_SetElement(result, &v, i);
    }
}

// A texture handle as scripts hold it: a pointer value.
void SetHandle(RValue* result, intptr_t handle)
{
    RValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_PTR;
    result->ptr = reinterpret_cast<void*>(handle);
}

// The sprite and frame named by the two arguments, or null after the error;
// a negative frame is the caller's image_index.
const CSprite* SpriteArg(RValue* args, CInstance* self, int* frame)
{
    const CSprite* sprite = Sprite_Get(Arg_GetInt32(args, 0));
    if (!sprite) {
        Error_ReportRuntime("Trying to get texture from non-existing sprite.", false);
        return nullptr;
    }
    *frame = Arg_GetInt32(args, 1);
    if (*frame < 0) *frame = self ? int(std::floor(self->m_imageIndex)) : 0;
    return sprite;
}

const CBackdrop* BackgroundArg(RValue* args)
{
    const CBackdrop* background = Background_Get(Arg_GetInt32(args, 0));
    if (!background) Error_ReportRuntime("Trying to get texture from non-existing background.", false);
    return background;
}

const CFontBR* FontArg(RValue* args)
{
    const CFontBR* font = Font_Get(Arg_GetInt32(args, 0));
    if (!font) Error_ReportRuntime("trying to get texture from non-existing font", false);
    return font;
}

// Stays hand-written: it answers a pointer, its frame read from the caller; a
// missing sprite is reported and leaves the result.
FUNCTION_BUILTIN(F_SpriteGetTexture)
{
    int frame = 0;
    const CSprite* sprite = SpriteArg(args, self, &frame);
    if (!sprite) return;
    if (sprite->m_kind != SpriteKind_Bitmap) {
        Error_ReportRuntime(sprite->m_kind == SpriteKind_Vector
                                ? "sprite_get_texture: not supported for vector sprites"
                                : "sprite_get_texture: not supported for skeleton based sprites",
                            false);
        RValue_SetReal(result, -1);
        return;
    }
    SetHandle(result, sprite->GetFrameTexture(frame));
}

// Stays hand-written: it answers an array, its frame read from the caller; a
// missing sprite is reported and leaves the result.
FUNCTION_BUILTIN(F_SpriteGetUvs)
{
    int frame = 0;
    const CSprite* sprite = SpriteArg(args, self, &frame);
    if (!sprite) return;
    if (sprite->m_kind != SpriteKind_Bitmap) {
        Error_ReportRuntime("sprite_get_uvs: not supported for vector sprites", false);
        return;
    }
    SetUVs(result, sprite->GetFrameTexture(frame), 8);
}

// Stays hand-written: it answers a pointer; a missing background is reported and leaves the result.
FUNCTION_BUILTIN(F_BackgroundGetTexture)
{
    if (const CBackdrop* background = BackgroundArg(args)) SetHandle(result, background->GetTexture());
}

// Stays hand-written: it answers an array; a missing background is reported and leaves the result.
FUNCTION_BUILTIN(F_BackgroundGetUvs)
{
    if (const CBackdrop* background = BackgroundArg(args)) SetUVs(result, background->GetTexture(), 8);
}

// Stays hand-written: it answers a pointer; a missing font is reported and leaves the result.
FUNCTION_BUILTIN(F_FontGetTexture)
{
    if (const CFontBR* font = FontArg(args)) SetHandle(result, font->GetTexture());
}

// Stays hand-written: it answers an array; a missing font is reported and leaves the result.
FUNCTION_BUILTIN(F_FontGetUvs)
{
    if (const CFontBR* font = FontArg(args)) SetUVs(result, font->GetTexture(), 4);
}

// Stays hand-written: it answers an array.
FUNCTION_BUILTIN(F_TextureGetUvs)
{
    SetUVs(result, Arg_GetPtrOrInt(args, 0), 8);
}

} // namespace

void Function_Texture_Register()
{
    Builtin_Register("sprite_get_texture", F_SpriteGetTexture, 2, 0);
    Builtin_Register("sprite_get_uvs", F_SpriteGetUvs, 2, 0);
    Builtin_Register("background_get_texture", F_BackgroundGetTexture, 1, 0);
    Builtin_Register("font_get_texture", F_FontGetTexture, 1, 0);
    Builtin_Register("background_get_uvs", F_BackgroundGetUvs, 2, 0);
    Builtin_Register("font_get_uvs", F_FontGetUvs, 2, 0);
    Builtin_Register("texture_get_uvs", F_TextureGetUvs, 1, 0);
    Bind<Texture_IdExists, Always, PointerOrInt>("texture_exists", 1, 0);
    Bind<Texture_UVWidthOf, Always, PointerOrInt>("texture_get_width", 1, 0);
    Bind<Texture_UVHeightOf, Always, PointerOrInt>("texture_get_height", 1, 0);
    Bind<&CGpuState::SetFilterAllSamplers>("texture_set_interpolation", 1, 0);
    // A negative sampler is out of range as an unsigned number: ignored.
    Bind<&CGpuState::SetFilterSampler, Always, Int, Bool>("texture_set_interpolation_ext", 2, 0);
    Bind<&CGpuState::SetRepeatAllSamplers>("texture_set_repeat", 1, 0);
    Bind<&CGpuState::SetRepeatSampler, Always, Int, Bool>("texture_set_repeat_ext", 2, 0);
    Bind<Texture_SetBlending>("texture_set_blending", 1, 0);
    Bind<Texture_Preload, Always, PointerOrInt>("texture_preload", 1, 0);
    Bind<Texture_SetPriority, Always, PointerOrInt, Int>("texture_set_priority", 2, 0);
    Bind<Texture_SetGlobalScale>("texture_global_scale", 1, 0);
}
