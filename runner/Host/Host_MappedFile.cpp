/*
 * Maps a whole regular file into memory and unmaps it again; a failed call leaves the result
 * empty.
 */
#include "Host/Host_MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

bool Host_MapFile(const std::string& path, HostMappedFile* out)
{
    *out = HostMappedFile{};
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st{};
    void* data = MAP_FAILED;
    // An empty file is left out because mmap refuses a length of zero.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        data = mmap(nullptr, size_t(st.st_size), PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
    // The mapping outlives the descriptor.
    close(fd);
    if (data == MAP_FAILED) return false;
    out->data = static_cast<uint8_t*>(data);
    out->length = size_t(st.st_size);
    return true;
}

void Host_UnmapFile(HostMappedFile* file)
{
    if (file->data) munmap(file->data, file->length);
    *file = HostMappedFile{};
}
