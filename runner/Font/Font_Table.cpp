/*
 * Keeps two parallel arrays, fonts and names, in one shared state, and owns what both point to.
 * The FONT reader sizes them with Font_TableReset and fills slots with Font_TableSet; fonts made
 * at run time are built first and then appended, or swapped into an existing slot. Deleting
 * empties a slot without closing the gap, so code that walks the table must expect null entries.
 * The same state holds the character table that Font_AddSprite maps frames through and the
 * settings that Font_AddFile passes to new fonts.
 */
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

struct CharacterTable {
    uint16_t c[256];
};
// Without a FONT chunk: 0-127 as they are, the rest "?".
constexpr CharacterTable kDefaultCharacters = [] {
    CharacterTable t{};
    for (int i = 0; i < 256; ++i) t.c[i] = uint16_t(i < 128 ? i : '?');
    return t;
}();

// The font table and its names, the archive's character table, what font
// files added later are made with, and whether the font library was started.
struct Font_State {
    CFontBR** fonts = nullptr;
    char** names = nullptr;
    // Slots in use, emptied ones included; capacity counts the slots allocated.
    int32_t count = 0;
    int32_t capacity = 0;
    CharacterTable characters = kDefaultCharacters;
    bool fileAntialias = true;
    int64_t texturePageSize = 1024;
    // The font library is started when a game first opens a font file, not
    // at every game's start: its start (a dozen font drivers registered) was
    // a tenth of the page faults of a game that draws no text.
    bool libraryChecked = false;
};
constinit Font_State s_fontState;

void IdentityCharacters()
{
    s_fontState.characters = kDefaultCharacters;
}

// The copy includes the terminating 0 and belongs to the caller, to be freed with
// MemoryManager_Free. The text must not be null.
char* CopyText(const char* text)
{
    const size_t n = std::strlen(text);
    auto* copy = static_cast<char*>(MM_Alloc(n + 1, false));
    std::memcpy(copy, text, n + 1);
    return copy;
}

// Makes room for one more slot and does nothing while there is some. Capacity rises by 5, so a
// table loaded with 3 fonts goes to 8 on the first add. Only the pointers move: fonts and names
// keep their addresses, but a saved pointer to either array does not survive.
void Grow()
{
    if (s_fontState.count < s_fontState.capacity) return;
    const int32_t capacity = s_fontState.capacity + 5;
    auto* fonts = static_cast<CFontBR**>(MM_Alloc(size_t(capacity) * sizeof(CFontBR*), true));
    auto* names = static_cast<char**>(MM_Alloc(size_t(capacity) * sizeof(char*), true));
    if (s_fontState.count > 0) {
        std::memcpy(fonts, s_fontState.fonts, size_t(s_fontState.count) * sizeof(CFontBR*));
        std::memcpy(names, s_fontState.names, size_t(s_fontState.count) * sizeof(char*));
    }
    MemoryManager_Free(s_fontState.fonts);
    MemoryManager_Free(s_fontState.names);
    s_fontState.fonts = fonts, s_fontState.names = names, s_fontState.capacity = capacity;
}

// Stores a new font in the next slot under its run-time name.
int32_t Append(CFontBR* font)
{
    Grow();
    // The index comes from the count, so emptied slots are not filled again. After an archive of 3
    // fonts the first added font is 3, named "__newfont3".
    const int32_t index = s_fontState.count++;
    s_fontState.fonts[index] = font;
    char name[32];
    std::snprintf(name, sizeof name, "__newfont%d", index);
    s_fontState.names[index] = CopyText(name);
    return index;
}

// The UTF-8 text of count entries of the character table from first on. With the default table,
// first 126 and count 4 give 126, 127, "?", "?". The sum is made in 64 bits, so a huge first
// cannot overflow before Font_TableCharacter checks the range.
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

// Unlike TableCharacters this takes consecutive character codes without the table: first 126 and
// count 4 give 126 to 129. The mask keeps each code to 16 bits, which needs at most three bytes in
// UTF-8, so the buffer of 4 is enough.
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

// A missing sprite or a negative frame count gives 0, and with it an empty character text.
int32_t FrameCount(int32_t sprite)
{
    const CSprite* s = Sprite_Get(sprite);
    return s ? std::max(s->m_frameCount, 0) : 0;
}

// Takes ownership of the font either way: it is stored, or deleted when the index is bad. The
// slot's name is left as it was, so Font_Find still finds a replaced font under its old name.
// Pointers got earlier from Font_Get for this slot are dead afterwards.
bool Replace(int32_t index, CFontBR* font)
{
    if (index < 0 || index >= s_fontState.count) {
        delete font;
        return false;
    }
    delete s_fontState.fonts[index];
    s_fontState.fonts[index] = font;
    return true;
}

} // namespace

// Font table internals shared with the FONT reader.
void Font_TableReset(int32_t count, const uint16_t* characters);
void Font_TableSet(int32_t index, CFontBR* font, const char* name);

