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
#include "Debug/Error_Runtime.h"
#include "Function/Bind.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Javascript/JS_Array.h"
#include "Javascript/JS_Call.h"
#include "Javascript/JS_Convert.h"
#include "Javascript/JS_Exception.h"
#include "Javascript/JS_Hook.h"
#include "Javascript/JS_Property.h"
#include "Javascript/JS_PropertyIterator.h"
#include "Code/ValueArray.h"

namespace {

using namespace binding;

constexpr const char kWalkMissing[] =
    "For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point";

// The value given, or undefined where the call passed none.
struct ValueOrUndefined {
    static constexpr bool kTakesArgument = true;
    static const RValue* Read(const RValue* args, int index, int32_t argc)
    {
        static const RValue undefined = [] {
            RValue v;
            RValue_SetUndefined(&v);
            return v;
        }();
        return index < argc ? &args[index] : &undefined;
    }
};
// The value's text as printed; empty where the call passed none.
struct Printed {
    static constexpr bool kTakesArgument = true;
    static std::string Read(const RValue* args, int index, int32_t argc)
    {
        return index < argc ? JS_PrintedText(&args[index]) : std::string();
    }
};
// A number as a whole number (a code offset, a script id), -1 for any other
// kind, with no report.
struct Whole {
    static constexpr bool kTakesArgument = true;
    static int32_t Read(const RValue* args, int index, int32_t argc)
    {
        if (index >= argc) return -1;
        const RValue* v = &args[index];
        switch (RValue_Kind(v)) {
        case VALUE_INT32: return v->v32;
        case VALUE_INT64: return int32_t(v->v64);
        case VALUE_REAL:
        case VALUE_BOOL: return int32_t(v->val);
        default: return -1;
        }
    }
};

// The walk a for-in hook is handed, or null when its argument is not one.
PropertyIterator* WalkOf(const RValue* args, int32_t argc)
{
    if (argc < 1 || RValue_Kind(&args[0]) != VALUE_ITERATOR || !args[0].ptr) return nullptr;
    return static_cast<PropertyIterator*>(args[0].ptr);
}
struct Walk {
    static constexpr bool kTakesArgument = true;
    static PropertyIterator* Read(const RValue* args, int index, int32_t)
    {
        return static_cast<PropertyIterator*>(args[index].ptr);
    }
};

// Answers undefined; the call goes on only with at least Count arguments.
template <int32_t Count>
struct Given {
    static bool Runs(RValue* result, int32_t argc, const RValue*)
    {
        Result_SetUndefined(result);
        return argc >= Count;
    }
};
// Answers undefined; an undefined or missing walk is no walk to end, any
// other value that is not a walk is reported.
struct EndsWalk {
    static bool Runs(RValue* result, int32_t argc, const RValue* args)
    {
        Result_SetUndefined(result);
        if (argc < 1 || RValue_Kind(&args[0]) == VALUE_UNDEFINED) return false;
        if (WalkOf(args, argc)) return true;
        Error_Runtime("%s", kWalkMissing);
        return false;
    }
};

void SetObject(RValue* result, ZuObjectBase* object)
{
    RValue_Release(result);
    JS_SetObjectValue(result, object);
}

// Stays hand-written: it constructs with the rest of its arguments, the constructor pushed as the context.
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
        JSConstruct construct = JS_ConstructHookOf(constructor);
        if (!construct) {
            JS_ThrowTypeError("Trying to construct something that does not have a constructor");
            return;
        }
        ContextStack_Push(constructor);
        ContextStack_ScopeEnd pop;
        CInstance* self = reinterpret_cast<CInstance*>(constructor);
        construct(result, self, other, argc - 1, args + 1);
        return;
    }
    if (k == VALUE_UNSET) JS_ThrowReferenceError("Trying to find a constructor which does not exist");
    else JS_ThrowTypeError("Trying to construct something which isn't an object");
}

// Stays hand-written: it answers the exception in flight, a value of any kind.
FUNCTION_BUILTIN(F_JS_FinishFinally)
{
    Result_SetUndefined(result);
    JS_FinishFinally(result);
}

// Stays hand-written: it answers a function value, made in its result.
FUNCTION_BUILTIN(F_JS_ScriptRef)
{
    if (argc > 0) JS_CreateScriptFunction(result, Whole::Read(args, 0, argc));
}

// Stays hand-written: it answers a true/false value, and throws before answering when either side is missing.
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
    JS_SetBool(result, false);
    if (RValue_Kind(&args[0]) != VALUE_OBJECT) {
        JS_ThrowTypeError("Trying to look for instances of something which isn't an object");
        return;
    }
    ZuObjectBase* constructor = args[0].pObj;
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
    const int found = hasInstance(constructor, &args[1]);
    if (found == 2) JS_ThrowTypeError("Left-hand side of instanceof is not an object");
    else if (found == 1) JS_SetBool(result, true);
}

// Stays hand-written: it answers the calling instance as an object value (the VM pushes it through its direct form).
FUNCTION_BUILTIN(F_JS_This)
{
    SetObject(result, reinterpret_cast<ZuObjectBase*>(self));
}

// Stays hand-written: it answers null, a value of its own kind.
FUNCTION_BUILTIN(F_JS_Null)
{
    RValue_Release(result);
    result->v64 = 0;
    result->flags = 0;
    result->kind = VALUE_NULL;
}

// Stays hand-written: it answers the other instance as an object value.
FUNCTION_BUILTIN(F_JS_Other)
{
    SetObject(result, reinterpret_cast<ZuObjectBase*>(other));
}

// Stays hand-written: it answers the global scope, an object value.
FUNCTION_BUILTIN(F_JS_GlobalScope)
{
    SetObject(result, GlobalScriptObject());
}

