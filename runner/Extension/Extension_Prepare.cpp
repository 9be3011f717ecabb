/*
 * Binds extension functions to the DLL call table and routes later calls by id. Extension_Prepare
 * drops the excluded package, hands out constants, sizes the binding table to the largest usable
 * id and then defines each function. Afterwards a name is turned into an id by
 * Extension_FindFunction, and the id indexes the bindings to reach ExternalCall_Invoke.
 * Extension_Load has to fill the package table first.
 */
#include <algorithm>
#include <cstring>

#include "Code/Builtin_Table.h"
#include "Extension/DLL_Table.h"
#include "Extension/Extension.h"
#include "Extension/Extension_Functions.h"
#include "Extension/Extension_Package.h"
#include "Extension/Extension_Table.h"

namespace {

// A package of this name is never bound, found or initialised.
constexpr const char* kDroppedPackage = "ZunderGames";
// Call kind that declares the caller-cleans convention.
constexpr int32_t kCallKindCdecl = 12;
// Ids index the binding tables; an archive's id beyond this (or below 0)
// would only make them huge, and such a function is left out.
constexpr int32_t kMaxFunctionId = 1 << 20;

bool Bindable(const CExtensionFunction* f)
{
    return f->id >= 0 && f->id <= kMaxFunctionId;
}

template <typename F>
void ForEachFunction(F&& visit)
{
    for (CExtensionPackage* package : ExtensionTable_Packages()) {
        if (!package) continue;
        for (CExtensionFile* file : package->files) {
            if (!file) continue;
            for (CExtensionFunction* f : file->functions)
                if (f) visit(package, file, f);
        }
    }
}

// When two functions share an id, the later one in table order replaces the earlier binding.
void Bind(CExtensionFile* file, CExtensionFunction* f)
{
    if (!Bindable(f)) return;
    std::vector<ExtensionBinding>& bindings = ExtensionTable_Bindings();
    ExtensionBinding& entry = bindings[size_t(f->id)];
    entry.function = f;
    int32_t kinds[DLL_KindSlots] = {};
    // Only type 1 counts as a string; the default type 2 becomes 0, a real. The extra last slot
    // stays 0.
    for (int32_t i = 0; i < DLL_MaxArguments; ++i) kinds[i] = f->GetArgumentType(i) == 1 ? 1 : 0;
    entry.dllId = DLL_Define(file->fileName.c_str(), f->externalName.c_str(), f->callKind == kCallKindCdecl ? 0 : 1,
                             f->argumentCount, kinds, f->returnType == 1);
    // Set even when DLL_Define returned -1, so the id still counts as bound.
    entry.kind = ExtensionBinding_Dll;
}

} // namespace

bool Extension_Prepare()
{
    std::vector<CExtensionPackage*>& packages = ExtensionTable_Packages();
    // Iterates by reference so that a dropped package leaves a null slot and the other packages
    // keep their indexes.
    for (CExtensionPackage*& package : packages) {
        if (!package) continue;
        if (package->name == kDroppedPackage) {
            delete package;
            package = nullptr;
            continue;
        }
        for (CExtensionFile* file : package->files)
            if (file)
                for (CExtensionConstant* c : file->constants)
                    if (c) Extension_AddConstant(c->name.c_str(), c->value.c_str());
    }
    // Starting at 0 gives the table at least one entry. With ids 3 and 7 it gets 8 entries, and
    // the six unused ones keep the kind ExtensionBinding_None.
    int32_t largest = 0;
    ForEachFunction([&](CExtensionPackage*, CExtensionFile*, CExtensionFunction* f) {
        if (Bindable(f)) largest = std::max(largest, f->id);
    });
    std::vector<ExtensionBinding>& bindings = ExtensionTable_Bindings();
    // Must come before the second pass, since Bind indexes the table without a check. It also
    // wipes the bindings of an earlier preparation.
    bindings.assign(size_t(largest) + 1, ExtensionBinding{});
    ForEachFunction([&](CExtensionPackage* package, CExtensionFile* file, CExtensionFunction* f) {
        f->package = package;
        Bind(file, f);
    });
    return true;
}

int32_t Extension_FindFunction(const char* name)
{
    if (!name) return -1;
    for (const CExtensionPackage* package : ExtensionTable_Packages()) {
        // The name test matters for a lookup made before Extension_Prepare has deleted that
        // package.
        if (!package || package->name == kDroppedPackage) continue;
        const CExtensionFunction* f = package->FindFunction(name);
        // An unusable id makes the search go on with the next package.
        if (f && Bindable(f)) return f->id;
    }
    return -1;
}

bool Extension_CallFunction(int32_t id, int32_t count, const RValue* values, RValue* result)
{
    const std::vector<ExtensionBinding>& bindings = ExtensionTable_Bindings();
    if (id < 0 || size_t(id) >= bindings.size()) return false;
    const ExtensionBinding& entry = bindings[size_t(id)];
    // Rejects ids that fall in the gaps between bound ones.
    if (entry.kind != ExtensionBinding_Dll) return false;
    ExternalCall_Invoke(entry.dllId, count, values, result);
    return true;
}

bool Extension_CallById(int32_t functionId, int32_t count, const RValue* values, RValue* result)
{
    // An id below the base becomes negative and is refused by the range check in
    // Extension_CallFunction.
    return Extension_CallFunction(functionId - FUNCTION_ID_EXTENSION_BASE, count, values, result);
}

void Extension_CallFromVM(int32_t id, RValue* result, int32_t count, RValue* values)
{
    // The return value is dropped: for an unbound id the caller sees its result unchanged.
    Extension_CallFunction(id, count, values, result);
}
