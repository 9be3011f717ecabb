// RegExp: construction and compilation, exec, test and toString. Matching
// works on bytes; every position is a byte offset.
#include "Javascript/JS_RegExp.h"

#include <pcre.h>

#include <cstring>

#include "Code/ArgReaders.h"
#include "Code/ContextStack.h"
#include "Code/ZuObjectBase.h"
#include "Debug/Console.h"
#include "Javascript/JS_Array.h"
#include "Javascript/JS_Call.h"
#include "Javascript/JS_Convert.h"
#include "Javascript/JS_Exception.h"
#include "Javascript/JS_Property.h"
#include "Javascript/JS_String.h"

namespace {

// Backtracking bounds: a pattern that would run away (nested repeats
// against a long subject) ends with the library's limit error instead.
constexpr unsigned long kMatchLimit = 5000000;
// Bounds the depth of the matcher's recursion, and with it the stack a match can use.
constexpr unsigned long kRecursionLimit = 5000;

// What a RegExp object keeps in its pattern word: the compiled pattern, the
// study data (may be null) and the extra block handed to every match.
struct CompiledPattern {
    pcre* code = nullptr;
    pcre_extra* study = nullptr;
    // Lives in the struct rather than behind study, so the limits apply even when the study
    // returned nothing.
    pcre_extra extra{};
};

// Installed by JS_InitRegExp as the release function for pattern words. The extra block only
// borrows the study data, so freeing study covers both.
void FreePattern(void* data)
{
    auto* p = static_cast<CompiledPattern*>(data);
    if (!p) return;
    if (p->study) pcre_free_study(p->study);
    if (p->code) pcre_free(p->code);
    delete p;
}

CompiledPattern* PatternOf(ZuObjectBase* regexp)
{
    return regexp ? static_cast<CompiledPattern*>(regexp->m_pattern) : nullptr;
}

bool IsRegExp(const ZuObjectBase* o)
{
    return o && o->m_className && !std::strcmp(o->m_className, "RegExp");
}

bool BoolProperty(ZuObjectBase* o, const char* name)
{
    RValue v;
    JS_Get(o, &v, name);
    // A property missing on the whole chain reads as false.
    const bool b = v.kind != VALUE_UNSET && Arg_GetBool(&v, 0);
    RValue_Release(&v);
    return b;
}

std::string TextProperty(ZuObjectBase* o, const char* name)
{
    RValue v;
    JS_Get(o, &v, name);
    const char* t = RValue_GetText(&v);
    // Copied before the release below, since the text belongs to v.
    std::string s = t ? t : "";
    RValue_Release(&v);
    return s;
}

void PutNumber(ZuObjectBase* o, const char* name, double d, bool throwOnFail)
{
    RValue v;
    RValue_SetReal(&v, d);
    // Goes through JS_Put, so setters and read-only properties are respected. A number owns
    // nothing, so v needs no release.
    JS_Put(o, &v, name, throwOnFail);
}

const char* ErrorText(int rc, const char* other)
{
    switch (rc) {
    case PCRE_ERROR_NULL: return "PCRE_ERROR_NULL error\n";
    case PCRE_ERROR_BADOPTION: return "PCRE_ERROR_BADOPTION error\n";
    case PCRE_ERROR_BADMAGIC: return "PCRE_ERROR_BADMAGIC error\n";
    case PCRE_ERROR_UNKNOWN_NODE: return "PCRE_ERROR_UNKNOWN_NODE error\n";
    case PCRE_ERROR_NOMEMORY: return "PCRE_ERROR_NOMEMORY error\n";
    // Other codes, the match limit errors among them, print the caller's own text.
    default: return other;
    }
}

// The subject argument of exec and test.
bool SubjectText(int32_t argc, RValue* args, std::string* out)
{
    RValue undefined, text;
    RValue_SetUndefined(&undefined);
    RValue_SetUndefined(&text);
    // A call without an argument converts undefined. Status 0 is success and 1 throws here; any
    // other status just returns false, and the caller stops without setting a result.
    const int status = JS_ToString(&text, argc > 0 ? &args[0] : &undefined);
    if (status == 0) *out = RValue_GetText(&text) ? RValue_GetText(&text) : "";
    RValue_Release(&text);
    if (status == 1) JS_ThrowTypeError("Could not convert pattern argument to a string in new RegExp");
    return status == 0;
}

// The start of exec and test: lastIndex when global, else 0.
int32_t StartOf(ZuObjectBase* regexp)
{
    // A regexp that is not global ignores lastIndex and starts at the beginning each time. The
    // number is passed on unchecked, because RegExp_Search turns a start outside the subject into
    // no match.
    if (!BoolProperty(regexp, "global")) return 0;
    RValue v;
    JS_Get(regexp, &v, "lastIndex");
    const int32_t i = v.kind == VALUE_UNSET ? 0 : Arg_GetInt32(&v, 0);
    RValue_Release(&v);
    return i;
}

} // namespace

