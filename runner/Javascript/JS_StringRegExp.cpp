// The String methods that work with regular expressions: search, match,
// replace (by a RegExp or a text, with "$" templates or a function) and
// split by a RegExp. Positions are byte offsets.
#include <cstring>
#include <vector>

#include "Code/ArgReaders.h"
#include "Code/ContextStack.h"
#include "Code/GlobalScriptObject.h"
#include "Code/Value_ToNewText.h"
#include "Javascript/JS_Array.h"
#include "Javascript/JS_Call.h"
#include "Javascript/JS_Convert.h"
#include "Javascript/JS_Exception.h"
#include "Javascript/JS_Property.h"
#include "Javascript/JS_RegExp.h"
#include "Javascript/JS_String.h"
#include "Platform/MemoryManager.h"

namespace {

// A global replace records at most this many matches; later ones stay.
constexpr size_t kMaxRecordedMatches = 100;

// One group of a match, with byte offsets into the subject. A group that took no part keeps a
// negative start and an empty text; a group that matched nothing also has an empty text, but real
// offsets.
struct Capture {
    int start = -1;
    int end = -1;
    std::string text;
};

// Owns copies of the texts, because a global replace reuses one offsets array for each search and
// builds the output only after the last one.
struct MatchRecord {
    std::vector<Capture> captures;  // entry 0 the whole match
};

// The text a replacement function's result adds (the runner's own text of a
// value: a number 2.5 gives 2.50).
std::string ValueText(const RValue* v)
{
    // A string value is returned directly; for other kinds the text is a new allocation, which is
    // copied and then freed here.
    if (const char* t = RValue_GetText(v)) return t;
    char* text = Value_ToNewText(v);
    std::string s = text ? text : "";
    MemoryManager_Free(text);
    return s;
}

void PutNumber(ZuObjectBase* o, const char* name, double d, bool throwOnFail)
{
    RValue v;
    RValue_SetReal(&v, d);
    JS_Put(o, &v, name, throwOnFail);
}

// Reads "global" as a property of the object and takes an unset one as false.
bool GlobalFlag(ZuObjectBase* regexp)
{
    RValue v;
    JS_Get(regexp, &v, "global");
    const bool b = v.kind != VALUE_UNSET && Arg_GetBool(&v, 0);
    RValue_Release(&v);
    return b;
}

// The RegExp of argument 0, made from it when it is none; held in holder.
ZuObjectBase* RegExpArgument(int32_t argc, RValue* args, RValue* holder)
{
    // The holder is filled only when a RegExp has to be made. One that the script passed is
    // returned as it is and the holder stays undefined.
    RValue_SetUndefined(holder);
    if (argc > 0) {
        if (ZuObjectBase* r = RegExp_Of(&args[0])) return r;
    }
    return RegExp_Make(holder, argc > 0 ? 1 : 0, args);
}

// Group i has its start at offsets[2 * i] and its end right after it. With offsets 2, 5, -1, -1
// and a count of 2, entry 0 is bytes 2 to 4 and entry 1 is a group that took no part.
MatchRecord RecordOf(const std::string& s, const int* offsets, int count)
{
    MatchRecord m;
    for (int i = 0; i < count; ++i) {
        Capture c;
        c.start = offsets[2 * i];
        c.end = offsets[2 * i + 1];
        // The test comes before substr because a negative offset cast to size_t would be a huge
        // position, and substr would throw.
        if (c.start >= 0 && c.end >= c.start) c.text = s.substr(size_t(c.start), size_t(c.end - c.start));
        m.captures.push_back(std::move(c));
    }
    return m;
}

// The leftmost match from start; sets "lastIndex" to its end (0 when none).
bool MatchFrom(ZuObjectBase* regexp, const std::string& s, int32_t start, int* offsets, int* count)
{
    // A count of 0 is how PCRE reports a match with more groups than the vector can hold; it is
    // handled here as no match.
    if (RegExp_Search(regexp, s, start, offsets, 100, count, "unkown error\n") == RegExpSearch::Match && *count > 0) {
        PutNumber(regexp, "lastIndex", offsets[1], true);
        return true;
    }
    PutNumber(regexp, "lastIndex", 0, false);
    return false;
}

// Appends the "$" template for one match (digits name captures when a
// RegExp made the match; a text search passes none and digits stay).
void AppendTemplate(std::string& out, const std::string& tpl, const std::string& s, const MatchRecord& m,
                    bool captures)
{
    // Entry 0 must exist, since the templates for the whole match and for the text around it read
    // it.
    const Capture& whole = m.captures[0];
    const int rc = int(m.captures.size());
    for (size_t i = 0; i < tpl.size(); ++i) {
        const char c = tpl[i];
        // A "$" that ends the template has nothing to name and is copied as it is.
        if (c != '$' || i + 1 == tpl.size()) {
            out += c;
            continue;
        }
        const char next = tpl[i + 1];
        if (next == '$') {
            out += '$';
            ++i;
        } else if (next == '&') {
            out += whole.text;
            ++i;
        } else if (next == '`') {
            // Takes everything before the match from the start of the subject, not just from the
            // previous match.
            out.append(s, 0, size_t(whole.start));
            ++i;
        } else if (next == '\'') {
            out.append(s, size_t(whole.end), std::string::npos);
            ++i;
        } else if (captures && next >= '0' && next <= '9') {
            int d = next - '0';
            ++i;
            // A second digit is read only when there are ten or more entries. With two groups rc
            // is 3, so "$12" gives group 1 followed by a plain "2"; with twelve groups it gives
            // group 12.
            if (rc >= 10 && i + 1 < tpl.size() && tpl[i + 1] >= '0' && tpl[i + 1] <= '9') {
                d = d * 10 + (tpl[i + 1] - '0');
                ++i;
            }
            // A number at or past the count adds nothing. "$0" gives the whole match, since entry
            // 0 holds it.
            if (d < rc) out += m.captures[size_t(d)].text;
        } else {
            // Only the "$" is added; i has not moved past the next character, so the following
            // round treats it like ordinary text.
            out += c;
        }
    }
}

// The replacement of one match by a function: its result's text; false
// when the call left an exception in flight.
bool AppendCalled(std::string& out, ZuObjectBase* function, const std::string& s, const MatchRecord& m)
{
    // The arguments are the whole match, each group, the byte offset of the match and the whole
    // subject: a pattern with one group that matched gives four. A group that took no part is
    // passed as an empty string.
    std::vector<RValue> argv(m.captures.size() + 2);
    for (size_t i = 0; i < m.captures.size(); ++i) {
        RValue_SetUndefined(&argv[i]);
        RValue_SetString(&argv[i], m.captures[i].text.c_str());
    }
    RValue_SetReal(&argv[m.captures.size()], m.captures[0].start);
    RValue_SetUndefined(&argv[m.captures.size() + 1]);
    RValue_SetString(&argv[m.captures.size() + 1], s.c_str());
    RValue got;
    RValue_SetUndefined(&got);
    const int status = JS_Call(GlobalScriptObject(), &got, function, int32_t(argv.size()), argv.data());
    // Released before the outcome is looked at, so a failed call also frees its arguments.
    for (RValue& v : argv) RValue_Release(&v);
    const bool ok = status != 2 && !JS_ExceptionPending();
    if (ok) out += ValueText(&got);
    RValue_Release(&got);
    return ok;
}

// Builds the replaced text from the matches in order.
bool BuildReplaced(std::string& out, const std::string& s, const std::vector<MatchRecord>& matches,
                   const RValue* replaceValue, bool captures)
{
    const bool callable = JS_IsCallable(replaceValue);
    const std::string tpl = callable ? std::string() : ValueText(replaceValue);
    size_t at = 0;
    for (const MatchRecord& m : matches) {
        // Copies the untouched text between the previous match and this one. The matches must be
        // in ascending order and must not overlap, or the length would wrap around as an unsigned
        // value. For "a1b2" with both digits replaced by "-", the steps add "a", "-", "b", "-" and
        // an empty tail.
        out.append(s, at, size_t(m.captures[0].start) - at);
        if (callable) {
            // On false, out holds a half-built text, which the callers drop while leaving result
            // unchanged.
            if (!AppendCalled(out, replaceValue->pObj, s, m)) return false;
        } else {
            AppendTemplate(out, tpl, s, m, captures);
        }
        at = size_t(m.captures[0].end);
    }
    out.append(s, at, std::string::npos);
    return true;
}

void RegExpReplace(RValue* result, ZuObjectBase* regexp, const std::string& s, const RValue* replaceValue)
{
    if (!JS_IsCallable(replaceValue)) {
        RValue text;
        RValue_SetUndefined(&text);
        // Run before the first search so that a replacement that cannot be converted throws even
        // when nothing matches. The text itself is released unused; BuildReplaced takes the
        // template from ValueText.
        const int status = JS_ToString(&text, replaceValue);
        RValue_Release(&text);
        if (status == 1) JS_ThrowTypeError("NoMessage");
        if (status != 0) return;
    }
    std::vector<MatchRecord> matches;
    int offsets[100];
    int count = 0;
    if (!GlobalFlag(regexp)) {
        if (MatchFrom(regexp, s, 0, offsets, &count)) matches.push_back(RecordOf(s, offsets, count));
    } else {
        PutNumber(regexp, "lastIndex", 0, false);
        int32_t start = 0;
        // Goes on searching after the record is full, so the loop ends with a miss, and that miss
        // sets "lastIndex" back to 0.
        while (MatchFrom(regexp, s, start, offsets, &count)) {
            if (matches.size() < kMaxRecordedMatches) matches.push_back(RecordOf(s, offsets, count));
            const int32_t e = offsets[1];
            // A match that ends where the search began would be found again without end, so the
            // next search starts one byte later: start 2 and end 2 continue at 3.
            start = e == start ? e + 1 : e;
            // Writing "lastIndex" can throw, and the replace ends there with result unchanged.
            if (JS_ExceptionPending()) return;
        }
    }
    if (matches.empty()) return String_SetResult(result, s);
    std::string out;
    // When a replacement function throws, result keeps its old value and the exception stays in
    // flight.
    if (BuildReplaced(out, s, matches, replaceValue, true)) String_SetResult(result, out);
}

} // namespace

