// The package table and the binding tables of the extension functions,
// shared by the reader, the preparation and the calls.
#pragma once
#include <cstdint>
#include <vector>

class CExtensionFunction;
class CExtensionPackage;

// Binding kinds.
constexpr int32_t ExtensionBinding_Dll = 0;
constexpr int32_t ExtensionBinding_None = -1;

// One entry per function id from 0 to the largest bound id.
struct ExtensionBinding {
    int32_t dllId = -1;
    int32_t kind = ExtensionBinding_None;
    CExtensionFunction* function = nullptr;
};

std::vector<CExtensionPackage*>& ExtensionTable_Packages();
std::vector<ExtensionBinding>& ExtensionTable_Bindings();
// Deletes every package and empties the binding tables.
void ExtensionTable_Clear();
