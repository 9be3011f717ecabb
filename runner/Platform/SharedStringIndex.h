// Character positions in a string record's text, by the lead-byte rule of
// Support/Utf8.h (a text ends at its first zero byte). The first question
// about a record walks its text once and notes in the record how many
// characters it has and whether each is written in its shortest form (then
// bytes compare as characters do); a text of one byte a character is then
// indexed without a walk, and any other remembers where its last walk
// stopped, so that a walk to a later character goes on from there. The notes
// describe the text only: they are dropped when the text is written
// (MutableText, Append), and records shared by several holders are never
// written.
#pragma once
#include <cstdint>

#include "Platform/SharedString.h"

// SharedString::m_walk: bit 0 set once counted, bit 1 when canonical (below),
// the count above them.
constexpr uint32_t kSharedStringCounted = 1;
constexpr uint32_t kSharedStringCanonical = 2;
// The most characters a note holds; a longer text is walked at each question.
constexpr int64_t kSharedStringMaxNoted = 0x3FFFFFFF;

// The number of characters; the record must have a text.
int32_t SharedString_CountCharacters(SharedString* record);
inline int32_t SharedString_Characters(SharedString* record)
{
    if (record->m_walk & kSharedStringCounted) return int32_t(record->m_walk >> 2);
    return SharedString_CountCharacters(record);
}
// Whether every character is in its shortest encoding and no zero byte
// lies inside the record's length: then a byte found by a byte search that
// starts a needle of the same kind starts a character, and characters are
// equal exactly when their bytes are.
bool SharedString_CheckCanonical(SharedString* record);
inline bool SharedString_IsCanonical(SharedString* record)
{
    if (record->m_walk & kSharedStringCounted) return (record->m_walk & kSharedStringCanonical) != 0;
    return SharedString_CheckCanonical(record);
}
// The byte offset where the 0-based character starts; past the last
// character (or at or below 0), the text's end (or 0). *reached is the
// character found there: character, held to 0 .. the count.
int32_t SharedString_WalkToCharacter(SharedString* record, int64_t character, int64_t* reached);
inline int32_t SharedString_ByteOfCharacter(SharedString* record, int64_t character, int64_t* reached)
{
    // The first character, or a counted text of one byte a character
    // asked inside it.
    const uint32_t walk = record->m_walk;
    if (character <= 0) {
        *reached = 0;
        return 0;
    }
    if ((walk & kSharedStringCounted) && int32_t(walk >> 2) == record->Length() && character >= 0 &&
        character <= int64_t(walk >> 2)) {
        *reached = character;
        return int32_t(character);
    }
    // At or past the last character of a canonical text: its end.
    if ((walk & (kSharedStringCounted | kSharedStringCanonical)) == (kSharedStringCounted | kSharedStringCanonical) &&
        character >= int64_t(walk >> 2)) {
        *reached = int64_t(walk >> 2);
        return record->Length();
    }
    return SharedString_WalkToCharacter(record, character, reached);
}
// The 0-based index of the character that starts at byte, which must start
// one (or be the text's end).
int32_t SharedString_CharacterOfByte(SharedString* record, int32_t byte);
// For a record just made from whole characters of another: their count, and
// whether the other was canonical (the part then is too). A text out of the
// record starts with no walk's mark.
inline void SharedString_NoteCharacters(SharedString* record, int32_t characters, bool canonical)
{
    if (!record->Text() || characters < 0 || characters > kSharedStringMaxNoted) return;
    record->m_walk = kSharedStringCounted | (canonical ? kSharedStringCanonical : 0) | uint32_t(characters) << 2;
    if (record->m_text != record->m_inline) __builtin_memset(record->m_inline, 0, sizeof record->m_inline);
}
