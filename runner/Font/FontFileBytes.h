// The bytes of font files, shared by every font made from the same file
// while the file is unchanged. A game adds one face at several sizes; each
// font would otherwise read the whole file again and keep its own copy.
// Files of the bundle, which the game never writes, are mapped where they
// lie, so only the parts the face reads (its tables, the glyphs drawn) take
// memory: a game adding faces for every language it offers keeps megabytes
// of glyphs for the languages not chosen out of memory. A file of the save
// area, which the game may rewrite under a font, is read whole.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

struct FontFileBytes {
    uint8_t* data = nullptr;  // a memory-manager block, or the mapping
    size_t length = 0;
    bool mapped = false;
    FontFileBytes() = default;
    FontFileBytes(const FontFileBytes&) = delete;
    FontFileBytes& operator=(const FontFileBytes&) = delete;
    ~FontFileBytes();
};

// The file a font name reads: from the save area when it is there, else from
// the bundle; null when neither has it. Bytes read earlier are given again
// while some font still holds them and the file's stamp has not changed.
std::shared_ptr<const FontFileBytes> FontFile_Read(const char* name);
