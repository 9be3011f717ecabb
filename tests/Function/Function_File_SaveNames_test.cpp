// Every builtin that writes a named file in the save area maps the name the
// same way: one table of names, accepted or refused alike by all four.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <zip.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "Archive/GameHeader.h"
#include "Buffer/Buffer_Async.h"
#include "Buffer/Buffer_Table.h"
#include "DataStructures/DataStructures.h"
#include "Function/Function_Groups.h"
#include "DataStructures/DsEntryPoints.h"
#include "Host/Host_Process.h"
#include "IO/AsyncRequest.h"
#include "IO/FileAreaFixture.h"
#include "Option/Run_State.h"
#include "Run/GameSave.h"

namespace Function_File_SaveNames_test {

namespace {

namespace fs = std::filesystem;
using vt::Str;

// Adds the data structure and buffer builtins to what the base fixture sets up, since the writers
// below come from both groups. Buffers and data structures live outside the fixture object, so
// TearDown deletes them itself, before the base TearDown runs.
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
    // Both are absolute, so neither can simply be joined to the save area: the first has to be
    // recognised as lying inside it, the second as lying outside.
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
             // The id is passed on unchecked, so with a refused name the write and the close run
             // on whatever the open returned, and still must leave nothing on disk.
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
    // Nine names for each of four writers. The save area is wiped after each pair, so a file found
    // there can only come from the write just made, and the emptiness check for refused names
    // holds.
    for (const auto& [writer, write] : writers) {
        for (const auto& n : names) {
            SCOPED_TRACE(std::string(writer) + " '" + n.name + "'");
            write(n.name);
            if (n.written.empty()) {
                // The refused names that contain a path all resolve to root/outside.dat:
                // a/../../outside.dat first cancels a, then climbs one folder out of the save
                // area. The empty name has no such target, so for it the empty save area is the
                // check that counts.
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
    // The signal has to be ignored before the limit drops: a write past RLIMIT_FSIZE raises
    // SIGXFSZ, which by default ends the process instead of letting the write fail with EFBIG.
    // Only the soft limit is lowered, because an unprivileged process can raise that again but not
    // a lowered hard limit, and the destructor has to put the old value back.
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

// Runs each writer twice over a file that holds other content: first under a 1024-byte limit,
// where the old bytes must survive, then without it, where they must be replaced.
TEST_F(SaveNames, AFailedWriteKeepsTheEarlierFileAndLeavesNoTemporaryFile)
{
    // Eight times the 1024-byte limit used below, so a writer that puts this text in its file
    // overruns it.
    const std::string big(8192, 'x');
    fa::WriteAll(game / "src.dat", big);  // file_copy's source, outside the save area's listing
    // Each writer says whether the write succeeded where the builtin has a
    // result to say it with (nullopt: it has none).
    using Outcome = std::optional<bool>;
    // Each writer is given the plain name keep.dat, but buffer_save_async puts it in a folder
    // named default, so the table states the real path.
    const struct {
        const char* writer;
        fs::path file;  // where it writes, in the save area
        std::function<Outcome()> write;
    } writers[] = {
        {"file_text_open_write", "keep.dat",
         [&]() -> Outcome {
             const double id = Real("file_text_open_write", {Str("keep.dat")});
             Call("file_text_write_string", {vt::Real(id), Str(big.c_str())});
             Call("file_text_close", {vt::Real(id)});
             return std::nullopt;
         }},
        {"ini_open", "keep.dat",
         [&]() -> Outcome {
             Call("ini_open", {Str("keep.dat")});
             Call("ini_write_string", {Str("s"), Str("k"), Str(big.c_str())});
             Call("ini_close", {});
             return std::nullopt;
         }},
        {"buffer_save", "keep.dat",
         [&]() -> Outcome {
             // Nothing is written into the buffer, so its size alone has to make the file exceed
             // the limit.
             const double id = Real("buffer_create", {vt::Real(8192), vt::Real(0), vt::Real(1)});
             Call("buffer_save", {vt::Real(id), Str("keep.dat")});
             Call("buffer_delete", {vt::Real(id)});
             return std::nullopt;
         }},
        {"buffer_save_ext", "keep.dat",
         [&]() -> Outcome {
             const double id = Real("buffer_create", {vt::Real(8192), vt::Real(0), vt::Real(1)});
             Call("buffer_save_ext", {vt::Real(id), Str("keep.dat"), vt::Real(0), vt::Real(8192)});
             Call("buffer_delete", {vt::Real(id)});
             return std::nullopt;
         }},
        {"buffer_save_async", fs::path("default") / "keep.dat",
         [&]() -> Outcome {
             const double id = Real("buffer_create", {vt::Real(8192), vt::Real(0), vt::Real(1)});
             const double request = Real("buffer_save_async", {vt::Real(id), Str("keep.dat"), vt::Real(0), vt::Real(8192)});
             // The buffer is gone before the request is driven below, so the request has to finish
             // without it.
             Call("buffer_delete", {vt::Real(id)});
             // Drives the request by hand instead of waiting for frames. After perFrame a status
             // of 1 is taken as success; it is read before completion runs. The map that
             // completion hands back is destroyed here, and the pump comes last.
             HTTP_REQ_CONTEXT* r = AsyncRequest_Find(int(request));
             EXPECT_NE(r, nullptr);
             // ASSERT_NE can't be used here: it returns without a value, and this lambda has to
             // return an Outcome.
             if (!r) return false;
             r->perFrame(r);
             const bool ok = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(r)->status == 1;
             int map = -1;
             r->completion(r, r->userData, &map);
             DsMap_Destroy(map);
             AsyncRequests_Pump();
             return ok;
         }},
        {"ds_map_secure_save", "keep.dat",
         [&]() -> Outcome {
             const double id = Real("ds_map_create", {});
             Call("ds_map_add", {vt::Real(id), Str("k"), Str(big.c_str())});
             Call("ds_map_secure_save", {vt::Real(id), Str("keep.dat")});
             Call("ds_map_destroy", {vt::Real(id)});
             return std::nullopt;
         }},
        {"file_copy", "keep.dat",
         [&]() -> Outcome { return Real("file_copy", {Str("src.dat"), Str("keep.dat")}) == 0.0; }},
        {"file_bin_open", "keep.dat",
         [&]() -> Outcome {
             // Mode 1 opens for writing. The bytes go in one at a time and add up to twice the
             // limit, so the content outgrows it halfway through the loop and not in one large
             // write.
             const double id = Real("file_bin_open", {Str("keep.dat"), vt::Real(1)});
             for (int i = 0; i < 2048; ++i) Call("file_bin_write_byte", {vt::Real(id), vt::Real(i & 0xff)});
             Call("file_bin_close", {vt::Real(id)});
             return std::nullopt;
         }},
        {"game_save", "keep.dat",
         [&]() -> Outcome {
             // A saved game of an empty run is small; a long caption makes it large.
             const std::string caption = RunState_Get().captionScore;
             RunState_Get().captionScore = big;
             const bool ok = GameSave_ToFile("keep.dat");
             RunState_Get().captionScore = caption;
             return ok;
         }},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.writer);
        // Seven bytes, written before the limit applies. A writer that truncated this file on
        // opening would already have lost them when its large write failed.
        fa::WriteAll(save / w.file, "earlier");
        Outcome reported;
        {
            // The limit covers nothing but the write. It ends with this scope, so the checks and
            // the second write run under the old limit.
            FileSizeLimit limit(1024);
            reported = w.write();
        }
        EXPECT_EQ(fa::ReadAll(save / w.file), "earlier");
        // Tests that there is an answer, not that the answer is true. Only buffer_save_async,
        // file_copy and game_save give one.
        if (reported) {
            EXPECT_FALSE(*reported) << "a failed write reported as done";
        }
        std::vector<std::string> left;
        // Folders are left out because the async save has its own folder here. The list must equal
        // the one target, so a leftover temporary file of any name fails as an extra entry.
        for (const auto& entry : fs::recursive_directory_iterator(save))
            if (!entry.is_directory()) left.push_back(fs::relative(entry.path(), save).string());
        EXPECT_EQ(left, std::vector<std::string>{w.file.string()});
        // The same write with room succeeds, so the case above failed for the limit alone.
        reported = w.write();
        if (reported) {
            EXPECT_TRUE(*reported);
        }
        // "earlier" is seven bytes long, so this size also proves that the old content was
        // replaced.
        EXPECT_GT(fs::file_size(save / w.file), 1024u);
        fs::remove_all(save);
        fs::create_directories(save);
    }
}

namespace {

// Every file under the folder with its bytes, links listed by where they point.
std::map<std::string, std::string> TreeOf(const fs::path& folder)
{
    // Keys are relative to the folder, so two snapshots are equal only if names, contents and link
    // targets all match. A missing folder gives an empty map.
    std::map<std::string, std::string> tree;
    if (!fs::exists(folder)) return tree;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string key = fs::relative(e.path(), folder).string();
        // Links are tested first because is_regular_file follows them and would list a link to a
        // file with its target's bytes. The iterator doesn't descend into linked folders by
        // default, so such a link stays a single entry.
        if (e.is_symlink()) tree[key] = "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_regular_file()) tree[key] = fa::ReadAll(e.path());
        else tree[key] = "<folder>";
    }
    return tree;
}

// Null removes the variable, which is not the same as setting it to an empty string. That lets a
// caller restore a variable that was not set before.
void SetOrUnset(const char* name, const char* value)
{
    if (value) setenv(name, value, 1);
    else unsetenv(name);
}

} // namespace

// Links inside the save area, names that climb out of it, absolute names,
// a folder whose name only begins like the save folder's, and a project name
// that tries to place the save area elsewhere: no writer puts a byte outside
// the save area and no reader brings one in.
TEST_F(SaveNames, NoWriterOrReaderLeavesTheSaveArea)
{
    const fs::path outside = root / "outside";
    // The save area is root/save, so this path begins with the same characters. A check that
    // compares strings without looking for the separator after "save" would accept it.
    const fs::path sibling = root / "save-evil";
    // What a reader must never see: an ini-shaped t.txt, and a valid secure
    // map in m.dat, so each reader would accept the bytes if they reached it.
    const double proto = Real("ds_map_create", {});
    Call("ds_map_add", {vt::Real(proto), Str("k"), Str("secret")});
    // Saved through the builtin itself, so the bytes are in the form ds_map_secure_load accepts.
    // lay() then copies them to where the readers must not reach and to the control folder.
    Call("ds_map_secure_save", {vt::Real(proto), Str("proto.dat")});
    Call("ds_map_destroy", {vt::Real(proto)});
    const std::string secret = fa::ReadAll(save / "proto.dat");
    // With unusable bytes in m.dat, the secure map loads would fail for that reason alone and
    // their refusals would prove nothing, so the test stops here.
    ASSERT_GT(secret.size(), 80u);
    // The archive zip_unzip unpacks: one entry, t.txt.
    {
        int error = 0;
        zip_t* z = zip_open((root / "pack.zip").string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(z, nullptr);
        // libzip keeps the pointer and reads the byte only in zip_close, so the array must live
        // until then. The final 0 given to zip_source_buffer tells libzip not to free it.
        static const char kEntry[] = "W";
        zip_file_add(z, "t.txt", zip_source_buffer(z, kEntry, 1, 0), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    const std::string pack = fa::ReadAll(root / "pack.zip");

    // Builds the scene afresh for each pair, so what one writer changed or one reader copied can't
    // affect the next. xdg is only removed here; enter() makes it for the one row that needs it.
    auto lay = [&] {
        for (const fs::path& p : {outside, sibling, save, root / "xdg"}) fs::remove_all(p);
        for (const fs::path& p : {outside, sibling}) {
            fa::WriteAll(p / "t.txt", "[s]\nk=secret\n");
            fa::WriteAll(p / "m.dat", secret);
            fa::WriteAll(p / "outpack.zip", pack);
        }
        fs::create_directories(save);
        fs::create_directory_symlink(outside, save / "dlink");
        fs::create_directory_symlink(sibling, save / "slink");
        fs::create_symlink(outside / "t.txt", save / "t.txt");
        fs::create_symlink(outside / "m.dat", save / "m.dat");
        // The target does not exist. A writer that opens this link to create a file would make
        // outside/gone.txt, which the tree comparison then shows as a new entry.
        fs::create_symlink(outside / "gone.txt", save / "gone.txt");
        fa::WriteAll(save / "src.txt", "W");
        // The control row reads these, to show each reader works at all.
        fa::WriteAll(save / "ok" / "t.txt", "[s]\nk=secret\n");
        fa::WriteAll(save / "ok" / "m.dat", secret);
        fa::WriteAll(save / "ok" / "outpack.zip", pack);
        fa::WriteAll(save / "pack.zip", pack);
    };

    const char* oldXdg = getenv("XDG_DATA_HOME");
    // Copied at once because a later setenv may invalidate the pointer from getenv. After this,
    // oldXdg only serves to tell an unset variable from an empty one.
    const std::string keptXdg = oldXdg ? oldXdg : "";
    // The first row has to stay the control: the reader loop expects success there and refusal in
    // the others. Names end in a file name, since folderOf() and the secure map reader derive
    // their own names from them.
    const struct Escape {
        const char* what;
        std::string name;
        bool hostileProject = false;
        fs::path lands = {};  // where a write lands (the control rows); empty: nowhere
    } escapes[] = {
        {"control: a plain name", "ok/t.txt", false, save / "ok" / "t.txt"},
        {"folder link", "dlink/t.txt"},
        {"file link", "t.txt"},
        {"link to nothing yet", "gone.txt"},
        {"link to a sibling folder", "slink/t.txt"},
        {"climbing out", "../outside/t.txt"},
        {"absolute", (outside / "t.txt").string()},
        {"sibling with the save folder's name as prefix", (sibling / "t.txt").string()},
        {"project name", "t.txt", true, root / "xdg" / ".._outside" / "t.txt"},
    };
    // For the project name row the variable and the name are set before the save directory is set
    // anew, so that it is worked out from them. src.txt and pack.zip must then be laid there,
    // because file_copy and zip_unzip look for them in the current save area and not in the old
    // one.
    auto enter = [&](const Escape& e) {
        lay();
        if (!e.hostileProject) return;
        // Unsanitised, this project name would make root/outside the save area.
        fs::create_directories(root / "xdg");
        setenv("XDG_DATA_HOME", (root / "xdg").string().c_str(), 1);
        // Joined as it stands, root/xdg/../outside is root/outside. The table instead expects the
        // slash to be replaced, which gives the folder root/xdg/.._outside.
        GameHeader_Get().projectName = "../outside";
        Runner_SetSaveDirectory("");
        const fs::path area = Runner_GetSaveDirectory();
        fa::WriteAll(area / "src.txt", "W");
        fa::WriteAll(area / "pack.zip", pack);
    };
    // Must follow each enter(): lay() fills the usual save folder but doesn't make it the save
    // directory again, so a skipped call would run the next rows in the wrong area.
    auto leave = [&] {
        GameHeader_Get().projectName.clear();
        SetOrUnset("XDG_DATA_HOME", oldXdg ? keptXdg.c_str() : nullptr);
        Runner_SetSaveDirectory(save.string() + "/");
    };
    // ok/t.txt gives ok. A bare t.txt gives a dot, which stands for the save area itself.
    auto folderOf = [](const std::string& name) {
        const size_t slash = name.rfind('/');
        return slash == std::string::npos ? std::string(".") : name.substr(0, slash);
    };

    const std::pair<const char*, std::function<void(const std::string&)>> writers[] = {
        {"text",
         [&](const std::string& name) {
             const double id = Real("file_text_open_write", {Str(name.c_str())});
             Call("file_text_write_string", {vt::Real(id), Str("W")});
             Call("file_text_close", {vt::Real(id)});
         }},
        {"ini",
         [&](const std::string& name) {
             Call("ini_open", {Str(name.c_str())});
             Call("ini_write_string", {Str("s"), Str("k"), Str("W")});
             Call("ini_close", {});
         }},
        {"buffer",
         [&](const std::string& name) {
             const double id = Real("buffer_create", {vt::Real(1), vt::Real(0), vt::Real(1)});
             Call("buffer_save", {vt::Real(id), Str(name.c_str())});
             Call("buffer_delete", {vt::Real(id)});
         }},
        {"game save", [&](const std::string& name) { GameSave_ToFile(name.c_str()); }},
        {"secure map",
         [&](const std::string& name) {
             const double id = Real("ds_map_create", {});
             Call("ds_map_secure_save", {vt::Real(id), Str(name.c_str())});
             Call("ds_map_destroy", {vt::Real(id)});
         }},
        {"file_copy", [&](const std::string& name) { Call("file_copy", {Str("src.txt"), Str(name.c_str())}); }},
        {"binary",
         [&](const std::string& name) {
             const double id = Real("file_bin_open", {Str(name.c_str()), vt::Real(1)});
             Call("file_bin_write_byte", {vt::Real(id), vt::Real('W')});
             Call("file_bin_close", {vt::Real(id)});
         }},
        {"zip_unzip",
         [&](const std::string& name) { Call("zip_unzip", {Str("pack.zip"), Str(folderOf(name).c_str())}); }},
    };
    for (const Escape& e : escapes) {
        for (const auto& [writer, write] : writers) {
            SCOPED_TRACE(std::string(writer) + " through " + e.what + " '" + e.name + "'");
            enter(e);
            // lay() has already put a file at the control row's target. Removing it makes its
            // later presence prove the write.
            if (!e.lands.empty()) fs::remove_all(e.lands);
            // Taken after enter(), which rebuilds both folders. Contents are compared too, so
            // overwriting a file in place shows as well as adding one.
            const auto before = TreeOf(outside), siblingBefore = TreeOf(sibling);
            write(e.name);
            EXPECT_EQ(TreeOf(outside), before);
            EXPECT_EQ(TreeOf(sibling), siblingBefore);
            if (!e.lands.empty()) {
                EXPECT_TRUE(fs::is_regular_file(e.lands));
            }
            leave();
        }
    }

    const std::pair<const char*, std::function<bool(const std::string&)>> readers[] = {
        // Each answers whether it got at the outside file.
        {"text",
         [&](const std::string& name) {
             const double id = Real("file_text_open_read", {Str(name.c_str())});
             if (id < 0) return false;
             const std::string line = Text("file_text_read_string", {vt::Real(id)});
             Call("file_text_close", {vt::Real(id)});
             return !line.empty();
         }},
        {"ini",
         [&](const std::string& name) {
             Call("ini_open", {Str(name.c_str())});
             // The default is empty, so a value can only come from a file that was read: "secret",
             // under the key k of section s.
             const std::string value = Text("ini_read_string", {Str("s"), Str("k"), Str("")});
             Call("ini_close", {});
             return !value.empty();
         }},
        {"buffer",
         [&](const std::string& name) {
             const double id = Real("buffer_load", {Str(name.c_str())});
             if (id >= 0) Call("buffer_delete", {vt::Real(id)});
             return id >= 0;
         }},
        {"secure map",
         [&](const std::string& name) {
             // Swaps the last five characters, so ok/t.txt becomes ok/m.dat. The text file itself
             // would be refused for its content, which says nothing about its path.
             const std::string mapName = name.substr(0, name.size() - 5) + "m.dat";
             // A map that does load is not destroyed here; it is left to DataStructures_FreeAll in
             // TearDown.
             return Real("ds_map_secure_load", {Str(mapName.c_str())}) >= 0;
         }},
        {"binary",
         [&](const std::string& name) {
             const double id = Real("file_bin_open", {Str(name.c_str()), vt::Real(0)});
             if (id < 0) return false;
             const double size = Real("file_bin_size", {vt::Real(id)});
             Call("file_bin_close", {vt::Real(id)});
             return size > 0;
         }},
        {"file_copy",
         [&](const std::string& name) {
             // lay() cleared the save folder before this call, so a copy from an earlier round
             // can't be mistaken for a new one.
             Call("file_copy", {Str(name.c_str()), Str("copy.txt")});
             return fs::exists(save / "copy.txt");
         }},
        {"file_exists", [&](const std::string& name) { return Real("file_exists", {Str(name.c_str())}) != 0; }},
        {"zip_unzip",
         [&](const std::string& name) {
             // An archive reached through a link is not unpacked.
             const std::string zipName = folderOf(name) + "/outpack.zip";
             return Real("zip_unzip", {Str(zipName.c_str()), Str("in")}) > 0;
         }},
    };
    for (const Escape& e : escapes) {
        for (const auto& [reader, read] : readers) {
            SCOPED_TRACE(std::string(reader) + " through " + e.what + " '" + e.name + "'");
            enter(e);
            // This compares pointers, not text: it is true only for the row whose pointer is the
            // first row's own, the control. There the reader must succeed, which shows that the
            // refusals in the other rows are not just a reader that doesn't work.
            EXPECT_EQ(read(e.name), e.what == escapes[0].what);
            leave();
        }
    }
}

}  // namespace Function_File_SaveNames_test
