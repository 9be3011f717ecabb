// A game's scripts ask buffers for sizes no block can have; the run goes on
// and ends normally.
#include "e2e/GameRun.h"
#include "e2e/BuiltinCalls.h"

#include <filesystem>
#include <fstream>
#include <map>

#include "Code/VMAssembler.h"
#include "archive/ArchiveChunks.h"
#include "archive/ArchiveRooms.h"

namespace Buffer_e2e_test {

using namespace archive;

namespace {

// Builds calls of builtins by name, arguments given first to last, and
// records each call site for the function table.
struct CCalls {
    vmasm::Asm a;
    std::vector<std::string> names;
    std::map<std::string, std::vector<int32_t>> sites;

    CCalls& Call(const std::string& name, std::vector<double> args)
    {
        for (auto it = args.rbegin(); it != args.rend(); ++it) a.PushD(*it).Conv(vmasm::D, vmasm::V);
        if (!sites.count(name)) names.push_back(name);
        sites[name].push_back(a.Here());
        int32_t id = 0;
        while (names[size_t(id)] != name) ++id;
        a.Call(id, uint16_t(args.size()));
        return *this;
    }
    // Prints the result of the call just made.
    CCalls& Print()
    {
        if (!sites.count("show_debug_message")) names.push_back("show_debug_message");
        sites["show_debug_message"].push_back(a.Here());
        int32_t id = 0;
        while (names[size_t(id)] != "show_debug_message") ++id;
        a.Call(id, 1).Popz(vmasm::V);
        return *this;
    }
    CCalls& Drop()
    {
        a.Popz(vmasm::V);
        return *this;
    }
};

} // namespace

TEST(BufferGameRun, SizesNoBlockCanHaveAreRefusedAndTheGameEndsNormally)
{
    HeaderDesc h;
    h.majorVersion = 2;
    h.roomOrder = {0};
    CArchiveWriter w = MinimalArchive(h);

    constexpr double kIntMax = 2147483647.0;
    CCalls c;
    c.Call("buffer_create", {8, 1, 1}).Drop(); // buffer 0, buffer_grow
    c.Call("buffer_resize", {0, kIntMax}).Drop();
    c.Call("buffer_get_size", {0}).Print();
    c.Call("buffer_seek", {0, 0, kIntMax - 2}).Drop();
    c.Call("buffer_write", {0, 5, 1}).Print(); // buffer_u32 past INT_MAX: no room
    c.Call("buffer_create", {kIntMax, 0, 1}).Print();
    c.Call("buffer_get_size", {0}).Print();

    std::vector<Label> starts =
        WriteCode(w, {CodeDesc{.name = "brl_RoomCC_first_Create", .bytecode = c.a.words}}, true);
    std::vector<FunctionDesc> functions;
    for (const std::string& name : c.names) {
        FunctionDesc f{name, {}};
        for (int32_t at : c.sites[name]) f.references.push_back(starts[0] + at);
        functions.push_back(f);
    }
    WriteFunctions(w, functions, true);
    WriteRooms(w, {RoomDesc{.name = "first", .creationCode = 0, .format = 2}});

    CGameRun run;
    const CGameRun::Result r = run.Run(w, 30);
    EXPECT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    const size_t refused = r.output.find("Run_Start\n8\n-2\n");
    EXPECT_NE(refused, std::string::npos) << r.output;
    // buffer_create reports the size it cannot make, answers -1, and the
    // first buffer is still whole.
    EXPECT_NE(r.output.find("buffer_create: Illegal size"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("-1\n8\n", refused), std::string::npos) << r.output;
}

// A script fills a vertex buffer with three 2D positions and takes them into
// buffers whole, from a start vertex and by copying into a growing buffer.
TEST(BufferGameRun, VertexDataGoesIntoScriptBuffers)
{
    CBuiltinCalls c;
    c.Call("vertex_format_begin", 0).Drop();
    c.Call("vertex_format_add_position", 0).Drop();
    c.Call("vertex_format_end", 0).Drop();
    c.Call("vertex_create_buffer", 0).Drop();
    c.Nums({0, 16777216}).Call("vertex_begin", 2).Drop();
    for (double x : {1, 3, 5}) c.Nums({0, x, x + 1}).Call("vertex_position", 3).Drop();
    c.Num(0).Call("vertex_end", 1).Drop();
    // buffer_f32 is 8; buffer_grow 1, buffer_fixed 0.
    c.Nums({0, 1, 1}).Call("buffer_create_from_vertex_buffer", 3).Print();
    c.Num(0).Call("buffer_get_size", 1).Print();
    c.Nums({0, 8, 8}).Call("buffer_peek", 3).Print();
    c.Nums({0, 0, 1, 2, 5}).Call("buffer_create_from_vertex_buffer_ext", 5).Print();
    c.Num(1).Call("buffer_get_size", 1).Print();
    c.Nums({1, 4, 8}).Call("buffer_peek", 3).Print();
    c.Nums({4, 1, 1}).Call("buffer_create", 3).Drop();
    c.Nums({0, 1, 1, 2, 4}).Call("buffer_copy_from_vertex_buffer", 5).Drop();
    c.Num(2).Call("buffer_get_size", 1).Print();
    c.Nums({2, 8, 8}).Call("buffer_peek", 3).Print();
    c.Nums({5, 1, 1}).Call("buffer_create_from_vertex_buffer", 3).Print();
    HeaderDesc h;
    h.majorVersion = 2;
    const CGameRun::Result r = c.Run(h);
    const size_t at = r.output.find("0\n24\n3\n1\n8\n6\n12\n4\n");
    ASSERT_NE(at, std::string::npos) << r.output << r.debugOutput;
    // A missing vertex buffer is reported and gives -1.
    const size_t report = r.output.find("buffer_create_from_vertex_buffer: Specified vertex buffer doesn't exist.", at);
    ASSERT_NE(report, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\n-1\n", report), std::string::npos) << r.output;
}

// A file longer than any block scripts can address (3 GiB, sparse: no
// disk space) is refused unread by every script read of a whole file, each
// with its own failure, and the game goes on.
TEST(BufferGameRun, FilesTooLargeForABlockAreRefusedUnread)
{
    CBuiltinCalls c;
    c.Text("big.bin").Call("buffer_load", 1).Print();
    c.Nums({8, 1, 1}).Call("buffer_create", 3).Drop();  // buffer 0
    c.Num(0).Text("big.bin").Num(0).Call("buffer_load_ext", 3).Drop();
    c.Num(0).Call("buffer_get_size", 1).Print();
    c.Text("big.bin").Call("file_text_open_read", 1).Print();
    c.Text("big.bin").Call("ds_map_secure_load", 1).Print();
    c.Text("big.bin").Call("load_csv", 1).Print();
    c.Text("copy.bin").Text("big.bin").Call("file_copy", 2).Print();
    c.Text("read on").Print();

    CGameRun run;
    const std::filesystem::path area = run.Dir() / "xdg" / "Test";
    std::filesystem::create_directories(area);
    std::ofstream(area / "big.bin").put('x');
    std::filesystem::resize_file(area / "big.bin", 3ull << 30);
    const CGameRun::Result r = run.Run(c.Game(HeaderDesc{}), 60);
    EXPECT_EQ(r.exitCode, 0) << r.output << r.stderrText;
    EXPECT_EQ(PrintedNumbers(r.output), (std::vector<double>{-1, 8, -1, -1, -1, -1})) << r.output;
    for (const char* said : {"Cannot load buffer file", "Failed to open file: big.bin",
                             "Unable to open source file big.bin", "read on"})
        EXPECT_NE(r.output.find(said), std::string::npos) << said << "\n" << r.output;
    EXPECT_FALSE(std::filesystem::exists(area / "copy.bin"));
}

}  // namespace Buffer_e2e_test
