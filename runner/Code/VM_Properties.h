// Property access by name on an object from the stack (push.v and pop.v.v
// of scope -9 without an index) and the builtins whose call only gives a
// value the VM can push itself (self, other or the global object): forms
// chosen when a buffer is indexed.
//
// Each such instruction gets a site of its own, which its decoded operand
// points to. The site starts with the operand word as it lies in the code,
// so the general handler, which the fast form falls back to, reads it as it
// would read the code. A property site remembers the entry of the slot map
// where its property was last found: an object whose map has the property
// in that entry (the same layout: same capacity and order of additions) is
// read or written there at once; any other map is searched once and the
// entry kept. Nothing is invalidated: the entry is checked against the
// property's key on every use, and a property that is gone, not plain data
// or on an object outside the plain property model takes the general path.
// The site also keeps the node it found last with its object: the same
// object, while no slot map has been released since, has the property in
// that node (a node leaves a map only when the map is released).
#pragma once
#include <cstdint>

#include "Code/RValue.h"
#include "Code/VM_Handlers.h"

class ZuObjectBase;

struct VMAccessSite {
    uint32_t operand;  // the instruction's operand word, as in the code
    uint32_t version;  // direct calls: the builtin table's version of the choice
    int32_t hash;      // property access: the slot map hash of the property's key
    int32_t entry;     // property access: its last entry; direct calls: the form
    // Property access: the object last met (at first the site's own
    // address, which no object has), its node of the property, and the count
    // of released maps when it was found.
    const void* object;
    RValue* node;
    uint32_t releases;
};

// push.v / pop.v.v of a property of the object on top of the stack.
VM_HANDLER(VM_PropertyPush);
VM_HANDLER(VM_PropertyStore);
// A call without arguments of a builtin that gives self, other or the
// global object as an object value.
VM_HANDLER(VM_DirectBuiltinPush);
// A local's or self's property read or written by the two instructions
// that push the object and access the property, in one step.
VM_HANDLER(VM_LocalPropertyPush);
VM_HANDLER(VM_LocalPropertyStore);
VM_HANDLER(VM_SelfPropertyPush);
VM_HANDLER(VM_SelfPropertyStore);

// Gives the property accesses and direct builtin calls among the decoded
// instructions (handlers already chosen, fused runs included) their sites
// and forms.
void VM_ChoosePropertySites(VMBuffer* buffer);
