/*
 * Turns the bytes of a very short text into a table index and hands out the record kept there,
 * calling Make to fill the slot at its first use.
 */
#include "Platform/SharedStringSingles.h"

#include <cstring>

#include "Platform/SharedStringIndex.h"

namespace {

constexpr uint32_t kCodes = 0x800;

// Index 0 is the empty text; index c the character of code c.
SharedString* s_singles[kCodes];

[[gnu::noinline]] SharedString* Make(uint32_t code, const char* bytes, int32_t count)
{
    auto* record = new SharedString(size_t(count), SharedString::RoomTag{});
    char* text = record->MutableText();
    if (count > 0) std::memcpy(text, bytes, size_t(count));
    text[count] = '\0';
    // Noted after the bytes are written, since MutableText drops the notes.
    SharedString_NoteCharacters(record, count > 0 ? 1 : 0, true);
    s_singles[code] = record;
    return record;
}

} // namespace

SharedString* SharedString_Single(const char* bytes, int32_t count)
{
    uint32_t code;
    if (count == 0) {
        code = 0;
    } else if (count == 1) {
        code = uint8_t(bytes[0]);
        // A lone zero byte is refused because index 0 stands for the empty text.
        if (code == 0 || code >= 0x80) return nullptr;
    } else if (count == 2) {
        const auto lead = uint8_t(bytes[0]), next = uint8_t(bytes[1]);
        if (lead < 0xC2 || lead > 0xDF || (next & 0xC0) != 0x80) return nullptr;
        // C3 A9 gives 3 << 6 | 0x29 = 0xE9; the largest pair, DF BF, gives 0x7FF, the last slot.
        code = uint32_t(lead & 0x1F) << 6 | (next & 0x3F);
    } else {
        return nullptr;
    }
    SharedString* record = s_singles[code];
    if (!record) record = Make(code, bytes, count);
    record->IncRef();
    return record;
}
