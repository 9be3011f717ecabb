/*
 * Appends the text of a value to a zero-terminated buffer that grows as needed and is described by
 * the cursor, start and capacity together. RValue_AppendText picks the form by kind; arrays call
 * it again for each element, and objects supply their text through a hook. These calls share
 * s_conversion, whose stamps and list of open items keep an array or object that contains itself
 * from being expanded without end.
 */
#include "Code/ValueText.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Code/ObjectHooks.h"
#include "Code/ValueArray.h"
#include "Debug/Error_Runtime.h"
#include "Platform/MemoryManager.h"
#include "Platform/SharedString.h"

namespace {

struct TextConversion_State {
    // Conversion stamps: a counter raised on every entry, the nesting
    // depth, and the stamp taken at the outermost entry (moved forward
    // before every element after the first of a row).
    int32_t visitCounter = 0;
    // Above 0 while a conversion is running, so one started from within an object's toString
    // continues with the outer stamp instead of taking a new one.
    int32_t depth = 0;
    int32_t currentStamp = 0;
    // Arrays and objects being expanded by enclosing levels.
    std::vector<const void*> expanding;
};
TextConversion_State s_conversion;

bool IsBeingExpanded(const void* item)
{
    const std::vector<const void*>& expanding = s_conversion.expanding;
    return std::find(expanding.begin(), expanding.end(), item) != expanding.end();
}

// An integer's decimal digits, as "%d" prints them, ended by a zero byte.
void FormatInteger(char* text, int64_t v)
{
    char* end = std::to_chars(text, text + RVALUE_NUMBER_TEXT_BYTES - 1, v).ptr;
    *end = '\0';
}

void FormatReal(char* text, double v)
{
    if (std::isnan(v)) {
        std::memcpy(text, "NaN", 4);
        return;
    }
    // The range test must come before the cast, which is undefined for values int64_t cannot hold.
    // Whole numbers print without decimals: 3.0 gives 3, while 2.5 gives 2.50.
    if (v >= -9223372036854775808.0 && v < 9223372036854775808.0 && (double)(int64_t)v == v) {
        // Minus zero prints as the integer 0.
        FormatInteger(text, (int64_t)v);
    } else {
        std::snprintf(text, RVALUE_NUMBER_TEXT_BYTES, "%.2f", v);
    }
}

void AppendArray(char** cursor, char** start, int32_t* capacity, ValueArray* array)
{
    TextCursor_Append(cursor, start, capacity, "{ ");
    // The mark alone cannot stop a cycle. With x = [5, x] and a fresh counter, x is marked 1 and
    // element 0 raises the counter to 2; the stamp then moves to 2 before element 1, so 1 < 2
    // passes and only the expanding list stops the descent.
    if (array && array->visitMark < s_conversion.currentStamp && !IsBeingExpanded(array)) {
        array->visitMark = s_conversion.visitCounter;
        s_conversion.expanding.push_back(array);
        for (int32_t r = 0; r < array->rowCount; ++r) {
            TextCursor_Append(cursor, start, capacity, "{ ");
            // Rows may grow while elements print (an object's toString can
            // write to the array), so the row is looked up each time.
            for (int32_t c = 0; c < array->rows[r].length; ++c) {
                if (c > 0) {
                    TextCursor_Append(cursor, start, capacity, ",");
                    // Without this, [a, a] with a = [7] would show the second a as empty braces,
                    // because its mark from element 0 would not be below the outermost stamp.
                    s_conversion.currentStamp = s_conversion.visitCounter;
                }
                RValue_AppendText(cursor, start, capacity, &array->rows[r].items[c]);
            }
            TextCursor_Append(cursor, start, capacity, " }, ");
        }
        s_conversion.expanding.pop_back();
    }
    TextCursor_Append(cursor, start, capacity, " }");
}

void AppendObject(char** cursor, char** start, int32_t* capacity, ZuObjectBase* object)
{
    if (!object) {
        TextCursor_Append(cursor, start, capacity, "null");
        return;
    }
    const CodeObjectHooks& hooks = Code_GetObjectHooks();
    if (!hooks.textVisitWord || !hooks.callToString) return;
    int32_t* visitMark = hooks.textVisitWord(object);
    // A repeated object adds nothing at all, where a repeated array still prints its braces.
    if (*visitMark >= s_conversion.currentStamp || IsBeingExpanded(object)) return;
    *visitMark = s_conversion.visitCounter;
    s_conversion.expanding.push_back(object);
    RValue result;
    result.v64 = 0;
    result.flags = 0;
    result.kind = VALUE_UNSET;
    hooks.callToString(&result, object);
    // The text may belong to result, so it is copied into the buffer before the release.
    if (const char* text = RValue_GetText(&result)) TextCursor_Append(cursor, start, capacity, text);
    RValue_Release(&result);
    s_conversion.expanding.pop_back();
}

} // namespace

