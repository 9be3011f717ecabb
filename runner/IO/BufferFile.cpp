/*
 * Works on files held whole in memory. Opening loads the content into one block or starts empty;
 * reads, writes and seeks then share a single position, and Close stores the block under the
 * file's name if it was opened for writing, so nothing is saved before that. The position may lie
 * past the length: reads there find no content, and a write first fills the gap.
 */
#include "IO/BufferFile.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "IO/LoadSave.h"
#include "IO/WriteFailure.h"
#include "Platform/MemoryManager.h"

namespace {

// Longest run of bytes handed to the number parser; longer numbers are cut.
constexpr size_t MaxNumberText = 4096;

BufferFile* NewFile()
{
    return static_cast<BufferFile*>(MM_Alloc(sizeof(BufferFile), true));
}

// Grows by half from at least 64 bytes, so many small writes copy little: an empty file that needs
// 200 bytes steps through 64, 96 and 144 to 216. If the allocation fails, the old block stays in
// place.
bool Reserve(BufferFile* file, size_t needed)
{
    if (needed <= file->capacity) return true;
    size_t capacity = file->capacity < 64 ? 64 : file->capacity;
    while (capacity < needed) capacity += capacity / 2;
    auto* block = static_cast<uint8_t*>(MM_Alloc(capacity, true));
    if (!block) return false;
    if (file->length) std::memcpy(block, file->data, file->length);
    MemoryManager_Free(file->data);
    file->data = block;
    file->capacity = capacity;
    return true;
}

char* CopyText(const char* text)
{
    const size_t n = std::strlen(text);
    auto* copy = static_cast<char*>(MM_Alloc(n + 1, true));
    // The terminator is not copied; the last byte relies on the allocation being zeroed.
    std::memcpy(copy, text, n);
    return copy;
}

} // namespace

// The bundle is searched before the save area. "w" alone loads nothing, "r+" loads and can write,
// "a" loads and starts at the end; other letters are ignored. A missing file gives null unless the
// mode can write.
BufferFile* BufferFile_Open(const char* name, const char* mode)
{
    if (!name || !mode) return nullptr;
    bool text = false, read = false, write = false, append = false;
    for (const char* m = mode; *m; ++m) {
        switch (*m) {
        case 't': text = true; break;
        case 'r': read = true; break;
        case 'w':
        case '+': write = true; break;
        case 'a': read = write = append = true; break;
        default: break;
        }
    }
    void* loaded = nullptr;
    size_t length = 0;
    if (read) {
        loaded = LoadSave_ReadBundleFile(name, &length);
        if (!loaded) loaded = LoadSave_ReadSaveFile(name, &length);
    }
    if (!loaded && !write) return nullptr;

    BufferFile* file = NewFile();
    file->text = text;
    if (loaded) {
        // The whole-file block keeps a zero byte after the content.
        file->data = static_cast<uint8_t*>(loaded);
        file->length = length;
        file->capacity = length + 1;
        if (text && length > 2 && std::memcmp(file->data, "\xEF\xBB\xBF", 3) == 0) file->position = 3;
    }
    if (write) {
        // Overrides the 3 set for a byte order mark, which stays in the data and is stored again
        // on close.
        if (append) file->position = file->length;
        file->name = CopyText(name);
        file->write = 1;
    }
    return file;
}

// The bytes are copied, and with no name and no write flag Close stores nothing.
BufferFile* BufferFile_OpenFromMemory(const void* data, size_t length)
{
    BufferFile* file = NewFile();
    if (data && length && Reserve(file, length)) {
        std::memcpy(file->data, data, length);
        file->length = length;
    }
    return file;
}

void BufferFile_Close(BufferFile* file)
{
    if (!file) return;
    if (file->write && file->name && !LoadSave_WriteSaveFile(file->name, file->data, file->length))
        WriteFailure_Report("file_text_close", file->name);
    MemoryManager_Free(file->name);
    MemoryManager_Free(file->data);
    MemoryManager_Free(file);
}

size_t BufferFile_Tell(const BufferFile* file)
{
    return file->position;
}

