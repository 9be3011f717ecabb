/*
 * Ownership of the package tree: a package deletes its files, and a file its functions and
 * constants, so deleting a package releases everything below it. Raw pointers into the tree die
 * with it.
 */
#include "Extension/Extension_Package.h"

#include <cstdlib>

namespace {

// Resizes an owning list from its end, keeping the entries that stay. A negative count empties it.
template <typename T>
void SetCount(std::vector<T*>& list, int32_t count, bool create)
{
    if (count < 0) count = 0;
    while (list.size() > size_t(count)) {
        delete list.back();
        list.pop_back();
    }
    while (list.size() < size_t(count)) list.push_back(create ? new T() : nullptr);
}

void DeleteAll(auto& list)
{
    for (auto* entry : list) delete entry;
    list.clear();
}

} // namespace

CExtensionFile::~CExtensionFile()
{
    DeleteAll(functions);
    DeleteAll(constants);
}

void CExtensionFile::SetFunctionCount(int32_t count)
{
    SetCount(functions, count, true);
}

void CExtensionFile::SetConstantCount(int32_t count)
{
    SetCount(constants, count, true);
}

// The placeholder name runs from temp0 to temp998 and may repeat; ReadPackage overwrites it.
CExtensionPackage::CExtensionPackage() : name("temp" + std::to_string(std::rand() % 999)) {}

CExtensionPackage::~CExtensionPackage()
{
    DeleteAll(files);
}

void CExtensionPackage::SetFileCount(int32_t count)
{
    SetCount(files, count, true);
}

CExtensionFunction* CExtensionPackage::FindFunction(const char* scriptName) const
{
    if (!scriptName) return nullptr;
    for (const CExtensionFile* file : files)
        if (file)
            for (CExtensionFunction* f : file->functions)
                if (f && f->scriptName == scriptName) return f;
    return nullptr;
}
