// The load-time check of a piece of bytecode: every instruction lies inside
// the code, every branch lands on an instruction of the same code, the stack
// depth is the same on every path into an instruction and never goes below
// zero, and local, global and string indexes name entries of their tables.
// Code that fails is never run: its loader reports it with the offset.
#pragma once
#include <cstdint>
#include <vector>

// Sizes of the tables the code indexes; a negative or zero size is not
// checked (the table is not known when the code is looked at).
struct VMVerifyTables {
    int32_t locals = 0;   // slots of a frame's locals
    int32_t globals = 0;  // slots of the global object
    int32_t strings = 0;  // entries of the game's string table
};

struct VMVerifyFault {
    int32_t offset = 0;          // byte offset of the instruction at fault
    const char* reason = nullptr;
};

// What the check proves of the stack on every path from the start (filled
// only when the code passes).
struct VMVerifyProofs {
    // Offsets of the calls by id (call.i) whose arguments are values on
    // every path: each argument was pushed as a value and is still on top.
    std::vector<int32_t> valueArgumentCalls;
    // Offsets of the value operators (add.v.v, sub.v.v) whose two operands,
    // and of the value returns (ret.v) whose result, are values on every
    // path, pushed since the start and still on top.
    std::vector<int32_t> valueOperandSteps;
};

// Checks the code running from start. False with the fault filled in when
// the code must not run.
bool VM_Verify(const uint8_t* code, int32_t length, int32_t start, const VMVerifyTables& tables,
               VMVerifyFault* fault, VMVerifyProofs* proofs = nullptr);
