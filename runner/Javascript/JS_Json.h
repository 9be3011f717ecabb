// Script values as trees of the JSON library: an object gives one member per
// enumerable own property (getters not run; an object met again inside
// itself gives null), undefined and null give no value (printed "null").
#pragma once
#include "Code/RValue.h"

struct json_object;
class ZuObjectBase;

// A new reference, or null.
json_object* JS_ValueToJson(const RValue* value);
json_object* JS_ObjectToJson(ZuObjectBase* object);
