#include "Host/Host_LazyLibrary.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

std::mutex s_bindLock;
const LazyLibraryTable* s_missingFrom = nullptr;
const char* s_firstMissing = nullptr;

[[noreturn]] void Fail(const LazyLibraryTable* table, const char* what, const char* name)
{
    std::fprintf(stderr, "Cannot use %s: %s%s%s\n", table->soname, what, name ? " " : "", name ? name : "");
    std::fflush(stderr);
    std::abort();
}

// The slot of a function the library no longer has.
void MissingFunction()
{
    Fail(s_missingFrom, "a function the program calls is missing from it; the first it lacks is", s_firstMissing);
}

} // namespace

// The stand-ins' table, absent (null) from a program linked with the
// library itself.
extern "C" const LazyLibraryTable brantle_lazy_table __attribute__((weak));

extern "C" void Host_LazyLibraryBind(const LazyLibraryTable* table)
{
    std::lock_guard<std::mutex> lock(s_bindLock);
    // Bound already (by another thread, or a stand-in still on the way to
    // its slot): the slots lead to the library.
    static const LazyLibraryTable* s_bound = nullptr;
    if (s_bound == table) return;

    // The program exports none of the library's names, so the library binds
    // to its own definitions, and what it needs to the libraries it names.
    void* library = dlopen(table->soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) Fail(table, dlerror(), nullptr);
    // The variables before any function runs: the program's objects of the
    // library's classes point at the program's copies of their tables.
    for (uint64_t i = 0; i < table->variableCount; ++i) {
        const LazyLibraryVariable& variable = table->variables[i];
        const void* own = dlsym(library, variable.name);
        if (!own) Fail(table, "it lacks", variable.name);
        // A table of another size (a library of the same soname built from
        // other class definitions) would be copied short or read past its end.
        Dl_info info;
        ElfW(Sym)* symbol = nullptr;
        if (!dladdr1(own, &info, reinterpret_cast<void**>(&symbol), RTLD_DL_SYMENT) || !symbol ||
            symbol->st_size != variable.size)
            Fail(table, "it has another size for", variable.name);
        std::memcpy(variable.room, own, static_cast<size_t>(variable.size));
    }
    s_missingFrom = table;
    for (uint64_t i = 0; i < table->functionCount; ++i) {
        void* own = dlsym(library, table->functionNames[i]);
        if (!own && !s_firstMissing) s_firstMissing = table->functionNames[i];
        table->slots[i] = own ? own : reinterpret_cast<void*>(&MissingFunction);
    }
    s_bound = table;
}

void Host_OpenLazyLibraries()
{
    if (&brantle_lazy_table != nullptr) Host_LazyLibraryBind(&brantle_lazy_table);
}
