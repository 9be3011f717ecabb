#include "Animation/Kit/SkAnimationState.h"

void SkAnimationStateData::SetMix(const SkAnimation*, const SkAnimation*, float) {}
bool SkAnimationStateData::SetMixByName(std::string_view, std::string_view, float) { return false; }
float SkAnimationStateData::GetMix(const SkAnimation*, const SkAnimation*) const { return defaultMix; }
SkTrackEntry* SkAnimationState::GetCurrent(int) const { return nullptr; }
SkTrackEntry* SkAnimationState::SetAnimation(int, const SkAnimation*, bool) { return nullptr; }
SkTrackEntry* SkAnimationState::SetAnimationByName(int, std::string_view, bool) { return nullptr; }
void SkAnimationState::ClearTrack(int) {}
void SkAnimationState::ClearTracks() {}
void SkAnimationState::Update(float) {}
void SkAnimationState::Apply(SkSkeleton&) {}
