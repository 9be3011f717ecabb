/*
 * Unpacks a zip archive, held whole in memory, into files of the save area through the host's
 * libzip functions. Zip_ExtractAll opens the archive over that memory and hands each named entry
 * to ExtractEntry, which cleans the name, reads the entry into a block and writes it out. An entry
 * that cannot be unpacked is passed over and the next one is tried, so a single bad entry does not
 * stop the rest.
 */
#include "Run/Zip_Extract.h"

#include <cstdio>
#include <cstdint>
#include <cstring>

#include "Debug/Console.h"
#include "Host/Host_Zip.h"
#include "IO/LoadSave.h"
#include "Platform/MemoryManager.h"

namespace {

// An entry claiming more than this is not unpacked: its size comes from the
// archive and a damaged one must not make us allocate without bound.
constexpr uint64_t kMaxEntrySize = uint64_t(256) << 20;

// Opens the archive over data without copying it or taking it over (the 0 passed to
// source_buffer_create), so the caller must keep data alive until the archive is closed. Returns
// null on failure.
zip_t* OpenArchive(const HostZipApi& z, const void* data, size_t length)
{
    zip_error_t error;
    z.error_init(&error);
    zip_source_t* source = z.source_buffer_create(data, length, 0, &error);
    zip_t* archive = source ? z.open_from_source(source, 0, &error) : nullptr;
    // The archive takes over the source only when the open succeeds; after a failure it is still
    // ours to free.
    if (source && !archive) z.source_free(source);
    z.error_fini(&error);
    return archive;
}

void ExtractEntry(const HostZipApi& z, zip_t* archive, zip_uint64_t index, const char* name,
                  const std::string& folder)
{
    zip_stat_t st;
    z.stat_init(&st);
    // The size counts only when its valid bit is set. Entries of size 0, such as folders, end here
    // without a message.
    if (z.stat_index(archive, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size == 0) return;
    if (st.size > kMaxEntrySize) {
        Console_Output()->Output("UNZIP: entry %s is too large to unpack\n", name);
        return;
    }
    // A refused folder takes no files.
    if (folder.empty()) {
        Console_Output()->Output("UNZIP: Failed to write compressed file entry :o\n");
        return;
    }
    const std::string safe = Zip_SafeEntryName(name);
    if (safe.empty()) {
        Console_Output()->Output("UNZIP: entry %s has no name inside the folder; skipped\n", name);
        return;
    }
    if (safe != name) Console_Output()->Output("UNZIP: entry %s is unpacked as %s\n", name, safe.c_str());

    // Opened by index rather than looked up by name: two names that differ
    // only in case are two files here, and each must unpack its own bytes.
    zip_file_t* entry = z.fopen_index(archive, index, 0);
    if (!entry) {
        Console_Output()->Output("UNZIP: Failed to write compressed file entry :o\n");
        return;
    }
    const size_t size = size_t(st.size);
    auto* block = static_cast<uint8_t*>(MM_Alloc(size, true));
    size_t done = 0;
    while (done < size) {
        const zip_int64_t want = zip_int64_t(size - done);
        const zip_int64_t got = z.fread(entry, block + done, zip_uint64_t(want));
        // A short read is logged and the loop goes on from done; a read of 0 or an error ends it.
        if (got < want) Console_Output()->Output("read underflow detected\n");
        if (got <= 0) break;
        done += size_t(got);
    }
    z.fclose(entry);
    char path[1024];
    std::snprintf(path, sizeof path, "%s/%s", folder.c_str(), safe.c_str());
    if (!LoadSave_WriteSaveFile(path, block, size))
        Console_Output()->Output("UNZIP: Failed to write compressed file entry :o\n");
    MemoryManager_Free(block);
}

} // namespace

// Drops ".." instead of resolving it: "/a/../b//c.txt" becomes "a/b/c.txt". A null name, or one
// such as "../", gives "", which ExtractEntry skips.
std::string Zip_SafeEntryName(const char* name)
{
    std::string out;
    const char* p = name ? name : "";
    while (*p) {
        const char* end = std::strchr(p, '/');
        const size_t n = end ? size_t(end - p) : std::strlen(p);
        const bool skip = n == 0 || (n == 1 && p[0] == '.') || (n == 2 && p[0] == '.' && p[1] == '.');
        if (!skip) {
            if (!out.empty()) out += '/';
            out.append(p, n);
        }
        p += n;
        // Steps over one slash only; a second one then shows up as an empty part and is dropped.
        if (*p == '/') ++p;
    }
    return out;
}

int Zip_ExtractAll(const std::string& archivePath, const std::string& folder, int nameCount, int slotSize,
                   char* names)
{
    size_t length = 0;
    const HostZipApi* z = Host_Zip();
    if (!z) {
        Console_Output()->Output("Unable to open %s for decompression: the zip library (libzip.so.4) cannot be loaded\n",
                                archivePath.c_str());
        return 0;
    }
    void* data = LoadSave_ReadWholeFile(archivePath, &length);
    zip_t* archive = data ? OpenArchive(*z, data, length) : nullptr;
    if (!archive) {
        Console_Output()->Output("Unable to open %s for decompression\n", archivePath.c_str());
        if (data) MemoryManager_Free(data);
        return 0;
    }
    const zip_int64_t count = z->get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = z->get_name(archive, zip_uint64_t(i), ZIP_FL_UNCHANGED);
        if (!name) continue;
        // Slot i starts at byte i * slotSize, so entry 2 with slots of 256 bytes goes to byte 512.
        // A longer text is cut to fit its slot, with the ending zero kept.
        if (i < nameCount && names && slotSize > 0)
            std::snprintf(names + size_t(i) * size_t(slotSize), size_t(slotSize), "%s/%s", folder.c_str(), name);
        ExtractEntry(*z, archive, zip_uint64_t(i), name, folder);
    }
    z->close(archive);
    // Only after the close, since the archive reads from this memory.
    MemoryManager_Free(data);
    return count > INT32_MAX ? INT32_MAX : int(count);
}
