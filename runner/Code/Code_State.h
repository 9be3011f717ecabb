// The code module's loose settings, counters and installed entries in one
// record the module owns. The VM reads most of them on its fast paths, so
// they are reached in line: g_Code inside the module, the accessors of each
// concern's header (MathEpsilon.h, JS_Number.h, VM.h, ...) outside it.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

class ZuObjectBase;

// Filled by failed reads and writes of array elements; callers clear
// `failed` before the operation and test it afterwards.
struct ArrayIndexError {
    bool failed;
    int32_t row;
    int32_t column;
    int32_t rowCount;   // 0 without an array
    int32_t rowLength;  // -1 when the row does not exist
};

// Extension functions (id - 500000): installed by the extension module;
// null makes calls give undefined.
using VMExtensionCall = void (*)(int32_t id, RValue* result, int32_t argc, RValue* arguments);
using CodePlainGetOwnProperty = void (*)(ZuObjectBase* object, RValue* out, const char* name);

// Stands for "no ordinary objects": the plain own-property hook while the
// object model installs none; no object has it as its hook.
void Code_NoOrdinaryObjects(ZuObjectBase* object, RValue* out, const char* name);

struct Code_State {
    // Settings a game changes; Code_ResetState puts them back.
    ArrayIndexError arrayIndexError{};
    // The tolerance of every tolerant comparison of numbers.
    double mathEpsilon = 1e-10;
    // Limit of a string built by repetition, in bytes.
    int64_t stringRepeatLimit = INT32_MAX - 1;
    // The builtin whose handler runs now (null while none runs).
    const char* currentBuiltinName = nullptr;

    // Set with the object-model environment (NaN) and put back to a real 0
    // when it is freed; the reset leaves it to that environment.
    RValue nanValue = {{0.0}, 0, VALUE_REAL};

    // Counters that caches compare with (the code generation, the builtin
    // table's version): they only move on, so the reset keeps them.
    uint32_t codeGeneration = 1;
    uint32_t builtinTableVersion = 1;
    // Function objects deleted so far: a method call site that keeps a
    // function's address (VMMethodSite) trusts it while this stays, since a
    // new function may later lie at the same address.
    uint32_t functionsFreed = 0;

    // Entries installed by the layers above at start-up; the reset keeps
    // them.
    VMExtensionCall extensionCall = nullptr;
    // The installed object hooks' plainGetOwnProperty; never null.
    CodePlainGetOwnProperty plainGetOwnProperty = &Code_NoOrdinaryObjects;
    // The deleter for compiled pattern data of regular-expression objects
    // (null: the data is not freed here).
    void (*patternFree)(void* data) = nullptr;

    // The global object (GlobalScriptObject.h) and whether the game uses the
    // script object model (ScriptObjectMode.h): each kept by its own
    // functions, so the reset leaves them.
    ZuObjectBase* globalObject = nullptr;
    bool scriptObjectMode = false;

    // The object whose own properties are still to be made, and what makes
    // them (ZuObjectBase_DeferFill); kept by those functions.
    ZuObjectBase* unfilledObject = nullptr;
    void (*fillObject)(ZuObjectBase* object) = nullptr;
};
extern constinit Code_State g_Code;

// Puts the settings back to their start values.
void Code_ResetState();
