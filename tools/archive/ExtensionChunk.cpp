/*
 * Writes EXTN as three nested levels (packages, files, functions) that share one pattern. Slots
 * reserves a count and zeroed offset words; each present child is then written at the current end
 * of the chunk and its slot patched with that position.
 */
#include "archive/ExtensionChunk.h"

namespace archive {

namespace {

// count, then count offset slots patched as the records are written.
std::vector<size_t> Slots(CChunk& c, size_t count)
{
    c.U32(static_cast<uint32_t>(count));
    std::vector<size_t> slots;
    for (size_t i = 0; i < count; ++i) {
        // Taken before the placeholder goes in, so it is the place of the word that RefAt patches
        // later.
        slots.push_back(c.Size());
        c.U32(0);
    }
    return slots;
}

void WriteFunction(CChunk& c, const ExtensionFunctionDesc& f)
{
    c.String(f.scriptName).I32(f.id).I32(f.callKind).I32(f.returnType).String(f.externalName);
    c.U32(static_cast<uint32_t>(f.argumentTypes.size()));
    for (int32_t t : f.argumentTypes) c.I32(t);
}

void WriteFile(CChunk& c, const ExtensionFileDesc& file)
{
    c.String(file.fileName).String(file.finalName).String(file.initName).U32(file.kind);
    const std::vector<size_t> slots = Slots(c, file.functions.size());
    for (size_t k = 0; k < file.functions.size(); ++k) {
        // A hole keeps its 0 and still counts: with the middle one of three functions empty, the
        // table reads 3, A, 0, B.
        if (!file.functions[k]) continue;
        c.RefAt(slots[k], c.Here());
        WriteFunction(c, *file.functions[k]);
    }
}

void WritePackage(CChunk& c, const ExtensionPackageDesc& p)
{
    c.String(p.name).String(p.secondText).String(p.thirdText);
    const std::vector<size_t> slots = Slots(c, p.files.size());
    for (size_t k = 0; k < p.files.size(); ++k) {
        if (!p.files[k]) continue;
        c.RefAt(slots[k], c.Here());
        WriteFile(c, *p.files[k]);
    }
}

} // namespace

void WriteExtensions(CArchiveWriter& w, const std::vector<std::optional<ExtensionPackageDesc>>& packages)
{
    CChunk& c = w.Chunk("EXTN");
    const std::vector<size_t> slots = Slots(c, packages.size());
    for (size_t i = 0; i < packages.size(); ++i) {
        if (!packages[i]) continue;
        c.RefAt(slots[i], c.Here());
        WritePackage(c, *packages[i]);
    }
}

} // namespace archive
