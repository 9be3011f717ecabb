// JSON.parse and JSON.stringify over the JSON library's trees: parse reads
// with the runner's JSON reader; stringify prints the tree made from the
// value with the library's standard text.
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include <json-c/json.h>

#include "Code/ContextStack.h"
#include "Code/ValueArray.h"
#include "Javascript/JS_Array.h"
#include "Javascript/JS_Call.h"
#include "Javascript/JS_Convert.h"
#include "Javascript/JS_Environment.h"
#include "Javascript/JS_Exception.h"
#include "Javascript/JS_Json.h"
#include "Javascript/JS_Property.h"
#include "Javascript/JS_PropertyIterator.h"
#include "Support/JsonTokener.h"

namespace {

// Objects being converted: one met again inside itself becomes null.
std::unordered_set<ZuObjectBase*> s_converting;

// Declared ahead because objects and arrays call back into it for their members; the recursion
// goes as deep as the JSON is nested.
void ParseToValue(json_object* json, RValue* out);

void ObjectToValue(json_object* json, RValue* out)
{
    ZuObjectBase* o = JS_NewPlainObject(out);
    // The object stays on the context stack while its members are converted, and pop takes it off
    // on return.
    ContextStack_Push(o);
    ContextStack_ScopeEnd pop;
    json_object_object_foreach(json, key, member)
    {
        RValue v;
        RValue_SetUndefined(&v);
        ParseToValue(member, &v);
        o->SetNamedValue(key, &v, 7);
        RValue_Release(&v);
    }
}

void ArrayToValue(json_object* json, RValue* out)
{
    const size_t n = json_object_array_length(json);
    // Sized from the JSON array up front, then filled by index, so the element order is kept.
    ZuObjectBase* array = Array_New(out, int32_t(n));
    ContextStack_Push(array);
    ContextStack_ScopeEnd pop;
    for (size_t i = 0; i < n; ++i) {
        RValue v;
        RValue_SetUndefined(&v);
        ParseToValue(json_object_array_get_idx(json, i), &v);
        Array_SetIndex(array, int32_t(i), &v, 6);
        RValue_Release(&v);
    }
}

// The tree is borrowed: nothing here drops a reference to json. The old value of out is released
// first, so out must hold a valid value on entry.
void ParseToValue(json_object* json, RValue* out)
{
    RValue_Release(out);
    RValue_SetUndefined(out);
    switch (json_object_get_type(json)) {
    case json_type_object: ObjectToValue(json, out); return;
    case json_type_array: ArrayToValue(json, out); return;
    case json_type_string: RValue_InitString(out, json_object_get_string(json)); return;
    // Integers become doubles, so those beyond 2^53 can be rounded: 9007199254740993 arrives as
    // 9007199254740992.
    case json_type_int: RValue_SetReal(out, double(json_object_get_int64(json))); return;
    case json_type_double: RValue_SetReal(out, json_object_get_double(json)); return;
    // Booleans arrive as the numbers 1 and 0, so a parsed true is written as a number by
    // stringify.
    case json_type_boolean: RValue_SetReal(out, json_object_get_boolean(json) ? 1.0 : 0.0); return;
    // JSON null stays undefined, as set above. The library reports a null pointer as this type, so
    // an empty tree ends here too.
    case json_type_null: return;
    }
}

JS_NATIVE(JSON_Parse)
{
    RValue undefined, text;
    RValue_SetUndefined(&undefined);
    RValue_SetUndefined(&text);
    // A missing argument is converted like undefined, and the resulting text is parsed as usual.
    const int status = JS_ToString(&text, argc > 0 ? &args[0] : &undefined);
    if (status != 0) {
        RValue_Release(&text);
        if (status == 1) JS_ThrowTypeError("Could not convert JSON.parse argument to string before parsing");
        return;
    }
    const char* source = RValue_GetText(&text) ? RValue_GetText(&text) : "";
    const int length = int(std::strlen(source));
    JsonTokener* tokener = JsonTokener_Create();
    json_object* tree = JsonTokener_ParseText(tokener, source, length);
    // The error and the stop position live in the tokener and must be read before it is destroyed.
    const int error = tokener->error;
    const int stopped = tokener->charOffset;
    JsonTokener_Destroy(tokener);
    // source points into this text, so it is released after parsing and is not used again.
    RValue_Release(&text);
    // A complete value followed by more text is an error of its own. If the reader stops after 3
    // of 4 characters, the message names position 3.
    if (error == 0 && stopped < length) {
        if (tree) json_object_put(tree);
        char message[96];
        std::snprintf(message, sizeof message, "JSON.parse - unexpected non-whitespace character at pos %d of input",
                      stopped);
        JS_ThrowSyntaxError(message);
        return;
    }
    if (error != 0) {
        if (tree) json_object_put(tree);
        JS_ThrowSyntaxError("JSON.parse - error parsing input data");
        return;
    }
    // result is first touched here, so the failures above leave it as the caller set it.
    ParseToValue(tree, result);
    if (tree) json_object_put(tree);
}

JS_NATIVE(JSON_Stringify)
{
    // Without an argument the tree is null, which the library prints as "null"; undefined ends the
    // same way.
    json_object* tree = argc > 0 ? JS_ValueToJson(&args[0]) : nullptr;
    RValue_Release(result);
    RValue_SetUndefined(result);
    // The printed text belongs to the tree, so the tree is dropped after the string has been made.
    RValue_InitString(result, json_object_to_json_string(tree));
    if (tree) json_object_put(tree);
}

} // namespace

