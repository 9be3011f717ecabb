#include "Host/Host_FileStamp.h"

#include <sys/stat.h>

bool Host_FileStampOf(const std::string& path, HostFileStamp* out)
{
    struct stat st{};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    out->device = uint64_t(st.st_dev);
    out->inode = uint64_t(st.st_ino);
    out->size = int64_t(st.st_size);
    // The record's time too: a write moves it, and a copy that sets the
    // content's time back cannot.
    out->contentSeconds = int64_t(st.st_mtim.tv_sec), out->contentNanoseconds = int64_t(st.st_mtim.tv_nsec);
    out->recordSeconds = int64_t(st.st_ctim.tv_sec), out->recordNanoseconds = int64_t(st.st_ctim.tv_nsec);
    return true;
}
