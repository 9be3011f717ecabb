// Games build and apply matrices, keep a matrix stack and read and restore
// the GPU state from their scripts; which names a game gets follows its format.
#include "e2e/BuiltinCalls.h"

namespace GpuMatrix_e2e_test {

using namespace archive;

TEST(GpuMatrixGameRun, ScriptsBuildMatricesAndKeepTheGpuState)
{
    CBuiltinCalls s;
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

    const CGameRun::Result r = s.Run(HeaderDesc{.majorVersion = 2});
    EXPECT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_NE(r.output.find("-1\n2\n1\n1\n-1\n98\n-1\n16\n-1\n"), std::string::npos) << r.output;
    const std::string all = r.output + r.debugOutput + r.stdoutText;
    EXPECT_NE(all.find("gpu_set_tex_max_aniso() - value must be between 1 and 16"), std::string::npos) << all;
    EXPECT_NE(all.find("Attempting to drop below bottom of GPU state stack"), std::string::npos) << all;
}

TEST(GpuMatrixGameRun, OlderFormatGamesUseTheWorldTransformStack)
{
    CBuiltinCalls s;
    s.Call("d3d_transform_stack_empty", 0).Print();
    s.Call("d3d_transform_stack_pop", 0).Print();
    s.Call("d3d_transform_stack_push", 0).Print();
    s.Call("d3d_transform_stack_empty", 0).Print();
    s.Call("d3d_transform_stack_discard", 0).Print();
    const CGameRun::Result r = s.Run(HeaderDesc{.majorVersion = 1});
    EXPECT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_NE(r.output.find("1\n0\n1\n0\n1\n"), std::string::npos) << r.output;
}

}  // namespace GpuMatrix_e2e_test
