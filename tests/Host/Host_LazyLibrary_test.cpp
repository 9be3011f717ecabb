// Binding a library reached through stand-ins, with a table laid out as the
// generated assembly lays it out, over the maths library.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>

#include "Host/Host_LazyLibrary.h"

namespace Host_LazyLibrary_test {

namespace {

void* NotBound()
{
    return nullptr;
}

} // namespace

TEST(HostLazyLibrary, BindingPointsEverySlotAtTheLibraryAndCopiesItsVariables)
{
    const char* names[] = {"cos", "no_such_function_here"};
    void* slots[] = {reinterpret_cast<void*>(&NotBound), reinterpret_cast<void*>(&NotBound)};
    int copy = -12345;
    const LazyLibraryVariable variables[] = {{"signgam", &copy, sizeof copy}};
    const LazyLibraryTable table{"libm.so.6", 2, names, slots, 1, variables};
    Host_LazyLibraryBind(&table);

    void* library = dlopen("libm.so.6", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(slots[0], dlsym(library, "cos"));
    EXPECT_EQ(reinterpret_cast<double (*)(double)>(slots[0])(0.0), 1.0);
    // A function the library lacks leads to the report, not to the stand-in.
    EXPECT_NE(slots[1], nullptr);
    EXPECT_NE(slots[1], reinterpret_cast<void*>(&NotBound));
    EXPECT_EQ(copy, *static_cast<int*>(dlsym(library, "signgam")));

    // Bound once: a second call changes nothing.
    slots[0] = reinterpret_cast<void*>(&NotBound);
    Host_LazyLibraryBind(&table);
    EXPECT_EQ(slots[0], reinterpret_cast<void*>(&NotBound));
    dlclose(library);
}

TEST(HostLazyLibraryDeathTest, ALibraryThatCannotBeOpenedEndsTheProcessNamingIt)
{
    const LazyLibraryTable table{"libbrantle_absent_library.so.9", 0, nullptr, nullptr, 0, nullptr};
    EXPECT_DEATH(Host_LazyLibraryBind(&table), "Cannot use libbrantle_absent_library\\.so\\.9");
}

TEST(HostLazyLibraryDeathTest, AVariableOfAnotherSizeThanTheProgramWasBuiltWithEndsTheProcess)
{
    // The program's room for the variable is larger than the library's own:
    // copying it would read past the library's variable.
    long long room = 0;
    const LazyLibraryVariable variables[] = {{"signgam", &room, sizeof room}};
    const LazyLibraryTable table{"libm.so.6", 0, nullptr, nullptr, 1, variables};
    EXPECT_DEATH(Host_LazyLibraryBind(&table), "another size for signgam");
}

} // namespace Host_LazyLibrary_test
