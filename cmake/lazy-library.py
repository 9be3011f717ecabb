#!/usr/bin/env python3
"""Writes the assembly that stands in for a shared library until it is first
used (x86-64, System V):

    cmake/lazy-library.py LIBRARY OUTPUT.S

Every function the library exports gets a weak definition here that jumps
through a slot; each slot first leads to Host_LazyLibraryBind
(runner/Host/Host_LazyLibrary.cpp), which opens the library by its soname,
points every slot at the library's own function and goes on into it with the
caller's arguments untouched. Every variable it exports (vtables and type
information of its classes, mostly) gets zero-filled room of the library's
size, which the binding fills with the library's own bytes before any of its
functions runs. The program then links neither the library nor what the
library needs (a C++ library brings the shared C++ runtime with it) until a
function of it is first called.
"""
import re
import subprocess
import sys

library, output = sys.argv[1], sys.argv[2]

soname = None
for line in subprocess.run(["objdump", "-p", library], capture_output=True, text=True,
                           check=True).stdout.splitlines():
    fields = line.split()
    if len(fields) == 2 and fields[0] == "SONAME":
        soname = fields[1]
if not soname:
    sys.exit("lazy-library: %s has no soname" % library)

functions = []
variables = []
symbols = subprocess.run(["nm", "-D", "--defined-only", "-S", library], capture_output=True,
                         text=True, check=True).stdout
for line in symbols.splitlines():
    fields = line.split()
    if len(fields) == 3 and fields[1] in "TW":
        functions.append(fields[2])
    elif len(fields) == 4 and fields[2] in "TW":
        functions.append(fields[3])
    elif len(fields) == 4 and fields[2] in "VDBR":
        variables.append((fields[3], int(fields[1], 16)))
for name in [f for f in functions] + [v for v, _ in variables]:
    if not re.fullmatch(r"[A-Za-z0-9_.$]+", name):
        sys.exit("lazy-library: cannot name %r in assembly" % name)
functions = sorted(set(functions))
variables = sorted(set(variables))

out = []
emit = out.append
emit("# Written by cmake/lazy-library.py from %s: do not edit." % library)
emit('\t.section .note.GNU-stack,"",@progbits')
emit("\t.section .rodata.brantle_lazy,\"a\"")
emit("brantle_lazy_soname:\n\t.asciz \"%s\"" % soname)
for i, name in enumerate(functions):
    emit("brantle_lazy_fname_%d:\n\t.asciz \"%s\"" % (i, name))
for i, (name, _) in enumerate(variables):
    emit("brantle_lazy_vname_%d:\n\t.asciz \"%s\"" % (i, name))

emit("\t.section .data.rel.ro.brantle_lazy,\"aw\"")
emit("\t.p2align 3")
emit("\t.globl brantle_lazy_table\n\t.type brantle_lazy_table,@object")
emit("brantle_lazy_table:")
emit("\t.quad brantle_lazy_soname")
emit("\t.quad %d\n\t.quad brantle_lazy_fnames\n\t.quad brantle_lazy_slots" % len(functions))
emit("\t.quad %d\n\t.quad brantle_lazy_variables" % len(variables))
emit("\t.size brantle_lazy_table, .-brantle_lazy_table")
emit("brantle_lazy_fnames:")
for i in range(len(functions)):
    emit("\t.quad brantle_lazy_fname_%d" % i)
emit("brantle_lazy_variables:")
for i, (name, size) in enumerate(variables):
    emit("\t.quad brantle_lazy_vname_%d, %s, %d" % (i, name, size))

emit("\t.data")
emit("\t.p2align 3")
emit("brantle_lazy_slots:")
for i in range(len(functions)):
    emit("\t.quad brantle_lazy_enter_%d" % i)
for name, size in variables:
    emit("\t.p2align 4\n\t.weak %s\n\t.type %s,@object\n\t.size %s,%d" % (name, name, name, size))
    emit("%s:\n\t.zero %d" % (name, max(size, 1)))

emit("\t.text")
for i, name in enumerate(functions):
    emit("\t.p2align 3\n\t.weak %s\n\t.type %s,@function" % (name, name))
    emit("%s:\n\tjmp *brantle_lazy_slots+%d(%%rip)" % (name, 8 * i))
    emit("brantle_lazy_enter_%d:\n\tpushq $%d\n\tjmp brantle_lazy_resolve" % (i, i))
# The slot number is on the stack above the caller's return address: the
# stack is then 16-byte aligned. The argument registers (and %rax, the
# vector count of a variadic call) are kept across the binding.
emit("""brantle_lazy_resolve:
\tpushq %rdi
\tpushq %rsi
\tpushq %rdx
\tpushq %rcx
\tpushq %r8
\tpushq %r9
\tpushq %rax
\tsubq $136, %rsp
\tmovdqu %xmm0, 0(%rsp)
\tmovdqu %xmm1, 16(%rsp)
\tmovdqu %xmm2, 32(%rsp)
\tmovdqu %xmm3, 48(%rsp)
\tmovdqu %xmm4, 64(%rsp)
\tmovdqu %xmm5, 80(%rsp)
\tmovdqu %xmm6, 96(%rsp)
\tmovdqu %xmm7, 112(%rsp)
\tleaq brantle_lazy_table(%rip), %rdi
\tcall Host_LazyLibraryBind
\tmovdqu 0(%rsp), %xmm0
\tmovdqu 16(%rsp), %xmm1
\tmovdqu 32(%rsp), %xmm2
\tmovdqu 48(%rsp), %xmm3
\tmovdqu 64(%rsp), %xmm4
\tmovdqu 80(%rsp), %xmm5
\tmovdqu 96(%rsp), %xmm6
\tmovdqu 112(%rsp), %xmm7
\taddq $136, %rsp
\tpopq %rax
\tpopq %r9
\tpopq %r8
\tpopq %rcx
\tpopq %rdx
\tpopq %rsi
\tpopq %rdi
\tpopq %r11
\tleaq brantle_lazy_slots(%rip), %r10
\tjmp *(%r10,%r11,8)""")

with open(output, "w") as f:
    f.write("\n".join(out) + "\n")
