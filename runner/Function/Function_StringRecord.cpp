// string_length, string_pos, string_copy and string_char_at on string
// arguments: the text is read in its record, with the character positions
// the record remembers (Platform/SharedStringIndex.h), and a part becomes a
// new record in one copy, knowing its characters. Any other kind of
// argument takes the declaration rows' way over Support/TextEdit.h, which
// these answer as.
#include <cstring>

#include "Code/ArgReaders.h"
#include "Function/Bind.h"
#include "Function/Function_String.h"
#include "Platform/SharedString.h"
#include "Platform/SharedStringIndex.h"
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
    RValue_Release(result);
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

} // namespace

FUNCTION_BUILTIN(F_StringLength)
{
    SharedString* text = RecordOf(&args[0]);
    if (!text) return Handler<&Text_Length, Always, ArgText>(result, self, other, argc, args);
    RValue_SetReal(result, double(SharedString_Characters(text)));
}

FUNCTION_BUILTIN(F_StringPos)
{
    SharedString* needle = RecordOf(&args[0]);
    SharedString* text = RecordOf(&args[1]);
    // A byte search finds what the character search finds only when both
    // texts are written in shortest forms.
    if (!needle || !text || !SharedString_IsCanonical(needle) || !SharedString_IsCanonical(text))
        return Handler<&Text_Pos, Always, ArgText, ArgText>(result, self, other, argc, args);
    const int32_t n = needle->Length(), length = text->Length();
    const char* t = text->Text();
    const void* found = nullptr;
    if (n == 1) found = std::memchr(t, needle->Text()[0], size_t(length));
    else if (n > 1 && n <= length) found = memmem(t, size_t(length), needle->Text(), size_t(n));
    const int32_t at = found ? int32_t(static_cast<const char*>(found) - t) : -1;
    RValue_SetReal(result, at < 0 ? 0.0 : double(SharedString_CharacterOfByte(text, at)) + 1);
}

FUNCTION_BUILTIN(F_StringCopy)
{
    SharedString* text = RecordOf(&args[0]);
    if (!text) return Handler<&Text_Copy, Always, ArgText, Int, Int>(result, self, other, argc, args);
    int64_t index = IntArg(args, 1);
    int64_t count = IntArg(args, 2);
    if (index < 1) index = 1;
    if (count < 0) count = 0;
    int64_t first = 0, last = 0;
    const int32_t from = SharedString_ByteOfCharacter(text, index - 1, &first);
    int32_t to = from;
    last = first;
    if (count > 0) to = SharedString_ByteOfCharacter(text, index - 1 + count, &last);
    SharedString* part = NewText(text->Text() + from, to - from);
    SharedString_NoteCharacters(part, int32_t(last - first), SharedString_IsCanonical(text));
    AnswerRecord(result, part);
}

FUNCTION_BUILTIN(F_StringCharAt)
{
    SharedString* text = RecordOf(&args[0]);
    if (!text) return Handler<&Text_CharAt, Always, ArgText, Int>(result, self, other, argc, args);
    const int64_t index = int64_t(IntArg(args, 1)) - 1;
    int64_t reached = 0;
    const char* at = text->Text() + SharedString_ByteOfCharacter(text, index < 0 ? 0 : index, &reached);
    // The character as its code is written again (a broken sequence reads
    // as some code), as the general way answers.
    char bytes[4] = {0, 0, 0, 0};
    if (*at) {
        char* w = bytes;
        Utf8_Encode(&w, Utf8_Decode(&at));
    }
    const auto n = int32_t(std::strlen(bytes));
    SharedString* part = NewText(bytes, n);
    if (n > 0 && SharedString_IsCanonical(text)) SharedString_NoteCharacters(part, 1, true);
    AnswerRecord(result, part);
}
