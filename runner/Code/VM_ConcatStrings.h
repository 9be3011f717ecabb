// Joining two texts into a new memory-manager block.
#pragma once

// A new block holding a followed by b. A null text counts as absent: one
// absent gives a new copy of the other, both absent give null. The caller
// frees the result with MemoryManager_Free.
char* VM_ConcatStrings(const char* a, const char* b);
