// With statements of compiled scripts: self (and other) switch over a set of
// target instances. Compiled code keeps a WithIterator in its frame:
//
//   if (With_Begin(&w, &self, &other, target) > 0)
//       do { body } while (With_Next(&w, &self));
//   With_End(&w, &self, &other);
//
// Only live instances are collected (not destroyed, not deactivated); the
// targets come from the VM's instance lookups (Code/VM_Instances.h).
#pragma once
#include <cstdint>

class CInstance;

struct WithIterator {
    CInstance* savedSelf = nullptr;
    CInstance* savedOther = nullptr;
    CInstance** list = nullptr;  // element 0 is always null; walked backwards
    int32_t cursor = 0;
};

// The number of targets (0 or -1: the body must not run); self becomes the
// first target. -1 and -6 keep self, -2 swaps self and other, -3 is every
// live instance of the room, -4, -5 and -7 never run the body, an object
// index its live instances with its descendants', an instance id that
// instance when live.
int32_t With_Begin(WithIterator* with, CInstance** self, CInstance** other, int32_t target);
// The next target into self; false when there is none.
bool With_Next(WithIterator* with, CInstance** self);
// Frees the targets and restores self and other.
void With_End(WithIterator* with, CInstance** self, CInstance** other);
