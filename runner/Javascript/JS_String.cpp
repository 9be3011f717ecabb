// String: wrapper objects of strings with their index properties, the
// String methods that need no regular expression, and split by a text.
#include "Javascript/JS_String.h"

#include <unicode/uchar.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Code/ContextStack.h"
#include "Code/JS_Number.h"
#include "Javascript/JS_Array.h"
#include "Javascript/JS_Call.h"
#include "Javascript/JS_Convert.h"
#include "Javascript/JS_Environment.h"
#include "Javascript/JS_Exception.h"
#include "Javascript/JS_Property.h"
#include "Javascript/JS_RegExp.h"
#include "Javascript/JS_Utf16.h"

namespace {

// Texts up to this many units get their index properties made as own
// properties (so they enumerate); the get hook answers every index anyway,
// and longer texts skip the per-unit properties.
constexpr int32_t kIndexPropertyLimit = 1024;

// Compares the class name by its text and takes null as well, so String_toString can pass on what
// JS_This gives it without a check of its own.
bool IsStringObject(const ZuObjectBase* o)
{
    return o && o->m_className && !std::strcmp(o->m_className, "String");
}

// A position argument: ToInteger, then 32 bits (anything outside, the
// infinities included, is -2147483648); missing reads as undefined (0).
int32_t Position(int32_t argc, RValue* args, int32_t i)
{
    // A missing argument returns before args is indexed, because args holds argc values and no
    // more.
    if (i >= argc) return 0;
    const double d = JS_ToInteger(&args[i]);
    return d >= -2147483648.0 && d <= 2147483647.0 ? int32_t(d) : INT32_MIN;
}

// A missing argument and an explicit undefined count as the same here, which is how slice,
// substring and split decide that an optional argument was left out.
bool Undefined(int32_t argc, RValue* args, int32_t i)
{
    return i >= argc || RValue_Kind(&args[i]) == VALUE_UNDEFINED;
}

// Releases what out held before it is overwritten, so a native can call this on its result at any
// point, even a second time as lastIndexOf does.
void SetNumber(RValue* out, double d)
{
    RValue_Release(out);
    RValue_SetReal(out, d);
}

// The text of a single UTF-16 unit (empty for 0).
std::string UnitText(uint16_t u)
{
    std::string s;
    if (u) JS_AppendUtf8(s, u);
    return s;
}

// The unit count a String object's "length" holds.
int32_t UnitCount(ZuObjectBase* o)
{
    // The default lookup is called directly because String_GetOwnProperty itself needs this count;
    // a "length" that is not a real number counts as 0.
    RValue v;
    JS_DefaultGetOwnProperty(o, &v, "length");
    const int32_t n = RValue_Kind(&v) == VALUE_REAL ? int32_t(v.val) : 0;
    RValue_Release(&v);
    return n;
}

// Reads the stored primitive through the default lookup, so no toString or valueOf of a script
// runs; a value without text gives an empty string.
std::string PrimitiveText(ZuObjectBase* o)
{
    RValue v;
    JS_DefaultGetOwnProperty(o, &v, "[[PrimitiveValue]]");
    const char* t = RValue_GetText(&v);
    std::string s = t ? t : "";
    RValue_Release(&v);
    return s;
}

// The own-property hook of String objects. The ordinary lookup goes first, and only when it has no
// value is the name tried as an index into the primitive text. JS_NewStringObject installs it on
// each object it makes.
void String_GetOwnProperty(ZuObjectBase* object, RValue* out, const char* name)
{
    JS_DefaultGetOwnProperty(object, out, name);
    // Undefined counts as not found because the index properties made in JS_NewStringObject hold
    // undefined as a placeholder. A value assigned over one of them is returned as it is.
    const uint32_t k = out->kind;
    if (k != VALUE_UNSET && k != VALUE_UNDEFINED) return;
    RValue_Release(out);
    JS_SetUnset(out);
    // Only the canonical decimal form of an index names a character.
    if (!name || !*name || (name[0] == '0' && name[1])) return;
    // Parses by hand so that only digits pass: "12" gives 12, while "-1", "1.5" and "length" leave
    // out unset. "0" is an index, but "07" was already turned away above.
    int64_t i = 0;
    for (const char* p = name; *p; ++p) {
        if (*p < '0' || *p > '9') return;
        i = i * 10 + (*p - '0');
        // Stopping here keeps the next multiplication by 10 far inside 64 bits however long the
        // name is, and lets the index be narrowed to 32 bits below.
        if (i > 0x7FFFFFFF) return;
    }
    if (i < UnitCount(object)) {
        String_SetResult(out, UnitText(JS_Utf8CharCodeAt(PrimitiveText(object).c_str(), int32_t(i))));
        // Enumerable, and writable so that an assignment is kept (step 1).
        out->flags = 5;
    } else {
        RValue_SetUndefined(out);
    }
}

// Serves both toString and valueOf. It takes String objects only, unlike the other methods, which
// convert whatever this is through String_ThisText.
JS_NATIVE(String_toString)
{
    ZuObjectBase* o = JS_This(self);
    if (!IsStringObject(o)) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    String_SetResult(result, PrimitiveText(o));
}

JS_NATIVE(String_Call)
{
    // No argument, or an unset one, gives the empty string; an explicit undefined goes through the
    // conversion like other values.
    if (argc < 1 || RValue_Kind(&args[0]) == VALUE_UNSET) return String_SetResult(result, "");
    std::string text;
    if (!String_ArgText(argc, args, 0, &text)) return;
    String_SetResult(result, text);
}

JS_NATIVE(String_charAt)
{
    std::string s;
    if (!String_ThisText(self, &s)) return;
    // The position counts UTF-16 units, so a character outside the 16-bit range takes two
    // positions and this picks one half of it.
    String_SetResult(result, UnitText(JS_Utf8CharCodeAt(s.c_str(), Position(argc, args, 0))));
}

JS_NATIVE(String_charCodeAt)
{
    std::string s;
    if (!String_ThisText(self, &s)) return;
    SetNumber(result, JS_Utf8CharCodeAt(s.c_str(), Position(argc, args, 0)));
}

JS_NATIVE(String_concat)
{
    std::string s;
    if (!String_ThisText(self, &s)) return;
    // Arguments are converted from left to right, and the first failure returns before result is
    // touched.
    for (int32_t i = 0; i < argc; ++i) {
        std::string t;
        if (!String_ArgText(argc, args, i, &t)) return;
        s += t;
    }
    String_SetResult(result, s);
}

JS_NATIVE(String_indexOf)
{
    std::string s, t;
    if (!String_ThisText(self, &s) || !String_ArgText(argc, args, 0, &t)) return;
    // Both texts are turned into UTF-16 first, so the start position and the returned index count
    // units and not UTF-8 bytes.
    const C_UTF16String u(s.c_str()), needle(t.c_str());
    const int32_t n = u.Length();
    int32_t start = argc >= 2 ? Position(argc, args, 1) : 0;
    if (start < 0) start = 0;
    if (start > n) start = n;
    // An empty needle is found at the clamped start: in "abc" with position 10, start becomes 3
    // and the result is 3.
    if (needle.Length() == 0) return SetNumber(result, start);
    SetNumber(result, start >= n ? -1 : u.IndexOf(needle, start));
}

JS_NATIVE(String_lastIndexOf)
{
    std::string s, t;
    if (!String_ThisText(self, &s) || !String_ArgText(argc, args, 0, &t)) return;
    const C_UTF16String u(s.c_str()), needle(t.c_str());
    const int32_t n = u.Length(), m = needle.Length();
    const int64_t p = argc >= 2 ? Position(argc, args, 1) : n;
    // The search starts at the last place where the needle still fits, or at the position if that
    // is smaller. A needle longer than the text makes k negative, so the loop is skipped and the
    // -1 set below stays.
    int64_t k = p < n - m ? p : n - m;
    SetNumber(result, -1);
    // Walks backwards, so the first hit is the last occurrence. For "bc" in "abcabc", k starts at
    // 6 - 2 = 4 and matches there; with position 3 it tries 3 and 2 and then matches at 1.
    for (; k >= 0; --k) {
        bool same = true;
        for (int32_t j = 0; j < m && same; ++j) same = u.At(int32_t(k) + j) == needle.At(j);
        if (same) return SetNumber(result, double(k));
    }
}

JS_NATIVE(String_localeCompare)
{
    std::string s, t;
    if (!String_ThisText(self, &s) || !String_ArgText(argc, args, 0, &t)) return;
    // Compares the UTF-8 bytes, which for valid text is code point order and does not depend on a
    // locale. The sign is reduced to -1, 0 or 1 because strcmp promises no particular size.
    const int c = std::strcmp(s.c_str(), t.c_str());
    SetNumber(result, c < 0 ? -1 : (c > 0 ? 1 : 0));
}

JS_NATIVE(String_slice)
{
    std::string s;
    if (!String_ThisText(self, &s)) return;
    const C_UTF16String u(s.c_str());
    const int64_t n = u.Length();
    // A negative position counts from the end and stops at 0. The sum is done in 64 bits, so the
    // -2147483648 that Position can give is harmless. For "hello", slice(-3, -1) gives a = 2 and b
    // = 4, which is "ll".
    auto clamp = [n](int64_t x) { return x < 0 ? (n + x > 0 ? n + x : 0) : (x < n ? x : n); };
    const int64_t a = clamp(Position(argc, args, 0));
    const int64_t b = Undefined(argc, args, 1) ? n : clamp(Position(argc, args, 1));
    // The second argument of ToUtf8 is a length and not an end; an end at or before the start
    // gives an empty text.
    String_SetResult(result, u.ToUtf8(int32_t(a), int32_t(b > a ? b - a : 0)));
}

JS_NATIVE(String_substring)
{
    std::string s;
    if (!String_ThisText(self, &s)) return;
    const C_UTF16String u(s.c_str());
    const int64_t n = u.Length();
    // Unlike slice, a negative position is simply 0 here.
    auto clamp = [n](int64_t x) { return x < 0 ? 0 : (x < n ? x : n); };
    int64_t a = clamp(Position(argc, args, 0));
    int64_t b = Undefined(argc, args, 1) ? n : clamp(Position(argc, args, 1));
    // Bounds in the wrong order are exchanged: substring(4, 1) of "hello" becomes 1 to 4 and gives
    // "ell".
    if (a > b) std::swap(a, b);
    String_SetResult(result, u.ToUtf8(int32_t(a), int32_t(b - a)));
}

// Maps one code point to one code point with ICU's simple case mapping, so letters whose upper
// case needs several characters, such as the German sharp s, stay as they are. The byte length can
// still change, so the reserve is only an estimate.
template <bool Upper>
void MapCase(RValue* result, CInstance* self)
{
    std::string s;
    if (!String_ThisText(self, &s)) return;
    Utf8Cursor c;
    c.Init(s.c_str());
    std::string out;
    out.reserve(s.size());
    for (uint32_t cp = c.Next(); cp; cp = c.Next()) {
        // Values above the Unicode range are not handed to ICU and are appended unmapped.
        if (cp <= 0x10FFFF) cp = uint32_t(Upper ? u_toupper(UChar32(cp)) : u_tolower(UChar32(cp)));
        JS_AppendUtf8(out, cp);
    }
    String_SetResult(result, out);
}

JS_NATIVE(String_toLowerCase)
{
    MapCase<false>(result, self);
}

JS_NATIVE(String_toUpperCase)
{
    MapCase<true>(result, self);
}

// Works on decoded code points because the last three, the no-break space and the line and
// paragraph separators, take more than one byte in UTF-8.
bool IsTrimSpace(uint32_t cp)
{
    return cp == 0x09 || cp == 0x0A || cp == 0x0C || cp == 0x0D || cp == 0x20 || cp == 0xA0 || cp == 0x2028 ||
           cp == 0x2029;
}

JS_NATIVE(String_trim)
{
    std::string s;
    if (!String_ThisText(self, &s)) return;
    Utf8Cursor c;
    c.Init(s.c_str());
    std::string out;
    size_t keep = 0;  // the length up to the last code point that is no space
    bool started = false;
    for (uint32_t cp = c.Next(); cp; cp = c.Next()) {
        // Leading spaces are never appended; later ones are, since a word may still follow them.
        // For "  a b  " out grows to "a b  " while keep stays 3, so the resize leaves "a b". A
        // text of spaces alone keeps 0 bytes.
        if (!started && IsTrimSpace(cp)) continue;
        started = true;
        JS_AppendUtf8(out, cp);
        if (!IsTrimSpace(cp)) keep = out.size();
    }
    out.resize(keep);
    String_SetResult(result, out);
}

// ToUint16: NaN and zero give 0; otherwise the value truncated toward zero
// keeps its low 16 bits (values beyond the 64-bit range give 0).
uint16_t ToUint16(const RValue* v)
{
    RValue n;
    JS_SetUnset(&n);
    // A failed conversion counts as unit 0, which ends the text in String_fromCharCode.
    if (JS_ToNumber(&n, v) != 0) return 0;
    const double d = n.val;
    // The range test must come before the cast below, because converting a double that does not
    // fit into int64_t is undefined in C++.
    if (std::isnan(d) || d == 0 || !(d > -9.2e18 && d < 9.2e18)) return 0;
    // Going through an unsigned type makes negative values wrap: -1 gives 65535, and 65601 gives
    // 65.
    return uint16_t(uint64_t(int64_t(std::trunc(d))) & 0xFFFF);
}

// Joins surrogate pairs spread over two arguments into one code point, so that they are written as
// a single UTF-8 sequence.
JS_NATIVE(String_fromCharCode)
{
    std::string out;
    uint32_t held = 0;  // a high surrogate waiting for its low half
    for (int32_t i = 0; i < argc; ++i) {
        const uint32_t u = ToUint16(&args[i]);
        uint32_t cp = u;
        if (held) {
            if (u >= 0xDC00 && u <= 0xDFFF) {
                // For 0xD83D followed by 0xDE00 this is (0x3D << 10) + 0x200 + 0x10000 = 0x1F600.
                cp = ((held - 0xD800) << 10) + (u - 0xDC00) + 0x10000;
                held = 0;
            } else {
                held = 0;  // dropped; this unit stands alone
                if (u >= 0xD800 && u <= 0xDBFF && i + 1 < argc) {
                    held = u;
                    continue;
                }
            }
        } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < argc) {
            // Held only when another argument follows; a high surrogate in last place has nothing
            // to wait for and is appended by itself.
            held = u;
            continue;
        }
        if (cp == 0) break;  // a unit 0 ends the text
        JS_AppendUtf8(out, cp);
    }
    String_SetResult(result, out);
}

