// Object.prototype and the Object constructor with its functions.
#include <string>
#include <utility>
#include <vector>

#include "Code/ContextStack.h"
#include "Javascript/JS_Array.h"
#include "Javascript/JS_Call.h"
#include "Javascript/JS_Convert.h"
#include "Javascript/JS_Environment.h"
#include "Javascript/JS_Exception.h"
#include "Javascript/JS_Object.h"
#include "Javascript/JS_Property.h"
#include "Javascript/JS_PropertyIterator.h"

namespace {

// A value of object kind can still hold a null pointer, so callers have to test the pointer
// returned and not the kind.
ZuObjectBase* ObjectArgument(RValue* args, int32_t argc, int32_t i)
{
    if (i >= argc || RValue_Kind(&args[i]) != VALUE_OBJECT) return nullptr;
    return args[i].pObj;
}

// The object argument O, or a TypeError "NoMessage" (null).
ZuObjectBase* RequireObject(RValue* args, int32_t argc)
{
    ZuObjectBase* o = ObjectArgument(args, argc, 0);
    if (!o) JS_ThrowTypeError("NoMessage");
    return o;
}

// o may be null, as for the prototype of an object that has none; the result is then an object
// value with a null pointer.
void ReturnObject(RValue* result, ZuObjectBase* o)
{
    RValue_Release(result);
    JS_SetObjectValue(result, o);
}

void ReturnBool(RValue* result, bool b)
{
    RValue_Release(result);
    JS_SetBool(result, b);
}

// The text of argument i: 0 done, else the conversion's status.
int NameArgument(RValue* args, int32_t argc, int32_t i, std::string* name)
{
    RValue undefined, text;
    RValue_SetUndefined(&undefined);
    RValue_SetUndefined(&text);
    // A missing argument is converted as undefined, so nothing is read past the end of args.
    const int status = JS_ToString(&text, i < argc ? &args[i] : &undefined);
    // The text belongs to the RValue and is copied into name before the release below.
    if (status == 0) *name = RValue_GetText(&text) ? RValue_GetText(&text) : "";
    RValue_Release(&text);
    return status;
}

JS_NATIVE(Object_Call)
{
    // No argument, undefined and null all lead to a new plain object; other values go through the
    // object conversion.
    if (argc > 0 && RValue_Kind(&args[0]) != VALUE_UNDEFINED && RValue_Kind(&args[0]) != VALUE_NULL) {
        if (F_JS_ToObject(result, &args[0]) != 0) JS_ThrowTypeError("NoMessage");
        return;
    }
    // JS_NewPlainObject does not release what its target holds, so the old result has to go first.
    RValue_Release(result);
    JS_NewPlainObject(result);
}

JS_NATIVE(Object_Construct)
{
    const uint32_t k = argc > 0 ? RValue_Kind(&args[0]) : VALUE_UNDEFINED;
    if (k == VALUE_REAL || k == VALUE_STRING || k == VALUE_INT32 || k == VALUE_INT64 || k == VALUE_BOOL) {
        if (F_JS_ToObject(result, &args[0]) != 0) JS_ThrowTypeError("Could not convert argument to new Object");
        return;
    }
    // Constructing from an object gives back that same object, not a copy. The kinds left over,
    // undefined and null among them, get a new plain object below.
    if (k == VALUE_OBJECT && args[0].pObj) {
        JS_Assign(result, &args[0]);
        return;
    }
    RValue_Release(result);
    JS_NewPlainObject(result);
}

JS_NATIVE(Object_GetPrototypeOf)
{
    if (ZuObjectBase* o = RequireObject(args, argc)) ReturnObject(result, o->m_prototype);
}

JS_NATIVE(Object_GetOwnPropertyDescriptor)
{
    ZuObjectBase* o = RequireObject(args, argc);
    if (!o) return;
    std::string name;
    const int status = NameArgument(args, argc, 1, &name);
    // Status 2 ends the call with result unchanged and no error raised here, while status 1 is
    // turned into a TypeError.
    if (status == 2) return;
    if (status == 1) {
        JS_ThrowTypeError("Could not convert property name to a string");
        return;
    }
    RValue own;
    JS_GetOwnProperty(o, &own, name.c_str());
    JS_FromPropertyDescriptor(result, &own);
    RValue_Release(&own);
}

void NamesArray(RValue* result, ZuObjectBase* o, bool enumerableOnly)
{
    std::vector<std::string> names;
    JS_OwnPropertyNames(o, enumerableOnly, &names);
    RValue made;
    // The array is built in made. While it is being filled only made and the context stack entry
    // refer to it, and result keeps its old value until the end.
    ZuObjectBase* array = Array_New(&made, int32_t(names.size()));
    ContextStack_Push(array);
    ContextStack_ScopeEnd pop;
    for (size_t i = 0; i < names.size(); ++i) {
        RValue text;
        RValue_SetUndefined(&text);
        RValue_InitString(&text, names[i].c_str());
        Array_SetIndex(array, int32_t(i), &text, 7);
        RValue_Release(&text);
    }
    RValue_Release(result);
    *result = made;
}

JS_NATIVE(Object_GetOwnPropertyNames)
{
    // Passing false takes in the properties that are not enumerable; Object_Keys differs only in
    // this flag.
    if (ZuObjectBase* o = RequireObject(args, argc)) NamesArray(result, o, false);
}

JS_NATIVE(Object_Keys)
{
    if (ZuObjectBase* o = RequireObject(args, argc)) NamesArray(result, o, true);
}

// Object.defineProperties on o: every descriptor is read before any is
// defined. False when a TypeError was thrown.
bool DefineAll(ZuObjectBase* o, const RValue* properties)
{
    if (RValue_Kind(properties) != VALUE_OBJECT || !properties->pObj) {
        JS_ThrowTypeError("NoMessage");
        return false;
    }
    std::vector<std::string> names;
    JS_OwnPropertyNames(properties->pObj, true, &names);
    std::vector<std::pair<std::string, RValue>> list;
    bool ok = true;
    for (const std::string& name : names) {
        RValue value;
        JS_Get(properties->pObj, &value, name.c_str());
        // Reading one property can change the others, so a name from the list that no longer has a
        // value is left out.
        if (RValue_Kind(&value) == VALUE_UNSET) continue;
        RValue descriptor;
        RValue_SetUndefined(&descriptor);
        const int status = JS_ToPropertyDescriptor(&descriptor, &value);
        RValue_Release(&value);
        // If the second of three descriptors does not convert, reading stops here, the first is
        // only released below and o stays as it was.
        if (status != 0) {
            RValue_Release(&descriptor);
            ok = false;
            break;
        }
        // The list takes over the descriptor's reference, so there is no release here; the loop
        // below does it.
        list.emplace_back(name, descriptor);
    }
    // The loop runs to its end even after a failure, because every descriptor in the list must be
    // released. If the second of three definitions is refused, the first stays on o and the third
    // is only released.
    for (auto& [name, descriptor] : list) {
        if (ok && JS_DefineProperty(o, name.c_str(), &descriptor, true) != 1) ok = false;
        RValue_Release(&descriptor);
    }
    if (!ok) JS_ThrowTypeError("NoMessage");
    return ok;
}

JS_NATIVE(Object_Create)
{
    // A missing argument counts as unset and is refused, while null is accepted and gives an
    // object with no prototype.
    const uint32_t k = argc > 0 ? RValue_Kind(&args[0]) : VALUE_UNSET;
    if (k != VALUE_OBJECT && k != VALUE_NULL) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    RValue made;
    ZuObjectBase* o = JS_NewPlainObject(&made);
    o->m_prototype = k == VALUE_OBJECT ? args[0].pObj : nullptr;
    ContextStack_Push(o);
    ContextStack_ScopeEnd pop;
    // On failure result still has its old value, since made is handed over only after the
    // properties are in place.
    if (argc > 1 && !DefineAll(o, &args[1])) return;
    RValue_Release(result);
    *result = made;
}

JS_NATIVE(Object_DefineProperty)
{
    ZuObjectBase* o = RequireObject(args, argc);
    if (!o) return;
    std::string name;
    const int status = NameArgument(args, argc, 1, &name);
    if (status == 2) return;
    RValue descriptor;
    // Set to undefined first, so the release on the failure path is valid even when no conversion
    // has run.
    RValue_SetUndefined(&descriptor);
    // The tests run left to right and stop at the first failure: args[2] is read only when there
    // are three arguments, and nothing is defined unless both the name and the descriptor
    // converted.
    if (status != 0 || argc < 3 || JS_ToPropertyDescriptor(&descriptor, &args[2]) != 0 ||
        JS_DefineProperty(o, name.c_str(), &descriptor, true) != 1) {
        RValue_Release(&descriptor);
        JS_ThrowTypeError("NoMessage");
        return;
    }
    RValue_Release(&descriptor);
    ReturnObject(result, o);
}

JS_NATIVE(Object_DefineProperties)
{
    ZuObjectBase* o = RequireObject(args, argc);
    if (!o) return;
    RValue undefined;
    RValue_SetUndefined(&undefined);
    // Without a second argument DefineAll gets undefined, which it rejects with its TypeError.
    if (DefineAll(o, argc > 1 ? &args[1] : &undefined)) ReturnObject(result, o);
}

// seal (clear configurable) or freeze (configurable and writable).
void Restrict(RValue* result, RValue* args, int32_t argc, uint32_t clearBits)
{
    ZuObjectBase* o = RequireObject(args, argc);
    if (!o) return;
    std::vector<std::string> names;
    // Passing false makes the restriction reach properties that are not enumerable as well.
    JS_OwnPropertyNames(o, false, &names);
    for (const std::string& name : names) {
        RValue v;
        JS_GetOwnProperty(o, &v, name.c_str());
        // This changes only the local copy; the property itself follows when the flags are written
        // to its slot or the copy is defined over it.
        v.flags &= ~clearBits;
        if (JS_IsAccessorPair(&v)) {
            // The same pair with fewer attributes: only the flags change
            // (a redefinition of one accessor by another is refused).
            if (RValue* slot = o->FindProperty(name.c_str())) slot->flags = v.flags;
            RValue_Release(&v);
            continue;
        }
        const int done = JS_DefineOwnProperty(o, name.c_str(), &v, true);
        RValue_Release(&v);
        // A refusal midway leaves the earlier properties restricted and the object still
        // extensible, because that flag is cleared only after the loop.
        if (done != 1) {
            JS_ThrowTypeError("NoMessage");
            return;
        }
    }
    o->m_flags &= ~OBJECT_FLAG_EXTENSIBLE;
    ReturnObject(result, o);
}

JS_NATIVE(Object_Seal)
{
    Restrict(result, args, argc, RVALUE_FLAG_CONFIGURABLE);
}

JS_NATIVE(Object_Freeze)
{
    Restrict(result, args, argc, RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE);
}

JS_NATIVE(Object_PreventExtensions)
{
    ZuObjectBase* o = RequireObject(args, argc);
    if (!o) return;
    // Only the object's flag changes; unlike sealing, the attributes of its properties stay as
    // they are.
    o->m_flags &= ~OBJECT_FLAG_EXTENSIBLE;
    ReturnObject(result, o);
}

void Test(RValue* result, RValue* args, int32_t argc, bool frozen)
{
    ZuObjectBase* o = RequireObject(args, argc);
    if (!o) return;
    std::vector<std::string> names;
    JS_OwnPropertyNames(o, true, &names);
    for (const std::string& name : names) {
        RValue v;
        JS_GetOwnProperty(o, &v, name.c_str());
        // For an accessor pair only the configurable flag counts, since it has no value of its own
        // to write. One open property settles the answer as false.
        const bool open = (v.flags & RVALUE_FLAG_CONFIGURABLE) ||
                          (frozen && !JS_IsAccessorPair(&v) && (v.flags & RVALUE_FLAG_WRITABLE));
        RValue_Release(&v);
        if (open) {
            ReturnBool(result, false);
            return;
        }
    }
    // When no open property was found, the extensible flag decides: an empty object counts as both
    // sealed and frozen once Object_PreventExtensions has run on it.
    ReturnBool(result, !(o->m_flags & OBJECT_FLAG_EXTENSIBLE));
}

JS_NATIVE(Object_IsSealed)
{
    Test(result, args, argc, false);
}

JS_NATIVE(Object_IsFrozen)
{
    Test(result, args, argc, true);
}

JS_NATIVE(Object_IsExtensible)
{
    if (ZuObjectBase* o = RequireObject(args, argc)) ReturnBool(result, o->m_flags & OBJECT_FLAG_EXTENSIBLE);
}

JS_NATIVE(ObjectProto_ToLocaleString)
{
    ZuObjectBase* o = JS_This(self);
    RValue method;
    // The method is looked up by name on this, so an object that has its own toString gets that
    // one called.
    JS_GetProperty(o, &method, "toString");
    if (!JS_IsCallable(&method)) {
        RValue_Release(&method);
        JS_ThrowTypeError("NoMessage");
        return;
    }
    JS_Call(o, result, method.pObj, 0, nullptr);
    // Released only after the call, so the function is still held while it runs.
    RValue_Release(&method);
}

// The own property named by argument 0 (unset when absent); false when the
// name did not convert.
bool OwnNamed(CInstance* self, RValue* args, int32_t argc, RValue* own)
{
    // Set before the first return, so own is a valid, empty value whichever way the function ends.
    JS_SetUnset(own);
    std::string name;
    if (NameArgument(args, argc, 0, &name) != 0) return false;
    ZuObjectBase* o = JS_This(self);
    // An object without a get hook is treated as having no such property: own stays unset, and the
    // call still counts as a success.
    if (!JS_FindGetHook(o)) return true;
    JS_GetOwnProperty(o, own, name.c_str());
    return true;
}

JS_NATIVE(ObjectProto_HasOwnProperty)
{
    RValue own;
    if (!OwnNamed(self, args, argc, &own)) return;
    // A property whose value is undefined still counts as present; only an unset value means there
    // is none.
    ReturnBool(result, RValue_Kind(&own) != VALUE_UNSET);
    RValue_Release(&own);
}

JS_NATIVE(ObjectProto_PropertyIsEnumerable)
{
    RValue own;
    if (!OwnNamed(self, args, argc, &own)) return;
    const uint32_t k = RValue_Kind(&own);
    const bool enumerable = k != VALUE_UNSET && k != VALUE_UNDEFINED && (own.flags & RVALUE_FLAG_ENUMERABLE);
    RValue_Release(&own);
    RValue_Release(result);
    // The answer goes back as the number 1 or 0, where hasOwnProperty gives a bool.
    RValue_SetReal(result, enumerable ? 1.0 : 0.0);
}

struct Method {
    const char* name;
    ScriptRefNative native;
    int32_t length;
};

} // namespace

