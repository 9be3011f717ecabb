/*
 * Loads archives built in memory and checks what they leave in the header, options, script table,
 * texture pages and console text. Each test fills descriptions, has the writer turn them into
 * bytes and gives these to CLoadedArchive, which runs the pre-scan and then the main load. Results
 * must be checked while that object lives, since its destructor frees the game and resets the
 * header. Settings that outlive it, such as the sleep margin or the Steam switch, are put back by
 * the tests that change them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "Option/GameChange.h"
#include "Option/GameOptions.h"
#include "Option/Options_Constants.h"
#include "Option/Switches.h"
#include "Platform/Timer.h"
#include "Run/ArchiveTestUtil.h"
#include "Run/Header_Load.h"
#include "Run/Run_Frame.h"
#include "archive/TestLink.h"

namespace GameArchive_test {

using namespace archive;

namespace {

std::vector<uint8_t> Minimal(const HeaderDesc& h = {}, const OptionsDesc& o = {})
{
    return MinimalArchive(h, o).Build();
}

} // namespace

TEST(GameArchive, MinimalArchiveLoadsEveryChunk)
{
    HeaderDesc h;
    h.windowWidth = 640;
    h.windowHeight = 360;
    h.projectName = "Proj";
    h.roomOrder = {2, 0, 1};
    CLoadedArchive a(Minimal(h));
    EXPECT_TRUE(a.result) << a.debug.text;
    EXPECT_EQ(GameHeader_Get().windowWidth, 640);
    EXPECT_EQ(GameHeader_Get().projectName, "Proj");
    EXPECT_EQ(GameHeader_Get().roomOrder, (std::vector<int32_t>{2, 0, 1}));
    // Progress goes to the quiet console and complaints to the debug one, so a good load leaves
    // the debug text empty.
    EXPECT_NE(a.quiet.text.find("Get Header Information\n"), std::string::npos);
    EXPECT_NE(a.quiet.text.find("Process Chunk: GEN8   "), std::string::npos);
    EXPECT_NE(a.quiet.text.find("Process Chunk: STRG   "), std::string::npos);
    EXPECT_EQ(a.debug.text, "");
}

TEST(GameArchive, SizeWordOneOffLoadsNoChunk)
{
    // The size word is made one too small, then one too large. Either way the load still returns
    // true, but no chunk is processed.
    for (int adjust : {-1, 1}) {
        HeaderDesc h;
        h.windowWidth = 640;
        CLoadedArchive a(MinimalArchive(h).Build(adjust));
        EXPECT_TRUE(a.result);
        EXPECT_EQ(a.quiet.text.find("Process Chunk"), std::string::npos);
        // The header keeps its start values of 800 by 480; the 640 written above would show if
        // GEN8 had been read.
        EXPECT_EQ(GameHeader_Get().windowWidth, 800);
        EXPECT_EQ(GameHeader_Get().windowHeight, 480);
    }
}

TEST(GameArchive, UnknownChunkIsReportedAndTheRestStillLoads)
{
    // Built chunk by chunk instead of with MinimalArchive, so that a known chunk follows the
    // unknown one.
    CArchiveWriter w;
    WriteHeader(w, {});
    WriteOptions(w, {});
    w.AddChunk("ABCD").U32(7);  // stays right after OPTN
    WriteScripts(w, {ScriptDesc{"after", 0}});
    CLoadedArchive a(w.Build());
    // The unknown chunk makes the whole load report failure, yet the loop goes on and the script
    // behind it gets index 0.
    EXPECT_FALSE(a.result);
    // The message gives the tag as letters and as a signed number, hence the cast to int.
    const uint32_t tag = Archive_Tag("ABCD");
    EXPECT_NE(a.debug.text.find("unknown Chunk ABCD:" + std::to_string(int(tag)) + "\n"), std::string::npos);
    EXPECT_EQ(Script_IndexOfName("after"), 0);
}

TEST(GameArchive, ZeroSizeChunkIsAnnouncedButNotRead)
{
    CArchiveWriter w = MinimalArchive();
    // Asking for the chunk is enough to create it. Its size of 0 is announced, but the code loader
    // is not called and the load still succeeds.
    w.Chunk("CODE");  // empty
    CLoadedArchive a(w.Build());
    EXPECT_TRUE(a.result);
    EXPECT_EQ(a.quiet.text.find("Code_Load()"), std::string::npos);
    EXPECT_FALSE(GameArchive_Get().hasCodeChunk);
    EXPECT_NE(a.quiet.text.find("Process Chunk: CODE   0\n"), std::string::npos);
}

TEST(GameArchive, TexturePagesTakeTheTextureIds)
{
    // With three textures, 0 and 2 are the first and last valid pages, 3 is one past the end and
    // -1 is below the range.
    for (int16_t page : {0, 2, 3, -1}) {
        CArchiveWriter w = MinimalArchive();
        // The minimal archive already has a TPAG chunk, so its data is emptied before the items
        // are written into it.
        w.Chunk("TPAG").Data().clear();
        WriteTexturePages(w, {PageItemDesc{.page = page}});
        WriteTextures(w, {TextureDesc{0, 0, {1, 2, 3}}, TextureDesc{0, 0, {4}}, TextureDesc{0, 0, {5}}}, false);
        CLoadedArchive a(w.Build());
        EXPECT_TRUE(a.result);
        const bool bad = page < 0 || page >= 3;
        // A bad page is only reported; the load itself still succeeds.
        EXPECT_EQ(a.debug.text.find("what!!!!\n") != std::string::npos, bad) << page;
        ASSERT_EQ(GameArchive_Get().textureIds.size(), 3u);
        uint32_t item = 0;
        // The loader patches the image in place, so the page number is read back from the same
        // bytes.
        CArchiveReader r(a.Bytes().data(), a.Bytes().size());
        // Skips the count word at the start of the list to get the offset of the first item, whose
        // page number lies 20 bytes in.
        ASSERT_TRUE(r.U32(GameArchive_Get().texturePageList + 4, &item));
        uint16_t stored = 0;
        r.U16(item + 20, &stored);
        // A valid page number is replaced by the texture's id, so page 2 becomes textureIds[2]. A
        // bad one stays as written, so -1 is still -1.
        EXPECT_EQ(int16_t(stored), bad ? page : GameArchive_Get().textureIds[size_t(page)]);
    }
}

// Header words by version: window size from version 8, the room order at
// its version's offset, the version-gated words and the game speed.
TEST(GameHeader, WordsByVersion)
{
    // The descriptions differ only in version and major version, so the other columns show which
    // words were read. Version 7 keeps the default width of 800, and a mask of all ones means the
    // feature word was not read.
    struct Case { uint8_t version; uint32_t major; int width; uint32_t steam; uint64_t mask; double fps; };
    const Case cases[] = {
        {7, 1, 800, 0, ~0ull, 0},  {8, 1, 1024, 0, ~0ull, 0},  {10, 1, 1024, 0, ~0ull, 0},
        {12, 1, 1024, 0, 0x4, 0},  {13, 1, 1024, 99, 0x4, 0},  {14, 2, 1024, 99, 0x4, 30},
        {16, 1, 1024, 99, 0x4, 0},
    };
    for (const Case& c : cases) {
        // The timer outlives each load, so it is cleared first. A rate of 0 then means the header
        // did not set it: the row with major version 2 gets 30, while version 16 with major
        // version 1 gets none.
        Frame_GameTimer().SetFps(0);
        HeaderDesc h;
        h.version = c.version;
        h.majorVersion = c.major;
        h.steamAppId = 99;
        h.featureMask = 0x4;
        h.gameSpeed = 30.0f;
        h.roomOrder = {5, 4};
        h.displayName = "Shown";
        CLoadedArchive a(Minimal(h));
        EXPECT_TRUE(a.result) << int(c.version) << a.debug.text;
        EXPECT_EQ(GameHeader_Get().version, c.version);
        EXPECT_EQ(GameHeader_Get().windowWidth, c.width) << int(c.version);
        EXPECT_EQ(GameHeader_Get().roomOrder, (std::vector<int32_t>{5, 4})) << int(c.version);
        EXPECT_EQ(GameHeader_Get().steamAppId, c.steam) << int(c.version);
        EXPECT_EQ(GameHeader_Get().featureMask, c.mask) << int(c.version);
        EXPECT_EQ(GameHeader_Get().displayName, c.version >= 10 ? "Shown" : "") << int(c.version);
        // Before version 8 the room order covers word 11.
        if (c.version >= 8) {
            EXPECT_EQ(Archive_NewerFormat(), c.major >= 2);
        }
        EXPECT_DOUBLE_EQ(Frame_GameTimer().targetRate, c.fps) << int(c.version);
    }
    Frame_GameTimer().SetFps(0);
}

TEST(GameHeader, InfoFlagsSetObjectModeAndInAWindowClearsFullScreen)
{
    HeaderDesc h;
    // Bit 0x8000 turns object mode on and bit 1 asks for full screen. The first load keeps both;
    // with the window switch set, the second leaves 0x8000.
    h.infoFlags = 0x8001;
    {
        CLoadedArchive a(Minimal(h));
        EXPECT_TRUE(Archive_ObjectMode());
        EXPECT_EQ(GameHeader_Get().infoFlags, 0x8001u);
    }
    Switches_Get().inAWindow = true;
    OptionsDesc o;
    // Full screen is asked for in the options as well as in the header, and the switch must clear
    // both.
    o.flags |= Option_FullScreen;
    {
        CLoadedArchive a(Minimal(h, o));
        EXPECT_EQ(GameHeader_Get().infoFlags, 0x8000u);
        EXPECT_FALSE(Options_Get().Flag(Option_FullScreen));
    }
    Switches_Get().inAWindow = false;
}

// A game change that names a game to return to turns Steam support on.
TEST(GameHeader, PreScanFlagsFollowTheInfoFlagsAndMajorVersion)
{
    // Bit 0x8000 stands for object mode and 0x1000 for Steam, so 0x9001 sets both. The newer
    // format follows from a major version of 2 or more.
    struct Case { uint32_t infoFlags; uint32_t major; bool exitGame; bool objectMode, steam, newer; };
    const Case cases[] = {
        {0, 1, false, false, false, false},
        {0, 1, true, false, true, false},
        {0x1000, 1, false, false, true, false},
        {0x8000, 2, false, true, false, true},
        {0x9001, 3, false, true, true, true},
    };
    const bool savedExit = Runner_IsGameChangeWithExit();
    for (const Case& c : cases) {
        Runner_SetGameChangeWithExit(c.exitGame);
        // Starts from the opposite of the expected value, so a pre-scan that left the setting
        // alone would fail the check.
        Archive_SetSteamEnabled(!c.steam);
        HeaderDesc h;
        h.infoFlags = c.infoFlags;
        h.majorVersion = c.major;
        CLoadedArchive a(Minimal(h));
        EXPECT_EQ(Archive_ObjectMode(), c.objectMode) << c.infoFlags;
        EXPECT_EQ(Archive_SteamEnabled(), c.steam) << c.infoFlags << " exit game " << c.exitGame;
        EXPECT_EQ(Archive_NewerFormat(), c.newer) << c.major;
    }
    Runner_SetGameChangeWithExit(savedExit);
    Archive_SetSteamEnabled(false);
}

// The words before a bad room order stay read; the header is not marked read.
TEST(GameHeader, RoomOrderPastTheChunkFailsTheLoad)
{
    CArchiveWriter w;
    HeaderDesc h;
    h.lastInstanceId = 123456;
    h.value6 = 99;
    WriteHeader(w, h);
    // Cuts the chunk right after the room count, and the next line sets that count to a million,
    // so the order claims entries far past the end.
    w.Chunk("GEN8").Data().resize(Header_RoomOrderOffset(16) + 4);
    w.Chunk("GEN8").PatchU32(Header_RoomOrderOffset(16), 1000000);
    CLoadedArchive a(w.Build());
    EXPECT_FALSE(a.result);
    EXPECT_EQ(GameHeader_Get().lastInstanceId, 123456u);
    EXPECT_EQ(GameHeader_Get().value64A, 99);
    EXPECT_FALSE(GameHeader_Get().read);
}

// The debug block's chunks give their offsets past the count word; a chunk
// the block lacks keeps the offset it had, and one under 4 bytes is skipped.
TEST(GameArchive, DebugInfoRecordsItsChunkOffsets)
{
    // Leaves 8 bytes for the block's own tag and size. The size can only be filled in once the
    // chunks below have been added.
    std::vector<uint8_t> block(8, 0);
    auto word = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) block.push_back(uint8_t(v >> (8 * i)));
    };
    auto chunk = [&](const char (&tag)[5], std::vector<uint32_t> words) {
        word(Archive_Tag(tag));
        word(uint32_t(words.size() * 4));
        for (uint32_t v : words) word(v);
    };
    chunk("DBGI", {1, 2});
    chunk("SCPT", {});
    chunk("INST", {3, 7, 8, 9});
    const uint32_t size = uint32_t(block.size() - 8);
    std::memcpy(block.data() + 4, &size, 4);

    // A marker for the offset the loader must leave alone, since the SCPT chunk below has no count
    // word.
    GameArchive_Get().debugScpt = 77;
    EXPECT_TRUE(DebugInfo_Load(block.data(), block.size()));
    // 8 bytes of block header, 8 of chunk header and 4 of count put the DBGI data at 20.
    EXPECT_EQ(GameArchive_Get().debugDbgi, 8u + 8u + 4u);
    EXPECT_EQ(GameArchive_Get().debugScpt, 77u);
    // After the block header come 16 bytes of DBGI and 8 of the empty SCPT, then the INST header
    // and count: 8 + 16 + 8 + 8 + 4 = 44.
    EXPECT_EQ(GameArchive_Get().debugInst, 8u + 16u + 8u + 8u + 4u);
    // The count is the first word of INST, here 3, with the words 7, 8 and 9 after it.
    EXPECT_EQ(GameArchive_Get().debugInstCount, 3u);
    // No CLoadedArchive is used here, so the test clears these global fields itself.
    GameArchive_Get().debugDbgi = GameArchive_Get().debugScpt = GameArchive_Get().debugInst = 0;
    GameArchive_Get().debugInstCount = 0;
}

// The same options in both layouts set the same option bytes.
TEST(GameOptions, BothLayoutsReadTheSameOptions)
{
    for (bool newer : {true, false}) {
        OptionsDesc o;
        o.newerLayout = newer;
        // The last bit has no name here, but must come through both layouts as well.
        o.flags = Option_NewAudio | Option_FreezeInactive | Option_AbortAllErrors | 0x800000;
        o.windowColour = 0x123456;
        o.resolution = 3;
        o.valueD = 0;
        o.constants = {{"Alpha", "1"}, {"VersionMajor", "3"}};
        CLoadedArchive a(Minimal({}, o));
        EXPECT_TRUE(a.result);
        const GameOptions& g = Options_Get();
        EXPECT_TRUE(g.Flag(Option_NewAudio)) << newer;
        EXPECT_TRUE(g.Flag(Option_FreezeInactive));
        EXPECT_TRUE(g.Flag(Option_AbortAllErrors));
        EXPECT_TRUE(g.Flag(0x800000));
        // Show cursor is on by default, so finding it off proves that the flags read replace the
        // defaults and are not merged into them.
        EXPECT_FALSE(g.Flag(Option_ShowCursor));
        EXPECT_EQ(g.windowColour, 0x123456u);
        EXPECT_EQ(g.resolution, 3u);
        EXPECT_EQ(g.valueD, 0);
        ASSERT_EQ(Options_GetConstantCount(), 2);
        EXPECT_STREQ(Options_GetConstantName(1), "VersionMajor");
        // VersionMajor stays in the constant list and also fills its own option.
        EXPECT_EQ(g.versionMajor, "3");
    }
}

TEST(GameOptions, WrongLayoutVersionKeepsTheDefaults)
{
    OptionsDesc o;
    // This layout version is not accepted, so none of the written options count: new audio stays
    // off and show cursor keeps its default.
    o.layoutVersion = 3;
    o.flags = Option_NewAudio;
    CLoadedArchive a(Minimal({}, o));
    EXPECT_FALSE(Options_Get().Flag(Option_NewAudio));
    EXPECT_TRUE(Options_Get().Flag(Option_ShowCursor));
    EXPECT_EQ(Options_Get().valueA, 100u);
    EXPECT_EQ(Options_Get().windowColour, 0xFFFFFFu);
}

TEST(GameOptions, AtAtConstantsAreAppliedAndNotKept)
{
    // The margin belongs to the timer and not to the loaded game, so it is saved here and put back
    // at the end.
    const int64_t margin = Timer_GetSleepMargin();
    OptionsDesc o;
    // Names that begin with @@ are settings for the runner. The values show that both decimal and
    // 0x numbers are understood.
    o.constants = {{"@@SleepMargin", "4"}, {"@@DrawColour", "0xFF0000"}};
    CLoadedArchive a(Minimal({}, o));
    EXPECT_EQ(Timer_GetSleepMargin(), 4);
    EXPECT_EQ(Options_Get().drawColour, 0xFF0000u);
    EXPECT_EQ(Options_Get().startDrawColour, 0xFF0000u);
    EXPECT_EQ(Options_GetConstantCount(), 0);
    Timer_SetSleepMargin(margin);
}

// Damaged archives: every single-byte change and every truncation of a
// written archive loads or fails, never reads outside it (ASan runs this).
TEST(GameArchive, DamagedArchivesNeverReadOutside)
{
    CArchiveWriter w = MinimalArchive();
    // The empty optional writes a script slot without a script, so the damage also falls on a
    // table with a gap.
    WriteScripts(w, {ScriptDesc{"s", 0}, std::nullopt});
    WriteGlobalScripts(w, {0});
    WriteTexturePages(w, {PageItemDesc{}});
    WriteTextures(w, {TextureDesc{0, 0, {1, 2}}}, false);
    const std::vector<uint8_t> good = w.Build();
    // A fixed seed gives the same 300 damaged archives on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int i = 0; i < 300; ++i) {
        std::vector<uint8_t> bad = good;
        const size_t at = rng() % bad.size();
        bad[at] = static_cast<uint8_t>(rng());
        // Every third archive is also cut off just behind the changed byte.
        if (i % 3 == 0) {
            bad.resize(at + 1);
            // The size word is set to match the cut, 92 for 100 bytes, because a wrong size would
            // make the loader skip every chunk. Below 8 bytes the subtraction wraps, but the
            // result is then not used.
            const uint32_t size = uint32_t(bad.size() - 8);
            if (bad.size() >= 8) std::memcpy(bad.data() + 4, &size, 4);
        }
        // Copy to an exactly sized block so that ASan sees any overread.
        CLoadedArchive a(std::move(bad));
        (void)a.result;
    }
}

// After the main pass every name of the link record carries the id the
// runner's tables give it.
TEST(GameArchive, LinkRecordNamesGetTheirIds)
{
    // The link is installed before the load and removed after the inner block, so the archive is
    // gone before its link record is.
    CTestLink link;
    link.AddVariable("hp");
    link.AddVariable("mana");
    link.AddBuiltin("no_such_builtin");
    link.Install();
    {
        CLoadedArchive a(MinimalArchive().Build());
        EXPECT_TRUE(a.result);
        const LinkNameEntry* hp = link.VariableEntry("hp");
        const LinkNameEntry* mana = link.VariableEntry("mana");
        ASSERT_TRUE(hp && mana);
        // Each variable name gets an id of its own from 100000 up. A builtin the runner does not
        // know gets -1 and does not fail the load.
        EXPECT_GE(hp->id, 100000);
        EXPECT_NE(hp->id, mana->id);
        EXPECT_EQ(link.BuiltinEntry("no_such_builtin")->id, -1);
    }
    CTestLink::Uninstall();
}

}  // namespace GameArchive_test