// A piece of a split at the next index.
bool Store(ZuObjectBase* array, int64_t index, const std::string& piece)
{
    // Undefined is set first so that v is a valid value when the string is put in. A false return
    // tells String_split to stop.
    RValue v;
    RValue_SetUndefined(&v);
    RValue_SetString(&v, piece.c_str());
    const bool stored = Array_SetIndex(array, index, &v, 6);
    RValue_Release(&v);
    return stored;
}

JS_NATIVE(String_split)
{
    std::string s;
    if (!String_ThisText(self, &s)) return;
    RValue made;
    ZuObjectBase* array = Array_New(&made, 0);
    RValue_Release(result);
    *result = made;
    // A negative limit means no limit, since the count of pieces never equals it. Limits from
    // 2147483648 up become INT32_MIN for the same reason.
    int32_t lim = -1;
    if (argc >= 2 && RValue_Kind(&args[1]) != VALUE_UNDEFINED) {
        RValue n;
        JS_SetUnset(&n);
        if (JS_ToUint32(&n, &args[1]) == 0) lim = n.val >= 2147483648.0 ? INT32_MIN : int32_t(n.val);
    }
    if (Undefined(argc, args, 0)) {
        Store(array, 0, s);
        return;
    }
    ZuObjectBase* regexp = RegExp_Of(&args[0]);
    std::string r;
    // The separator is converted before the limit is looked at, so its conversion can throw even
    // when the limit is 0.
    if (!regexp && !String_ArgText(argc, args, 0, &r)) return;
    if (lim == 0) return;
    if (regexp) {
        RegExp_Split(array, regexp, s, lim);
        return;
    }
    const size_t size = s.size();
    if (size == 0) {
        // An empty text splits into one empty piece, or into none when the separator is empty too.
        if (!r.empty()) Store(array, 0, s);
        return;
    }
    int64_t count = 0;
    // p is where the current piece begins and q is where the separator is tried, with p never past
    // q. Both are byte offsets.
    size_t p = 0, q = 0;
    while (q != size) {
        if (s.compare(q, r.size(), r) != 0 || q + r.size() > size) {
            ++q;
            continue;
        }
        const size_t e = q + r.size();
        // Only an empty separator can end where the piece began. Moving q on keeps the pieces from
        // being empty: "ab" gives "a" at q = 1, and "b" is left as the rest.
        if (e == p) {
            ++q;
            continue;
        }
        if (!Store(array, count, s.substr(p, q - p))) return;
        if (++count == lim) return;
        p = e;
        q = p;
    }
    // The rest after the last separator is stored even when it is empty, so "a," split by ","
    // gives "a" and "".
    Store(array, count, s.substr(p));
}

} // namespace

