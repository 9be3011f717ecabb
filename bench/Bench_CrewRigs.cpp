// The crew's rigs from the packed game: eight members posed one frame on and
// drawn into the recording device each iteration, four walking and four at
// the felling, in their suits; and a pointer test against a posed member.
// Reports frames (of eight rigs) per second and nanoseconds per point test.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "Animation/SkeletonInstance.h"
#include "Animation/SkeletonSprite.h"
#include "Code/Builtin_Table.h"
#include "Code/CompiledGameLink.h"
#include "Code/Variable_BuiltIn.h"
#include "Graphics/Draw_State.h"
#include "Graphics/GpuState.h"
#include "Graphics/TextureList.h"
#include "Graphics/Transform.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/RecordingGpuDevice.h"
#include "Run/GameArchive_Load.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Table.h"
#include "Variable/Variable_Registration.h"
#include "generated/VarnholtIds.h"
#include "kit/GameLink.h"

#include "BenchGame.h"

namespace {

// Both benchmarks hold a CCrewGame, which installs the recording device, loads the packed game and
// undoes it all in its destructor. Its constructor can only mark the benchmark as skipped, so
// callers must check Loaded before they ask for a Member. The game owns the rigs it hands out, and
// their pointers die with it. One benchmark poses and draws eight rigs a frame; the other tests
// points against a single rig. The order of kCrew matters: its first four entries walk and the
// last four play timberman.
const int kCrew[] = {varnholt::spr_halun, varnholt::spr_mireva, varnholt::spr_brek,    varnholt::spr_nyra,
                     varnholt::spr_olva,  varnholt::spr_dorvick, varnholt::spr_corb, varnholt::spr_ravmund};

// The packed game loaded onto the recording device, for as long as it lives.
class CCrewGame {
public:
    explicit CCrewGame(benchmark::State& state)
    {
        m_device.SetRecording(false);
        // The global keeps the address of a member, so the destructor has to take it back before
        // this object goes.
        GpuDevice_Set(&m_device);
        VertexBatch_FreeAll();
        CGpuState::Reset();
        Graphics_ClearTransformsDirty();
        std::ifstream in(VARNHOLT_ARCHIVE, std::ios::binary);
        m_image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (m_image.empty()) {
            state.SkipWithError("no packed game");
            return;
        }
        // A game is built for every benchmark run, but the built-in variables outlast it in the
        // process and are set up only once.
        if (BuiltinVar_Count() == 0) Variable_InitBuiltins();
        // The source must be in place before BenchGame_Load, which fills the game's link.
        CompiledGameLink_SetSource(&kit::Link_Record(nullptr, 0));
        Builtin_EnsureRegistered();
        m_loaded = BenchGame_Load(m_image);
        if (!m_loaded) state.SkipWithError("the packed game does not load");
    }
    ~CCrewGame()
    {
        // The rigs were set up from skeletons of the loaded sprites, so they go before the game
        // data. Textures and vertex batches are freed while the device is still set.
        m_records.clear();
        GameArchive_Get().image = nullptr;
        GameData_Free();
        CompiledGameLink_SetSource(nullptr);
        TextureList_FreeAll();
        VertexBatch_FreeAll();
        GpuDevice_Set(nullptr);
    }
    bool Loaded() const { return m_loaded; }

    // A record of the member's skeleton in a skin, playing an animation.
    CSkeletonInstance* Member(int sprite, const char* skin, const char* animation)
    {
        const CSprite* s = Sprite_Get(sprite);
        if (!s || !s->m_skeleton) return nullptr;
        // Held by pointer, so when the vector grows the rigs stay where they are and pointers
        // returned earlier remain good.
        m_records.push_back(std::make_unique<CSkeletonInstance>());
        CSkeletonInstance* r = m_records.back().get();
        r->InitFromSprite(s->m_skeleton);
        r->SetSkin(skin);
        r->SetAnimation(animation);
        return r;
    }

    CRecordingGpuDevice m_device;

private:
    std::vector<uint8_t> m_image;
    std::vector<std::unique_ptr<CSkeletonInstance>> m_records;
    // Built before the constructor's body and destroyed after the destructor's, so both loading
    // and freeing are silent.
    CBenchQuietConsoles m_quiet;
    bool m_loaded = false;
};

void BM_CrewRigsPoseAndDraw8(benchmark::State& state)
{
    CCrewGame game(state);
    if (!game.Loaded()) return;
    std::vector<CSkeletonInstance*> crew;
    for (int k = 0; k < 8; ++k) {
        crew.push_back(game.Member(kCrew[k], "suit", k < 4 ? "walk" : "timberman"));
        if (!crew.back()) return state.SkipWithError("a crew sprite is no skeleton");
    }
    int32_t frame = 0;
    for (auto _ : state) {
        game.m_device.BeginFrame();
        // Moves on before posing, so the first pose is frame 1 and each iteration asks for a new
        // one.
        ++frame;
        for (int k = 0; k < 8; ++k) {
            // The members stand 200 apart, from 8,000 for k = 0 to 9,400 for k = 7, and the odd
            // ones take -0.5 where the even ones take 0.5.
            crew[size_t(k)]->Pose(frame, 8000.0f + 200.0f * float(k), 2770, k % 2 ? -0.5f : 0.5f, 0.5f, 0, nullptr);
            CSkeletonSprite::DrawSkeleton(*crew[size_t(k)], 0xFFFFFF, 1);
        }
        VertexBatch_EndFrame();
        game.m_device.Present();
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CrewRigsPoseAndDraw8)->Unit(benchmark::kMicrosecond);

void BM_CrewRigCollidePoint(benchmark::State& state)
{
    CCrewGame game(state);
    if (!game.Loaded()) return;
    CSkeletonInstance* r = game.Member(varnholt::spr_brek, "suit", "walk");
    if (!r) return state.SkipWithError("the crew sprite is no skeleton");
    int64_t tests = 0, hits = 0;
    for (auto _ : state) {
        // As 80 divides 240, the points repeat every 240 tests; i = 100 tests (980, 2640). The
        // frame stays at 12 throughout.
        for (int i = 0; i < 1000; ++i)
            hits += r->CollidePoint(12, 1000, 2770, 0.5f, 0.5f, 0, 960.0f + float(i % 80), 2540.0f + float(i % 240)) ? 1 : 0;
        tests += 1000;
    }
    // Uses the hit count, so the compiler cannot drop the tests as work without a result.
    benchmark::DoNotOptimize(hits);
    // The inverted rate is CPU time per test: 1,000 tests in 50 microseconds come to 50 ns each.
    state.counters["ns/test"] =
        benchmark::Counter(double(tests), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CrewRigCollidePoint);

} // namespace