void JS_InitObject(ZuObjectBase* global)
{
    RValue v;
    // JS_NewPlainObject will not do here, as it takes the prototype from JS_Proto().object, which
    // is set only below. This object ends the prototype chain, so its own prototype is null.
    ZuObjectBase* prototype = RValue_NewObject(&v);
    prototype->m_prototype = nullptr;
    prototype->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    prototype->m_className = "[[Object]]";
    JS_SetDefaultHooks(prototype);
    // Plain objects made from now on inherit from this one. JS_InitNumber and JS_InitMath create
    // theirs that way and so need this function to have run first.
    JS_Proto().object = prototype;
    const Method methods[] = {{"toString", &JS_ObjectClassString, 0},
                              {"toLocaleString", &ObjectProto_ToLocaleString, 0},
                              {"valueOf", &JS_ObjectValueOf, 0},
                              {"hasOwnProperty", &ObjectProto_HasOwnProperty, 0},
                              {"isPrototypeOf", &JS_IsPrototypeOf, 0},
                              {"propertyIsEnumerable", &ObjectProto_PropertyIsEnumerable, 0}};
    for (const Method& m : methods) prototype->SetNamedObject(m.name, JS_CreateNativeFunction(m.native, m.length, false), 6);

    // A plain call runs Object_Call and construction runs Object_Construct; they differ in the
    // text of their TypeErrors and in how they take an object argument.
    CScriptRef* constructor = JS_CreateConstructor(&Object_Call, 0, &Object_Construct);
    constructor->SetNamedInt("length", 1, 0);
    // Slot 0 is the property scripts read as "prototype"; the "constructor" set below is the link
    // back.
    JS_SetInternalSlot(constructor, 0, prototype, 6);
    prototype->SetNamedObject("constructor", constructor, 6);
    const Method functions[] = {{"getPrototypeOf", &Object_GetPrototypeOf, 1},
                                {"getOwnPropertyDescriptor", &Object_GetOwnPropertyDescriptor, 2},
                                {"getOwnPropertyNames", &Object_GetOwnPropertyNames, 1},
                                {"create", &Object_Create, 2},
                                {"defineProperty", &Object_DefineProperty, 3},
                                {"defineProperties", &Object_DefineProperties, 2},
                                {"seal", &Object_Seal, 1},
                                {"freeze", &Object_Freeze, 1},
                                {"preventExtensions", &Object_PreventExtensions, 1},
                                {"isSealed", &Object_IsSealed, 1},
                                {"isFrozen", &Object_IsFrozen, 1},
                                {"isExtensible", &Object_IsExtensible, 1},
                                {"keys", &Object_Keys, 1}};
    for (const Method& m : functions) constructor->SetNamedObject(m.name, JS_CreateNativeFunction(m.native, m.length, false), 6);
    global->SetNamedObject("Object", constructor, 0);

    // Made before Object.prototype existed.
    if (JS_Proto().function) JS_Proto().function->m_prototype = prototype;
    global->m_prototype = prototype;
    // JS_BrObject may give null, and then there is nothing to link.
    if (ZuObjectBase* br = JS_BrObject()) br->m_prototype = prototype;
}