bool String_ThisText(CInstance* self, std::string* out)
{
    ZuObjectBase* o = JS_This(self);
    if (!o) {
        JS_ThrowTypeError("NoMessage");
        return false;
    }
    RValue value, text;
    // Wraps this as an object value so that JS_ToString runs its usual object conversion, which
    // may call script code. On failure out is left alone.
    JS_SetObjectValue(&value, o);
    RValue_SetUndefined(&text);
    const int status = JS_ToString(&text, &value);
    if (status == 0) {
        const char* t = RValue_GetText(&text);
        *out = t ? t : "";
    }
    RValue_Release(&text);
    // Status 1 means that no exception exists yet, so one is thrown here; another nonzero status
    // means that one is already in flight and must not be replaced.
    if (status == 1) JS_ThrowTypeError("NoMessage");
    return status == 0;
}

bool String_ArgText(int32_t argc, RValue* args, int32_t i, std::string* out)
{
    RValue undefined, text;
    RValue_SetUndefined(&undefined);
    RValue_SetUndefined(&text);
    // A missing argument is converted from a local undefined, so it gives the same text as an
    // undefined passed by the script.
    const int status = JS_ToString(&text, i < argc ? &args[i] : &undefined);
    if (status == 0) {
        const char* t = RValue_GetText(&text);
        *out = t ? t : "";
    }
    RValue_Release(&text);
    if (status == 1) JS_ThrowTypeError("NoMessage");
    return status == 0;
}

