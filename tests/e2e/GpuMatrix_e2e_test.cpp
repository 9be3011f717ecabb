// Games build and apply matrices, keep a matrix stack and read and restore
// the GPU state from their scripts; which names a game gets follows its format.
#include "e2e/GameRun.h"

#include <map>

#include "Code/VMAssembler.h"
#include "archive/ArchiveChunks.h"
#include "archive/ArchiveRooms.h"

using namespace archive;

namespace {

// Builtin calls whose arguments are already on the stack (pushed last to
// first), each call site recorded for the function table.
struct CScript {
    vmasm::Asm a;
    std::vector<std::string> names;
    std::map<std::string, std::vector<int32_t>> sites;

    CScript& Num(double d)
    {
        a.PushD(d).Conv(vmasm::D, vmasm::V);
        return *this;
    }
    CScript& Nums(std::vector<double> args)
    {
        for (auto it = args.rbegin(); it != args.rend(); ++it) Num(*it);
        return *this;
    }
    CScript& Call(const std::string& name, uint16_t argc)
    {
        if (!sites.count(name)) names.push_back(name);
        sites[name].push_back(a.Here());
        int32_t id = 0;
        while (names[size_t(id)] != name) ++id;
        a.Call(id, argc);
        return *this;
    }
    CScript& Print() { return Call("show_debug_message", 1).Drop(); }
    CScript& Drop()
    {
        a.Popz(vmasm::V);
        return *this;
    }

    CGameRun::Result Run(uint32_t major)
    {
        HeaderDesc h;
        h.majorVersion = major;
        h.roomOrder = {0};
        CArchiveWriter w = MinimalArchive(h);
        std::vector<Label> starts =
            WriteCode(w, {CodeDesc{.name = "brl_RoomCC_first_Create", .bytecode = a.words}}, true);
        std::vector<FunctionDesc> functions;
        for (const std::string& name : names) {
            FunctionDesc f{name, {}};
            for (int32_t at : sites[name]) f.references.push_back(starts[0] + at);
            functions.push_back(f);
        }
        WriteFunctions(w, functions, true);
        WriteRooms(w, {RoomDesc{.name = "first", .creationCode = 0, .format = int16_t(major >= 2 ? 2 : 1)}});
        CGameRun run;
        return run.Run(w, 30);
    }
};

} // namespace

TEST(GpuMatrixGameRun, ScriptsBuildMatricesAndKeepTheGpuState)
{
    CScript s;
    // array_get(matrix_transform_vertex(matrix_build(0,0,0, 0,0,90, 1,1,1), 1, 0, 0), 1): the turned y.
    s.Num(1).Nums({1, 0, 0}).Nums({0, 0, 0, 0, 0, 90, 1, 1, 1}).Call("matrix_build", 9);
    s.Call("matrix_transform_vertex", 4).Call("array_get", 2).Print();
    // (0, 1, 0) turned onto x, then scaled along x: its x is 2.
    s.Num(0).Nums({0, 1, 0}).Nums({0, 0, 0, 0, 0, 90, 2, 1, 1}).Call("matrix_build", 9);
    s.Call("matrix_transform_vertex", 4).Call("array_get", 2).Print();
    // The stack: a push, two pops, and it is empty with the identity on top.
    s.Call("matrix_stack_push", 0).Drop().Call("matrix_stack_pop", 0).Drop().Call("matrix_stack_pop", 0).Drop();
    s.Call("matrix_stack_is_empty", 0).Print();
    // Blend modes read back while both factor pairs agree.
    s.Num(1).Call("gpu_set_blendmode", 1).Drop().Call("gpu_get_blendmode", 0).Print();
    s.Nums({5, 6, 2, 2}).Call("gpu_set_blendmode_ext_sepalpha", 4).Drop().Call("gpu_get_blendmode", 0).Print();
    // The whole state as a map of 98 keys, restored from it.
    s.Call("gpu_get_state", 0).Call("ds_map_size", 1).Print();
    s.Num(1).Call("gpu_set_blendmode", 1).Drop();
    s.Num(0).Call("gpu_set_state", 1).Drop().Call("gpu_get_blendmode", 0).Print();
    // Out-of-range anisotropy is refused with a console message.
    s.Num(0).Call("gpu_set_tex_max_aniso", 1).Drop().Call("gpu_get_tex_max_aniso", 0).Print();
    // Popping an empty GPU state stack keeps the state.
    s.Call("gpu_pop_state", 0).Drop().Call("gpu_get_blendmode", 0).Print();

    const CGameRun::Result r = s.Run(2);
    EXPECT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_NE(r.output.find("-1\n2\n1\n1\n-1\n98\n-1\n16\n-1\n"), std::string::npos) << r.output;
    const std::string all = r.output + r.debugOutput + r.stdoutText;
    EXPECT_NE(all.find("gpu_set_tex_max_aniso() - value must be between 1 and 16"), std::string::npos) << all;
    EXPECT_NE(all.find("Attempting to drop below bottom of GPU state stack"), std::string::npos) << all;
}

TEST(GpuMatrixGameRun, OlderFormatGamesUseTheWorldTransformStack)
{
    CScript s;
    s.Call("d3d_transform_stack_empty", 0).Print();
    s.Call("d3d_transform_stack_pop", 0).Print();
    s.Call("d3d_transform_stack_push", 0).Print();
    s.Call("d3d_transform_stack_empty", 0).Print();
    s.Call("d3d_transform_stack_discard", 0).Print();
    const CGameRun::Result r = s.Run(1);
    EXPECT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_NE(r.output.find("1\n0\n1\n0\n1\n"), std::string::npos) << r.output;
}
