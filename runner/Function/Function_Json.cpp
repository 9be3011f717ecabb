// json_encode and json_decode: a ds_map with nested maps and lists to JSON
// text and back. Texts are parsed by the runner's lenient JSON reader; the
// printed form writes reals with six decimals and escapes '/'.
#include <algorithm>
#include <cmath>
#include <vector>
#include <cstdio>
#include <cstring>
#include <string>

#include <json-c/json.h>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Code/ValueArray.h"
#include "Code/ValueConvert.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DS_List.h"
#include "DataStructures/DsEntryPoints.h"
#include "DataStructures/DsIdTable.h"
#include "DataStructures/DsPrecision.h"
#include "Function/Bind.h"
#include "Function/Function_Json.h"
#include "Javascript/JS_Property.h"
#include "Javascript/JS_PropertyIterator.h"
#include "Platform/SharedString.h"
#include "Support/JsonTokener.h"

namespace {

// Bytes above 127 are copied as they are, so UTF-8 text passes through unescaped. A null pointer
// prints as an empty quoted string.
void PrintString(std::string& out, const char* text)
{
    out += '"';
    // Read as unsigned, or a byte above 127 could count as negative and fall into the control
    // character branch below.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p) {
        switch (*p) {
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '"': out += "\\\""; break;
        case '/': out += "\\/"; break;
        case '\\': out += "\\\\"; break;
        default:
            if (*p < 32) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", *p);
                out += escape;
            } else {
                out += char(*p);
            }
        }
    }
    out += '"';
}

void PrintDouble(std::string& out, double d)
{
    // The largest double has 309 digits before the point; with a sign, the point and six decimals
    // that makes 317 characters, so 512 hold any finite value.
    char text[512];
    std::snprintf(text, sizeof text, "%lf", d);
    out += text;
}

void PrintValue(std::string& out, const RValue* v);

// Prints one map and, through PrintValue, whatever is nested in it. The busy mark covers only the
// maps on the current path, so a map stored twice side by side prints in full both times. An empty
// map prints as "{ }".
void PrintMap(std::string& out, CDS_KeyMap* map)
{
    // A map met again inside itself has no finite text: it prints as null.
    if (map->m_busy) {
        out += "null";
        return;
    }
    map->m_busy = true;
    out += "{";
    bool first = true;
    for (KeyMapNode* n = map->FirstNode(); n; n = map->NextNode(n)) {
        const RValue* key = &n->entry.key;
        std::string name;
        const uint32_t kind = key->kind & KIND_MASK;
        if (kind == VALUE_STRING) {
            name = key->pStr ? key->pStr->Text() : "";
        } else if (kind == VALUE_REAL) {
            // A real key is named by its integer form, while a real value keeps six decimals: key
            // 3 with value 3 prints as "3": 3.000000.
            name = std::to_string(Real_TruncToInt32(key->val));
        } else {
            continue; // keys of other kinds have no JSON name
        }
        // Chosen after the kind check, so a skipped key leaves no stray comma behind.
        out += first ? " " : ", ";
        first = false;
        PrintString(out, name.c_str());
        out += ": ";
        PrintValue(out, &n->entry.value);
    }
    out += " }";
    // Without this reset the map would print as null from the next call on. The early return above
    // leaves the mark alone, as it belongs to the outer call still printing this map.
    map->m_busy = false;
}

// Guards against a list inside itself in the same way as PrintMap. A list of 1 and 2 prints as "[
// 1.000000, 2.000000 ]".
void PrintList(std::string& out, CDS_List* list)
{
    if (list->m_busy) {
        out += "null";
        return;
    }
    list->m_busy = true;
    out += "[";
    for (int32_t i = 0; i < list->Size(); ++i) {
        out += i ? ", " : " ";
        PrintValue(out, list->ValueAt(i));
    }
    out += " ]";
    list->m_busy = false;
}

// Rows are run together into one flat JSON array: rows {1, 2} and {3} print as "[ 1.000000,
// 2.000000, 3.000000 ]". A row without items adds nothing, and a null array prints as "[ ]".
void PrintArray(std::string& out, const ValueArray* array)
{
    out += "[";
    bool first = true;
    if (array) {
        for (int32_t r = 0; r < array->rowCount; ++r) {
            const ValueArrayRow& row = array->rows[r];
            for (int32_t i = 0; i < row.length && row.items; ++i) {
                out += first ? " " : ", ";
                first = false;
                PrintValue(out, &row.items[i]);
            }
        }
    }
    out += " ]";
}

