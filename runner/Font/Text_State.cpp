/*
 * Keeps the script's font index and alignments and supplies the font that text is drawn with.
 * Text_ResolveFont checks the stored index on each call, so a font deleted after Text_SetFont
 * gives way to the default font. That font is built on first need and kept until Text_Shutdown,
 * which also frees its texture and resets the state.
 */
#include "Font/CFontBR.h"
#include "Font/Font.h"
#include "Font/Font_Table.h"
#include "Font/Text.h"
#include "Graphics/Draw_State.h"
#include "Graphics/OverlayFontImage.h"
#include "Graphics/Texture.h"
#include "Graphics/TextureList.h"

namespace {

// The current font and alignment, and the default font with the texture
// over the overlay's font image that it draws from.
struct Text_State {
    int32_t font = -1;
    int32_t halign = 0, valign = 0;
    CFontBR* defaultFont = nullptr;
    int32_t overlayTexture = -1;  // the id over the overlay's font image
    PlatformTexture* overlayImage = nullptr;
};
constinit Text_State s_text;

bool OverlayTextureLive()
{
    // The id alone proves nothing: its slot in the texture list may have been emptied or given to
    // another texture, so the handle must match too.
    return s_text.overlayTexture >= 0 && s_text.overlayImage &&
           TextureList_GetHandle(s_text.overlayTexture) == s_text.overlayImage;
}

constexpr int32_t kImageWidth = 256, kImageHeight = 128;
constexpr int kOverlayFontImage = 15;

} // namespace

CFontBR* Text_CreateDefaultFont()
{
    if (s_text.defaultFont) return s_text.defaultFont;
    if (!OverlayTextureLive()) {
        s_text.overlayImage = BuiltinImage_CreateTexture(kOverlayFontImage);
        // With no image the id is -1, and the font is still built.
        s_text.overlayTexture =
            s_text.overlayImage ? TextureList_Add(s_text.overlayImage, kImageWidth, kImageHeight) : -1;
    }
    s_text.defaultFont = new CFontBR;
    s_text.defaultFont->InitBuiltin(g_OverlayFontBoxes, 32, 136, s_text.overlayTexture, kImageWidth, kImageHeight);
    return s_text.defaultFont;
}

CFontBR* Text_ResolveFont()
{
    if (Font_Exists(s_text.font)) return Font_Get(s_text.font);
    return Text_CreateDefaultFont();
}

void Text_SetFont(int32_t index)
{
    if (Font_Exists(index)) {
        s_text.font = index;
        return;
    }
    // An index that names no font is stored as -1, and the default font is built at once.
    Text_CreateDefaultFont();
    s_text.font = -1;
}

int32_t Text_GetFont()
{
    return s_text.font;
}

void Text_SetHAlign(int32_t value)
{
    // Only 1 and 2 are kept; 3 or -1 becomes 0.
    s_text.halign = value == 1 || value == 2 ? value : 0;
}

void Text_SetVAlign(int32_t value)
{
    s_text.valign = value == 1 || value == 2 ? value : 0;
}

int32_t Text_GetHAlign()
{
    return s_text.halign;
}

int32_t Text_GetVAlign()
{
    return s_text.valign;
}

void Text_ResetState()
{
    s_text.font = -1;
    s_text.halign = s_text.valign = 0;
    Draw_SetColour(0);
    Draw_SetAlpha(1.0f);
}

void Text_Shutdown()
{
    delete s_text.defaultFont;
    s_text.defaultFont = nullptr;
    // Freed only while the id still leads to this image, since another texture may hold the slot
    // by now.
    if (OverlayTextureLive()) TextureList_Free(s_text.overlayTexture);
    s_text.overlayTexture = -1;
    s_text.overlayImage = nullptr;
    Text_ResetState();
}

int32_t Text_WideLength(const uint16_t* text)
{
    int32_t n = 0;
    if (text)
        while (text[n]) ++n;
    return n;
}
