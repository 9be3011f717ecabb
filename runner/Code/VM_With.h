// The with-blocks of pushenv/popenv: the targets a block visits and the
// self/other it restores when it ends.
#pragma once

#include "Code/VM_Frame.h"

// Frees a with record's target list and, with restore, puts back the self
// and other it saved.
void VM_CloseWith(VMWithRecord& w, VMFrame* frame, bool restore);
