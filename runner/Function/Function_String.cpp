#include "Function/Function_String.h"

#include <cstdio>
#include <cstring>

#include "Code/ArgReaders.h"
#include "Code/ValueText.h"
#include "Code/Value_ToNewText.h"
#include "Platform/MemoryManager.h"
#include "Platform/SharedString.h"
#include "Platform/SharedStringSingles.h"
#include "Support/Utf8.h"

namespace {

// The widest field string_format prints; larger widths and precisions are
// cut to it so that a script cannot ask for gigabytes of padding.
constexpr int32_t kMaxFormatField = 65536;

// A text block owned for the handler's run.
class CTextBlock {
public:
    explicit CTextBlock(size_t size) : m_text(static_cast<char*>(MM_Alloc(size, true))) {}
    CTextBlock() : m_text(nullptr) {}
    ~CTextBlock() { MemoryManager_Free(m_text); }
    CTextBlock(const CTextBlock&) = delete;
    CTextBlock& operator=(const CTextBlock&) = delete;
    char* Get() const { return m_text; }
    char** Slot() { return &m_text; }
    // Hands the block to the caller (a string value takes it without a copy).
    char* Release()
    {
        char* text = m_text;
        m_text = nullptr;
        return text;
    }

private:
    char* m_text;
};

// A number's text as the answer: a text of one character (a digit) is its
// kept record (Platform/SharedStringSingles.h), any other a record of its own.
void AnswerNumberText(RValue* result, const char* number)
{
    const auto n = int32_t(std::strlen(number));
    SharedString* record = n <= 1 ? SharedString_Single(number, n) : nullptr;
    if (!record) {
        record = new SharedString(size_t(n), SharedString::RoomTag{});
        std::memcpy(record->MutableText(), number, size_t(n) + 1);
    }
    if (RValue_HoldsReference(result)) RValue_Release(result);
    result->pStr = record;
    result->flags = 0;
    result->kind = VALUE_STRING;
}

// Room for the characters of text re-encoded one by one: decoding a broken
// sequence can give a character that needs up to three times its bytes.
size_t ReencodeRoom(const char* text)
{
    return std::strlen(text) * 3 + 1;
}

} // namespace

// Stays hand-written: any value becomes text by its kind, a number straight into the answer's record.
FUNCTION_BUILTIN(F_String)
{
    // A number's text goes straight into its record.
    char number[RVALUE_NUMBER_TEXT_BYTES];
    if (RValue_NumberText(&args[0], number)) {
        AnswerNumberText(result, number);
        return;
    }
    CTextBlock text;
    *text.Slot() = Value_ToNewText(&args[0]);
    // The conversion's block starts at 256 bytes; a copy keeps short texts small.
    RValue_SetString(result, text.Get());
}

bool StringDirect_String(RValue* result, const RValue* args)
{
    char number[RVALUE_NUMBER_TEXT_BYTES];
    if (!RValue_NumberText(&args[0], number)) return false;
    AnswerNumberText(result, number);
    return true;
}

// Stays hand-written: a string is answered as it is, its width and decimals then left unread.
FUNCTION_BUILTIN(F_StringFormat)
{
    if (RValue_Kind(&args[0]) == VALUE_STRING) {
        RValue_SetString(result, RValue_GetText(&args[0]));
        return;
    }
    const double value = Arg_GetReal(args, 0);
    const int64_t total = Arg_GetInt32(args, 1);
    const int64_t decimals = Arg_GetInt32(args, 2);
    // The field width is total + decimals; a negative width pads on the right.
    int64_t width = total + decimals;
    if (width > kMaxFormatField) width = kMaxFormatField;
    if (width < -kMaxFormatField) width = -kMaxFormatField;
    const int64_t precision = decimals > kMaxFormatField ? kMaxFormatField : decimals;
    // Measured first, then printed into a block of the right size.
    const int needed = std::snprintf(nullptr, 0, "%*.*f", int(width), int(precision), value);
    if (needed < 0) {
        RValue_SetString(result, "");
        return;
    }
    CTextBlock out(size_t(needed) + 1);
    std::snprintf(out.Get(), size_t(needed) + 1, "%*.*f", int(width), int(precision), value);
    RValue_TakeString(result, out.Release());
}

// Stays hand-written: its argument is read by its kind and re-encoded into the answer's own block.
FUNCTION_BUILTIN(F_StringHashToNewline)
{
    CTextBlock converted;
    const char* text;
    if (RValue_Kind(&args[0]) == VALUE_STRING) {
        text = RValue_GetText(&args[0]);
    } else {
        *converted.Slot() = Value_ToNewText(&args[0]);
        text = converted.Get();
    }
    if (!text) text = "";
    CTextBlock out(ReencodeRoom(text));
    char* w = out.Get();
    bool afterBackslash = false;
    for (const char* p = text; *p;) {
        const uint16_t c = Utf8_Decode(&p);
        if (c == '#' && !afterBackslash) {
            *w++ = '\r';
            *w++ = '\n';
        } else {
            Utf8_Encode(&w, c);
        }
        afterBackslash = c == '\\';
    }
    *w = '\0';
    RValue_SetString(result, out.Get());
}
