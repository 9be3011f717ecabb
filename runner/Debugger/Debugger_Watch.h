// Code the debugger sends to be run: watch expressions and breakpoint
// conditions. A blob carries its bytecode and the names its instructions
// refer to; the names are resolved here and the code runs with errors only
// recorded and a bounded number of instructions.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Debugger/DebugPacket.h"

struct RValue;
struct VMFrame;

struct DebugCodeBlob {
    std::string name;
    std::vector<uint8_t> code;
    // Variable references: name and {scope kind, offset of the instruction}.
    std::vector<std::pair<std::string, std::vector<std::pair<uint32_t, uint32_t>>>> variables;
    // Builtin references: name and the offsets of the call instructions.
    std::vector<std::pair<std::string, std::vector<uint32_t>>> functions;
    std::vector<std::string> strings;
    // Offsets of operands that name an entry of the blob's strings.
    std::vector<uint32_t> stringPushes;
};

// Reads a blob; false when its counts or lengths run past the request.
bool Debug_ReadCodeBlob(CDebugReader& r, DebugCodeBlob* blob);

// Instructions one evaluation may run before it is stopped as failed.
constexpr int64_t kDebugEvaluationBudget = 2000000;

// Runs the blob: against the stopped frame's self, other and locals when
// bytecode stands (frame non-null), else against an instance of the
// debugger's own and fresh locals. False (result undefined) when a name
// does not resolve, the code does not pass the VM's check, the run raised
// an error or it used up its budget.
bool Debug_EvaluateBlob(const DebugCodeBlob& blob, VMFrame* frame, RValue* result);

// A breakpoint's condition (a blob's bytes): stop unless it evaluates, in
// the newer archive format, to 0.5 or less.
bool Debug_ConditionHolds(const std::vector<uint8_t>& condition, VMFrame* frame);

// Called by the instruction hook while an evaluation runs: counts the
// instruction and stops the frame once the budget is used up.
void Debug_CountEvaluationInstruction(VMFrame* frame);
bool Debug_Evaluating();

// Frees the debugger's own instance (the link closes).
void Debug_FreeWatchInstance();
