// The stack of objects currently being written. Pushes and pops do nothing
// unless the script object mode is on.
#pragma once
#include <cstdint>

class ZuObjectBase;

// A null push stands for no object.
void ContextStack_Push(ZuObjectBase* object);
// Removes the top entry; nothing when empty.
void ContextStack_Pop();
// Null when empty.
ZuObjectBase* ContextStack_Top();
int32_t ContextStack_Count();

// Pops once when the scope is left (also while unwinding).
class ContextStack_ScopeEnd {
public:
    ContextStack_ScopeEnd() = default;
    ~ContextStack_ScopeEnd() { ContextStack_Pop(); }
    ContextStack_ScopeEnd(const ContextStack_ScopeEnd&) = delete;
    ContextStack_ScopeEnd& operator=(const ContextStack_ScopeEnd&) = delete;
};