JS_NATIVE(String_search)
{
    std::string s;
    if (!String_ThisText(self, &s)) return;
    RValue holder;
    ZuObjectBase* regexp = RegExpArgument(argc, args, &holder);
    RValue_Release(result);
    // Set to -1 before the RegExp is checked, so a pattern that cannot be made and a search
    // without a match both leave -1.
    RValue_SetReal(result, -1);
    if (!regexp) return;
    int offsets[30];
    int count = 0;
    // Searches from 0 whatever "lastIndex" says and does not change it. Only the first offset is
    // used, so a small vector is enough.
    if (RegExp_Search(regexp, s, 0, offsets, 30, &count, "unknown error\n") == RegExpSearch::Match)
        RValue_SetReal(result, offsets[0]);
}

JS_NATIVE(String_match)
{
    std::string s;
    if (!String_ThisText(self, &s)) return;
    RValue holder;
    ZuObjectBase* regexp = RegExpArgument(argc, args, &holder);
    if (!regexp) return;
    RValue subject;
    RValue_SetUndefined(&subject);
    RValue_SetString(&subject, s.c_str());
    if (!GlobalFlag(regexp)) {
        // Without the global flag the answer is what exec gives, groups included. The RegExp is
        // passed as the self of that native.
        RegExp_exec(result, reinterpret_cast<CInstance*>(regexp), other, 1, &subject);
        RValue_Release(&subject);
        return;
    }
    // Each exec call below goes on from "lastIndex", so an old value would skip the start of the
    // text.
    PutNumber(regexp, "lastIndex", 0, false);
    RValue made;
    ZuObjectBase* array = Array_New(&made, 0);
    ContextStack_Push(array);
    ContextStack_ScopeEnd pop;
    int32_t previous = 0;
    int64_t n = 0;
    for (;;) {
        RValue r;
        RValue_SetUndefined(&r);
        RegExp_exec(&r, reinterpret_cast<CInstance*>(regexp), other, 1, &subject);
        // exec gives an object for a match; anything else, or an exception, ends the loop.
        if (RValue_Kind(&r) != VALUE_OBJECT || JS_ExceptionPending()) {
            RValue_Release(&r);
            break;
        }
        RValue last;
        JS_Get(regexp, &last, "lastIndex");
        const int32_t thisIndex = last.kind == VALUE_UNSET ? 0 : Arg_GetInt32(&last, 0);
        RValue_Release(&last);
        // An unmoved "lastIndex" means an empty match, which exec would find again for ever. On
        // "ab" with a pattern that matches nothing, 0 equals previous and both become 1, then 1
        // becomes 2.
        if (thisIndex == previous) {
            PutNumber(regexp, "lastIndex", thisIndex + 1, false);
            previous = thisIndex + 1;
        } else {
            previous = thisIndex;
        }
        RValue key, element;
        RValue_SetReal(&key, 0);
        RValue_SetUndefined(&element);
        // Element 0 of the exec result is the whole match; the groups are not kept in a global
        // match.
        JS_ArrayGetElement(&r, &key, &element);
        Array_SetIndex(array, n++, &element, 6);
        RValue_Release(&element);
        RValue_Release(&r);
    }
    RValue_Release(&subject);
    RValue_Release(result);
    // No match at all gives null and not an empty array.
    if (n == 0) {
        result->v64 = 0;
        result->flags = 0;
        result->kind = VALUE_NULL;
    } else {
        *result = made;
    }
}

