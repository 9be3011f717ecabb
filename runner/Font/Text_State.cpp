#include "Font/CFontBR.h"
#include "Font/Font.h"
#include "Font/Font_Table.h"
#include "Font/Text.h"
#include "Graphics/Draw_State.h"
#include "Graphics/OverlayFontImage.h"
#include "Graphics/Texture.h"
#include "Graphics/TextureList.h"

namespace {

int32_t s_font = -1;
int32_t s_halign = 0, s_valign = 0;
CFontBR* s_default = nullptr;
int32_t s_overlayTexture = -1;  // the id over the overlay's font image
PlatformTexture* s_overlayImage = nullptr;

bool OverlayTextureLive()
{
    return s_overlayTexture >= 0 && s_overlayImage && TextureList_GetHandle(s_overlayTexture) == s_overlayImage;
}

constexpr int32_t kImageWidth = 256, kImageHeight = 128;
constexpr int kOverlayFontImage = 15;

} // namespace

CFontBR* Text_CreateDefaultFont()
{
    if (s_default) return s_default;
    if (!OverlayTextureLive()) {
        s_overlayImage = BuiltinImage_CreateTexture(kOverlayFontImage);
        s_overlayTexture = s_overlayImage ? TextureList_Add(s_overlayImage, kImageWidth, kImageHeight) : -1;
    }
    s_default = new CFontBR;
    s_default->InitBuiltin(g_OverlayFontBoxes, 32, 136, s_overlayTexture, kImageWidth, kImageHeight);
    return s_default;
}

CFontBR* Text_ResolveFont()
{
    if (Font_Exists(s_font)) return Font_Get(s_font);
    return Text_CreateDefaultFont();
}

void Text_SetFont(int32_t index)
{
    if (Font_Exists(index)) {
        s_font = index;
        return;
    }
    Text_CreateDefaultFont();
    s_font = -1;
}

int32_t Text_GetFont()
{
    return s_font;
}

void Text_SetHAlign(int32_t value)
{
    s_halign = value == 1 || value == 2 ? value : 0;
}

void Text_SetVAlign(int32_t value)
{
    s_valign = value == 1 || value == 2 ? value : 0;
}

int32_t Text_GetHAlign()
{
    return s_halign;
}

int32_t Text_GetVAlign()
{
    return s_valign;
}

void Text_ResetState()
{
    s_font = -1;
    s_halign = s_valign = 0;
    Draw_SetColour(0);
    Draw_SetAlpha(1.0f);
}

void Text_Shutdown()
{
    delete s_default;
    s_default = nullptr;
    if (OverlayTextureLive()) TextureList_Free(s_overlayTexture);
    s_overlayTexture = -1;
    s_overlayImage = nullptr;
    Text_ResetState();
}

int32_t Text_WideLength(const uint16_t* text)
{
    int32_t n = 0;
    if (text)
        while (text[n]) ++n;
    return n;
}
