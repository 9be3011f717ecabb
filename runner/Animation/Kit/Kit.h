// The skeleton kit: atlases, skeleton data and its JSON reader, live
// skeletons, animation state and bounds.
#pragma once
#include "Animation/Kit/SkAnimationState.h"
#include "Animation/Kit/SkAtlas.h"
#include "Animation/Kit/SkAttachment.h"
#include "Animation/Kit/SkClipping.h"
#include "Animation/Kit/SkIkConstraint.h"
#include "Animation/Kit/SkPathConstraint.h"
#include "Animation/Kit/SkSkeleton.h"
#include "Animation/Kit/SkSkeletonBounds.h"
#include "Animation/Kit/SkSkeletonData.h"
#include "Animation/Kit/SkSkeletonJson.h"