JS_NATIVE(String_replace)
{
    std::string s;
    if (!String_ThisText(self, &s)) return;
    RValue undefined;
    RValue_SetUndefined(&undefined);
    const RValue* replaceValue = argc > 1 ? &args[1] : &undefined;
    if (argc > 0) {
        if (ZuObjectBase* regexp = RegExp_Of(&args[0])) return RegExpReplace(result, regexp, s, replaceValue);
    }
    std::string t;
    if (!String_ArgText(argc, args, 0, &t)) return;
    // Only the first occurrence of a text is replaced; a global replace needs a RegExp.
    const size_t b = s.empty() ? std::string::npos : s.find(t);
    if (b == std::string::npos) return String_SetResult(result, s);
    MatchRecord m;
    // A single entry for the whole match, so the function and template paths can be shared with
    // the RegExp case.
    m.captures.push_back(Capture{int(b), int(b + t.size()), t});
    std::string out;
    if (JS_IsCallable(replaceValue)) {
        if (BuildReplaced(out, s, {m}, replaceValue, false)) String_SetResult(result, out);
        return;
    }
    std::string tpl;
    // Converted only after the text was found, so a replacement that cannot be converted does not
    // throw when there is no match.
    if (!String_ArgText(argc, args, 1, &tpl)) return;
    out.append(s, 0, b);
    // With "[$&]" for "." in "a.b.c", b is 1 and the result is "a[.]b.c".
    AppendTemplate(out, tpl, s, m, false);
    out.append(s, b + t.size(), std::string::npos);
    String_SetResult(result, out);
}