// A null object, or one already being converted further up, gives null: an object whose property
// self is the object itself becomes {"self": null}.
json_object* JS_ObjectToJson(ZuObjectBase* object)
{
    if (!object || s_converting.count(object)) return nullptr;
    s_converting.insert(object);
    json_object* json = json_object_new_object();
    std::vector<std::string> names;
    // The names are gathered before the first value is read, so the loop does not walk the
    // object's live properties.
    JS_OwnPropertyNames(object, true, &names);
    for (const std::string& name : names) {
        RValue v;
        JS_GetProperty(object, &v, name.c_str());
        // The add takes over the new child, so there is nothing to drop here; a null child is
        // stored as JSON null.
        json_object_object_add(json, name.c_str(), JS_ValueToJson(&v));
        RValue_Release(&v);
    }
    // Taken out again once finished, so an object that appears twice side by side is written in
    // full both times.
    s_converting.erase(object);
    return json;
}

// The caller owns the returned tree. Null is a valid result and stands for JSON null, so it does
// not signal a failure.
json_object* JS_ValueToJson(const RValue* value)
{
    switch (RValue_Kind(value)) {
    case VALUE_REAL: return json_object_new_double(value->val);
    case VALUE_STRING: return json_object_new_string(RValue_GetText(value) ? RValue_GetText(value) : "");
    case VALUE_BOOL: return json_object_new_boolean(value->val != 0.0);
    case VALUE_INT32: return json_object_new_int(value->v32);
    case VALUE_INT64: return json_object_new_int64(value->v64);
    case VALUE_UNDEFINED: return nullptr;
    // Rows are joined into one flat array: the rows 1, 2 and 3, 4 give [1,2,3,4].
    case VALUE_ARRAY: {
        json_object* json = json_object_new_array();
        if (const ValueArray* array = value->pArr) {
            for (int32_t r = 0; r < array->rowCount; ++r) {
                const ValueArrayRow& row = array->rows[r];
                // A row without storage is skipped, whatever its length says.
                for (int32_t i = 0; i < row.length && row.items; ++i)
                    json_object_array_add(json, JS_ValueToJson(&row.items[i]));
            }
        }
        return json;
    }
    case VALUE_PTR: {
        char text[32];
        // A pointer is written as its address in text form, in the platform's %p format.
        std::snprintf(text, sizeof text, "%p", value->ptr);
        return json_object_new_string(text);
    }
    case VALUE_OBJECT: return JS_ObjectToJson(value->pObj);
    default: return nullptr;
    }
}

void JS_InitJSON(ZuObjectBase* global)
{
    RValue v;
    // JSON is a plain object with two functions, not a constructor, so it gets no prototype entry
    // in JS_Proto().
    ZuObjectBase* json = JS_NewPlainObject(&v);
    json->m_className = "JSON";
    json->SetNamedObject("parse", JS_CreateNativeFunction(&JSON_Parse, 0, false), 6);
    json->SetNamedObject("stringify", JS_CreateNativeFunction(&JSON_Stringify, 0, false), 6);
    global->SetNamedObject("JSON", json, 0);
}