void String_SetResult(RValue* out, const std::string& text)
{
    // The old value is released before it is overwritten, and undefined is set so that
    // RValue_SetString finds a valid value. The text goes in as a C string and so ends at its
    // first zero byte.
    RValue_Release(out);
    RValue_SetUndefined(out);
    RValue_SetString(out, text.c_str());
}

JS_NATIVE(JS_NewStringObject)
{
    std::string text;
    // Without an argument the text stays empty, while an explicit undefined is converted like
    // other values.
    if (argc > 0) {
        RValue converted;
        RValue_SetUndefined(&converted);
        const int status = JS_ToString(&converted, &args[0]);
        if (status == 0 && RValue_GetText(&converted)) text = RValue_GetText(&converted);
        RValue_Release(&converted);
        if (status == 1) JS_ThrowTypeError("Could not convert argument to a string in new String");
        if (status != 0) return;
    }
    RValue primitive;
    RValue_SetUndefined(&primitive);
    RValue_SetString(&primitive, text.c_str());
    // Falls back to the object prototype for strings wrapped before JS_InitString has set the
    // string prototype.
    ZuObjectBase* o = JS_NewWrapper(result, "String", JS_Proto().string ? JS_Proto().string : JS_Proto().object,
                                    &primitive);
    RValue_Release(&primitive);
    ContextStack_Push(o);
    ContextStack_ScopeEnd pop;
    o->m_getOwnProperty = &String_GetOwnProperty;
    // Counted in UTF-16 units: an "a" followed by one character outside the 16-bit range has
    // length 3.
    const int32_t units = C_UTF16String(text.c_str()).Length();
    if (units <= kIndexPropertyLimit) {
        RValue undefined;
        RValue_SetUndefined(&undefined);
        char name[16];
        for (int32_t i = 0; i < units; ++i) {
            std::snprintf(name, sizeof name, "%d", i);
            // Only the name matters here. The value stays undefined, which String_GetOwnProperty
            // takes as a sign to work out the character from the primitive text.
            o->SetNamedValue(name, &undefined, 7);
        }
    }
    // UnitCount reads this value back to bound the index lookups.
    o->SetNamedReal("length", units, 0);
}