// A script object: its enumerable own properties (getters not run); an
// object met again inside itself prints as null.
void PrintObject(std::string& out, ZuObjectBase* object)
{
    // The objects on the current path, shared by the nested calls. Each call that pushes also
    // pops, so the last entry is this call's own object again when its loop ends.
    static std::vector<ZuObjectBase*> s_printing;
    if (!object || std::find(s_printing.begin(), s_printing.end(), object) != s_printing.end()) {
        out += "null";
        return;
    }
    s_printing.push_back(object);
    std::vector<std::string> names;
    JS_OwnPropertyNames(object, true, &names);
    out += "{";
    bool first = true;
    for (const std::string& name : names) {
        RValue v;
        JS_GetProperty(object, &v, name.c_str());
        out += first ? " " : ", ";
        first = false;
        PrintString(out, name.c_str());
        out += ": ";
        PrintValue(out, &v);
        RValue_Release(&v);
    }
    out += " }";
    s_printing.pop_back();
}

// The nested marks are tested before the plain kind, because a marked value carries its map or
// list id as a real and would otherwise be treated by kind. An id whose map or list is gone prints
// as null.
void PrintValue(std::string& out, const RValue* v)
{
    if (v->kind & KIND_MARK_NESTED_MAP) {
        CDS_KeyMap* map = Ds_MapTable().Get(Real_TruncToInt32(v->val));
        if (map) PrintMap(out, map);
        else out += "null";
        return;
    }
    if (v->kind & KIND_MARK_NESTED_LIST) {
        CDS_List* list = Ds_ListTable().Get(Real_TruncToInt32(v->val));
        if (list) PrintList(out, list);
        else out += "null";
        return;
    }
    switch (v->kind & KIND_MASK) {
    case VALUE_REAL: PrintDouble(out, v->val); break;
    case VALUE_STRING: PrintString(out, v->pStr ? v->pStr->Text() : ""); break;
    case VALUE_ARRAY: PrintArray(out, v->pArr); break;
    case VALUE_PTR: {
        char text[16];
        std::snprintf(text, sizeof text, "%p", v->ptr);
        PrintString(out, text);
        break;
    }
    case VALUE_INT32: out += std::to_string(v->v32); break;
    case VALUE_INT64: out += std::to_string(int32_t(uint32_t(uint64_t(v->v64)))); break;
    case VALUE_BOOL: out += v->val != 0.0 ? "true" : "false"; break;
    case VALUE_OBJECT: PrintObject(out, v->pObj); break;
    default: out += "null"; break;
    }
}

// Declared early because ToValue and these two call each other, once for each level of nesting.
int32_t FillNewMap(json_object* object);
int32_t FillNewList(json_object* array);

// The value a JSON member becomes; false for null (the member is dropped).
bool ToValue(json_object* member, RValue* out, bool nullAsZero)
{
    // Set first, so that the caller holds a defined value even when the result is false.
    RValue_SetUndefined(out);
    switch (json_object_get_type(member)) {
    case json_type_null:
        // Lists ask for a zero so that later items keep their positions: [1, null, 3] becomes 1,
        // 0, 3. Maps have no positions to keep and drop the member.
        if (!nullAsZero) return false;
        RValue_SetReal(out, 0.0);
        return true;
    case json_type_boolean: RValue_SetReal(out, json_object_get_boolean(member) ? 1.0 : 0.0); return true;
    case json_type_double: RValue_SetReal(out, json_object_get_double(member)); return true;
    case json_type_int: RValue_SetReal(out, double(json_object_get_int(member))); return true;
    case json_type_string: RValue_InitString(out, json_object_get_string(member)); return true;
    case json_type_object: {
        const int32_t id = FillNewMap(member);
        RValue_SetReal(out, id);
        // The mark must follow RValue_SetReal, which sets the kind itself. The entry read for the
        // stamp is there, as FillNewMap has just stored it.
        out->kind = KIND_MARK_NESTED_MAP;
        DsNested_SetStamp(out, Ds_MapTable().entries[id]->m_serial);
        return true;
    }
    case json_type_array: {
        const int32_t id = FillNewList(member);
        RValue_SetReal(out, id);
        out->kind = KIND_MARK_NESTED_LIST;
        DsNested_SetStamp(out, Ds_ListTable().entries[id]->m_serial);
        return true;
    }
    }
    return false;
}

