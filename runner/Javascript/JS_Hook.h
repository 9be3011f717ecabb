// What the hook builtins of compiled scripts do beyond the object model's
// own calls: the test-harness printers, hooking a try, ending a for-in walk.
#pragma once
#include <cstdint>
#include <string>

struct RValue;
class PropertyIterator;

// The text of a value as printed (a string's own text, unchanged).
std::string JS_PrintedText(const RValue* value);
// Prints text on the output console, as it is (no line end added).
void JS_PrintText(const std::string& text);
// Stops the game with text as its runtime error.
void JS_Fail(const std::string& text);
// Hooks a try at the current call depth; nothing outside a running script.
void JS_HookTry(int32_t catchOffset, int32_t finallyOffset);
// Ends a for-in walk: the iterator is gone.
void JS_EndPropertyWalk(PropertyIterator* iterator);
