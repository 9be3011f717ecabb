// Every builtin that writes a named file in the save area maps the name the
// same way: one table of names, accepted or refused alike by all four.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <string>

#include "Buffer/Buffer_Table.h"
#include "DataStructures/DataStructures.h"
#include "Function/Function_Groups.h"
#include "Host/Host_Process.h"
#include "IO/FileAreaFixture.h"

namespace {

namespace fs = std::filesystem;
using vt::Str;

class SaveNames : public fa::FileAreaTest {
protected:
    void SetUp() override
    {
        fa::FileAreaTest::SetUp();
        Function_Data_Structures_Register();
        Buffer_RegisterBuiltins();
    }
    void TearDown() override
    {
        Buffer_DeleteAll();
        DataStructures_FreeAll();
        fa::FileAreaTest::TearDown();
    }
};

} // namespace

TEST_F(SaveNames, AllWritersAcceptAndRefuseTheSameNames)
{
    const std::string inSave = (save / "abs.dat").string();
    const std::string outside = (root / "outside.dat").string();
    const struct {
        std::string name;
        fs::path written; // relative to the save area; empty: refused
    } names[] = {
        {"plain.dat", "plain.dat"},
        {"sub/deeper/n.dat", "sub/deeper/n.dat"},
        {"sub\\back.dat", "sub/back.dat"},
        {"sub/../folded.dat", "folded.dat"}, // stays in the game's folder: mapped
        {inSave, "abs.dat"},                 // already in the save area
        {"../outside.dat", ""},
        {"a/../../outside.dat", ""},
        {outside, ""},
        {"", ""},
    };
    const std::pair<const char*, std::function<void(const std::string&)>> writers[] = {
        {"file_text_open_write",
         [&](const std::string& name) {
             const double id = Real("file_text_open_write", {Str(name.c_str())});
             Call("file_text_write_string", {vt::Real(id), Str("x")});
             Call("file_text_close", {vt::Real(id)});
         }},
        {"ini_open",
         [&](const std::string& name) {
             Call("ini_open", {Str(name.c_str())});
             Call("ini_write_real", {Str("s"), Str("k"), vt::Real(1)});
             Call("ini_close", {});
         }},
        {"buffer_save",
         [&](const std::string& name) {
             const double id = Real("buffer_create", {vt::Real(4), vt::Real(0), vt::Real(1)});
             Call("buffer_save", {vt::Real(id), Str(name.c_str())});
             Call("buffer_delete", {vt::Real(id)});
         }},
        {"ds_map_secure_save",
         [&](const std::string& name) {
             const double id = Real("ds_map_create", {});
             Call("ds_map_add", {vt::Real(id), Str("k"), vt::Real(1)});
             Call("ds_map_secure_save", {vt::Real(id), Str(name.c_str())});
             Call("ds_map_destroy", {vt::Real(id)});
         }},
    };
    for (const auto& [writer, write] : writers) {
        for (const auto& n : names) {
            SCOPED_TRACE(std::string(writer) + " '" + n.name + "'");
            write(n.name);
            if (n.written.empty()) {
                EXPECT_FALSE(fs::exists(root / "outside.dat"));
                EXPECT_TRUE(fs::is_empty(save)) << "something was written";
            } else {
                EXPECT_TRUE(fs::is_regular_file(save / n.written));
            }
            fs::remove_all(save);
            fs::create_directories(save);
        }
    }
}

namespace {

// Lowers the process's file-size limit for one scope; past it a write fails
// with EFBIG, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        Host_IgnoreFileSizeSignal();
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old{};
};

} // namespace

TEST_F(SaveNames, AFailedWriteKeepsTheEarlierFileAndLeavesNoTemporaryFile)
{
    const std::string big(8192, 'x');
    const std::pair<const char*, std::function<void()>> writers[] = {
        {"file_text_open_write",
         [&] {
             const double id = Real("file_text_open_write", {Str("keep.dat")});
             Call("file_text_write_string", {vt::Real(id), Str(big.c_str())});
             Call("file_text_close", {vt::Real(id)});
         }},
        {"ini_open",
         [&] {
             Call("ini_open", {Str("keep.dat")});
             Call("ini_write_string", {Str("s"), Str("k"), Str(big.c_str())});
             Call("ini_close", {});
         }},
        {"buffer_save",
         [&] {
             const double id = Real("buffer_create", {vt::Real(8192), vt::Real(0), vt::Real(1)});
             Call("buffer_save", {vt::Real(id), Str("keep.dat")});
             Call("buffer_delete", {vt::Real(id)});
         }},
        {"buffer_save_ext",
         [&] {
             const double id = Real("buffer_create", {vt::Real(8192), vt::Real(0), vt::Real(1)});
             Call("buffer_save_ext", {vt::Real(id), Str("keep.dat"), vt::Real(0), vt::Real(8192)});
             Call("buffer_delete", {vt::Real(id)});
         }},
        {"ds_map_secure_save",
         [&] {
             const double id = Real("ds_map_create", {});
             Call("ds_map_add", {vt::Real(id), Str("k"), Str(big.c_str())});
             Call("ds_map_secure_save", {vt::Real(id), Str("keep.dat")});
             Call("ds_map_destroy", {vt::Real(id)});
         }},
    };
    for (const auto& [writer, write] : writers) {
        SCOPED_TRACE(writer);
        fa::WriteAll(save / "keep.dat", "earlier");
        {
            FileSizeLimit limit(1024);
            write();
        }
        EXPECT_EQ(fa::ReadAll(save / "keep.dat"), "earlier");
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(save)) left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"keep.dat"});
        // The same write with room succeeds, so the case above failed for the limit alone.
        write();
        EXPECT_GT(fs::file_size(save / "keep.dat"), 1024u);
        fs::remove_all(save);
        fs::create_directories(save);
    }
}
