/*
 * Gives the hook builtins small helpers that turn values into text, print it or raise it as a
 * runtime error, hook a try and delete a for-in iterator.
 */
#include "Javascript/JS_Hook.h"

#include "Code/RValue.h"
#include "Code/VM_Try.h"
#include "Code/Value_ToNewText.h"
#include "Debug/Console.h"
#include "Debug/Error_Runtime.h"
#include "Javascript/JS_PropertyIterator.h"
#include "Platform/MemoryManager.h"

std::string JS_PrintedText(const RValue* value)
{
    if (const char* text = RValue_GetText(value)) return text;
    // Other kinds get a newly allocated text, which is copied and then freed.
    char* text = Value_ToNewText(value);
    std::string s = text ? text : "";
    MemoryManager_Free(text);
    return s;
}

void JS_PrintText(const std::string& text)
{
    // The text is passed as an argument, so percent signs in it are printed and not read as a
    // format.
    Console_Output()->Output("%s", text.c_str());
}

void JS_Fail(const std::string& text)
{
    Error_Runtime("%s", text.c_str());
}

void JS_HookTry(int32_t catchOffset, int32_t finallyOffset)
{
    VM_TryHook(catchOffset, finallyOffset);
}

void JS_EndPropertyWalk(PropertyIterator* iterator)
{
    delete iterator;
}