ZuObjectBase* RegExp_Of(const RValue* value)
{
    return RValue_Kind(value) == VALUE_OBJECT && IsRegExp(value->pObj) ? value->pObj : nullptr;
}

RegExpSearch RegExp_Search(ZuObjectBase* regexp, const std::string& subject, int32_t start, int* offsets,
                           int vectorSize, int* count, const char* errorText)
{
    CompiledPattern* p = PatternOf(regexp);
    const int32_t size = int32_t(subject.size());
    // A start equal to the size is allowed, since an empty match can lie at the very end: in a
    // subject of 3 bytes 3 is searched, 4 is not.
    if (!p || !p->code || start < 0 || start > size) return RegExpSearch::NoMatch;
    // The library finds the leftmost match at or after start itself.
    const int rc = pcre_exec(p->code, &p->extra, subject.data(), size, start, 0, offsets, vectorSize);
    // A result of 0 is a match too: the vector was too small for all groups. Otherwise count is
    // one more than the highest group that matched.
    if (rc >= 0) {
        *count = rc;
        return RegExpSearch::Match;
    }
    if (rc == PCRE_ERROR_NOMATCH) return RegExpSearch::NoMatch;
    // An error of the library goes to the debug console and raises no script exception; callers
    // see Failed.
    Console_Debug()->Output("%s", ErrorText(rc, errorText));
    return RegExpSearch::Failed;
}

int32_t RegExp_CaptureCount(ZuObjectBase* regexp)
{
    CompiledPattern* p = PatternOf(regexp);
    int n = 0;
    // Counts the groups in the pattern, whether or not they took part in a match. Without a
    // compiled pattern n stays 0.
    if (p && p->code) pcre_fullinfo(p->code, p->study, PCRE_INFO_CAPTURECOUNT, &n);
    return n;
}

