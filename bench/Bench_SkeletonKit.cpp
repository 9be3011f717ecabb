// A frame's worth of skeletal animation: 500 skeletons of 30 bones, each
// advanced, applied and transformed to the world, then their 30 region
// attachments placed. The time per frame should stay far below a 60 Hz
// frame, and grow only with skeletons x bones.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Animation/Kit/Kit.h"

namespace {

// The skeleton is generated as JSON text, read once into shared data, and then played by 500
// skeletons, each with its own animation state. Crowd owns all of it, and Make fills it before
// timing starts. Each timed frame then takes every skeleton through the same steps: advance the
// state, apply it to the bones, compute world transforms and, when asked, place the regions.
constexpr int kBones = 30;
constexpr int kSkeletons = 500;

// A tree of 30 bones (each hangs from bone i / 2), a slot with a region on
// each, and one looping animation with rotate, translate and scale keys on
// every bone and an event.
std::string Named(const char* prefix, int i)
{
    std::string name(prefix);
    name.append(std::to_string(i));
    return name;
}

std::string SkeletonText()
{
    // Only b0 lacks a parent, so it is written ahead of the loop. The loop still starts at 0
    // because b0 needs a slot, a skin entry and timelines as well.
    std::string bones = R"({"name": "b0"})";
    std::string slots, skin, timelines;
    for (int i = 0; i < kBones; ++i) {
        const std::string b = Named("b", i);
        // Since i / 2 is less than i, a parent is written before its children. Bones 2 and 3 hang
        // from b1, and the longest path, 29, 14, 7, 3, 1, 0, is five links.
        if (i > 0)
            bones += R"(, {"name": ")" + b + R"(", "parent": ")" + Named("b", i / 2) +
                     R"(", "length": 10, "x": 10, "rotation": 15})";
        slots += std::string(i ? ", " : "") + R"({"name": ")" + Named("s", i) +
                 R"(", "bone": ")" + b + R"(", "attachment": "r"})";
        skin += std::string(i ? ", " : "") + "\"" + Named("s", i) +
                R"(": {"r": {"width": 8, "height": 8}})";
        // The keys at time 2 repeat the values at time 0, so the loop joins without a jump.
        timelines += std::string(i ? ", " : "") + "\"" + b + R"(": {
          "rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 30}, {"time": 1, "angle": -20}, {"time": 2, "angle": 0}],
          "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 3, "y": 2}, {"time": 2, "x": 0, "y": 0}],
          "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 1.2, "y": 0.9}, {"time": 2, "x": 1, "y": 1}]})";
    }
    return R"({"bones": [)" + bones + R"(], "slots": [)" + slots + R"(], "skins": {"default": {)" +
           skin + R"(}}, "events": {"e": {}}, "animations": {"run": {"bones": {)" + timelines +
           R"(}, "events": [{"time": 1, "name": "e"}]}}})";
}

// Members are declared in the order they are built from each other, and C++ destroys them in
// reverse: states, skeletons, state data, skeleton data, then the atlas. Keep that order when
// adding members.
struct Crowd {
    std::unique_ptr<SkAtlas> atlas;
    std::unique_ptr<SkSkeletonData> data;
    std::unique_ptr<SkAnimationStateData> stateData;
    std::vector<std::unique_ptr<SkSkeleton>> skeletons;
    std::vector<std::unique_ptr<SkAnimationState>> states;

    // Stops with false at the first part that fails to load, leaving the later ones empty, so a
    // caller must not use the crowd after a false.
    bool Make()
    {
        const std::string atlasText = "p.png\nsize: 64, 64\nr\n  xy: 0, 0\n  size: 8, 8\n";
        std::string error;
        atlas = SkAtlas_Create(atlasText.data(), int(atlasText.size()), "", nullptr, nullptr, &error);
        if (!atlas) return false;
        SkSkeletonJson reader(*atlas);
        const std::string json = SkeletonText();
        data = reader.ReadSkeletonData(json.data(), int(json.size()));
        if (!data) return false;
        stateData = std::make_unique<SkAnimationStateData>(*data);
        for (int i = 0; i < kSkeletons; ++i) {
            skeletons.push_back(std::make_unique<SkSkeleton>(*data));
            skeletons.back()->x = float(i);
            states.push_back(std::make_unique<SkAnimationState>(*stateData));
            states.back()->SetAnimation(0, data->animations[0].get(), true);
            // Start offsets run from 0 to 4.99 s. Skeleton 250 starts at 2.5 s, which is 0.5 s
            // into the second pass of the 2 s animation, so the crowd reads different keys in the
            // same frame.
            states.back()->Update(0.01f * float(i));  // not all in step
        }
        return true;
    }
};

void BM_SkeletonPoseFrame(benchmark::State& state)
{
    Crowd crowd;
    if (!crowd.Make()) {
        state.SkipWithError("skeleton did not load");
        return;
    }
    const bool place = state.range(0) != 0;
    float corners[8];
    for (auto _ : state) {
        for (int i = 0; i < kSkeletons; ++i) {
            SkSkeleton& skeleton = *crowd.skeletons[size_t(i)];
            // The order matters: Apply poses from the time Update has just set, and the world
            // transforms must follow the new pose. Region corners come last because they are
            // computed from the bone.
            crowd.states[size_t(i)]->Update(1.0f / 60);
            crowd.states[size_t(i)]->Apply(skeleton);
            skeleton.UpdateWorldTransform();
            if (!place) continue;
            for (const SkSlot* slot : skeleton.drawOrder) {
                // The attachment is dereferenced without a test. That relies on SkeletonText
                // naming an attachment for every slot and having no timeline that changes it.
                SkRegion_ComputeWorldVertices(*slot->attachment, *slot->bone, corners);
                benchmark::DoNotOptimize(corners);
            }
        }
    }
    state.counters["skeletons"] = kSkeletons;
    // One iteration counts 500 x 30 = 15,000 bones, whether or not regions are placed.
    state.counters["bones_per_s"] =
        benchmark::Counter(double(kSkeletons) * kBones * double(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SkeletonPoseFrame)->Arg(0)->Arg(1)->ArgNames({"place_regions"})->Unit(benchmark::kMillisecond);

}  // namespace
