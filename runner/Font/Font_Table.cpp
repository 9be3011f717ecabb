#include "Font/Font_Table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Debug/Console.h"
#include "Font/CFontBR.h"
#include "Font/Font.h"
#include "Font/Font_TexturePageSize.h"
#include "Host/Host_FontFace.h"
#include "Platform/MemoryManager.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Table.h"
#include "Support/Utf8.h"

namespace {

CFontBR** s_fonts = nullptr;
char** s_names = nullptr;
int32_t s_count = 0;
int32_t s_capacity = 0;
bool s_fileAntialias = true;
struct CharacterTable {
    uint16_t c[256];
};
// Without a FONT chunk: 0-127 as they are, the rest "?".
constexpr CharacterTable kDefaultCharacters = [] {
    CharacterTable t{};
    for (int i = 0; i < 256; ++i) t.c[i] = uint16_t(i < 128 ? i : '?');
    return t;
}();
CharacterTable s_table = kDefaultCharacters;
uint16_t* const s_characters = s_table.c;

void IdentityCharacters()
{
    s_table = kDefaultCharacters;
}

char* CopyText(const char* text)
{
    const size_t n = std::strlen(text);
    auto* copy = static_cast<char*>(MM_Alloc(n + 1, false));
    std::memcpy(copy, text, n + 1);
    return copy;
}

void Grow()
{
    if (s_count < s_capacity) return;
    const int32_t capacity = s_capacity + 5;
    auto* fonts = static_cast<CFontBR**>(MM_Alloc(size_t(capacity) * sizeof(CFontBR*), true));
    auto* names = static_cast<char**>(MM_Alloc(size_t(capacity) * sizeof(char*), true));
    if (s_count > 0) {
        std::memcpy(fonts, s_fonts, size_t(s_count) * sizeof(CFontBR*));
        std::memcpy(names, s_names, size_t(s_count) * sizeof(char*));
    }
    MemoryManager_Free(s_fonts);
    MemoryManager_Free(s_names);
    s_fonts = fonts, s_names = names, s_capacity = capacity;
}

// Stores a new font in the next slot under its run-time name.
int32_t Append(CFontBR* font)
{
    Grow();
    const int32_t index = s_count++;
    s_fonts[index] = font;
    char name[32];
    std::snprintf(name, sizeof name, "__newfont%d", index);
    s_names[index] = CopyText(name);
    return index;
}

std::string TableCharacters(int32_t first, int32_t count)
{
    std::string text;
    for (int32_t n = 0; n < count; ++n) {
        char buffer[4] = {};
        char* p = buffer;
        Utf8_Encode(&p, Font_TableCharacter(int64_t(first) + n));
        text.append(buffer, size_t(p - buffer));
    }
    return text;
}

std::string RunCharacters(int32_t first, int32_t count)
{
    std::string text;
    for (int32_t n = 0; n < count; ++n) {
        char buffer[4] = {};
        char* p = buffer;
        Utf8_Encode(&p, uint32_t(first + n) & 0xFFFF);
        text.append(buffer, size_t(p - buffer));
    }
    return text;
}

int32_t FrameCount(int32_t sprite)
{
    const CSprite* s = Sprite_Get(sprite);
    return s ? std::max(s->m_frameCount, 0) : 0;
}

bool Replace(int32_t index, CFontBR* font)
{
    if (index < 0 || index >= s_count) {
        delete font;
        return false;
    }
    delete s_fonts[index];
    s_fonts[index] = font;
    return true;
}

} // namespace

// Font table internals shared with the FONT reader.
void Font_TableReset(int32_t count, const uint16_t* characters);
void Font_TableSet(int32_t index, CFontBR* font, const char* name);

void Font_TableReset(int32_t count, const uint16_t* characters)
{
    for (int32_t i = 0; i < s_count; ++i) {
        delete s_fonts[i];
        MemoryManager_Free(s_names[i]);
    }
    MemoryManager_Free(s_fonts);
    MemoryManager_Free(s_names);
    s_fonts = nullptr, s_names = nullptr;
    s_count = s_capacity = 0;
    if (characters) std::memcpy(s_characters, characters, sizeof s_table.c);
    else IdentityCharacters();
    if (count > 0) {
        s_fonts = static_cast<CFontBR**>(MM_Alloc(size_t(count) * sizeof(CFontBR*), true));
        s_names = static_cast<char**>(MM_Alloc(size_t(count) * sizeof(char*), true));
        s_count = s_capacity = count;
    }
}

