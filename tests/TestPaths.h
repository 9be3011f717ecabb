// Where the programs and data the tests use are: the runner, the game, the
// packer and its archive, the stand-in libraries and the tests' data folder.
// They name the checkout and the build folder, so they are defined in a small
// source the build writes (TestPaths.cpp in the build folder), not here: a
// test that uses them compiles to the same code in every clone.
#pragma once

namespace TestPaths {
extern const char* const BrantleExe;
extern const char* const TestData;
extern const char* const VarnholtArchive;
extern const char* const VarnholtExe;
extern const char* const PackExe;
extern const char* const Content;
extern const char* const SteamStandIn;
extern const char* const SteamStandInPartial;
extern const char* const TestLib;
}  // namespace TestPaths

#define BRANTLE_EXE (::TestPaths::BrantleExe)
#define BRANTLE_TEST_DATA (::TestPaths::TestData)
#define VARNHOLT_ARCHIVE (::TestPaths::VarnholtArchive)
#define VARNHOLT_EXE (::TestPaths::VarnholtExe)
#define BRANTLE_PACK_EXE (::TestPaths::PackExe)
#define BRANTLE_CONTENT (::TestPaths::Content)
#define BRANTLE_STEAM_STANDIN (::TestPaths::SteamStandIn)
#define BRANTLE_STEAM_STANDIN_PARTIAL (::TestPaths::SteamStandInPartial)
#define BRANTLE_TESTLIB (::TestPaths::TestLib)
