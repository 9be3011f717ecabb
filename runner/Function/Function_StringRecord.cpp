// string_length, string_pos, string_copy and string_char_at on string
// arguments: the text is read in its record, with the character positions
// the record remembers (Platform/SharedStringIndex.h), and a part becomes a
// new record in one copy, knowing its characters (an empty part or one
// short character: the kept record, Platform/SharedStringSingles.h). Any other kind of
// argument takes the declaration rows' way over Support/TextEdit.h, which
// these answer as.
#include <cstring>

#include "Code/ArgReaders.h"
#include "Function/Bind.h"
#include "Function/Function_String.h"
#include "Platform/SharedString.h"
#include "Platform/SharedStringIndex.h"
#include "Platform/SharedStringSingles.h"
#include "Support/TextEdit.h"
#include "Support/Utf8.h"

namespace {

using namespace binding;

// The record of a string argument that has a text; null for other values.
SharedString* RecordOf(const RValue* value)
{
    if (RValue_Kind(value) != VALUE_STRING || !value->pStr || !value->pStr->Text()) return nullptr;
    return value->pStr;
}

// A whole-number argument as Arg_GetInt32 reads it, a real in range
// without the call.
int32_t IntArg(const RValue* args, int index)
{
    const RValue* a = &args[index];
    if (RValue_Kind(a) == VALUE_REAL && a->val > -2147483649.0 && a->val < 2147483648.0) return int32_t(a->val);
    return Arg_GetInt32(args, index);
}

void AnswerRecord(RValue* result, SharedString* record)
{
    if (RValue_HoldsReference(result)) RValue_Release(result);
    result->pStr = record;
    result->flags = 0;
    result->kind = VALUE_STRING;
}

SharedString* NewText(const char* bytes, int32_t count)
{
    auto* record = new SharedString(size_t(count), SharedString::RoomTag{});
    char* text = record->MutableText();
    if (count > 0) std::memcpy(text, bytes, size_t(count));
    text[count] = '\0';
    return record;
}

// The answers on records, the handlers' and the direct forms' alike: the
// texts are records with a text, the positions read by IntArg.
void LengthOf(RValue* result, SharedString* text)
{
    RValue_SetReal(result, double(SharedString_Characters(text)));
}

// False, having changed nothing, when a text is not written in shortest
// forms (a byte search then does not find what the character search finds).
bool PosOf(RValue* result, SharedString* needle, SharedString* text)
{
    if (!SharedString_IsCanonical(needle) || !SharedString_IsCanonical(text)) return false;
    const int32_t n = needle->Length(), length = text->Length();
    const char* t = text->Text();
    const void* found = nullptr;
    if (n == 1) found = std::memchr(t, needle->Text()[0], size_t(length));
    else if (n > 1 && n <= length) found = memmem(t, size_t(length), needle->Text(), size_t(n));
    const int32_t at = found ? int32_t(static_cast<const char*>(found) - t) : -1;
    RValue_SetReal(result, at < 0 ? 0.0 : double(SharedString_CharacterOfByte(text, at)) + 1);
    return true;
}

void CopyOf(RValue* result, SharedString* text, int64_t index, int64_t count)
{
    if (index < 1) index = 1;
    if (count < 0) count = 0;
    int64_t first = 0, last = 0;
    const int32_t from = SharedString_ByteOfCharacter(text, index - 1, &first);
    int32_t to = from;
    last = first;
    if (count > 0) to = SharedString_ByteOfCharacter(text, index - 1 + count, &last);
    const char* bytes = text->Text() + from;
    // An empty part or a part of one short character is the kept record.
    SharedString* part = to - from <= 2 ? SharedString_Single(bytes, to - from) : nullptr;
    if (!part) {
        part = NewText(bytes, to - from);
        SharedString_NoteCharacters(part, int32_t(last - first), SharedString_IsCanonical(text));
    }
    AnswerRecord(result, part);
}

void CharAtOf(RValue* result, SharedString* text, int64_t position)
{
    const int64_t index = position - 1;
    int64_t reached = 0;
    const char* at = text->Text() + SharedString_ByteOfCharacter(text, index < 0 ? 0 : index, &reached);
    // A character of one byte, or of two in their shortest form, is written
    // again as it stands: the kept record of its text.
    const auto lead = uint8_t(at[0]);
    const int32_t single = lead < 0x80 ? (lead ? 1 : 0) : (lead >= 0xC2 && lead <= 0xDF ? 2 : -1);
    if (single >= 0) {
        if (SharedString* kept = SharedString_Single(at, single)) return AnswerRecord(result, kept);
    }
    // The character as its code is written again (a broken sequence reads
    // as some code), as the general way answers.
    char bytes[4] = {0, 0, 0, 0};
    if (*at) {
        char* w = bytes;
        Utf8_Encode(&w, Utf8_Decode(&at));
    }
    const auto n = int32_t(std::strlen(bytes));
    if (SharedString* kept = n <= 2 ? SharedString_Single(bytes, n) : nullptr) return AnswerRecord(result, kept);
    SharedString* part = NewText(bytes, n);
    if (n > 0 && SharedString_IsCanonical(text)) SharedString_NoteCharacters(part, 1, true);
    AnswerRecord(result, part);
}

// A position the direct forms take: a real that IntArg reads without the
// general reader (which may report).
bool PlainPosition(const RValue* value)
{
    return RValue_Kind(value) == VALUE_REAL && value->val > -2147483649.0 && value->val < 2147483648.0;
}

} // namespace