void Font_TableSet(int32_t index, CFontBR* font, const char* name)
{
    delete s_fonts[index];
    MemoryManager_Free(s_names[index]);
    s_fonts[index] = font;
    s_names[index] = name ? CopyText(name) : nullptr;
}

namespace {
// The font library is started when a game first opens a font file, not at
// every game's start: its start (a dozen font drivers registered) was a
// tenth of the page faults of a game that draws no text.
bool s_libraryChecked = false;
} // namespace

void Font_OpenLibrary()
{
    if (s_libraryChecked) return;
    s_libraryChecked = true;
    const int error = Host_FontLibrary_Init();
    if (error) Console_Debug()->Output("Error while initialising FreeType %d\n", error);
}

void Font_ResetAll()
{
    s_libraryChecked = false;
    Font_TableReset(0, nullptr);
}

int32_t Font_GetCount()
{
    return s_count;
}

bool Font_Exists(int32_t index)
{
    return index >= 0 && index < s_count && s_fonts[index];
}

CFontBR* Font_Get(int32_t index)
{
    return index >= 0 && index < s_count ? s_fonts[index] : nullptr;
}

const char* Font_GetName(int32_t index)
{
    if (!Font_Exists(index) || !s_names[index]) return "<undefined>";
    return s_names[index];
}

int32_t Font_Find(const char* name)
{
    if (!name) return -1;
    for (int32_t i = 0; i < s_count; ++i)
        if (s_fonts[i] && s_names[i] && std::strcmp(s_names[i], name) == 0) return i;
    return -1;
}

uint16_t Font_TableCharacter(int64_t n)
{
    return n >= 0 && n < 256 ? s_characters[n] : uint16_t('?');
}

int32_t Font_AddFile(const char* name, int32_t size, bool bold, bool italic, int32_t first, int32_t last)
{
    auto* font = new CFontBR;
    font->InitFile(name ? name : "", size, bold, italic, first, last, s_fileAntialias,
                   int32_t(Font_GetTexturePageSize()));
    return Append(font);
}

int32_t Font_AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation)
{
    auto* font = new CFontBR;
    font->InitSprite(sprite, TableCharacters(first, FrameCount(sprite)).c_str(), proportional, separation);
    return Append(font);
}

int32_t Font_AddSpriteExt(int32_t sprite, const char* characters, bool proportional, int32_t separation)
{
    auto* font = new CFontBR;
    font->InitSprite(sprite, characters, proportional, separation);
    return Append(font);
}

bool Font_ReplaceSprite(int32_t index, int32_t sprite, int32_t first, bool proportional, int32_t separation)
{
    if (index < 0 || index >= s_count) return false;
    auto* font = new CFontBR;
    font->InitSprite(sprite, RunCharacters(first, FrameCount(sprite)).c_str(), proportional, separation);
    return Replace(index, font);
}

bool Font_ReplaceSpriteExt(int32_t index, int32_t sprite, const char* characters, bool proportional,
                           int32_t separation)
{
    if (index < 0 || index >= s_count) return false;
    auto* font = new CFontBR;
    font->InitSprite(sprite, characters, proportional, separation);
    return Replace(index, font);
}

bool Font_Delete(int32_t index)
{
    if (!Font_Exists(index)) return false;
    delete s_fonts[index];
    s_fonts[index] = nullptr;
    MemoryManager_Free(s_names[index]);
    s_names[index] = nullptr;
    return true;
}

void Font_InitTextures()
{
    for (int32_t i = 0; i < s_count; ++i)
        if (s_fonts[i]) s_fonts[i]->CreateTexture();
}

void Font_FreeTextures()
{
    for (int32_t i = 0; i < s_count; ++i)
        if (s_fonts[i]) s_fonts[i]->FreeTexture();
}

void Font_Shutdown()
{
    Font_FreeTextures();
    Font_ResetAll();
}

bool Font_GetFileAntialias()
{
    return s_fileAntialias;
}

void Font_SetFileAntialias(bool on)
{
    s_fileAntialias = on;
}