size_t BufferFile_Seek(BufferFile* file, int64_t offset, int origin)
{
    switch (origin) {
    case 0: file->position = offset < 0 ? 0 : size_t(offset); break;
    case 1:
        // Stops at 0 going back (-8 from 5 gives 0); going forward has no upper limit.
        if (offset < 0) file->position = size_t(-offset) > file->position ? 0 : file->position - size_t(-offset);
        else file->position += size_t(offset);
        break;
    case 2: {
        // Counted back from the end: 10 in a file of 100 bytes gives 90, a negative offset the end
        // itself.
        const size_t back = offset < 0 ? 0 : (size_t(offset) > file->length ? file->length : size_t(offset));
        file->position = file->length - back;
        break;
    }
    default: break;
    }
    return file->position;
}

bool BufferFile_IsEof(const BufferFile* file)
{
    return file->position >= file->length;
}

bool BufferFile_IsEoln(const BufferFile* file)
{
    if (BufferFile_IsEof(file)) return true;
    const uint8_t c = file->data[file->position];
    return c == '\r' || c == '\n';
}

int BufferFile_GetChar(BufferFile* file)
{
    // Moves on even at the end. The 0xFF returned there looks like a real 0xFF byte, so test
    // BufferFile_IsEof before the call.
    const size_t at = file->position++;
    return at < file->length ? file->data[at] : 0xFF;
}

// Returns the bytes passed over, leading white space and line ends included: " 12.5x" gives 12.5,
// returns 5 and stops at the x. Without a number the value is 0 and only the white space is
// passed.
size_t BufferFile_ReadReal(BufferFile* file, double* value)
{
    *value = 0.0;
    const size_t start = file->position;
    while (file->position < file->length && std::isspace(file->data[file->position])) ++file->position;
    if (file->position >= file->length) return file->position - start;
    size_t n = file->length - file->position;
    if (n > MaxNumberText) n = MaxNumberText;
    // A zero-terminated copy, so the parser stops at the end of the content.
    const std::string digits(reinterpret_cast<const char*>(file->data + file->position), n);
    char* end = nullptr;
    const double v = std::strtod(digits.c_str(), &end);
    if (end && end > digits.c_str()) {
        *value = v;
        file->position += size_t(end - digits.c_str());
    }
    return file->position - start;
}

size_t BufferFile_Read(void* destination, size_t itemSize, size_t count, BufferFile* file)
{
    if (!destination || file->position >= file->length) return 0;
    size_t n = itemSize * count;
    if (itemSize && n / itemSize != count) return 0;
    // Cut to what is left, and the result counts bytes, not items: 3 items of 4 with 10 bytes left
    // give 10.
    if (n > file->length - file->position) n = file->length - file->position;
    std::memcpy(destination, file->data + file->position, n);
    file->position += n;
    return n;
}

size_t BufferFile_Write(const void* source, size_t itemSize, size_t count, BufferFile* file)
{
    const size_t n = itemSize * count;
    if (!source || n == 0 || (itemSize && n / itemSize != count)) return 0;
    const size_t end = file->position + n;
    // The first test catches a sum that wrapped. With length 4 and position 10, writing 2 bytes
    // reserves 12, zeroes bytes 4 to 9 and makes the length 12.
    if (end < file->position || !Reserve(file, end)) return 0;
    // Seeking past the end and writing leaves zero bytes in the gap.
    if (file->position > file->length) std::memset(file->data + file->length, 0, file->position - file->length);
    std::memcpy(file->data + file->position, source, n);
    file->position = end;
    if (end > file->length) file->length = end;
    return n;
}

size_t BufferFile_WriteText(BufferFile* file, const char* text)
{
    if (!text || !*text) return 0;
    std::string out;
    char previous = 0;
    for (const char* p = text; *p; ++p) {
        // Only a line feed without a carriage return before it gains one, so existing pairs stay
        // single. The result counts the added bytes: "a\n" returns 3.
        if (*p == '\n' && previous != '\r') out += '\r';
        out += *p;
        previous = *p;
    }
    return BufferFile_Write(out.data(), 1, out.size(), file);
}
