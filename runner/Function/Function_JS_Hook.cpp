// The hook builtins through which compiled scripts reach the object model:
// this, new, typeof, instanceof, delete, exceptions, object and array
// literals, accessors and for-in walks; and the test-harness printers.
// Registered in every game, with or without the object model.
#include <string>

#include "Code/Builtin_CallerLocals.h"
#include "Code/Builtin_DirectForm.h"
#include "Code/Builtin_Table.h"
#include "Code/ContextStack.h"
#include "Code/GlobalScriptObject.h"
#include "Code/VM_Try.h"
#include "Code/Value_ToNewText.h"
#include "Debug/Console.h"
#include "Debug/Error_Runtime.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Javascript/JS_Array.h"
#include "Javascript/JS_Call.h"
#include "Javascript/JS_Convert.h"
#include "Javascript/JS_Exception.h"
#include "Javascript/JS_Property.h"
#include "Javascript/JS_PropertyIterator.h"
#include "Code/ValueArray.h"
#include "Platform/MemoryManager.h"

namespace {

// The text of a value as printed (a string's own text, unchanged).
std::string TextOf(const RValue* value)
{
    // A string's own text is copied directly. Other kinds are written to a new buffer, which must
    // be freed here once its text has been copied.
    if (const char* text = RValue_GetText(value)) return text;
    char* text = Value_ToNewText(value);
    std::string s = text ? text : "";
    MemoryManager_Free(text);
    return s;
}

// Releases the old value before the object goes in, so callers need not clear the result first.
void SetObject(RValue* result, ZuObjectBase* object)
{
    RValue_Release(result);
    JS_SetObjectValue(result, object);
}

// Reads the number by kind, without converting text or objects; those give -1. Reals lose their
// fraction, so 7.9 gives 7, and a 64-bit value is cut to 32 bits.
int32_t IntOf(const RValue* v)
{
    switch (RValue_Kind(v)) {
    case VALUE_INT32: return v->v32;
    case VALUE_INT64: return int32_t(v->v64);
    case VALUE_REAL:
    case VALUE_BOOL: return int32_t(v->val);
    default: return -1;
    }
}

FUNCTION_BUILTIN(F_JS_Print)
{
    Result_SetUndefined(result);
    if (argc < 1) return;
    // Passed through "%s", so percent signs in the script's text print as they are. No line break
    // is added.
    g_OutputConsole->Output("%s", TextOf(&args[0]).c_str());
}

FUNCTION_BUILTIN(F_JS_Fail)
{
    Result_SetUndefined(result);
    // The temporary string from TextOf lives until the end of this statement, so its pointer stays
    // valid throughout the call.
    Error_Runtime("%s", argc > 0 ? TextOf(&args[0]).c_str() : "");
}

// A call without an argument is treated as asking about undefined.
FUNCTION_BUILTIN(F_JS_TypeOf)
{
    RValue undefined;
    RValue_SetUndefined(&undefined);
    const char* name = JS_TypeOf(argc > 0 ? &args[0] : &undefined);
    Result_SetUndefined(result);
    RValue_InitString(result, name);
}

// The first argument is the constructor and the rest are its own arguments. An unset value throws
// a reference error, anything else that cannot construct a type error.
FUNCTION_BUILTIN(F_JS_New)
{
    Result_SetUndefined(result);
    const uint32_t k = argc > 0 ? RValue_Kind(&args[0]) : VALUE_UNDEFINED;
    if (k == VALUE_OBJECT) {
        ZuObjectBase* constructor = args[0].pObj;
        if (!constructor || constructor->m_classKind != OBJECT_KIND_FUNCTION) {
            JS_ThrowTypeError("Trying to construct something that isn't a function");
            return;
        }
        // Being a function is not enough: one without a construct hook is refused as well.
        JSConstruct construct = JS_ConstructHookOf(constructor);
        if (!construct) {
            JS_ThrowTypeError("Trying to construct something that does not have a constructor");
            return;
        }
        // The constructor stays on the context stack while its hook runs, and the scope object
        // ends that on return.
        ContextStack_Push(constructor);
        ContextStack_ScopeEnd pop;
        CInstance* self = reinterpret_cast<CInstance*>(constructor);
        // Skips the constructor itself, so a call with argc 3 passes on two arguments. The
        // constructor object goes in as self, and the caller's other is kept.
        construct(result, self, other, argc - 1, args + 1);
        return;
    }
    if (k == VALUE_UNSET) JS_ThrowReferenceError("Trying to find a constructor which does not exist");
    else JS_ThrowTypeError("Trying to construct something which isn't an object");
}

FUNCTION_BUILTIN(F_JS_Delete)
{
    // The argument is the caller's entry, released when the call returns.
    Result_SetUndefined(result);
}

FUNCTION_BUILTIN(F_JS_TryHook)
{
    Result_SetUndefined(result);
    if (argc < 2) return;
    // Arguments that are not numbers arrive as -1. With fewer than two arguments no hook is set.
    VM_TryHook(IntOf(&args[0]), IntOf(&args[1]));
}

FUNCTION_BUILTIN(F_JS_TryUnhook)
{
    Result_SetUndefined(result);
    VM_TryUnhook();
}

FUNCTION_BUILTIN(F_JS_Throw)
{
    Result_SetUndefined(result);
    RValue undefined;
    RValue_SetUndefined(&undefined);
    // Without an argument the thrown value is undefined. The result is cleared before this, so it
    // is valid however the throw unwinds.
    JS_Throw(argc > 0 ? &args[0] : &undefined);
}

FUNCTION_BUILTIN(F_JS_FinishCatch)
{
    Result_SetUndefined(result);
    JS_FinishCatch();
}

FUNCTION_BUILTIN(F_JS_FinishFinally)
{
    Result_SetUndefined(result);
    // The slot is handed on after being cleared, so it holds undefined unless JS_FinishFinally
    // writes to it.
    JS_FinishFinally(result);
}

FUNCTION_BUILTIN(F_JS_ScriptRef)
{
    if (argc > 0) JS_CreateScriptFunction(result, IntOf(&args[0]));
}

// The operands come reversed: args[0] is the constructor on the right of instanceof, args[1] the
// value on its left.
FUNCTION_BUILTIN(F_JS_InstanceOf)
{
    if (argc < 2 || RValue_Kind(&args[1]) == VALUE_UNSET) {
        JS_ThrowReferenceError("lhs of instanceof does not exist");
        return;
    }
    if (RValue_Kind(&args[0]) == VALUE_UNSET) {
        JS_ThrowReferenceError("rhs of instanceof does not exist");
        return;
    }
    RValue_Release(result);
    // False is stored before the remaining checks, so each later exit, including those that throw,
    // leaves a valid boolean. The two reference errors above return before the result is touched.
    JS_SetBool(result, false);
    if (RValue_Kind(&args[0]) != VALUE_OBJECT) {
        JS_ThrowTypeError("Trying to look for instances of something which isn't an object");
        return;
    }
    ZuObjectBase* constructor = args[0].pObj;
    // An object value with a null pointer quietly answers false.
    if (!constructor) return;
    if (constructor->m_classKind != OBJECT_KIND_FUNCTION) {
        JS_ThrowTypeError("Trying to find instances of something which isn't a function (2)");
        return;
    }
    JSHasInstance hasInstance = JS_HasInstanceHookOf(constructor);
    if (!hasInstance) {
        JS_ThrowTypeError("Trying to find instances of something which isn't a function (1)");
        return;
    }
    // The hook has three outcomes: 1 stores true, 2 means the tested value is not an object and
    // throws, and any other leaves the false already stored.
    const int found = hasInstance(constructor, &args[1]);
    if (found == 2) JS_ThrowTypeError("Left-hand side of instanceof is not an object");
    else if (found == 1) JS_SetBool(result, true);
}

FUNCTION_BUILTIN(F_JS_This)
{
    SetObject(result, reinterpret_cast<ZuObjectBase*>(self));
}

FUNCTION_BUILTIN(F_JS_Null)
{
    RValue_Release(result);
    result->v64 = 0;
    result->flags = 0;
    result->kind = VALUE_NULL;
}

FUNCTION_BUILTIN(F_JS_Other)
{
    SetObject(result, reinterpret_cast<ZuObjectBase*>(other));
}

FUNCTION_BUILTIN(F_JS_GlobalScope)
{
    SetObject(result, GlobalScriptObject);
}

// Builds an array from the arguments in their order. Three arguments are stored at 2, 1 and 0;
// with none the array stays as it was created.
FUNCTION_BUILTIN(F_JS_NewBRLArray)
{
    ContextStack_Push(nullptr);
    ContextStack_ScopeEnd pop;
    RValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->pArr = ValueArray_Create(result);
    // From the last element down, so the row grows once.
    for (int32_t i = argc - 1; i >= 0; --i) ValueArray_SetElement(result, &args[i], i);
}

// The arguments are name and value pairs. A last name without a value gets undefined, so "a", 1,
// "b" makes a = 1 and b undefined. Names go through TextOf, so a number can serve as one.
FUNCTION_BUILTIN(F_JS_NewObject)
{
    RValue made;
    ZuObjectBase* object = JS_NewPlainObject(&made);
    // Kept on the context stack while it is filled, since the result does not hold the object
    // until the end.
    ContextStack_Push(object);
    ContextStack_ScopeEnd pop;
    RValue undefined;
    RValue_SetUndefined(&undefined);
    for (int32_t i = 0; i < argc; i += 2) {
        const std::string name = TextOf(&args[i]);
        object->SetNamedValue(name.c_str(), i + 1 < argc ? &args[i + 1] : &undefined, 7);
    }
    RValue_Release(result);
    *result = made;
}

FUNCTION_BUILTIN(F_JS_NewProperty)
{
    auto functionOf = [&](int32_t i) -> ZuObjectBase* {
        return i < argc && RValue_Kind(&args[i]) == VALUE_OBJECT ? args[i].pObj : nullptr;
    };
    // The two functions are passed on in swapped order, the second argument first. An argument
    // that is absent or not an object becomes null, so a pair may have just one half.
    SetObject(result, JS_NewAccessorPair(functionOf(1), functionOf(0)));
}

// Starts a for-in walk. Undefined, null and unset give an undefined result instead of an iterator,
// which F_JS_ForInIteratorDelete accepts.
FUNCTION_BUILTIN(F_JS_ForInIterator)
{
    Result_SetUndefined(result);
    const uint32_t k = argc > 0 ? RValue_Kind(&args[0]) : VALUE_UNDEFINED;
    if (k == VALUE_UNDEFINED || k == VALUE_NULL || k == VALUE_UNSET) return;
    RValue object;
    RValue_SetUndefined(&object);
    // Turns plain values such as numbers or strings into objects where possible; a failure throws
    // after the temporary has been released.
    if (F_JS_ToObject(&object, &args[0]) != 0 || RValue_Kind(&object) != VALUE_OBJECT) {
        RValue_Release(&object);
        JS_ThrowTypeError("Cannot convert argument of for-in loop to an object");
        return;
    }
    // The result carries a raw pointer to a heap object, which F_JS_ForInIteratorDelete must free
    // when the loop ends.
    result->ptr = new PropertyIterator(object.pObj, 1, true);
    result->flags = 0;
    result->kind = VALUE_ITERATOR;
    RValue_Release(&object);
}

// Checks the kind before the cast, because the pointer field means something else in other kinds.
// Null covers a missing argument, a wrong kind and an empty pointer, and both callers report it as
// a runtime error.
PropertyIterator* IteratorOf(RValue* args, int32_t argc)
{
    if (argc < 1 || RValue_Kind(&args[0]) != VALUE_ITERATOR || !args[0].ptr) return nullptr;
    return static_cast<PropertyIterator*>(args[0].ptr);
}

FUNCTION_BUILTIN(F_JS_ForInIteratorGetNext)
{
    Result_SetUndefined(result);
    PropertyIterator* iterator = IteratorOf(args, argc);
    if (!iterator) {
        Error_Runtime("For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point");
        return;
    }
    std::string name;
    // The end of the walk shows as a result left undefined. Property names are always given as
    // strings, so they cannot be confused with it.
    if (iterator->Next(&name)) RValue_InitString(result, name.c_str());
}

FUNCTION_BUILTIN(F_JS_ForInIteratorDelete)
{
    Result_SetUndefined(result);
    // An undefined argument is the normal case of a loop that got no iterator, so it is no error.
    if (argc < 1 || RValue_Kind(&args[0]) == VALUE_UNDEFINED) return;
    PropertyIterator* iterator = IteratorOf(args, argc);
    if (!iterator) {
        Error_Runtime("For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point");
        return;
    }
    // The argument still holds the old pointer afterwards, so each iterator may be deleted once
    // and not used again.
    delete iterator;
}

} // namespace

