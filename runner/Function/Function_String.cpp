#include "Function/Function_String.h"

#include <cstdio>
#include <cstring>

#include "Code/ArgReaders.h"
#include "Code/ValueText.h"
#include "Code/Value_ToNewText.h"
#include "Debug/Error_Report.h"
#include "Function/Function_ArgText.h"
#include "Host/Host_Locale.h"
#include "Platform/MemoryManager.h"
#include "Platform/TextBuilder.h"
#include "Support/Utf8.h"
#include "Support/Utf8_Text.h"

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

// Room for the characters of text re-encoded one by one: decoding a broken
// sequence can give a character that needs up to three times its bytes.
size_t ReencodeRoom(const char* text)
{
    return std::strlen(text) * 3 + 1;
}

void Filter(RValue* result, const RValue* args, bool letters, bool digits)
{
    CArgText text(args, 0);
    CTextBlock out(ReencodeRoom(text.Text()));
    char* w = out.Get();
    for (const char* p = text.Text(); *p;) {
        const uint16_t c = Utf8_Decode(&p);
        const bool isLetter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool isDigit = c >= '0' && c <= '9';
        if ((letters && isLetter) || (digits && isDigit)) Utf8_Encode(&w, c);
    }
    *w = '\0';
    RValue_SetString(result, out.Get());
}

void ChangeCase(RValue* result, const RValue* args, bool upper)
{
    CArgText text(args, 0);
    CTextBlock out(ReencodeRoom(text.Text()));
    char* w = out.Get();
    for (const char* p = text.Text(); *p;) {
        const uint16_t c = Utf8_Decode(&p);
        Utf8_Encode(&w, upper ? Host_Locale_ToUpper(c) : Host_Locale_ToLower(c));
    }
    *w = '\0';
    RValue_SetString(result, out.Get());
}

void SetCharacter(RValue* result, uint32_t c)
{
    char bytes[4] = {0, 0, 0, 0};
    char* w = bytes;
    Utf8_Encode(&w, c);
    RValue_SetString(result, bytes);
}

// The code point at the 0-based character position; false past the end.
bool CharacterAt(const char* text, int32_t index, uint16_t* c)
{
    if (index < 0) index = 0;
    const char* p = text;
    for (int32_t i = 0; i < index; ++i) {
        if (!*p) return false;
        Utf8_Decode(&p);
    }
    if (!*p) return false;
    *c = Utf8_Decode(&p);
    return true;
}

void Replace(RValue* result, const RValue* args, bool all)
{
    CArgText text(args, 0), needle(args, 1), replacement(args, 2);
    CTextBlock out;
    Utf8_Replace(out.Slot(), text.Text(), needle.Text(), replacement.Text(), all);
    RValue_TakeString(result, out.Release());
}

} // namespace

FUNCTION_BUILTIN(F_String)
{
    // A number's text goes straight into its record.
    char number[RVALUE_NUMBER_TEXT_BYTES];
    if (RValue_NumberText(&args[0], number)) {
        RValue_SetString(result, number);
        return;
    }
    CTextBlock text;
    *text.Slot() = Value_ToNewText(&args[0]);
    // The conversion's block starts at 256 bytes; a copy keeps short texts small.
    RValue_SetString(result, text.Get());
}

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

FUNCTION_BUILTIN(F_Chr)
{
    const int32_t code = Arg_GetInt32(args, 0);
    if (code <= 127) {
        const char bytes[2] = {char(code & 0x7F), 0};
        RValue_SetString(result, bytes);
    } else if (code <= 0x7FF) {
        SetCharacter(result, uint32_t(code));
    } else {
        // Three bytes from the low 16 bits, whatever they hold.
        const uint32_t c = uint32_t(code) & 0xFFFFu;
        const char bytes[4] = {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F)), 0};
        RValue_SetString(result, bytes);
    }
}

FUNCTION_BUILTIN(F_AnsiChar)
{
    const char bytes[2] = {char(Arg_GetInt32(args, 0) & 0xFF), 0};
    RValue_SetString(result, bytes);
}

FUNCTION_BUILTIN(F_Ord)
{
    CArgText text(args, 0);
    const char* p = text.Text();
    RValue_SetReal(result, double(Utf8_Decode(&p)));
}

FUNCTION_BUILTIN(F_StringLength)
{
    CArgText text(args, 0);
    RValue_SetReal(result, double(Utf8_Length(text.Text())));
}

FUNCTION_BUILTIN(F_StringPos)
{
    CArgText needle(args, 0), text(args, 1);
    RValue_SetReal(result, double(Utf8_IndexOf(needle.Text(), text.Text()) + 1));
}

FUNCTION_BUILTIN(F_StringCopy)
{
    CArgText text(args, 0);
    int32_t index = Arg_GetInt32(args, 1);
    int32_t count = Arg_GetInt32(args, 2);
    if (index < 1) index = 1;
    if (count < 0) count = 0;
    CTextBlock out;
    Utf8_Substring(out.Slot(), text.Text(), index - 1, count);
    RValue_TakeString(result, out.Release());
}

