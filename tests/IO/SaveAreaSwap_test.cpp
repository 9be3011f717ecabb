// A name mapped into the save area, then swapped by "another process" for
// a link to elsewhere before it is opened: no opener follows the link, with
// the kernel's resolution and with the component walk alike. The same
// openers work once the real folder is back, so each refusal is the link's.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Host/Host_Beneath.h"
#include "Host/Host_FileSystem.h"
#include "Host/Host_Files.h"
#include "IO/FileAreaFixture.h"
#include "IO/File_Folders.h"
#include "IO/LoadSave.h"
#include "Platform/MemoryManager.h"

namespace SaveAreaSwap_test {

namespace {

using fa::FileAreaTest;
namespace fs = std::filesystem;

class SaveAreaSwap : public FileAreaTest {
protected:
    void TearDown() override
    {
        Host_SetBeneathWalkOnly(false);
        FileAreaTest::TearDown();
    }
};

// Every file under the folder with its bytes.
std::string Listing(const fs::path& folder)
{
    std::string out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        out += fs::relative(e.path(), folder).string() + "=" + (e.is_regular_file() ? fa::ReadAll(e.path()) : "") + ";";
    return out;
}

TEST_F(SaveAreaSwap, NoOpenerFollowsALinkSwappedInAfterTheNameWasMapped)
{
    const fs::path outside = root / "outside";
    const fs::path sub = save / "sub";
    const struct Swap {
        const char* what;
        std::function<void()> in, out;
    } swaps[] = {
        {"folder swapped for a link",
         [&] {
             fs::rename(sub, save / "sub-kept");
             fs::create_directory_symlink(outside, sub);
         },
         [&] {
             fs::remove(sub);
             fs::rename(save / "sub-kept", sub);
         }},
        {"file swapped for a link",
         [&] {
             fs::rename(sub / "t.txt", save / "t-kept");
             fs::create_symlink(outside / "t.txt", sub / "t.txt");
         },
         [&] {
             fs::remove(sub / "t.txt");
             fs::rename(save / "t-kept", sub / "t.txt");
         }},
    };
    // Each opener answers whether it got through. Those that work on names
    // in a folder (a new file put in place, a folder made, a move, a delete)
    // replace or remove a link at the end of the path itself, never what it
    // points to: only the folder swap concerns them.
    const std::string path = (sub / "t.txt").string();
    const std::string dirPath = (sub / "d").string();
    const struct Opener {
        const char* what;
        std::function<bool()> open;
        bool leafToo = true;
    } openers[] = {
        {"stream for reading",
         [&] {
             FILE* f = File_OpenUtf8(path, "rb");
             if (f) std::fclose(f);
             return f != nullptr;
         }},
        {"stream for appending",
         [&] {
             FILE* f = File_OpenUtf8(path, "ab");
             if (f) std::fclose(f);
             return f != nullptr;
         }},
        {"whole file read",
         [&] {
             size_t length = 0;
             void* block = LoadSave_ReadWholeFile(path, &length);
             MemoryManager_Free(block);
             return block != nullptr;
         }},
        {"can open", [&] { return LoadSave_CanOpen(path); }},
        {"kind", [&] { return Host_PathKind(path) == HostPathKind::File; }},
        {"whole file write", [&] { return Host_WriteFileAtomic(path, "W", 1); }, false},
        {"folder made",
         [&] {
             const bool made = Host_MakeDirectory(dirPath);
             if (made) fs::remove(dirPath);
             return made;
         },
         false},
        {"move in",
         [&] {
             fa::WriteAll(save / "moved.txt", "W");
             const bool moved = Host_MoveFile((save / "moved.txt").string(), (sub / "moved.txt").string());
             if (moved) fs::remove(sub / "moved.txt");
             fs::remove(save / "moved.txt");
             return moved;
         },
         false},
        {"delete",
         [&] {
             const bool gone = Host_RemoveFile(path);
             if (gone) fa::WriteAll(path, "inside");
             return gone;
         },
         false},
    };
    for (const bool walk : {false, true}) {
        Host_SetBeneathWalkOnly(walk);
        for (const Swap& swap : swaps) {
            for (const Opener& opener : openers) {
                if (!opener.leafToo && &swap != &swaps[0]) continue;
                SCOPED_TRACE(std::string(opener.what) + ", " + swap.what +
                             (walk ? ", component walk" : ", kernel resolution"));
                fs::remove_all(outside);
                fs::remove_all(sub);
                fa::WriteAll(outside / "t.txt", "outside");
                fa::WriteAll(sub / "t.txt", "inside");
                ASSERT_EQ(LoadSave_MapWritePath("sub/t.txt"), path);
                const std::string before = Listing(outside);
                swap.in();
                EXPECT_FALSE(opener.open());
                EXPECT_EQ(Listing(outside), before);
                swap.out();
                EXPECT_TRUE(opener.open());
            }
        }
    }
}

// The save folder's own path is trusted as written: a save area reached
// through a link (a home folder on another disk) keeps working.
TEST_F(SaveAreaSwap, ASaveFolderReachedThroughALinkStillOpens)
{
    fs::create_directory_symlink(save, root / "save-link");
    Runner_SetSaveDirectory((root / "save-link").string() + "/");
    for (const bool walk : {false, true}) {
        SCOPED_TRACE(walk ? "component walk" : "kernel resolution");
        Host_SetBeneathWalkOnly(walk);
        const std::string text = walk ? "walked" : "resolved";
        ASSERT_TRUE(LoadSave_WriteSaveFile("a/b.txt", text.data(), text.size()));
        EXPECT_EQ(fa::ReadAll(save / "a" / "b.txt"), text);
        size_t length = 0;
        void* block = LoadSave_ReadSaveFile("a/b.txt", &length);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(std::string(static_cast<const char*>(block), length), text);
        MemoryManager_Free(block);
    }
}

} // namespace

}  // namespace SaveAreaSwap_test
