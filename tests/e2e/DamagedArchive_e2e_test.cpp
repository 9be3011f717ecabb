// Damaged and oversized game files: every one that cannot be a game is
// refused at once, with its reason and the file on standard error and exit
// status 1, and an oversized one is never held in memory whole.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "archive/ArchiveChunks.h"
#include "archive/ArchiveImages.h"
#include "archive/ArchiveRooms.h"
#include "archive/SpriteChunk.h"
#include "e2e/BrantleExe.h"

namespace DamagedArchive_e2e_test {

namespace fs = std::filesystem;
using namespace archive;

namespace {

class DamagedArchive : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(::testing::TempDir()) / (std::string("brantle_damaged_e2e_") + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "xdg");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Exit status of a run stopped after the given seconds (124: stopped);
    // *peakBytes gets the largest resident size of the runner's process.
    // The peak is taken by GNU time, which starts the run from its own small
    // image: the figure wait4 gives this test for a child it forks also
    // counts every page the test process held when it forked, which in a
    // long run of many tests is most of a gigabyte.
    int Run(const std::string& args, int seconds, uint64_t* peakBytes = nullptr)
    {
        const std::string measure = peakBytes ? "/usr/bin/time -f %M -o peak.txt " : "";
        const std::string cmd = "cd '" + dir.string() + "' && XDG_DATA_HOME='" + (dir / "xdg").string() + "' exec " +
                                measure + "timeout -k 5 " + std::to_string(BrantleSeconds(seconds)) + " '" +
                                BrantleExe() + "' " + args + " >stdout.txt 2>stderr.txt";
        const pid_t pid = fork();
        if (pid == 0) {
            execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (pid < 0) return -1;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return -1;
        if (peakBytes) {
            // GNU time writes a note first when the command failed; the
            // figure in kilobytes is the last line.
            std::istringstream lines(Read("peak.txt"));
            std::string line, last;
            while (std::getline(lines, line))
                if (!line.empty()) last = line;
            *peakBytes = last.empty() ? ~uint64_t(0) : std::stoull(last) * 1024;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Read(const std::string& name)
    {
        std::ifstream f(dir / name);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }

    void Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    fs::path dir;
};

// A game with one room that would run for ever if it loaded.
std::vector<uint8_t> GoodGame()
{
    HeaderDesc h;
    h.roomOrder = {0};
    CArchiveWriter w = MinimalArchive(h);
    WriteRooms(w, {RoomDesc{.name = "only"}});
    return w.Build();
}

void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
}

uint32_t GetU32(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(bytes[at + size_t(i)]) << (8 * i);
    return v;
}

// The offset of the first chunk of that tag.
size_t ChunkAt(const std::vector<uint8_t>& bytes, const char* tag)
{
    for (size_t at = 8; at + 8 <= bytes.size(); at += 8 + GetU32(bytes, at + 4))
        if (std::string(reinterpret_cast<const char*>(&bytes[at]), 4) == tag) return at;
    return 0;
}

void Rename(std::vector<uint8_t>& bytes, const char* from, const char* to)
{
    const size_t at = ChunkAt(bytes, from);
    for (size_t i = 0; i < 4; ++i) bytes[at + i] = uint8_t(to[i]);
}

// The good game with a sprite whose one frame is a texture page entry, and
// a second page no entry uses.
std::vector<uint8_t> GameWithSprite()
{
    HeaderDesc h;
    h.roomOrder = {0};
    CArchiveWriter w = MinimalArchive(h);
    w.Chunk("TPAG").Data().clear();
    const std::vector<Label> items = WriteTexturePages(w, {PageItemDesc{.w = 4, .h = 4, .cw = 4, .ch = 4}});
    WriteTextures(w,
                  {TextureDesc{0, 0, ArchiveImage_Png(4, 4, std::vector<uint32_t>(16, 0xFFFF0000u))},
                   TextureDesc{0, 0, ArchiveImage_Png(4, 4, std::vector<uint32_t>(16, 0xFF00FF00u))}},
                  false);
    SpriteDesc sprite;
    sprite.name = "spr";
    sprite.width = sprite.height = 4;
    sprite.frames = {items[0]};
    WriteSprites(w, {sprite}, false);
    WriteRooms(w, {RoomDesc{.name = "only"}});
    return w.Build();
}

} // namespace

TEST_F(DamagedArchive, EachDamagedArchiveExitsOneWithItsReason)
{
    const std::vector<uint8_t> good = GoodGame();
    const size_t room = ChunkAt(good, "ROOM");
    ASSERT_NE(room, 0u);

    // Cut inside the room chunk, once with the size word left as it was and
    // once made to match the shorter file.
    std::vector<uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(room + 12));
    std::vector<uint8_t> cutFixed = cut;
    PutU32(cutFixed, 4, uint32_t(cutFixed.size() - 8));
    // Cut two bytes into the room chunk's tag.
    std::vector<uint8_t> cutTag(good.begin(), good.begin() + std::ptrdiff_t(room + 2));
    PutU32(cutTag, 4, uint32_t(cutTag.size() - 8));