void RegExp_Split(ZuObjectBase* array, ZuObjectBase* regexp, const std::string& s, int32_t limit)
{
    // Puts one piece in the array and tells whether it was kept; on false the split ends.
    auto store = [&](int64_t i, const std::string& piece) {
        RValue v;
        RValue_SetUndefined(&v);
        RValue_SetString(&v, piece.c_str());
        const bool stored = Array_SetIndex(array, i, &v, 6);
        RValue_Release(&v);
        return stored;
    };
    int offsets[100];
    int count = 0;
    const int32_t size = int32_t(s.size());
    if (size == 0) {
        // For an empty subject, a pattern that matches it leaves the array empty, and one that
        // does not gives a single empty piece.
        if (RegExp_Search(regexp, s, 0, offsets, 100, &count, "unkown error\n") != RegExpSearch::Match) store(0, s);
        return;
    }
    // p is the end of the last separator and q is where the next search starts. With a separator
    // that captures a digit, "a1b" matches at 1 to 2, stores "a" and "1", sets both to 2 and
    // leaves "b" as the rest.
    int32_t p = 0, q = 0;
    int64_t i = 0;
    while (q != size) {
        const RegExpSearch found = RegExp_Search(regexp, s, q, offsets, 100, &count, "unkown error\n");
        // After a failed search the text from p on still becomes the last piece.
        if (found == RegExpSearch::Failed) break;
        if (found == RegExpSearch::NoMatch) break;  // nothing further on: the rest is the last piece
        if (count <= 0) {
            ++q;
            continue;
        }
        const int32_t b = offsets[0], e = offsets[1];
        if (e == p || b >= size) {
            // An empty match where the last piece ended (or at the very
            // end): look again one byte on.
            q = (b > q ? b : q) + 1;
            if (q > size) break;
            continue;
        }
        // The limit counts elements and not separators, so captured groups use it up too. A
        // negative limit is never reached, and 0 does not get here because String_split returns
        // first.
        if (!store(i++, s.substr(size_t(p), size_t(b - p))) || i == limit) return;
        p = e;
        for (int g = 1; g < count; ++g) {
            const int gs = offsets[2 * g], ge = offsets[2 * g + 1];
            // A group that took no part is stored as an empty string, so the groups keep their
            // places between the pieces.
            if (!store(i++, gs >= 0 && ge >= gs ? s.substr(size_t(gs), size_t(ge - gs)) : std::string()) ||
                i == limit)
                return;
        }
        q = e;
    }
    // Runs also when p is at the end, so a text that ends in a separator gets an empty last piece.
    store(i, s.substr(size_t(p)));
}