void TextCursor_Append(char** cursor, char** start, int32_t* capacity, const char* text)
{
    if (!text) return;
    // Kept as an offset, since the reallocation can move the block and leave the old cursor
    // dangling.
    size_t used = *start ? (size_t)(*cursor - *start) : 0;
    size_t length = std::strlen(text);
    size_t need = used + length + 1;
    if (!*start || (size_t)*capacity < need) {
        // With no buffer and capacity 0, a two-character text needs 3 bytes and gets 4; at least
        // doubling keeps reallocations few for long texts.
        size_t grown = std::max((size_t)*capacity * 2, need + 1);
        *start = (char*)MM_Realloc(*start, grown);
        *capacity = (int32_t)grown;
        *cursor = *start + used;
    }
    std::memcpy(*cursor, text, length + 1);
    *cursor += length;
}

bool RValue_NumberText(const RValue* value, char* out)
{
    switch (RValue_Kind(value)) {
    case VALUE_REAL: FormatReal(out, value->val); return true;
    case VALUE_INT32: FormatInteger(out, value->v32); return true;
    case VALUE_INT64: FormatInteger(out, value->v64); return true;
    // Any nonzero value prints 1, even 0.3, which RValue_ToBool reads as false.
    case VALUE_BOOL: std::memcpy(out, value->val == 0.0 ? "0" : "1", 2); return true;
    default: return false;
    }
}

namespace {

// Out of line: its text buffer stays off the stack of nested conversions.
[[gnu::noinline]] void AppendNumber(char** cursor, char** start, int32_t* capacity, const RValue* value)
{
    char text[RVALUE_NUMBER_TEXT_BYTES];
    RValue_NumberText(value, text);
    TextCursor_Append(cursor, start, capacity, text);
}

} // namespace

void RValue_AppendText(char** cursor, char** start, int32_t* capacity, const RValue* value)
{
    ++s_conversion.visitCounter;
    if (s_conversion.depth == 0) s_conversion.currentStamp = s_conversion.visitCounter;
    ++s_conversion.depth;
    char text[64];
    switch (RValue_Kind(value)) {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL:
        AppendNumber(cursor, start, capacity, value);
        break;
    case VALUE_STRING:
        if (value->pStr) TextCursor_Append(cursor, start, capacity, value->pStr->Text());
        break;
    case VALUE_ARRAY:
        AppendArray(cursor, start, capacity, value->pArr);
        break;
    case VALUE_PTR:
        std::snprintf(text, sizeof(text), "%p", value->ptr);
        TextCursor_Append(cursor, start, capacity, text);
        break;
    case VALUE_UNDEFINED:
        TextCursor_Append(cursor, start, capacity, "undefined");
        break;
    case VALUE_OBJECT:
        AppendObject(cursor, start, capacity, value->pObj);
        break;
    case VALUE_UNSET:
        Error_Runtime("STRING argument is unset");
        break;
    default:
        break;
    }
    // The cases leave by break so that this line runs. A return among them would keep the depth
    // above 0, and later conversions would go on with an old stamp and print arrays marked since
    // then as empty.
    --s_conversion.depth;
}