    std::vector<uint8_t> longHeader = good;
    PutU32(longHeader, ChunkAt(good, "GEN8") + 4, 0x7FFFFFF0u);

    CArchiveWriter unknown = MinimalArchive();
    unknown.AddChunk("ABCD").U32(1);

    // One variable whose chain of references starts far past the archive.
    HeaderDesc h;
    h.roomOrder = {0};
    CArchiveWriter chain = MinimalArchive(h);
    WriteRooms(chain, {RoomDesc{.name = "only"}});
    chain.Chunk("VARI").U32(0).U32(1).U32(0).String("x").I32(-1).I32(0).U32(1).U32(0x7FFFFFF0u);

    // A tag renamed into another known one: a second chunk of a tag.
    std::vector<uint8_t> second = good;
    Rename(second, "ROOM", "TPAG");

    // A sprite's frame that the texture page list no longer lists (its count
    // word damaged), and the same with no page list at all.
    std::vector<uint8_t> unlisted = GameWithSprite(), noPages = GameWithSprite();
    PutU32(unlisted, ChunkAt(unlisted, "TPAG") + 8, 0);
    Rename(noPages, "TPAG", "DAFL");

    // Two texture records naming one image (the second page's record {flags,
    // image} given the first's image).
    std::vector<uint8_t> sharedImage = GameWithSprite();
    const size_t txtr = ChunkAt(sharedImage, "TXTR") + 8;
    const uint32_t firstRecord = GetU32(sharedImage, txtr + 4), secondRecord = GetU32(sharedImage, txtr + 8);
    PutU32(sharedImage, secondRecord + 4, GetU32(sharedImage, firstRecord + 4));

    // Options whose constant count runs past the chunk.
    std::vector<uint8_t> options = good;
    const size_t optn = ChunkAt(options, "OPTN");
    PutU32(options, optn + 8 + GetU32(options, optn + 4) - 4, 1000);