// The new map is put in its slot before the members are read, since a nested object or array takes
// further slots on the way. Returns the id of that slot.
int32_t FillNewMap(json_object* object)
{
    const int32_t id = DsMap_NewSlot();
    auto* map = new CDS_KeyMap();
    Ds_MapTable().entries[id] = map;
    json_object_object_foreach(object, key, member)
    {
        RValue k, v;
        if (!ToValue(member, &v, false)) continue;
        RValue_SetUndefined(&k);
        RValue_InitString(&k, key);
        // A refused value may be a nested map or list built a moment ago that nothing else refers
        // to, so it is destroyed here. The two releases below run in either case.
        if (!map->Add(&k, &v)) DsNested_DestroyMarked(&v); // the map keeps its first value
        RValue_Release(&k);
        RValue_Release(&v);
    }
    return id;
}

int32_t FillNewList(json_object* array)
{
    const int32_t id = DsList_NewSlot();
    auto* list = new CDS_List();
    Ds_ListTable().entries[id] = list;
    const size_t n = json_object_array_length(array);
    for (size_t i = 0; i < n; ++i) {
        RValue v;
        // The result can be ignored: with nullAsZero set, null counts as a value too, so each item
        // of the array adds one entry to the list.
        ToValue(json_object_array_get_idx(array, i), &v, true);
        list->Add(&v);
        RValue_Release(&v);
    }
    return id;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A parsed object, or null when the text does not parse to one.
json_object* ParseObject(const std::string& text)
{
    // The error check comes before any other use of the pointer. An object of another type is
    // released here, so the caller only has to release what it gets back.
    json_object* parsed = JsonTokener_Parse(text.c_str());
    if (JsonTokener_ErrorOf(parsed)) return nullptr;
    if (parsed && json_object_get_type(parsed) != json_type_object) {
        json_object_put(parsed);
        return nullptr;
    }
    return parsed;
}

} // namespace

std::string Json_EncodeMap(int32_t mapId)
{
    std::string out;
    // Held for the whole walk, which sets and clears busy marks on the maps and lists themselves.
    DsScopedLock lock;
    if (CDS_KeyMap* map = Ds_MapTable().Get(mapId)) PrintMap(out, map);
    return out;
}

int32_t Json_DecodeValue(const RValue* value)
{
    std::string text;
    if (RValue_Kind(value) != VALUE_STRING) {
        char number[400];
        // The number is put in quotes, so it comes back as text: 3 gives a map whose "default" is
        // the string "3.00".
        std::snprintf(number, sizeof number, "{ \"default\" : \"%.2f\" }", RValue_ToReal(const_cast<RValue*>(value)));
        text = number;
    } else {
        const char* s = value->pStr ? value->pStr->Text() : "";
        text = s ? s : "";
    }
    return Json_DecodeToMap(text);
}

int32_t Json_DecodeToMap(const std::string& original)
{
    std::string text = original;
    // The trimmed range serves only to find the outer characters; the text itself keeps its
    // spaces. For blank text both characters are 0, and it is wrapped as a string.
    size_t first = 0, last = text.size();
    while (first < text.size() && IsSpace(text[first])) ++first;
    while (last > first && IsSpace(text[last - 1])) --last;
    const char open = first < last ? text[first] : 0;
    const char close = first < last ? text[last - 1] : 0;
    if (!(open == '{' && close == '}')) {
        // [1,2] becomes { "default" : [1,2] }, and a bare hello becomes { "default" : "hello" }.
        if (open == '[' && close == ']') text = "{ \"default\" : " + text + " }";
        else text = "{ \"default\" : \"" + text + "\" }";
    }
    json_object* root = ParseObject(text);
    // Text that did not parse gets a second try as the string value of "default".
    if (!root) root = ParseObject("{ \"default\" : \"" + text + "\" }");
    if (!root) return -1;
    DsScopedLock lock;
    const int32_t id = FillNewMap(root);
    // Released only after the fill, because the keys and strings read there belong to root.
    json_object_put(root);
    return id;
}

void Function_Json_Register()
{
    Bind<Json_EncodeMap>("json_encode", 1, 0);
    // Takes the value itself rather than a string, since Json_DecodeValue treats strings and
    // numbers differently.
    Bind<Json_DecodeValue, binding::Always, binding::Value>("json_decode", 1, 0);
}
