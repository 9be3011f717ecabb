// Feeds arbitrary bytes to the FONT reader as an archive image: the first
// word splits the rest into a chunk (from the image's first byte) and the
// archive beyond it; every font read is measured and its glyphs looked up.
// The rest of the bytes are then split into lines as a text, unwrapped and
// wrapped with the default font's box table.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Archive/ArchiveReader.h"
#include "Archive/GameHeader.h"
#include "Debug/Console.h"
#include "Font/CFontBR.h"
#include "Font/Font.h"
#include "Font/Font_Table.h"
#include "Font/Text.h"
#include "Graphics/OverlayFontImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    static CFontBR* boxes = [] {
        Console_SetOutput(&quiet);
        Console_SetDebug(&quiet);
        auto* f = new CFontBR;
        f->InitBuiltin(g_OverlayFontBoxes, 32, 136, -1, 256, 128);
        return f;
    }();
    if (size < 5) return 0;
    uint32_t split = 0;
    std::memcpy(&split, data, 4);
    std::vector<uint8_t> image(data + 4, data + size);
    if (split > image.size()) split = uint32_t(image.size());
    Archive_SetCurrent(image.data(), image.size());
    Font_Load(image.data(), split, image.data());
    const uint16_t probe[] = {'A', 'g', 0x25AF, 0xFFFF, 0};
    for (int32_t i = 0; i < Font_GetCount(); ++i)
        if (CFontBR* f = Font_Get(i)) {
            f->GetStringWidth(probe);
            for (int32_t g = 0; g < f->m_glyphCount; ++g) f->FindGlyph(f->m_glyphs[g]->Char());
        }
    Font_ResetAll();
    Archive_SetCurrent(nullptr, 0);

    // The text: zero-terminated, both game formats, with and without wrapping.
    std::vector<char> text(image.begin() + split, image.end());
    text.push_back(0);
    const int32_t width = int32_t(data[4] % 64) - 8;
    for (bool newer : {false, true}) {
        Archive_SetNewerFormat(newer);
        TStringList list;
        Text_SplitLinesWith(boxes, text.data(), -1, &list);
        Text_SplitLinesWith(boxes, text.data(), width, &list);
        for (const uint16_t* line : list.lines) boxes->GetStringWidth(line);
    }
    Archive_SetNewerFormat(false);
    return 0;
}
