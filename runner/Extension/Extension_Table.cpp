/*
 * Holds the one package table and binding table that reading, preparation and calls share. The
 * accessors return references to the live vectors, so callers change them in place.
 */
#include "Extension/Extension_Table.h"

#include "Extension/Extension.h"
#include "Extension/Extension_Package.h"

namespace {

// The game's extension packages, and the bindings of their functions.
struct ExtensionTable_State {
    std::vector<CExtensionPackage*> packages;
    std::vector<ExtensionBinding> bindings;
};

ExtensionTable_State s_table;

} // namespace

std::vector<CExtensionPackage*>& ExtensionTable_Packages()
{
    return s_table.packages;
}

std::vector<ExtensionBinding>& ExtensionTable_Bindings()
{
    return s_table.bindings;
}

void ExtensionTable_Clear()
{
    // Bindings point at functions owned by the packages, so they go before those are deleted.
    s_table.bindings.clear();
    for (CExtensionPackage* p : s_table.packages) delete p;
    s_table.packages.clear();
}

int32_t Extension_PackageCount()
{
    return int32_t(s_table.packages.size());
}

CExtensionPackage* Extension_GetPackage(int32_t index)
{
    // Null means either an index out of range or an empty slot.
    return index >= 0 && size_t(index) < s_table.packages.size() ? s_table.packages[size_t(index)] : nullptr;
}