    // Zeros where the chunks should be: no tag, so nothing after it is read.
    std::vector<uint8_t> zeros = good;
    std::fill(zeros.begin() + std::ptrdiff_t(room), zeros.end(), uint8_t(0));

    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string reason;
    } cases[] = {
        {"cut, size word as it was", cut, "size word"},
        {"cut, size word fixed", cutFixed, "ends inside its ROOM chunk"},
        {"cut inside a chunk's tag", cutTag, "ends inside a chunk head at offset " + std::to_string(room)},
        {"header longer than the file", longHeader, "ends inside its GEN8 chunk"},
        {"unknown chunk", unknown.Build(), "unknown chunk ABCD"},
        {"broken reference chain", chain.Build(), "chain of references"},
        {"a second chunk of a tag", second, "a second TPAG chunk"},
        {"a frame the page list does not list", unlisted, "its TPAG chunk does not list"},
        {"a frame and no page list", noPages, "no TPAG chunk"},
        {"two texture records, one image", sharedImage, "its TXTR chunk could not be read"},
        {"zeros in place of chunks", zeros, "no chunk tag at offset"},
        {"options constants past the chunk", options, "its OPTN chunk could not be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("game.win", c.bytes);
        EXPECT_EQ(Run("-headless -game game.win", 20), 1);
        const std::string err = Read("stderr.txt");
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_NE(err.find("game.win"), std::string::npos) << err;
    }
}

// Files too large to be read as a whole: a game archive's size word is 32
// bits, so one of 4 GiB or more cannot be a game and is refused unread; one
// of 2 GiB is used where it lies, not copied. Both are sparse, so they take
// no disk space.
TEST_F(DamagedArchive, HugeFilesAreRefusedQuicklyWithoutBeingHeldInMemory)
{
    const std::vector<uint8_t> good = GoodGame();
    const struct {
        const char* name;
        uint64_t size;
        const char* reason;
    } cases[] = {
        {"5 GiB", 5ull << 30, "too large to be a game"},
        {"2 GiB", 2ull << 30, "unknown chunk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The good game, then a chunk of an unknown tag filling the rest.
        std::vector<uint8_t> head = good;
        const uint64_t rest = c.size - head.size() - 8;
        head.insert(head.end(), {'P', 'A', 'D', '!', 0, 0, 0, 0});
        PutU32(head, head.size() - 4, uint32_t(rest));
        PutU32(head, 4, uint32_t(c.size - 8));
        Write("game.win", head);
        fs::resize_file(dir / "game.win", c.size);

        uint64_t peak = 0;
        EXPECT_EQ(Run("-headless -game game.win", 30, &peak), 1);
        const std::string err = Read("stderr.txt");
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_NE(err.find("game.win"), std::string::npos) << err;
        // Only the chunk heads are read: far less than the file is ever resident.
        EXPECT_LT(peak, 1ull << 30);
        fs::remove(dir / "game.win");
    }
}

// Many path entries naming one large smooth path: each alone lies inside the
// archive, together they would build gigabytes of curve points. The load is
// bounded by the archive's size and refused quickly.
TEST_F(DamagedArchive, PathEntriesSharingOneRecordAreRefusedWithinTheArchivesSize)
{
    PathDesc big;
    big.name = "big";
    big.kind = 1;
    big.precision = 8;
    // Far apart, so that every level of the curve divides every segment.
    for (int i = 0; i < 4000; ++i) big.points.push_back({float(i % 2) * 100000.0f, float(i) * 1000.0f, 100});
    std::vector<std::optional<PathDesc>> paths(64, PathDesc{.name = "small", .points = {{0, 0, 100}}});
    paths[0] = big;
    HeaderDesc h;
    h.roomOrder = {0};
    CArchiveWriter w = MinimalArchive(h);
    WritePaths(w, paths);
    WriteRooms(w, {RoomDesc{.name = "only"}});
    std::vector<uint8_t> bytes = w.Build();
    // Every entry of the list names the first record.
    const size_t list = ChunkAt(bytes, "PATH") + 8;
    ASSERT_EQ(GetU32(bytes, list), 64u);
    for (size_t i = 1; i < 64; ++i) PutU32(bytes, list + 4 + 4 * i, GetU32(bytes, list + 4));
    Write("game.win", bytes);

    uint64_t peak = 0;
    EXPECT_EQ(Run("-headless -game game.win", 60, &peak), 1);
    const std::string err = Read("stderr.txt");
    EXPECT_NE(err.find("its PATH chunk could not be read"), std::string::npos) << err;
    EXPECT_LT(peak, 512ull << 20);
}

// A run that fails after the load (a name the game's code links against is
// not a builtin) says why on standard error, not only on the consoles.
TEST_F(DamagedArchive, AFailedLinkSaysWhyOnStandardError)
{
    HeaderDesc h;
    h.roomOrder = {0};
    CArchiveWriter w = MinimalArchive(h);
    WriteRooms(w, {RoomDesc{.name = "only"}});
    w.Chunk("FUNC").U32(1).String("no_such_function").U32(0).U32(0);
    Write("game.win", w.Build());
    EXPECT_EQ(Run("-headless -game game.win", 20), 1);
    const std::string err = Read("stderr.txt");
    EXPECT_NE(err.find("exit code 1"), std::string::npos) << err;
    EXPECT_NE(err.find("Unable to find function"), std::string::npos) << err;
}

}  // namespace DamagedArchive_e2e_test
