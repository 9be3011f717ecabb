/*
 * Builds the type error message of the value operators: each operand is turned into text in a
 * block of its own, the message is reported, and the blocks are freed.
 */
#include "Code/Value_OperatorError.h"

#include "Code/ValueText.h"
#include "Debug/Error_Runtime.h"
#include "Platform/MemoryManager.h"

namespace {

// The value's text in a new memory-manager block (null when it has none).
char* TextOfValue(const RValue* value)
{
    char* start = nullptr;
    char* cursor = nullptr;
    int32_t capacity = 0;
    // The null start makes the append begin a new block, whose address comes back through start.
    RValue_AppendText(&cursor, &start, &capacity, value);
    return start;
}

} // namespace

void RValue_OperatorTypeError(const char* operatorText, const RValue* left, const RValue* right)
{
    char* leftText = TextOfValue(left);
    char* rightText = TextOfValue(right);
    Error_Runtime("invalid type for %s lhs=%s (type=%d), rhs=%s (type=%d)", operatorText,
        leftText ? leftText : "", (int)RValue_Kind(left), rightText ? rightText : "",
        (int)RValue_Kind(right));
    if (leftText) MemoryManager_Free(leftText);
    if (rightText) MemoryManager_Free(rightText);
}
