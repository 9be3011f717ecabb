#include "Extension/Extension_Table.h"

#include "Extension/Extension.h"
#include "Extension/Extension_Package.h"

namespace {

std::vector<CExtensionPackage*> s_packages;
std::vector<ExtensionBinding> s_bindings;

} // namespace

std::vector<CExtensionPackage*>& ExtensionTable_Packages()
{
    return s_packages;
}

std::vector<ExtensionBinding>& ExtensionTable_Bindings()
{
    return s_bindings;
}

void ExtensionTable_Clear()
{
    s_bindings.clear();
    for (CExtensionPackage* p : s_packages) delete p;
    s_packages.clear();
}

int32_t Extension_PackageCount()
{
    return int32_t(s_packages.size());
}

CExtensionPackage* Extension_GetPackage(int32_t index)
{
    return index >= 0 && size_t(index) < s_packages.size() ? s_packages[size_t(index)] : nullptr;
}