// Works in three stages: get source and flags from another RegExp or from converted arguments,
// compile them, then build the object. Each failure throws or passes on a failed conversion and
// returns null before out is touched.
ZuObjectBase* RegExp_Make(RValue* out, int32_t argc, RValue* args)
{
    RValue undefined;
    RValue_SetUndefined(&undefined);
    const RValue* pattern = argc > 0 ? &args[0] : &undefined;
    const RValue* flags = argc > 1 ? &args[1] : &undefined;
    std::string source, flagText;
    if (ZuObjectBase* from = RegExp_Of(pattern)) {
        // A RegExp as pattern brings its own flags, so a second argument is refused.
        if (RValue_Kind(flags) != VALUE_UNDEFINED) {
            JS_ThrowTypeError("flags is not undefined at RegExp construction");
            return nullptr;
        }
        source = TextProperty(from, "source");
        if (BoolProperty(from, "global")) flagText += 'g';
        if (BoolProperty(from, "ignoreCase")) flagText += 'i';
        if (BoolProperty(from, "multiline")) flagText += 'm';
    } else {
        RValue text;
        RValue_SetUndefined(&text);
        if (RValue_Kind(pattern) != VALUE_UNDEFINED) {
            const int status = JS_ToString(&text, pattern);
            if (status == 0 && RValue_GetText(&text)) source = RValue_GetText(&text);
            RValue_Release(&text);
            if (status == 1) JS_ThrowTypeError("Could not convert pattern argument to a string in new RegExp");
            if (status != 0) return nullptr;
        }
        if (RValue_Kind(flags) != VALUE_UNDEFINED) {
            RValue_SetUndefined(&text);
            const int status = JS_ToString(&text, flags);
            if (status == 0 && RValue_GetText(&text)) flagText = RValue_GetText(&text);
            RValue_Release(&text);
            if (status == 1) JS_ThrowTypeError("Could not convert flags argument to a string in new RegExp");
            if (status != 0) return nullptr;
        }
    }
    bool global = false, ignoreCase = false, multiline = false;
    for (char c : flagText) {
        bool* flag = c == 'g' ? &global : c == 'i' ? &ignoreCase : c == 'm' ? &multiline : nullptr;
        // Each of g, i and m may appear once: "gi" passes, while "gg" and "x" are malformed.
        if (!flag || *flag) {
            JS_ThrowSyntaxError("malformed flags in RegExp");
            return nullptr;
        }
        *flag = true;
    }
    // Makes the library follow JavaScript where its Perl rules differ, for instance in back
    // references to groups that are not set.
    int options = PCRE_JAVASCRIPT_COMPAT;
    if (ignoreCase) options |= PCRE_CASELESS;
    if (multiline) options |= PCRE_MULTILINE;
    const char* error = nullptr;
    int errorOffset = 0;
    // A pattern holding a zero byte is compiled up to it.
    pcre* code = pcre_compile(source.c_str(), options, &error, &errorOffset, nullptr);
    if (!code) {
        JS_ThrowSyntaxError(error ? error : "NoMessage");
        return nullptr;
    }
    auto* compiled = new CompiledPattern;
    compiled->code = code;
    const char* studyError = nullptr;
    // A null study is no failure; it also means there was nothing useful to record.
    compiled->study = pcre_study(code, 0, &studyError);
    // Copied before the limits are added, and the flags are then extended with |=, so the bit that
    // announces the study data survives.
    if (compiled->study) compiled->extra = *compiled->study;
    compiled->extra.flags |= PCRE_EXTRA_MATCH_LIMIT | PCRE_EXTRA_MATCH_LIMIT_RECURSION;
    compiled->extra.match_limit = kMatchLimit;
    compiled->extra.match_limit_recursion = kRecursionLimit;

    RValue made;
    ZuObjectBase* regexp = JS_NewPlainObject(&made);
    regexp->m_className = "RegExp";
    if (JS_Proto().regexp) regexp->m_prototype = JS_Proto().regexp;
    // The object takes over the compiled pattern here; it is later freed through FreePattern.
    regexp->m_pattern = compiled;
    ContextStack_Push(regexp);
    ContextStack_ScopeEnd pop;
    // Flags 0 make these four properties read-only, hidden from enumeration and fixed. lastIndex
    // gets 4, writable only, because exec updates it.
    regexp->SetNamedString("source", source.c_str(), 0);
    regexp->SetNamedBool("global", global, 0);
    regexp->SetNamedBool("ignoreCase", ignoreCase, 0);
    regexp->SetNamedBool("multiline", multiline, 0);
    regexp->SetNamedReal("lastIndex", 0, 4);
    // The old result is given up only now that nothing can fail any more.
    RValue_Release(out);
    *out = made;
    return regexp;
}

namespace {

JS_NATIVE(RegExp_Construct)
{
    RegExp_Make(result, argc, args);
}

JS_NATIVE(RegExp_test)
{
    ZuObjectBase* regexp = JS_This(self);
    if (!IsRegExp(regexp)) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    std::string s;
    if (!SubjectText(argc, args, &s)) return;
    // The library uses two thirds of the vector for offsets, so 30 entries hold 10 pairs. More
    // groups still count as a match, and only that answer is needed here.
    int offsets[30];
    int count = 0;
    const bool found =
        RegExp_Search(regexp, s, StartOf(regexp), offsets, 30, &count, "unkown error\n") == RegExpSearch::Match;
    RValue_Release(result);
    JS_SetBool(result, found);
}

JS_NATIVE(RegExp_toString)
{
    ZuObjectBase* regexp = JS_This(self);
    if (!IsRegExp(regexp)) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    // Built from the properties, with flags in the fixed order g, i, m: a RegExp made with "mg"
    // prints as /source/gm.
    std::string text(1, '/');
    text.append(TextProperty(regexp, "source"));
    text.push_back('/');
    if (BoolProperty(regexp, "global")) text += 'g';
    if (BoolProperty(regexp, "ignoreCase")) text += 'i';
    if (BoolProperty(regexp, "multiline")) text += 'm';
    String_SetResult(result, text);
}

} // namespace