FUNCTION_BUILTIN(F_StringCharAt)
{
    CArgText text(args, 0);
    const int64_t index = int64_t(Arg_GetInt32(args, 1)) - 1;
    uint16_t c;
    if (CharacterAt(text.Text(), int32_t(index < 0 ? 0 : index), &c))
        SetCharacter(result, c);
    else
        RValue_SetString(result, "");
}

FUNCTION_BUILTIN(F_StringOrdAt)
{
    CArgText text(args, 0);
    const int64_t index = int64_t(Arg_GetInt32(args, 1)) - 1;
    uint16_t c;
    RValue_SetReal(result, CharacterAt(text.Text(), int32_t(index < 0 ? 0 : index), &c) ? double(c) : -1.0);
}

FUNCTION_BUILTIN(F_StringByteLength)
{
    CArgText text(args, 0);
    RValue_SetReal(result, double(std::strlen(text.Text())));
}

FUNCTION_BUILTIN(F_StringByteAt)
{
    CArgText text(args, 0);
    const int64_t length = int64_t(std::strlen(text.Text()));
    int64_t position = int64_t(Arg_GetInt32(args, 1)) - 1;
    RValue_SetReal(result, 0.0);
    if (length == 0) return;
    if (position < 0) position = 0;
    if (position > length - 1) position = length - 1;
    RValue_SetReal(result, double(int8_t(text.Text()[position])));
}

FUNCTION_BUILTIN(F_StringSetByteAt)
{
    CArgText text(args, 0);
    const int32_t index = Arg_GetInt32(args, 1);
    const int32_t byte = Arg_GetInt32(args, 2);
    const int64_t length = int64_t(std::strlen(text.Text()));
    CTextBlock copy;
    *copy.Slot() = Text_CopyBytes(text.Text(), length);
    if (index < 1 || index > length)
        Error_ReportRuntime("string_set_byte_at : index beyond end of string", false);
    else
        copy.Get()[index - 1] = char(byte & 0xFF);  // a zero ends the text there
    RValue_TakeString(result, copy.Release());
}

FUNCTION_BUILTIN(F_StringDelete)
{
    CArgText text(args, 0);
    const int32_t index = Arg_GetInt32(args, 1);
    const int32_t count = Arg_GetInt32(args, 2);
    CTextBlock copy;
    *copy.Slot() = Text_CopyBytes(text.Text(), int64_t(std::strlen(text.Text())));
    Utf8_DeleteRange(copy.Get(), index, count);
    RValue_TakeString(result, copy.Release());
}

FUNCTION_BUILTIN(F_StringInsert)
{
    CArgText part(args, 0), text(args, 1);
    const int64_t length = Utf8_Length(text.Text());
    int64_t p = int64_t(Arg_GetInt32(args, 2)) - 1;
    if (p < 0) p = 0;
    if (p > length) p = length;
    const char* split = text.Text();
    for (int64_t i = 0; i < p && *split; ++i) Utf8_Decode(&split);
    TextBuilder built{};
    built.AppendBytes(text.Text(), split - text.Text());
    built.Append(part.Text());
    built.Append(split);
    CTextBlock out;
    RValue_TakeString(result, built.Take());
}

FUNCTION_BUILTIN(F_StringLower)
{
    ChangeCase(result, args, false);
}

FUNCTION_BUILTIN(F_StringUpper)
{
    ChangeCase(result, args, true);
}

FUNCTION_BUILTIN(F_StringRepeat)
{
    CArgText text(args, 0);
    const int32_t count = Arg_GetInt32(args, 1);
    const size_t length = std::strlen(text.Text());
    if (count <= 0 || length == 0) {
        RValue_SetString(result, "");
        return;
    }
    const uint64_t total = uint64_t(length) * uint64_t(count);
    // A text record holds at most 2^31 - 1 bytes; more is out of memory.
    if (total >= 0x7FFFFFFFu) MemoryManager_OutOfMemory(size_t(total + 1));
    CTextBlock out(size_t(total) + 1);
    for (int32_t i = 0; i < count; ++i) std::memcpy(out.Get() + size_t(i) * length, text.Text(), length);
    out.Get()[total] = '\0';
    RValue_TakeString(result, out.Release());
}

FUNCTION_BUILTIN(F_StringLetters)
{
    Filter(result, args, true, false);
}

FUNCTION_BUILTIN(F_StringDigits)
{
    Filter(result, args, false, true);
}

FUNCTION_BUILTIN(F_StringLettersDigits)
{
    Filter(result, args, true, true);
}

FUNCTION_BUILTIN(F_StringReplace)
{
    Replace(result, args, false);
}

FUNCTION_BUILTIN(F_StringReplaceAll)
{
    Replace(result, args, true);
}

FUNCTION_BUILTIN(F_StringCount)
{
    CArgText needle(args, 0), text(args, 1);
    const char* t = text.Text();
    double count = 0;
    if (*t) {
        if (needle.IsEmpty()) {
            count = double(std::strlen(t));  // an empty needle matches at every byte
        } else {
            // Resume one byte after each match: overlapping occurrences count.
            for (const char* p = std::strstr(t, needle.Text()); p; p = std::strstr(p + 1, needle.Text())) ++count;
        }
    }
    RValue_SetReal(result, count);
}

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
