// Starting programs, opening documents and deleting folder trees, against
// real programs and a real temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "IO/Directory.h"
#include "IO/Process.h"

namespace Process_test {

namespace fs = std::filesystem;

namespace {

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::path(::testing::TempDir()) / ("brantle_process_" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_root, ec);
    }
    static std::string Read(const fs::path& p)
    {
        std::ifstream f(p);
        std::string s;
        std::getline(f, s);
        return s;
    }
    fs::path m_root;
};

} // namespace

TEST_F(ProcessTest, StartsInTheFolderAndWaitsOnlyForFlagOne)
{
    EXPECT_FALSE(Process_Execute(nullptr, "x", nullptr, 1));
    EXPECT_FALSE(Process_Execute("brantle-no-such-program", nullptr, nullptr, 1));
    EXPECT_FALSE(Process_Execute("true", nullptr, (m_root / "missing").c_str(), 1));

    // Waiting: the program has run in the folder by the time the call returns,
    // and an exit code of 3 (or 259) does not keep the wait going.
    ASSERT_TRUE(Process_Execute("sh", "-c \"pwd > where.txt; exit 3\"", m_root.c_str(), 1));
    EXPECT_EQ(Read(m_root / "where.txt"), fs::canonical(m_root).string());
    ASSERT_TRUE(Process_Execute("sh", "-c \"exit 259\"", m_root.c_str(), 257));

    // Flag 2 does not wait: this program marks "done" only when "go" appears
    // within 20 s, and "go" is made after the call returns; a waiting call
    // would let it give up first.
    ASSERT_TRUE(Process_Execute(
        "sh", "-c \"for i in $(seq 400); do if [ -e go ]; then touch done; exit; fi; sleep 0.05; done\"",
        m_root.c_str(), 2));
    std::ofstream(m_root / "go").put('1');
    for (int i = 0; i < 800 && !fs::exists(m_root / "done"); ++i) usleep(50000);
    EXPECT_TRUE(fs::exists(m_root / "done"));
}

TEST_F(ProcessTest, ShellOpenRefusesAFileThatIsNotThere)
{
    EXPECT_FALSE(IO_ShellOpen("no-such-document.txt", nullptr, m_root.c_str()));
    EXPECT_FALSE(IO_ShellOpen((m_root / "absent.pdf").c_str(), nullptr, nullptr));
    EXPECT_FALSE(IO_ShellOpen("", nullptr, nullptr));
}

TEST_F(ProcessTest, TreeDeletionRemovesReadOnlyFilesAndLinksWithoutFollowingThem)
{
    const fs::path tree = m_root / "tree";
    const fs::path outside = m_root / "outside";
    fs::create_directories(tree / "sub" / "deeper");
    fs::create_directories(outside);
    std::ofstream(outside / "keep.txt") << "kept";
    std::ofstream(tree / "locked.txt") << "x";
    fs::permissions(tree / "locked.txt", fs::perms::owner_read, fs::perm_options::replace);
    std::ofstream(tree / "sub" / "deeper" / "a.txt") << "a";
    fs::create_directory_symlink(outside, tree / "sub" / "link");
    fs::create_symlink(outside / "keep.txt", tree / "file_link");

    EXPECT_TRUE(Directory_DeleteUtf8(tree.c_str()));
    EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
    EXPECT_EQ(Read(outside / "keep.txt"), "kept");

    // A file is not a folder: it stays, and the call says so.
    std::ofstream(m_root / "plain.txt") << "p";
    EXPECT_FALSE(Directory_DeleteUtf8((m_root / "plain.txt").c_str()));
    EXPECT_TRUE(fs::exists(m_root / "plain.txt"));
    // A link named as the folder goes, its target stays.
    fs::create_directory_symlink(outside, m_root / "to_outside");
    EXPECT_TRUE(Directory_DeleteUtf8((m_root / "to_outside").c_str()));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
}

}  // namespace Process_test