void JS_RegisterHookBuiltins()
{
    struct Row {
        const char* name;
        BuiltinHandler handler;
        int32_t arguments;
    };
    const Row rows[] = {
        {"$PRINT", &F_JS_Print, 1},
        {"$FAIL", &F_JS_Fail, 1},
        {"$ERROR", &F_JS_Fail, 1},
        {"ERROR", &F_JS_Fail, 1},
        {"testFailed", &F_JS_Fail, 1},
        {"@@typeof@@", &F_JS_TypeOf, 1},
        {"@@new@@", &F_JS_New, 1},
        {"@@delete@@", &F_JS_Delete, 1},
        {"@@try_hook@@", &F_JS_TryHook, 2},
        {"@@try_unhook@@", &F_JS_TryUnhook, 0},
        {"@@throw@@", &F_JS_Throw, 1},
        {"@@finish_catch@@", &F_JS_FinishCatch, 0},
        {"@@finish_finally@@", &F_JS_FinishFinally, 0},
        {"@@script_ref@@", &F_JS_ScriptRef, 0},
        {"@@instanceof@@", &F_JS_InstanceOf, 2},
        {"@@This@@", &F_JS_This, 0},
        {"@@Null@@", &F_JS_Null, 0},
        {"@@Other@@", &F_JS_Other, 0},
        {"@@GlobalScope@@", &F_JS_GlobalScope, 0},
        {"@@NewBRLArray@@", &F_JS_NewBRLArray, 0},
        {"@@NewArray@@", &JS_NewArrayOfArguments, 0},
        {"@@NewObject@@", &F_JS_NewObject, 0},
        {"@@NewProperty@@", &F_JS_NewProperty, 0},
        {"@@ForInIterator@@", &F_JS_ForInIterator, 0},
        {"@@ForInIteratorGetNext@@", &F_JS_ForInIteratorGetNext, 0},
        {"@@ForInIteratorDelete@@", &F_JS_ForInIteratorDelete, 0},
    };
    // A count of 0 in the table does not mean that no arguments come: F_JS_NewObject and
    // F_JS_ScriptRef have 0 and still go by argc.
    for (const Row& r : rows) Builtin_Register(r.name, r.handler, r.arguments, 1);
    // Their calls give nothing but a value the VM can push itself.
    Builtin_SetDirectForm(&F_JS_This, BuiltinDirectForm::SelfObject);
    // Direct forms are tied to the handler, not the name, and must give the same value as its call
    // would. If a handler's result changes, its direct form has to change with it.
    Builtin_SetDirectForm(&F_JS_Other, BuiltinDirectForm::OtherObject);
    Builtin_SetDirectForm(&F_JS_GlobalScope, BuiltinDirectForm::GlobalObject);

    // A function made here keeps its maker's locals as its scope.
    Builtin_SetReadsCallerLocals(&F_JS_ScriptRef, true);
}
