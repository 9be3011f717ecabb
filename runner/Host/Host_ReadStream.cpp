/*
 * Wraps a C file handle as a read stream. Host_OpenReadStream hands the opened file to the stream,
 * whose destructor closes it; the caller owns the returned object and must delete it.
 */
#include <cstdio>

#include "Host/Host_FileSystem.h"
#include "Host/Host_ReadStream.h"

namespace {
class CFileReadStream final : public IHostReadStream {
public:
    explicit CFileReadStream(FILE* file) : m_file(file) {}
    ~CFileReadStream() override { std::fclose(m_file); }
    size_t Read(void* destination, size_t bytes) override { return std::fread(destination, 1, bytes, m_file); }
    int Seek(int64_t offset, int origin) override
    {
        // An unknown origin becomes -1 and is refused before the file position is touched.
        int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : -1;
        if (whence < 0) return -1;
        return fseeko(m_file, static_cast<off_t>(offset), whence) == 0 ? 0 : -1;
    }
    int64_t Tell() override { return static_cast<int64_t>(ftello(m_file)); }

private:
    FILE* m_file;
};
} // namespace

IHostReadStream* Host_OpenReadStream(const std::string& path)
{
    FILE* file = Host_OpenFile(path, "rb");
    return file ? new CFileReadStream(file) : nullptr;
}
