// Pools of script objects: reset at shutdown so that the next game starts
// with empty pools.
#pragma once

void ObjectPool_ResetAll();
