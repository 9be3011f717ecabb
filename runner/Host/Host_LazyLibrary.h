// A shared library a program links through stand-ins (cmake/lazy-library.py)
// instead of the library itself: the library, and the libraries it needs,
// are opened when one of its functions is first called, not at every start.
#pragma once
#include <cstddef>
#include <cstdint>

// The stand-ins' table, as the generated assembly lays it out.
struct LazyLibraryVariable {
    const char* name;
    void* room;   // the program's copy
    uint64_t size;
};
struct LazyLibraryTable {
    const char* soname;
    uint64_t functionCount;
    const char* const* functionNames;
    void** slots;
    uint64_t variableCount;
    const LazyLibraryVariable* variables;
};

// Called by a stand-in on its first call (from any thread): opens the
// library, copies its variables into the program's copies and points every
// slot at the library's function, once. A library that cannot be opened, or
// lacks a variable or has it in another size than when the program was
// built, ends the process with a message on standard error; so does a call of
// a function it lacks, when that function is called.
extern "C" void Host_LazyLibraryBind(const LazyLibraryTable* table);

// Opens the libraries the program links through stand-ins now, where it has
// any: objects of a library's classes made by the program's own (inline)
// code point at the program's copies of their tables, which are the
// library's only once it is open. Nothing happens in a program without
// stand-ins.
void Host_OpenLazyLibraries();