JS_NATIVE(RegExp_exec)
{
    ZuObjectBase* regexp = JS_This(self);
    if (!IsRegExp(regexp)) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    std::string s;
    if (!SubjectText(argc, args, &s)) return;
    // The library rounds the size down to 99 and returns offsets in two thirds of it: 33 pairs,
    // the whole match and 32 groups.
    int offsets[100];
    int count = 0;
    if (RegExp_Search(regexp, s, StartOf(regexp), offsets, 100, &count, "unkown error\n") != RegExpSearch::Match) {
        // A failed search resets lastIndex, so the next exec of a global regexp starts from the
        // beginning. Library errors take this path as well and give null.
        PutNumber(regexp, "lastIndex", 0, false);
        RValue_Release(result);
        result->v64 = 0;
        result->flags = 0;
        result->kind = VALUE_NULL;
        return;
    }
    const int32_t groups = RegExp_CaptureCount(regexp);
    // The end of the whole match is where the next exec of a global regexp begins. A refused write
    // throws.
    PutNumber(regexp, "lastIndex", offsets[1], true);
    RValue made;
    ZuObjectBase* array = Array_New(&made, 0);
    RValue_Release(result);
    *result = made;
    ContextStack_Push(array);
    ContextStack_ScopeEnd pop;
    array->SetNamedReal("index", offsets[0], 7);
    array->SetNamedString("input", s.c_str(), 7);
    // Counts the whole match plus every group of the pattern, including groups that did not take
    // part.
    PutNumber(array, "length", groups + 1, false);
    for (int32_t j = 0; j <= groups; ++j) {
        RValue v;
        RValue_SetUndefined(&v);
        // count 0: the offsets did not fit, and no group has a text.
        if (j < count) {
            // An unset group before the last matched one has offsets -1 and becomes "". For
            // (a)|(b) on "xb" count is 3 and the pairs are 1,2, then -1,-1, then 1,2, giving "b",
            // "", "b". On "a" count is 2, and group 2 stays undefined.
            const int start = offsets[2 * j], end = offsets[2 * j + 1];
            RValue_SetString(&v, start >= 0 && end >= start ? s.substr(size_t(start), size_t(end - start)).c_str() : "");
        }
        Array_SetIndex(array, j, &v, 6);
        RValue_Release(&v);
    }
}

void JS_InitRegExp(ZuObjectBase* global)
{
    // Registered before the constructor is published, so no script can create a pattern that lacks
    // its release function.
    ZuObjectBase_SetPatternFree(&FreePattern);
    RValue v;
    ZuObjectBase* prototype = JS_NewPlainObject(&v);
    prototype->m_className = "RegExp";
    // RegExp_Make takes the prototype of new objects from here.
    JS_Proto().regexp = prototype;
    // Flags 6 leave the methods writable and configurable but not enumerable, so a for-in walk
    // over a RegExp skips them.
    prototype->SetNamedObject("toString", JS_CreateNativeFunction(&RegExp_toString, 0, false), 6);
    prototype->SetNamedObject("exec", JS_CreateNativeFunction(&RegExp_exec, 1, false), 6);
    prototype->SetNamedObject("test", JS_CreateNativeFunction(&RegExp_test, 1, false), 6);
    CScriptRef* constructor = JS_CreateConstructor(&RegExp_Construct, 2, &RegExp_Construct);
    prototype->SetNamedObject("constructor", constructor, 0);
    JS_SetInternalSlot(constructor, 0, prototype, 6);
    global->SetNamedObject("RegExp", constructor, 0);
}
