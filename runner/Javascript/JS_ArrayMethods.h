// The methods of Array.prototype beyond the object model's own five: the
// generic ones that reach this through "length" and index-named properties
// (JS_ArrayGeneric.cpp) and the ones that walk an Array's element store
// (JS_ArrayIteration.cpp).
#pragma once

#include "Javascript/JS_Object.h"

JS_NATIVE(Array_join);
JS_NATIVE(Array_toLocaleString);
JS_NATIVE(Array_concat);
JS_NATIVE(Array_push);
JS_NATIVE(Array_pop);
JS_NATIVE(Array_reverse);
JS_NATIVE(Array_shift);
JS_NATIVE(Array_slice);
JS_NATIVE(Array_splice);

JS_NATIVE(Array_sort);
JS_NATIVE(Array_every);
JS_NATIVE(Array_some);
JS_NATIVE(Array_forEach);
JS_NATIVE(Array_map);
JS_NATIVE(Array_filter);
JS_NATIVE(Array_reduce);
JS_NATIVE(Array_reduceRight);