// Stays hand-written: any number of elements, answered as an array.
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

// Stays hand-written: any number of name and value pairs, answered as an object.
FUNCTION_BUILTIN(F_JS_NewObject)
{
    RValue made;
    ZuObjectBase* object = JS_NewPlainObject(&made);
    ContextStack_Push(object);
    ContextStack_ScopeEnd pop;
    RValue undefined;
    RValue_SetUndefined(&undefined);
    for (int32_t i = 0; i < argc; i += 2) {
        const std::string name = JS_PrintedText(&args[i]);
        object->SetNamedValue(name.c_str(), i + 1 < argc ? &args[i + 1] : &undefined, 7);
    }
    RValue_Release(result);
    *result = made;
}

// Stays hand-written: it answers an accessor pair, an object value.
FUNCTION_BUILTIN(F_JS_NewProperty)
{
    auto functionOf = [&](int32_t i) -> ZuObjectBase* {
        return i < argc && RValue_Kind(&args[i]) == VALUE_OBJECT ? args[i].pObj : nullptr;
    };
    SetObject(result, JS_NewAccessorPair(functionOf(1), functionOf(0)));
}

// Stays hand-written: it answers a walk, an iterator value.
FUNCTION_BUILTIN(F_JS_ForInIterator)
{
    Result_SetUndefined(result);
    const uint32_t k = argc > 0 ? RValue_Kind(&args[0]) : VALUE_UNDEFINED;
    if (k == VALUE_UNDEFINED || k == VALUE_NULL || k == VALUE_UNSET) return;
    RValue object;
    RValue_SetUndefined(&object);
    if (F_JS_ToObject(&object, &args[0]) != 0 || RValue_Kind(&object) != VALUE_OBJECT) {
        RValue_Release(&object);
        JS_ThrowTypeError("Cannot convert argument of for-in loop to an object");
        return;
    }
    result->ptr = new PropertyIterator(object.pObj, 1, true);
    result->flags = 0;
    result->kind = VALUE_ITERATOR;
    RValue_Release(&object);
}

// Stays hand-written: it answers the next name, or undefined once the walk is over.
FUNCTION_BUILTIN(F_JS_ForInIteratorGetNext)
{
    Result_SetUndefined(result);
    PropertyIterator* iterator = WalkOf(args, argc);
    if (!iterator) {
        Error_Runtime("%s", kWalkMissing);
        return;
    }
    std::string name;
    if (iterator->Next(&name)) RValue_InitString(result, name.c_str());
}

} // namespace

void JS_RegisterHookBuiltins()
{
    Bind<JS_PrintText, Given<1>, Printed>("$PRINT", 1, 1);
    Bind<JS_Fail, AnswersUndefined, Printed>("$FAIL", 1, 1);
    Bind<JS_Fail, AnswersUndefined, Printed>("$ERROR", 1, 1);
    Bind<JS_Fail, AnswersUndefined, Printed>("ERROR", 1, 1);
    Bind<JS_Fail, AnswersUndefined, Printed>("testFailed", 1, 1);
    Bind<JS_TypeOf, Always, ValueOrUndefined>("@@typeof@@", 1, 1);
    Builtin_Register("@@new@@", &F_JS_New, 1, 1);
    // The argument is the caller's entry, released when the call returns.
    Bind<NoEffect, AnswersUndefined>("@@delete@@", 1, 1);
    Bind<JS_HookTry, Given<2>, Whole, Whole>("@@try_hook@@", 2, 1);
    Bind<VM_TryUnhook, AnswersUndefined>("@@try_unhook@@", 0, 1);
    Bind<JS_Throw, AnswersUndefined, ValueOrUndefined>("@@throw@@", 1, 1);
    Bind<JS_FinishCatch, AnswersUndefined>("@@finish_catch@@", 0, 1);
    Builtin_Register("@@finish_finally@@", &F_JS_FinishFinally, 0, 1);
    Builtin_Register("@@script_ref@@", &F_JS_ScriptRef, 0, 1);
    Builtin_Register("@@instanceof@@", &F_JS_InstanceOf, 2, 1);
    Builtin_Register("@@This@@", &F_JS_This, 0, 1);
    Builtin_Register("@@Null@@", &F_JS_Null, 0, 1);
    Builtin_Register("@@Other@@", &F_JS_Other, 0, 1);
    Builtin_Register("@@GlobalScope@@", &F_JS_GlobalScope, 0, 1);
    Builtin_Register("@@NewBRLArray@@", &F_JS_NewBRLArray, 0, 1);
    Builtin_Register("@@NewArray@@", &JS_NewArrayOfArguments, 0, 1);
    Builtin_Register("@@NewObject@@", &F_JS_NewObject, 0, 1);
    Builtin_Register("@@NewProperty@@", &F_JS_NewProperty, 0, 1);
    Builtin_Register("@@ForInIterator@@", &F_JS_ForInIterator, 0, 1);
    Builtin_Register("@@ForInIteratorGetNext@@", &F_JS_ForInIteratorGetNext, 0, 1);
    Bind<JS_EndPropertyWalk, EndsWalk, Walk>("@@ForInIteratorDelete@@", 0, 1);
    // Their calls give nothing but a value the VM can push itself.
    Builtin_SetDirectForm(&F_JS_This, BuiltinDirectForm::SelfObject);
    Builtin_SetDirectForm(&F_JS_Other, BuiltinDirectForm::OtherObject);
    Builtin_SetDirectForm(&F_JS_GlobalScope, BuiltinDirectForm::GlobalObject);

    // A function made here keeps its maker's locals as its scope.
    Builtin_SetReadsCallerLocals(&F_JS_ScriptRef, true);
}
