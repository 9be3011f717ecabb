#include "Animation/Kit/SkSkeletonJson.h"

std::unique_ptr<SkSkeletonData> SkSkeletonJson::ReadSkeletonData(const char*, int)
{
    error = "skeleton reader not built yet";
    return nullptr;
}
