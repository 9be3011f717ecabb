// Calls of a builtin row with a direct form by its declared count of one to
// three arguments, chosen at load: the instruction keeps the row's form in a
// site of its own, so a call goes from the stack to the form without the
// row's look-up. The site holds while the builtin table's version
// (g_Code.builtinTableVersion) is the one it was taken at; a row registered,
// replaced or freed moves the version on, and the next call takes the form
// again from the row (none when the row's handler was replaced).
#pragma once
#include <cstdint>

#include "Code/Builtin_Table.h"
#include "Code/RValue.h"
#include "Code/VMBuffer.h"

// What the call's decoded operand points to. The operand word comes first,
// as in the code, so the site reads as the operand it replaces (the function
// id) wherever a handler reads that.
struct VMBuiltinSite {
    uint32_t operand = 0;
    uint32_t version = 0;           // the builtin table's version `direct` was taken at
    // The version again while `direct` is set, else one before it (never
    // the table's): the steps from the pushes check both in one compare.
    uint32_t live = 0;
    BuiltinDirect direct = nullptr; // null: the row has no form for this count now
};

// call.i of such a row with one, two or three arguments. A call the form
// cannot take as it stands (a form gone, an entry that is no value, an
// unaligned stack, a profiled frame) is the general builtin call, with its
// checks and messages; a call the form declines goes to the row's handler.
uint8_t* VM_CallBuiltinSite1(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
uint8_t* VM_CallBuiltinSite2(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
uint8_t* VM_CallBuiltinSite3(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
// Whether a handler is one of the above, or a call from its arguments'
// pushes (below).
bool VM_IsBuiltinSiteCall(VMHandler handler);

// Such a call straight after the pushes of its first one to three
// arguments, each a local, an argument of the current call, a number
// constant or a game string (pushed and made a value): the step chosen for the first push
// reads them where they lie into the form's argument array, below the
// stack pointer without their tags, and calls the form; the value is
// pushed, or dropped when a popz follows the call, or stored when a pop into
// a local follows it (the store's own cases; any other goes through the
// store's step), or, for `s = s + f(...)` with s a local holding a real and
// a real answered, added to s and stored there (the step then starts at
// s's push), or, for `f(...) + c` with c a number constant (an immediate
// and add.i.v, or a constant made a value and add.v.v) and a real answered,
// pushed with c added. Its decoded operand points to one of these.
// Whenever the call could go another way (the site's version moved on, no
// form, a profiled frame, a source that is not a real or a string, an entry
// below it that is no value, a call the form declines), the first push runs
// alone as it would have, nothing changed, and the pushes and the call
// after it run as before. A branch to any instruction after the first runs
// that instruction alone.
struct VMBuiltinLocalsSite {
    enum : uint32_t { kLocal, kArgument, kConstant, kString };
    struct Source {
        uint32_t from = kLocal;
        uint32_t slot = 0;  // the local's slot, the argument's or the game string's index
        uint32_t offset = 0;  // a local's or an argument's: its slot in bytes
        RValue constant{};  // kConstant: the real pushed
    };
    // Where the step goes on: the last instruction it stands for (the frame
    // takes its offsets when the loop goes on instead) and the next one.
    struct Exit {
        const VMDecoded* last = nullptr;
        const VMDecoded* next = nullptr;
    };
    uint32_t operand = 0;  // the first push's operand word, as in the code
    uint32_t firstWord = 0;  // the first push's word
    VMHandler firstHandler = nullptr;  // the first push's own step, and its operand
    const uint8_t* firstOperand = nullptr;
    VMBuiltinSite* site = nullptr;  // the call's
    bool strings = false;  // a source is a game string (a step of its own)
    // `s = s + f(...)`: the slot of the local s, whose push the step starts
    // at (its value then lies below the sources).
    uint32_t sum = 0;
    // The largest slot of the local sources and of s, and the sources'
    // largest argument index, each plus one (0: none such): one bound for
    // each kind.
    uint32_t localsNeeded = 0;
    uint32_t argumentsNeeded = 0;
    bool allLocals = false;  // every source a local (no test of where each comes from)
    double addend = 0;  // `f(...) + c`: c
    Exit afterCall;  // after the call, its value pushed
    Exit afterAll;   // after the popz, the store, the add's pop or the constant's add
    Source sources[3];  // in the pushes' order: the last is the call's first argument
};
bool VM_IsBuiltinLocalsCall(VMHandler handler);

// The builtin call without the row's direct form, which has declined it
// (VM_Calls.cpp): the handler in place or with copied arguments, then the
// next instruction as VM_CallBuiltin goes on.
uint8_t* VM_CallBuiltinDeclined(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);

// Gives the builtin calls by id among the decoded instructions whose row
// has a direct form for the call's count their sites and handlers. Runs
// before the pushes into calls are chosen.
void VM_ChooseBuiltinSites(VMBuffer* buffer);
// Gives those sites whose arguments are pushed straight before them from
// locals, arguments or constants the step above at their first push. Runs
// after VM_ChooseBuiltinSites and before the pushes are paired, on pushes
// no other shape has taken.
void VM_ChooseBuiltinLocalsCalls(VMBuffer* buffer);
