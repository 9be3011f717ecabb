/*
 * Answers questions about a background and makes new ones at run time, fetching the CBackdrop by
 * index each time. The create functions append an empty slot first and let the object fill itself,
 * so a size it turns down still gives a usable index. Saving reads the background's own bitmap,
 * never its texture page.
 */
#include "Background/Background_Query.h"

#include <cstring>
#include <vector>

#include "Background/Background_Table.h"
#include "Background/CBackdrop.h"
#include "Debug/Console.h"
#include "Debug/Error_Report.h"
#include "Graphics/CBitmap32.h"
#include "Graphics/ReadBack.h"
#include "Graphics/Surface.h"
#include "Graphics_API/ImageCodec.h"
#include "Platform/TBitmap.h"

bool Background_IsTransparent(int32_t index)
{
    const CBackdrop* b = Background_Get(index);
    return b && b->IsTransparent();
}

bool Background_IsSmooth(int32_t index)
{
    const CBackdrop* b = Background_Get(index);
    return b && b->IsSmooth();
}

bool Background_IsPreload(int32_t index)
{
    const CBackdrop* b = Background_Get(index);
    return b && b->IsPreload();
}

void Background_SetAlphaFromBackground(int32_t index, int32_t source)
{
    CBackdrop* b = Background_Get(index);
    const CBackdrop* from = Background_Get(source);
    // Existing is not enough: CBackdrop::SetAlphaFrom also wants a bitmap on both sides and
    // otherwise only prints a console line.
    if (b && from) b->SetAlphaFrom(from);
}

int32_t Background_CreateColour(int32_t width, int32_t height, uint32_t colour, bool preload)
{
    const int32_t index = Background_Create();
    // No null check, because Background_Create has just filled this slot.
    Background_Get(index)->CreateColour(width, height, colour, preload);
    return index;
}

int32_t Background_CreateGradient(int32_t width, int32_t height, uint32_t colour1, uint32_t colour2, int32_t kind,
                                  bool preload)
{
    const int32_t index = Background_Create();
    Background_Get(index)->CreateGradient(width, height, colour1, colour2, kind, preload);
    return index;
}

namespace {

// Takes ownership of the grabbed image. CreateFromBitmap copies the pixels out, so the image can
// be deleted right after, and deleting null is harmless.
int32_t CreateFromGrab(TBitmap* image, bool transparent, bool smooth, bool preload, bool keepAlpha)
{
    const int32_t index = Background_Create();
    if (image) Background_Get(index)->CreateFromBitmap(image, transparent, smooth, preload, keepAlpha);
    delete image;
    return index;
}

} // namespace

int32_t Background_CreateFromScreen(int32_t x, int32_t y, int32_t width, int32_t height, bool transparent,
                                    bool smooth, bool preload, bool keepAlpha)
{
    return CreateFromGrab(Screen_GrabBitmap(x, y, width, height), transparent, smooth, preload, keepAlpha);
}

int32_t Background_CreateFromSurface(int32_t surface, int32_t x, int32_t y, int32_t width, int32_t height,
                                     bool transparent, bool smooth, bool preload)
{
    // Alpha is kept exactly when transparency was not asked for: transparent = true passes
    // keepAlpha = false.
    return CreateFromGrab(SurfaceTable_GrabBitmap(surface, x, y, width, height), transparent, smooth, preload,
                          !transparent);
}

bool Background_AssignReported(int32_t destination, int32_t source)
{
    const bool ok = Background_Assign(destination, source);
    if (!ok) Error_ReportRuntime("Error assigning a background.", false);
    return ok;
}

void Background_SaveFile(int32_t index, const char* name)
{
    const CBackdrop* b = Background_Get(index);
    if (!b || !name) return Error_ReportRuntime("Trying to save non-existing background bitmap.", false);
    const CBitmap32* bitmap = b->Bitmap();
    // A background loaded from the archive draws from a shared page and has no bitmap until
    // CBackdrop::CopyPageToBitmap makes one.
    if (!bitmap) {
        Console_Debug()->Output("background_save() failed - no bitmap data available\n");
        return;
    }
    // 0xAARRGGBB words as the PNG writer takes them (red, green, blue, alpha bytes).
    const int w = bitmap->GetWidth(), h = bitmap->GetHeight();
    std::vector<uint32_t> out(size_t(w) * size_t(h));
    std::memcpy(out.data(), bitmap->GetPixelBlock().pixels, out.size() * 4);
    // Swaps red and blue and leaves alpha and green in place: 0xFF112233 becomes 0xFF332211. This
    // works on the copy, so the background keeps its own word order.
    for (uint32_t& p : out) p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    write_png_file(name, out.data(), w, h);
}
