// The bytes of font files, shared by every font made from the same file
// while the file is unchanged. A game adds one face at several sizes; each
// font would otherwise read the whole file again and keep its own copy.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

struct FontFileBytes {
    uint8_t* data = nullptr;  // a memory-manager block
    size_t length = 0;
    FontFileBytes() = default;
    FontFileBytes(const FontFileBytes&) = delete;
    FontFileBytes& operator=(const FontFileBytes&) = delete;
    ~FontFileBytes();
};

// The file a font name reads: from the save area when it is there, else from
// the bundle; null when neither has it. Bytes read earlier are given again
// while some font still holds them and the file's stamp has not changed.
std::shared_ptr<const FontFileBytes> FontFile_Read(const char* name);
