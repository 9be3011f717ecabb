// The object-model services the VM's operator forms for script objects
// use: throwing the reference and type errors, and the conversions of
// values. Until the exception machinery is linked in, a throw is reported
// as a runtime error of the VM.
#pragma once
#include "Code/RValue.h"

struct VMFrame;

void VM_ThrowReferenceError(VMFrame* frame, const char* message);
void VM_ThrowTypeError(VMFrame* frame, const char* message);

// ToBoolean of a value.
bool VM_ToBoolean(const RValue* value);
// ToPrimitive with the number hint: 0 done (out holds a new value), 1
// failed, 2 exception in flight.
int VM_ToPrimitive(RValue* out, const RValue* value);
// ToString of a primitive into a new string value (out is constructed).
void VM_ToStringValue(RValue* out, const RValue* value);
// The wrapper object of a string, number or bool in the object model
// (holder receives the object value and is released by the caller); null
// for other kinds and without the object model.
ZuObjectBase* VM_ToObject(const RValue* value, RValue* holder);
// A real result of the object model: NaN is the canonical pattern.
void VM_SetNumber(RValue* out, double v);
