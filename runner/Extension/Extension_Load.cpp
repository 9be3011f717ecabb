/*
 * Turns an EXTN chunk into the package table by walking offset lists downwards: chunk to package,
 * package to file, file to function. Each level reads its count and checks that its offset list
 * fits before it sizes anything, then hands each non-zero offset to the level below. Any failed
 * read stops the whole walk, with the packages stored so far still owned by the table.
 */
#include <string>
#include <vector>

#include "Archive/ArchiveReader.h"
#include "Extension/Extension.h"
#include "Extension/Extension_Package.h"
#include "Extension/Extension_Table.h"

namespace {

constexpr int32_t kMaxTypesKept = 16;

bool ReadFunction(const CArchiveReader& a, uint32_t at, CExtensionFunction* f)
{
    uint32_t nameAt = 0, externalAt = 0, count = 0;
    int32_t id = 0, callKind = 0, returnType = 0;
    if (!a.U32(at, &nameAt) || !a.I32(at + 4, &id) || !a.I32(at + 8, &callKind) || !a.I32(at + 12, &returnType) ||
        !a.U32(at + 16, &externalAt) || !a.U32(at + 20, &count))
        return false;
    f->scriptName = a.StringOrEmpty(nameAt);
    f->id = id;
    f->callKind = callKind;
    f->returnType = returnType;
    f->externalName = a.StringOrEmpty(externalAt);
    f->argumentCount = int32_t(count);
    // argumentCount keeps the full count while at most 16 types are stored: a count of 20 fills
    // all 16 entries and GetArgumentType answers 2 for the rest.
    const uint32_t kept = count < uint32_t(kMaxTypesKept) ? count : uint32_t(kMaxTypesKept);
    for (uint32_t i = 0; i < kept; ++i)
        if (!a.I32(at + 24 + size_t(i) * 4, &f->argumentTypes[i])) return false;
    return true;
}

bool ReadFile(const CArchiveReader& a, uint32_t at, CExtensionFile* file)
{
    uint32_t nameAt = 0, finalAt = 0, initAt = 0, kind = 0, count = 0;
    if (!a.U32(at, &nameAt) || !a.U32(at + 4, &finalAt) || !a.U32(at + 8, &initAt) || !a.U32(at + 12, &kind) ||
        !a.U32(at + 16, &count) || !a.Has(at + 20, size_t(count) * 4) || !Archive_ClaimCopy(size_t(count) * 4))
        return false;
    file->fileName = a.StringOrEmpty(nameAt);
    file->finalName = a.StringOrEmpty(finalAt);
    file->initName = a.StringOrEmpty(initAt);
    file->kind = int32_t(kind);
    // Allocates one object per entry, so the count has to pass the range check above first.
    file->SetFunctionCount(int32_t(count));
    for (uint32_t k = 0; k < count; ++k) {
        uint32_t record = 0;
        a.U32(at + 20 + size_t(k) * 4, &record);
        // The entry made by SetFunctionCount has id 0, which is bindable; left in place, it would
        // claim slot 0 of the binding table.
        if (record == 0) {
            // No record to read: the function takes no part in binding.
            delete file->functions[k];
            file->functions[k] = nullptr;
            continue;
        }
        if (!ReadFunction(a, record, file->functions[k])) return false;
    }
    return true;
}

bool ReadPackage(const CArchiveReader& a, uint32_t at, CExtensionPackage* package)
{
    uint32_t nameAt = 0, secondAt = 0, thirdAt = 0, count = 0;
    if (!a.U32(at, &nameAt) || !a.U32(at + 4, &secondAt) || !a.U32(at + 8, &thirdAt) || !a.U32(at + 12, &count) ||
        !a.Has(at + 16, size_t(count) * 4) || !Archive_ClaimCopy(size_t(count) * 4))
        return false;
    package->name = a.StringOrEmpty(nameAt);
    package->secondText = a.StringOrEmpty(secondAt);
    package->thirdText = a.StringOrEmpty(thirdAt);
    package->SetFileCount(int32_t(count));
    for (uint32_t k = 0; k < count; ++k) {
        uint32_t record = 0;
        a.U32(at + 16 + size_t(k) * 4, &record);
        if (record == 0) continue;  // the file stays at its defaults
        if (!ReadFile(a, record, package->files[k])) return false;
    }
    return true;
}

} // namespace

bool Extension_Load(const uint8_t* chunk, size_t size)
{
    const CArchiveReader& a = Archive_Current();
    if (!chunk || !a.Contains(chunk)) return false;
    const size_t at = a.OffsetOf(chunk);
    uint32_t count = 0;
    // Dividing the size avoids overflow in count * 4: a 12-byte chunk has room for (12 - 4) / 4 =
    // 2 offsets, so a count of 3 is refused. The old table is still intact here.
    if (size < 4 || !a.U32(at, &count) || size_t(count) > (size - 4) / 4) return false;
    std::vector<CExtensionPackage*>& table = ExtensionTable_Packages();
    ExtensionTable_Clear();
    table.assign(count, nullptr);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t record = 0;
        a.U32(at + 4 + size_t(i) * 4, &record);
        if (record == 0) continue;
        // Stored before it is read, so a package that fails halfway is still freed by
        // ExtensionTable_Clear.
        table[i] = new CExtensionPackage();
        if (!ReadPackage(a, record, table[i])) return false;
    }
    return true;
}
