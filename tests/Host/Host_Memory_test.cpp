// The resident pages of a file's mapping given back: the bytes read the same
// afterwards (from the file), and a page written since it was mapped keeps
// what was written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Host/Host_MappedFile.h"
#include "Host/Host_Memory.h"

namespace Host_Memory_test {

TEST(HostMemory, FilePagesGivenBackReadTheSameAndKeepWhatWasWritten)
{
    namespace fs = std::filesystem;
    const fs::path path = fs::temp_directory_path() / ("brantle_file_pages_" + std::to_string(::getpid()));
    std::vector<char> bytes(64 * 1024 + 123);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 + i / 4096);
    {
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    HostMappedFile file;
    ASSERT_TRUE(Host_MapFile(path.string(), &file));
    ASSERT_EQ(file.length, bytes.size());
    unsigned sum = 0;
    for (size_t i = 0; i < file.length; ++i) sum += file.data[i];
    EXPECT_GT(sum, 0u);
    file.data[5000] = 0xAB;

    Host_ReleaseFilePages(file.data, file.length);
    Host_ReleaseFilePages(file.data + 1, 10);  // inside one page: nothing to give back
    Host_ReleaseFilePages(nullptr, 100);
    for (size_t i = 0; i < file.length; ++i) {
        const uint8_t want = i == 5000 ? 0xAB : uint8_t(bytes[i]);
        ASSERT_EQ(file.data[i], want) << "byte " << i;
    }
    Host_UnmapFile(&file);
    fs::remove(path);
}

TEST(HostMemory, OnlyTheProgramsConstantDataIsProgramConstant)
{
    static const char kLiteralTable[] = "a constant of the program";
    char onStack[8] = "stack";
    std::string onHeap(64, 'h');
    static char writable[8] = "data";
    EXPECT_TRUE(Host_IsProgramConstant("a literal"));
    EXPECT_TRUE(Host_IsProgramConstant(kLiteralTable));
    EXPECT_FALSE(Host_IsProgramConstant(onStack));
    EXPECT_FALSE(Host_IsProgramConstant(onHeap.data()));
    EXPECT_FALSE(Host_IsProgramConstant(writable));
    EXPECT_FALSE(Host_IsProgramConstant(nullptr));
}

} // namespace Host_Memory_test