FUNCTION_BUILTIN(F_StringLength)
{
    SharedString* text = RecordOf(&args[0]);
    if (!text) return Handler<&Text_Length, Always, ArgText>(result, self, other, argc, args);
    LengthOf(result, text);
}

FUNCTION_BUILTIN(F_StringPos)
{
    SharedString* needle = RecordOf(&args[0]);
    SharedString* text = RecordOf(&args[1]);
    if (!needle || !text || !PosOf(result, needle, text))
        return Handler<&Text_Pos, Always, ArgText, ArgText>(result, self, other, argc, args);
}

FUNCTION_BUILTIN(F_StringCopy)
{
    SharedString* text = RecordOf(&args[0]);
    if (!text) return Handler<&Text_Copy, Always, ArgText, Int, Int>(result, self, other, argc, args);
    const int64_t index = IntArg(args, 1);
    const int64_t count = IntArg(args, 2);
    CopyOf(result, text, index, count);
}

FUNCTION_BUILTIN(F_StringCharAt)
{
    SharedString* text = RecordOf(&args[0]);
    if (!text) return Handler<&Text_CharAt, Always, ArgText, Int>(result, self, other, argc, args);
    CharAtOf(result, text, IntArg(args, 1));
}

bool StringDirect_Length(RValue* result, const RValue* args)
{
    SharedString* text = RecordOf(&args[0]);
    if (!text) return false;
    LengthOf(result, text);
    return true;
}

bool StringDirect_Pos(RValue* result, const RValue* args)
{
    SharedString* needle = RecordOf(&args[0]);
    SharedString* text = RecordOf(&args[1]);
    return needle && text && PosOf(result, needle, text);
}

bool StringDirect_Copy(RValue* result, const RValue* args)
{
    SharedString* text = RecordOf(&args[0]);
    if (!text || !PlainPosition(&args[1]) || !PlainPosition(&args[2])) return false;
    CopyOf(result, text, int32_t(args[1].val), int32_t(args[2].val));
    return true;
}

bool StringDirect_CharAt(RValue* result, const RValue* args)
{
    SharedString* text = RecordOf(&args[0]);
    if (!text || !PlainPosition(&args[1])) return false;
    CharAtOf(result, text, int32_t(args[1].val));
    return true;
}
