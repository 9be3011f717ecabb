#include "Host/Host_FileWrite.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

bool Host_WriteFile(const std::string& path, const void* data, size_t size)
{
    std::filesystem::path target(path);
    if (target.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(target.parent_path(), error);
        if (error) return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}
