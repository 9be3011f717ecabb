/*
 * Prints script values to the output console and turns the script call stack into an array of
 * texts. A string value is printed from its own storage, while another kind is first converted to
 * a new text that is freed after printing. Both ways end in one helper that splits long texts. The
 * call stack builtin walks the linked trace frames from the head and only reads them.
 */
#include "Function/Function_Debug.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Code/ValueArray.h"
#include "Code/Value_ToNewText.h"
#include "Debug/Console.h"
#include "Debug/Trace.h"
#include "Platform/MemoryManager.h"

namespace {

// Longer texts go out in pieces of this many bytes, the console formatting
// into a fixed block.
constexpr size_t kWholeLimit = 1024;
constexpr size_t kPiece = 1023;

void Print(const char* text)
{
    const size_t length = std::strlen(text);
    if (length <= kWholeLimit) {
        Console_Output()->Output("%s\n", text);
        return;
    }
    // Taking one off the length keeps the last piece from being empty: 2046 bytes give one full
    // piece and a last one of 1023, not two full pieces and nothing.
    const size_t pieces = (length - 1) / kPiece;
    // These pieces carry no line break, so the console shows one unbroken text; only the last
    // piece ends the line.
    for (size_t i = 0; i < pieces; ++i) Console_Output()->Output("%.*s", int(kPiece), text + i * kPiece);
    Console_Output()->Output("%s\n", text + pieces * kPiece);
}

} // namespace

void show_debug_message_direct(const RValue* value)
{
    if (RValue_Kind(value) == VALUE_STRING) {
        const char* text = RValue_GetText(value);
        Print(text ? text : "");
        return;
    }
    char* text = Value_ToNewText(value);
    Print(text ? text : "");
    MemoryManager_Free(text);
}

// Stays hand-written: it answers an array of the script call stack.
FUNCTION_BUILTIN(F_DebugGetCallstack)
{
    RValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->pArr = ValueArray_Create(result);
    int32_t k = 0;
    for (const TraceFrame* f = Trace_Head(); f; f = f->previous, ++k) {
        const char* name = f->name ? f->name : "";
        std::string text = name;
        if (f->line >= 0) {
            char line[16];
            std::snprintf(line, sizeof line, ":%lld", static_cast<long long>(f->line) + 1);
            text.append(line);
        }
        RValue entry;
        RValue_SetUndefined(&entry);
        RValue_SetString(&entry, text.c_str());
        ValueArray_SetElement(result, &entry, k);
        RValue_Release(&entry);
    }
    RValue zero;
    RValue_SetReal(&zero, 0.0);
    // k has moved past the last frame, so the closing 0 follows the texts: two frames fill 0 and 1
    // and the zero goes to 2. With no frames the array holds just the zero.
    ValueArray_SetElement(result, &zero, k);
}