// Deletes every font and name, then makes count slots for Font_TableSet to fill. Slots that stay
// unfilled must read as null, because Font_Exists and Font_Get tell an empty slot by that. Null
// characters bring back the default table, so nothing of an earlier archive's table remains.
void Font_TableReset(int32_t count, const uint16_t* characters)
{
    for (int32_t i = 0; i < s_fontState.count; ++i) {
        delete s_fontState.fonts[i];
        MemoryManager_Free(s_fontState.names[i]);
    }
    MemoryManager_Free(s_fontState.fonts);
    MemoryManager_Free(s_fontState.names);
    s_fontState.fonts = nullptr, s_fontState.names = nullptr;
    s_fontState.count = s_fontState.capacity = 0;
    if (characters) std::memcpy(s_fontState.characters.c, characters, sizeof s_fontState.characters.c);
    else IdentityCharacters();
    if (count > 0) {
        s_fontState.fonts = static_cast<CFontBR**>(MM_Alloc(size_t(count) * sizeof(CFontBR*), true));
        s_fontState.names = static_cast<char**>(MM_Alloc(size_t(count) * sizeof(char*), true));
        s_fontState.count = s_fontState.capacity = count;
    }
}

// Takes ownership of the font and copies the name. The index is not checked: it must be below the
// count given to Font_TableReset.
void Font_TableSet(int32_t index, CFontBR* font, const char* name)
{
    delete s_fontState.fonts[index];
    MemoryManager_Free(s_fontState.names[index]);
    s_fontState.fonts[index] = font;
    s_fontState.names[index] = name ? CopyText(name) : nullptr;
}

void Font_OpenLibrary()
{
    if (s_fontState.libraryChecked) return;
    // Set before the start is tried, so a failure is reported once and not tried again until
    // Font_ResetAll clears the flag.
    s_fontState.libraryChecked = true;
    const int error = Host_FontLibrary_Init();
    if (error) Console_Debug()->Output("Error while initialising FreeType %d\n", error);
}

// Empties the table and lets the library be started again, but keeps the anti-aliasing and page
// size settings; Font_Reset restores those too.
void Font_ResetAll()
{
    s_fontState.libraryChecked = false;
    Font_TableReset(0, nullptr);
}

void Font_Reset()
{
    Font_ResetAll();
    s_fontState.fileAntialias = true;
    s_fontState.texturePageSize = 1024;
}

int32_t Font_GetCount()
{
    return s_fontState.count;
}

bool Font_Exists(int32_t index)
{
    return index >= 0 && index < s_fontState.count && s_fontState.fonts[index];
}

CFontBR* Font_Get(int32_t index)
{
    return index >= 0 && index < s_fontState.count ? s_fontState.fonts[index] : nullptr;
}

const char* Font_GetName(int32_t index)
{
    if (!Font_Exists(index) || !s_fontState.names[index]) return "<undefined>";
    return s_fontState.names[index];
}

// Compares the table's names, not the m_name of the fonts. With equal names the lowest index wins.
int32_t Font_Find(const char* name)
{
    if (!name) return -1;
    for (int32_t i = 0; i < s_fontState.count; ++i)
        if (s_fontState.fonts[i] && s_fontState.names[i] && std::strcmp(s_fontState.names[i], name) == 0) return i;
    return -1;
}

uint16_t Font_TableCharacter(int64_t n)
{
    return n >= 0 && n < 256 ? s_fontState.characters.c[n] : uint16_t('?');
}

// The anti-aliasing and page size settings are read now, so a script must change them before
// adding the font.
int32_t Font_AddFile(const char* name, int32_t size, bool bold, bool italic, int32_t first, int32_t last)
{
    auto* font = new CFontBR;
    font->InitFile(name ? name : "", size, bold, italic, first, last, s_fontState.fileAntialias,
                   int32_t(Font_GetTexturePageSize()));
    return Append(font);
}

// Frame n of the sprite stands for entry first + n of the character table, whereas
// Font_ReplaceSprite counts on from first without the table.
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
    // Checked before the font is built, so a bad index costs nothing. An emptied slot passes,
    // since only the range counts here.
    if (index < 0 || index >= s_fontState.count) return false;
    auto* font = new CFontBR;
    font->InitSprite(sprite, RunCharacters(first, FrameCount(sprite)).c_str(), proportional, separation);
    return Replace(index, font);
}

bool Font_ReplaceSpriteExt(int32_t index, int32_t sprite, const char* characters, bool proportional,
                           int32_t separation)
{
    if (index < 0 || index >= s_fontState.count) return false;
    auto* font = new CFontBR;
    font->InitSprite(sprite, characters, proportional, separation);
    return Replace(index, font);
}

// Both pointers are nulled because the slot stays in the table, and later walks, Font_TableReset
// among them, still visit it.
bool Font_Delete(int32_t index)
{
    if (!Font_Exists(index)) return false;
    delete s_fontState.fonts[index];
    s_fontState.fonts[index] = nullptr;
    MemoryManager_Free(s_fontState.names[index]);
    s_fontState.names[index] = nullptr;
    return true;
}

void Font_InitTextures()
{
    for (int32_t i = 0; i < s_fontState.count; ++i)
        if (s_fontState.fonts[i]) s_fontState.fonts[i]->CreateTexture();
}

void Font_FreeTextures()
{
    for (int32_t i = 0; i < s_fontState.count; ++i)
        if (s_fontState.fonts[i]) s_fontState.fonts[i]->FreeTexture();
}

// Textures are freed while the fonts still exist, since the reset deletes them.
void Font_Shutdown()
{
    Font_FreeTextures();
    Font_ResetAll();
}

bool Font_GetFileAntialias()
{
    return s_fontState.fileAntialias;
}

void Font_SetFileAntialias(bool on)
{
    s_fontState.fileAntialias = on;
}

int64_t Font_GetTexturePageSize()
{
    return s_fontState.texturePageSize;
}

void Font_SetTexturePageSize(int64_t size)
{
    s_fontState.texturePageSize = size;
}