void JS_InitString(ZuObjectBase* global)
{
    RValue v;
    ZuObjectBase* prototype = JS_NewPlainObject(&v);
    prototype->m_className = "[[String]]";
    // Registered here so that JS_NewStringObject gives this prototype to the objects it makes from
    // now on.
    JS_Proto().string = prototype;
    const struct {
        const char* name;
        ScriptRefNative native;
        int32_t length;
    } methods[] = {{"toString", &String_toString, 0},
                   {"valueOf", &String_toString, 0},
                   {"charAt", &String_charAt, 1},
                   {"charCodeAt", &String_charCodeAt, 1},
                   {"concat", &String_concat, 1},
                   {"indexOf", &String_indexOf, 1},
                   {"lastIndexOf", &String_lastIndexOf, 1},
                   {"localeCompare", &String_localeCompare, 1},
                   {"match", &String_match, 1},
                   {"replace", &String_replace, 2},
                   {"search", &String_search, 1},
                   {"slice", &String_slice, 2},
                   {"split", &String_split, 2},
                   {"substring", &String_substring, 2},
                   {"toLowerCase", &String_toLowerCase, 0},
                   {"toLocaleLowerCase", &JS_UnimplementedFunction, 0},
                   {"toUpperCase", &String_toUpperCase, 0},
                   {"toLocaleUpperCase", &JS_UnimplementedFunction, 0},
                   {"trim", &String_trim, 0}};
    for (const auto& m : methods) prototype->SetNamedObject(m.name, JS_CreateNativeFunction(m.native, m.length, false), 6);
    prototype->SetNamedReal("length", 0, 0);
    prototype->SetNamedString("[[PrimitiveValue]]", "", 0);
    // A plain call String(x) runs String_Call and returns a string, while new String(x) runs
    // JS_NewStringObject and makes an object.
    CScriptRef* constructor = JS_CreateConstructor(&String_Call, 1, &JS_NewStringObject);
    constructor->SetNamedObject("fromCharCode", JS_CreateNativeFunction(&String_fromCharCode, 1, false), 0);
    prototype->SetNamedObject("constructor", constructor, 0);
    JS_SetInternalSlot(constructor, 0, prototype, 0);
    global->SetNamedObject("String", constructor, 0);
}
