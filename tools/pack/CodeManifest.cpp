/*
 * Turns the JSON code manifest into checked tables and then into the text of a C++ header. Loading
 * runs first: it reads the three id blocks, then the script, event and creation code lists against
 * those blocks, then the name lists, and stops at the first error with a message. The functions
 * that build script records, slot names and header text check nothing again; they index vectors
 * directly by id and rely on the bounds that loading enforced. Positions carry meaning throughout:
 * a variable's place in its list is its slot number, and a builtin's place is its number in the
 * header.
 */
#include "pack/CodeManifest.h"

#include <json-c/json.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>

namespace pack {

namespace {

// A key that is present with the value null gives nullptr just as an absent key does, so callers
// treat both alike. The result is borrowed from the parent object and must not be released.
json_object* Field(json_object* o, const char* key)
{
    json_object* v = nullptr;
    return json_object_object_get_ex(o, key, &v) ? v : nullptr;
}

// Only a JSON integer is accepted; 3.0 or "3" fails and leaves out unchanged. json-c clamps a
// number beyond 32 bits, so 5000000000 arrives as 2147483647, which the upper bounds checked in
// Code_Load then refuse.
bool IntField(json_object* o, const char* key, int& out)
{
    json_object* v = Field(o, key);
    if (!v || !json_object_is_type(v, json_type_int)) return false;
    out = json_object_get_int(v);
    return true;
}

// An absent or non-string value becomes an empty string. Callers need no separate check for it,
// because IsIdentifier and Code_ParseEvent both refuse empty text.
std::string StrField(json_object* o, const char* key)
{
    json_object* v = Field(o, key);
    return v && json_object_is_type(v, json_type_string) ? json_object_get_string(v) : "";
}

// Reads an inclusive pair such as [0, 41], which covers 42 ids. Equal ends give a block of one id;
// a block of no ids cannot be written, since first must not exceed last.
bool Range(json_object* root, const char* key, int& first, int& last)
{
    json_object* v = Field(root, key);
    if (!v || !json_object_is_type(v, json_type_array) || json_object_array_length(v) != 2) return false;
    json_object* a = json_object_array_get_idx(v, 0);
    json_object* b = json_object_array_get_idx(v, 1);
    if (!json_object_is_type(a, json_type_int) || !json_object_is_type(b, json_type_int)) return false;
    first = json_object_get_int(a);
    last = json_object_get_int(b);
    return first <= last;
}

// Appends to out without clearing it, so names read before a bad element stay there when this
// returns false.
bool Strings(json_object* root, const char* key, std::vector<std::string>& out)
{
    json_object* v = Field(root, key);
    if (!v || !json_object_is_type(v, json_type_array)) return false;
    for (size_t i = 0; i < json_object_array_length(v); ++i) {
        json_object* e = json_object_array_get_idx(v, i);
        if (!e || !json_object_is_type(e, json_type_string)) return false;
        out.push_back(json_object_get_string(e));
    }
    return true;
}

bool IsKeyword(const std::string& s)
{
    static const std::set<std::string> keywords = {
        "alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch", "char", "class", "const",
        "continue", "default", "delete", "do", "double", "else", "enum", "explicit", "export", "extern", "false",
        "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "not",
        "operator", "or", "private", "protected", "public", "register", "return", "short", "signed", "sizeof",
        "static", "struct", "switch", "template", "this", "throw", "true", "try", "typedef", "typename", "union",
        "unsigned", "using", "virtual", "void", "volatile", "while", "xor"};
    return keywords.count(s) > 0;
}

// The header's name of a variable or builtin: a C++ keyword gets a trailing
// underscore (the game's `char` is var::char_).
std::string HeaderName(const std::string& s) { return IsKeyword(s) ? s + "_" : s; }

bool IsIdentifier(const std::string& s)
{
    // The cast matters: passing a negative char, such as a byte of UTF-8 text, to the ctype
    // functions is undefined behaviour.
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// Event names of the trace endings and their event types.
const std::map<std::string, int>& EventTypes()
{
    static const std::map<std::string, int> types = {
        {"Create", 0}, {"Destroy", 1}, {"Alarm", 2},    {"Step", 3},     {"Collision", 4}, {"Keyboard", 5},
        {"Mouse", 6},  {"Other", 7},   {"Draw", 8},     {"KeyPress", 9}, {"KeyRelease", 10}};
    return types;
}

// Returns false every time, so a caller can set the message and leave in one return statement.
bool Fail(std::string& error, const std::string& message)
{
    error = "code.json: " + message;
    return false;
}

// The "shared_by" list of a script entry: {"script": index, "name": name}
// objects; the names join the identifiers, which stay unique.
bool SharedScripts(json_object* list, CodeEntry& c, std::set<std::string>& identifiers, std::string& error)
{
    const std::string where = "id " + std::to_string(c.id) + ": ";
    if (!json_object_is_type(list, json_type_array)) return Fail(error, where + "\"shared_by\" is no list");
    for (size_t i = 0; i < json_object_array_length(list); ++i) {
        json_object* e = json_object_array_get_idx(list, i);
        SharedScript s;
        if (!e || !json_object_is_type(e, json_type_object) || !IntField(e, "script", s.script))
            return Fail(error, where + "a shared script without a script index");
        s.name = StrField(e, "name");
        if (!IsIdentifier(s.name) || IsKeyword(s.name)) return Fail(error, where + "bad name \"" + s.name + "\"");
        // The set is the one Code_Load fills for scripts, events and creation codes, so a shared
        // name may not repeat an identifier from any of them. The set's insert does the test and
        // the registration in one step.
        if (!identifiers.insert(s.name).second) return Fail(error, "brl_Script_" + s.name + " given twice");
        c.sharedBy.push_back(s);
    }
    return true;
}

} // namespace

// The id is part of a creation code's name because one room can have several: room rm_a with id 12
// gives brl_RoomCC_rm_a_12_Create. The empty string after the switch is reached only if kind holds
// no listed value.
std::string CodeEntry::TraceName() const
{
    switch (kind) {
    case Script: return "brl_Script_" + name;
    case Event: return "brl_Object_" + name + "_" + event;
    case CreationCode: return "brl_RoomCC_" + name + "_" + std::to_string(id) + "_Create";
    }
    return "";
}

std::string CodeEntry::Identifier() const
{
    switch (kind) {
    case Script: return name;
    case Event: return name + "_" + event;
    case CreationCode: return name + "_" + std::to_string(id);
    }
    return "";
}

bool Code_ParseEvent(const std::string& ending, int& type, int& subtype)
{
    // Splits at the last underscore: "Draw_64" gives "Draw", which maps to 8, and the subtype 64.
    // An ending without an underscore, or with nothing after it, is refused.
    const size_t bar = ending.rfind('_');
    if (bar == std::string::npos || bar + 1 >= ending.size()) return false;
    const auto it = EventTypes().find(ending.substr(0, bar));
    if (it == EventTypes().end()) return false;
    const std::string digits = ending.substr(bar + 1);
    // Four digits at most keep the subtype within 0 to 9999, so std::stoi can neither overflow nor
    // throw. The outputs are written only after this last test, so a failed parse leaves them as
    // they were.
    if (digits.size() > 4 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    type = it->second;
    subtype = std::stoi(digits);
    return true;
}

// Entries and names are appended to out, so it should start out empty. After a failure it may be
// partly filled and should not be used.
bool Code_Load(const std::string& path, CodeManifest& out, std::string& error)
{
    json_object* root = json_object_from_file(path.c_str());
    if (!root || !json_object_is_type(root, json_type_object)) {
        if (root) json_object_put(root);
        return Fail(error, std::string("not a readable JSON object (") + json_util_get_last_err() + ")");
    }
    // Frees the JSON tree on every return below. Strings taken from json-c point into that tree,
    // so they are copied into std::string while it is still alive.
    struct Release {
        json_object* r;
        ~Release() { json_object_put(r); }
    } release{root};

    int blocks[3][2];
    if (!IntField(root, "entries", out.entryCount) || out.entryCount <= 0 || out.entryCount > 100000)
        return Fail(error, "\"entries\" must be a positive count");
    if (!IntField(root, "variable_slots", out.slotCount) || out.slotCount < 0 || out.slotCount > 100000)
        return Fail(error, "\"variable_slots\" must be a count");
    if (!Range(root, "script_ids", blocks[0][0], blocks[0][1]) || !Range(root, "event_ids", blocks[1][0], blocks[1][1]) ||
        !Range(root, "creation_code_ids", blocks[2][0], blocks[2][1]))
        return Fail(error, "the id blocks \"script_ids\", \"event_ids\" and \"creation_code_ids\" are needed");
    // Range has already ensured first <= last, so testing the low end against 0 and the high end
    // against the entry count covers the whole block. This is what lets Code_HeaderText use an id
    // as an index.
    for (auto& b : blocks)
        if (b[0] < 0 || b[1] >= out.entryCount) return Fail(error, "an id block lies outside the entries");

    const char* lists[3] = {"scripts", "events", "creation_codes"};
    std::set<int> ids;
    std::set<std::string> identifiers;
    // The index k ties together the list name, the id block and the CodeEntry::Kind value, so the
    // lists, the blocks and the enum must keep the same order: 0 scripts, 1 events, 2 creation
    // codes.
    for (int k = 0; k < 3; ++k) {
        json_object* list = Field(root, lists[k]);
        if (!list || !json_object_is_type(list, json_type_array))
            return Fail(error, std::string("no \"") + lists[k] + "\" list");
        for (size_t i = 0; i < json_object_array_length(list); ++i) {
            json_object* e = json_object_array_get_idx(list, i);
            CodeEntry c;
            c.kind = CodeEntry::Kind(k);
            if (!e || !json_object_is_type(e, json_type_object) || !IntField(e, "id", c.id))
                return Fail(error, std::string(lists[k]) + ": an entry without an id");
            if (c.id < blocks[k][0] || c.id > blocks[k][1])
                return Fail(error, std::string(lists[k]) + ": id " + std::to_string(c.id) + " lies outside its block");
            c.name = StrField(e, k == 0 ? "name" : k == 1 ? "object" : "room");
            if (!IsIdentifier(c.name) || IsKeyword(c.name)) return Fail(error, "id " + std::to_string(c.id) + ": bad name \"" + c.name + "\"");
            if (k == 1) {
                c.event = StrField(e, "event");
                if (!Code_ParseEvent(c.event, c.eventType, c.eventSubtype))
                    return Fail(error, "id " + std::to_string(c.id) + ": unknown event \"" + c.event + "\"");
            }
            // One set serves all three lists, so blocks that overlap are tolerated only as long as
            // no id in the overlap is used twice.
            if (!ids.insert(c.id).second) return Fail(error, "id " + std::to_string(c.id) + " given twice");
            // Identifiers are compared across kinds too: a script named door_Create_0 collides
            // with the Create_0 event of an object named door, although the header puts them in
            // different namespaces.
            if (!identifiers.insert(c.Identifier()).second)
                return Fail(error, c.TraceName() + " given twice");
            if (Field(e, "shared_by")) {
                if (k != 0) return Fail(error, "id " + std::to_string(c.id) + ": only a script is shared");
                if (!SharedScripts(Field(e, "shared_by"), c, identifiers, error)) return false;
            }
            out.entries.push_back(c);
        }
    }
    // A shared script's index lies past the script ids and is given once.
    std::set<int> sharedIndices;
    // This waits until all scripts are read, because a shared index must be unique over every
    // entry. The upper limit also bounds the table in Code_ScriptRecords, whose size follows the
    // highest index.
    for (const CodeEntry& c : out.entries)
        for (const SharedScript& s : c.sharedBy)
            if (s.script <= blocks[0][1] || s.script > blocks[0][1] + 100000 || !sharedIndices.insert(s.script).second)
                return Fail(error, "\"" + s.name + "\": script index " + std::to_string(s.script) +
                                       " lies in the script ids or is given twice");
    // The lists arrive grouped by kind, and their order within the file is free. Ids are unique by
    // now, so the sort has exactly one possible result.
    std::sort(out.entries.begin(), out.entries.end(), [](const CodeEntry& a, const CodeEntry& b) { return a.id < b.id; });

    if (!Strings(root, "variables", out.variables) || !Strings(root, "builtin_variables", out.builtinVariables) ||
        !Strings(root, "builtins", out.builtins))
        return Fail(error, "\"variables\", \"builtin_variables\" and \"builtins\" must be lists of names");
    if (int(out.variables.size()) > out.slotCount)
        return Fail(error, std::to_string(out.variables.size()) + " variables for " + std::to_string(out.slotCount) +
                               " slots");
    // Each list gets its own set because the header gives each its own namespace, so one name may
    // appear in two lists. Keywords pass here, unlike for entries, since HeaderName alters them.
    for (const auto* list : {&out.variables, &out.builtinVariables, &out.builtins}) {
        std::set<std::string> seen;
        for (const std::string& n : *list) {
            if (!IsIdentifier(n)) return Fail(error, "bad variable or builtin name \"" + n + "\"");
            if (!seen.insert(n).second) return Fail(error, "\"" + n + "\" listed twice");
        }
    }
    return true;
}

// Script id 3 shared by index 120 gives records 3 and 120 with different names but the same code
// id 3. Indices between them that no script claims keep the default record.
std::vector<ScriptRecord> Code_ScriptRecords(const CodeManifest& code)
{
    std::vector<ScriptRecord> records;
    auto put = [&](int index, const std::string& name, int codeId) {
        if (records.size() <= size_t(index)) records.resize(size_t(index) + 1);
        records[size_t(index)] = ScriptRecord{name, codeId};
    };
    for (const CodeEntry& e : code.entries) {
        if (e.kind != CodeEntry::Script) continue;
        put(e.id, e.name, e.id);
        for (const SharedScript& s : e.sharedBy) put(s.script, s.name, e.id);
    }
    return records;
}

// With two variables and four slots the result ends in "$slot2" and "$slot3". IsIdentifier refuses
// a dollar sign, so padding cannot clash with a listed name.
std::vector<std::string> Code_SlotNames(const CodeManifest& code)
{
    std::vector<std::string> names = code.variables;
    // A reserved name no script can spell: the slot exists, nothing uses it.
    for (int s = int(names.size()); s < code.slotCount; ++s) names.push_back("$slot" + std::to_string(s));
    return names;
}

std::string Code_HeaderText(const CodeManifest& code)
{
    std::ostringstream h;
    h << "\n// Code ids: scripts by name, object events as object_event, instance\n"
         "// creation codes as room_id.\n"
         "inline constexpr int kCodeEntries = "
      << code.entryCount << ";\ninline constexpr int kVariableSlots = " << code.slotCount << ";\n";
    const char* spaces[3] = {"scr", "ev", "cc"};
    // Walks the entries once per kind so that each namespace is opened a single time, with its
    // constants in id order.
    for (int k = 0; k < 3; ++k) {
        h << "namespace " << spaces[k] << " {\n";
        for (const CodeEntry& e : code.entries) {
            if (e.kind != CodeEntry::Kind(k)) continue;
            h << "inline constexpr int " << e.Identifier() << " = " << e.id << ";\n";
            // The constant holds the owner's code id, not the shared script's own index; that
            // index appears only in Code_ScriptRecords.
            for (const SharedScript& s : e.sharedBy) h << "inline constexpr int " << s.name << " = " << e.id << ";\n";
        }
        h << "} // namespace " << spaces[k] << "\n";
    }
    h << "\n// Variable slots (globals and instance variables share one slot space).\nnamespace var {\n";
    for (size_t s = 0; s < code.variables.size(); ++s)
        h << "inline constexpr int " << HeaderName(code.variables[s]) << " = " << s << ";\n";
    h << "} // namespace var\n\n// Built-in variables: positions in the link's built-in block.\nnamespace bvar {\n";
    for (size_t b = 0; b < code.builtinVariables.size(); ++b)
        h << "inline constexpr int " << HeaderName(code.builtinVariables[b]) << " = " << b << ";\n";
    h << "inline constexpr int kCount = " << code.builtinVariables.size()
      << ";\n} // namespace bvar\n\n// Runner functions the code calls: positions in the link's builtin table.\nnamespace fn {\n";
    for (size_t b = 0; b < code.builtins.size(); ++b)
        h << "inline constexpr int " << HeaderName(code.builtins[b]) << " = " << b << ";\n";
    h << "inline constexpr int kCount = " << code.builtins.size() << ";\n} // namespace fn\n";

    h << "\n// The link's tables: a trace name per code id (null: not written yet),\n"
         "// the slot names followed by the built-in variable names, the builtins.\n"
         "inline constexpr const char* kTraceNames[kCodeEntries] = {\n";
    // Starts with an empty name for each id, so ids that no entry uses come out as nullptr and the
    // table keeps exactly kCodeEntries elements.
    std::vector<std::string> traces(size_t(code.entryCount));
    std::vector<bool> script(size_t(code.entryCount), false);
    for (const CodeEntry& e : code.entries) {
        traces[size_t(e.id)] = e.TraceName();
        script[size_t(e.id)] = e.kind == CodeEntry::Script;
    }
    for (const std::string& t : traces) h << "    " << (t.empty() ? "nullptr" : "\"" + t + "\"") << ",\n";
    h << "};\ninline constexpr bool kIsScript[kCodeEntries] = {\n";
    for (size_t i = 0; i < script.size(); ++i) h << (script[i] ? "true," : "false,") << ((i % 16 == 15) ? "\n" : " ");
    h << "};\ninline constexpr const char* kVariableNames[] = {\n";
    // Slot names are padded to the full slot count first, which puts built-in variable b at
    // position kVariableSlots + b.
    for (const std::string& n : Code_SlotNames(code)) h << "    \"" << n << "\",\n";
    for (const std::string& n : code.builtinVariables) h << "    \"" << n << "\",\n";
    h << "};\ninline constexpr const char* kBuiltinNames[] = {\n";
    for (const std::string& n : code.builtins) h << "    \"" << n << "\",\n";
    // The closing nullptr keeps the array from being empty when no builtins are listed; fn::kCount
    // does not count it.
    h << "    nullptr,\n};\n";
    return h.str();
}

} // namespace pack
