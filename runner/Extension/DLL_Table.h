// Functions of shared libraries defined by scripts at run time (and by the
// extension packages at preparation): each has an id, its index in the
// table, through which scripts call it with values converted to native
// arguments and back.
#pragma once
#include <cstdint>
#include <string>

#include "Code/RValue.h"

struct HostLibrary;
struct DllCallForm;

constexpr int32_t DLL_MaxArguments = 16;
// Argument kinds arrays carry one entry more than the largest count.
constexpr int32_t DLL_KindSlots = DLL_MaxArguments + 1;

struct DllFunctionRecord {
    std::string libraryName;  // the resolved name the library was loaded by
    HostLibrary* library;     // null once external_free released it
    std::string functionName;
    void* entry;
    int32_t decorated;        // found under the decorated name "_name@bytes"
    int32_t argumentCount;
    int32_t argumentKinds[DLL_MaxArguments];  // 1 string, 0 real
    int32_t resultIsString;
    DllCallForm* callForm;
};

// Defines a function: the library is looked up (the save area, then the
// bundle area, then the system's search; a ".dll" name also as ".so"),
// loaded once for all its functions, and the function found by its name.
// callType is carried but not used. Returns the new id, or -1 after the
// console line of a refused signature or an unloadable library.
int32_t DLL_Define(const char* library, const char* function, int32_t callType, int32_t argumentCount,
                   const int32_t* kinds, bool resultIsString);

// Calls function id with count values; the result is real 0 when the id is
// unknown, the count differs from the definition, the library was released
// or external calls are switched off.
void ExternalCall_Invoke(int32_t id, int32_t count, const RValue* values, RValue* result);

// Releases the library of every function defined with exactly that library
// name (as resolved); their ids stay and answer real 0 from then on.
void DLL_Free(const char* library);

// The number of defined functions; the record of an id, or null.
int32_t DllFunctionTable_Count();
const DllFunctionRecord* DllFunctionTable_Get(int32_t id);
// Only 0 is meaningful: frees every record (process exit). Libraries stay
// loaded until the process ends.
void DllFunctionTable_SetLength(int32_t length);
