/*
 * Turns a ds_map and the structures nested in it into JSON text, and builds such structures from
 * text. Writing recurses from WriteMap and WriteList through WriteValue into one growing string.
 * Reading has two stages: CParser makes a tree of Node values without touching the id tables, then
 * BuildMap, BuildList and MakeValue turn that tree into maps and lists. The two entry points take
 * DsMutex, and the helpers that touch the tables rely on it being held.
 */
#include "DataStructures/DsMapJson.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "Code/ValueConvert.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DS_List.h"
#include "DataStructures/DsIdTable.h"
#include "DataStructures/DsPrecision.h"
#include "Platform/SharedString.h"

namespace {
// Bounds the recursion both ways: deeper structures are not opened when writing, and deeper text
// fails to parse.
constexpr int kMaxDepth = 64;

// Null gives an empty quoted string. Apart from the quote and the backslash, bytes from 0x20 up,
// UTF-8 sequences included, are copied unchanged.
void AppendString(std::string& out, const char* text)
{
    out += '"';
    for (const char* p = text ? text : ""; *p; ++p) {
        // Unsigned, since bytes of 0x80 and up would be negative in a signed char and pass the c <
        // 0x20 test.
        unsigned char c = (unsigned char)*p;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += (char)c;
            }
        }
    }
    out += '"';
}

void AppendNumber(std::string& out, double d)
{
    // JSON has no NaN or infinity, so both become 0 and do not come back.
    if (!std::isfinite(d)) {
        out += "0";
        return;
    }
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", d);
    // The shortest form that reads back to the same double.
    for (int precision = 1; precision <= 17; ++precision) {
        char shorter[40];
        std::snprintf(shorter, sizeof shorter, "%.*g", precision, d);
        // 12 fails at one digit, where it prints as 1e+01, and passes at two; 100 passes at one
        // and is written 1e+02.
        if (std::strtod(shorter, nullptr) == d) {
            out += shorter;
            return;
        }
    }
    out += buffer;
}

void WriteMap(std::string& out, CDS_KeyMap* map, int depth);
void WriteList(std::string& out, CDS_List* list, int depth);

// A nested mark is followed only while the depth allows it, the id still names a structure and
// that structure is not already being written. Otherwise control falls to the switch, which writes
// the value by its masked kind, with null for kinds it does not list.
void WriteValue(std::string& out, const RValue* v, int depth)
{
    if (depth < kMaxDepth) {
        DsNested nested = DsNested_Kind(v);
        int32_t id = Real_TruncToInt32(v->val);
        if (nested == DsNested::Map) {
            if (CDS_KeyMap* map = Ds_MapTable().Get(id); map && !map->m_busy) {
                map->m_busy = true; // a map inside itself is written once
                WriteMap(out, map, depth + 1);
                map->m_busy = false;
                return;
            }
        } else if (nested == DsNested::List) {
            if (CDS_List* list = Ds_ListTable().Get(id); list && !list->m_busy) {
                // Cleared again once the list is written, so a list held twice side by side is
                // written twice, while one inside itself is not reopened.
                list->m_busy = true;
                WriteList(out, list, depth + 1);
                list->m_busy = false;
                return;
            }
        }
    }
    switch (v->kind & KIND_MASK) {
    case VALUE_REAL: AppendNumber(out, v->val); break;
    case VALUE_BOOL: out += v->val > 0.5 ? "true" : "false"; break;
    case VALUE_INT32: out += std::to_string(v->v32); break;
    case VALUE_INT64: out += std::to_string(v->v64); break;
    case VALUE_STRING: AppendString(out, v->pStr ? v->pStr->Text() : ""); break;
    default: out += "null"; break;
    }
}

void WriteMap(std::string& out, CDS_KeyMap* map, int depth)
{
    out += "{ ";
    bool first = true;
    for (KeyMapNode* n = map->FirstNode(); n; n = map->NextNode(n)) {
        if (!first) out += ", ";
        first = false;
        const RValue* key = &n->entry.key;
        if ((key->kind & KIND_MASK) == VALUE_STRING) {
            AppendString(out, key->pStr ? key->pStr->Text() : "");
        } else {
            // JSON keys must be strings, so a number key is formatted first and then quoted: 5
            // becomes "5" and reads back as a string key.
            std::string number;
            AppendNumber(number, RValue_ToReal(const_cast<RValue*>(key)));
            AppendString(out, number.c_str());
        }
        out += ": ";
        WriteValue(out, &n->entry.value, depth);
    }
    out += " }";
}

void WriteList(std::string& out, CDS_List* list, int depth)
{
    out += "[ ";
    for (int32_t i = 0; i < list->Size(); ++i) {
        if (i) out += ", ";
        WriteValue(out, list->ValueAt(i), depth);
    }
    out += " ]";
}

// A parsed JSON value, built into structures only once the whole text parsed.
struct Node {
    enum Kind { Null, Bool, Number, String, Object, Array } kind = Null;
    double number = 0.0;
    std::string text;
    std::vector<std::pair<std::string, std::unique_ptr<Node>>> members;
    std::vector<std::unique_ptr<Node>> items;
};

// Recursive descent over a zero-terminated text it does not own, so the text must outlive the
// parser. A null Node means failure and passes up through each caller, while the unique_ptrs free
// what was already built.
class CParser {
public:
    explicit CParser(const char* text) : m_p(text) {}
    std::unique_ptr<Node> ParseDocument()
    {
        auto node = Parse(0);
        SkipSpace();
        if (!node || *m_p) return nullptr;
        return node;
    }

private:
    void SkipSpace()
    {
        while (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r') ++m_p;
    }
    // Steps over c when it is next; never past the terminating zero.
    bool Expect(char c)
    {
        if (*m_p != c) return false;
        ++m_p;
        return true;
    }
    // Matches a prefix only: truex passes here and fails later, at the x. strncmp stops at the
    // terminating zero, so a short rest is not overrun.
    bool Literal(const char* word)
    {
        size_t n = std::strlen(word);
        if (std::strncmp(m_p, word, n) != 0) return false;
        m_p += n;
        return true;
    }
    static int Hex(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    static void AppendUtf8(std::string& s, uint32_t cp)
    {
        if (cp < 0x80) {
            s += (char)cp;
        } else if (cp < 0x800) {
            s += (char)(0xC0 | (cp >> 6));
            s += (char)(0x80 | (cp & 0x3F));
        } else {
            s += (char)(0xE0 | (cp >> 12));
            s += (char)(0x80 | ((cp >> 6) & 0x3F));
            s += (char)(0x80 | (cp & 0x3F));
        }
    }
    bool ParseString(std::string& s)
    {
        if (*m_p != '"') return false;
        ++m_p;
        while (*m_p && *m_p != '"') {
            if (*m_p != '\\') {
                s += *m_p++;
                continue;
            }
            ++m_p;
            char e = *m_p;
            if (!e) return false;
            ++m_p;
            switch (e) {
            case '"': s += '"'; break;
            case '\\': s += '\\'; break;
            case '/': s += '/'; break;
            case 'b': s += '\b'; break;
            case 'f': s += '\f'; break;
            case 'n': s += '\n'; break;
            case 'r': s += '\r'; break;
            case 't': s += '\t'; break;
            case 'u': {
                uint32_t cp = 0;
                for (int i = 0; i < 4; ++i) {
                    int h = Hex(m_p[0]);
                    if (h < 0) return false;
                    cp = cp * 16 + (uint32_t)h;
                    ++m_p;
                }
                // A zero character would cut the text short, since MakeValue hands it on as a C
                // string.
                if (cp == 0) return false;
                AppendUtf8(s, cp);
                break;
            }
            default: return false;
            }
        }
        if (*m_p != '"') return false;
        ++m_p;
        return true;
    }
    std::unique_ptr<Node> Parse(int depth)
    {
        if (depth > kMaxDepth) return nullptr;
        SkipSpace();
        auto node = std::make_unique<Node>();
        if (*m_p == '{') {
            ++m_p;
            node->kind = Node::Object;
            SkipSpace();
            // Tested ahead of the loop, which demands a key on every turn; so {} parses, while a
            // comma right before the closing brace fails.
            if (*m_p == '}') {
                ++m_p;
                return node;
            }
            for (;;) {
                SkipSpace();
                std::string key;
                if (!ParseString(key)) return nullptr;
                SkipSpace();
                if (!Expect(':')) return nullptr;
                auto value = Parse(depth + 1);
                if (!value) return nullptr;
                node->members.emplace_back(std::move(key), std::move(value));
                SkipSpace();
                if (*m_p == ',') {
                    ++m_p;
                    continue;
                }
                if (!Expect('}')) return nullptr;
                return node;
            }
        }
        if (*m_p == '[') {
            ++m_p;
            node->kind = Node::Array;
            SkipSpace();
            if (*m_p == ']') {
                ++m_p;
                return node;
            }
            for (;;) {
                // After a comma a value must follow: [1,] reaches Parse at the bracket and fails.
                auto value = Parse(depth + 1);
                if (!value) return nullptr;
                node->items.push_back(std::move(value));
                SkipSpace();
                if (*m_p == ',') {
                    ++m_p;
                    continue;
                }
                if (!Expect(']')) return nullptr;
                return node;
            }
        }
        if (*m_p == '"') {
            node->kind = Node::String;
            if (!ParseString(node->text)) return nullptr;
            return node;
        }
        if (Literal("true")) {
            node->kind = Node::Bool;
            node->number = 1.0;
            return node;
        }
        if (Literal("false")) {
            node->kind = Node::Bool;
            return node;
        }
        if (Literal("null")) return node;
        char* end = nullptr;
        if (*m_p == '-' || (*m_p >= '0' && *m_p <= '9')) {
            node->number = std::strtod(m_p, &end);
            if (end == m_p) return nullptr;
            m_p = end;
            node->kind = Node::Number;
            return node;
        }
        return nullptr;
    }
    const char* m_p;
};

int32_t BuildMap(const Node& node);
int32_t BuildList(const Node& node);

// A nested object or array is built first, then stored as its id in a real, under a kind word that
// marks it as nested.
void MakeValue(const Node& node, RValue* out)
{
    RValue_SetUndefined(out);
    switch (node.kind) {
    case Node::Null: break;
    case Node::Bool:
        out->kind = VALUE_BOOL;
        out->val = node.number;
        break;
    case Node::Number: RValue_SetReal(out, node.number); break;
    case Node::String: RValue_InitString(out, node.text.c_str()); break;
    case Node::Object: {
        int32_t id = BuildMap(node);
        RValue_SetReal(out, id);
        out->kind = KIND_MARK_NESTED_MAP;
        DsNested_SetStamp(out, Ds_MapTable().entries[id]->m_serial);
        break;
    }
    case Node::Array: {
        int32_t id = BuildList(node);
        RValue_SetReal(out, id);
        out->kind = KIND_MARK_NESTED_LIST;
        DsNested_SetStamp(out, Ds_ListTable().entries[id]->m_serial);
        break;
    }
    }
}

int32_t BuildMap(const Node& node)
{
    int32_t id = DsMap_NewSlot();
    auto* map = new CDS_KeyMap();
    // Stored before any member is made: a nested BuildMap takes the first null entry, and would be
    // given this same id if it were still empty.
    Ds_MapTable().entries[id] = map;
    for (const auto& [key, value] : node.members) {
        RValue k, v;
        RValue_SetUndefined(&k);
        RValue_InitString(&k, key.c_str());
        MakeValue(*value, &v);
        // A refused value may be a map or list already built that nothing refers to, so it is
        // destroyed here: for {"a":[1],"a":[2]} the second list goes.
        if (!map->Add(&k, &v)) DsNested_DestroyMarked(&v); // a repeated key keeps its first value
        RValue_Release(&k);
        RValue_Release(&v);
    }
    return id;
}

int32_t BuildList(const Node& node)
{
    int32_t id = DsList_NewSlot();
    auto* list = new CDS_List();
    Ds_ListTable().entries[id] = list;
    for (const auto& item : node.items) {
        RValue v;
        MakeValue(*item, &v);
        list->Add(&v);
        RValue_Release(&v);
    }
    return id;
}
} // namespace

// False for an id without a map, with out left untouched.
bool DsMapJson_Write(int32_t mapId, std::string& out)
{
    DsScopedLock lock;
    CDS_KeyMap* map = Ds_MapTable().Get(mapId);
    if (!map) return false;
    out.clear();
    // WriteMap does not set the flag itself, so the root is marked here; otherwise a map holding
    // itself would be opened a second time.
    map->m_busy = true;
    WriteMap(out, map, 0);
    map->m_busy = false;
    return true;
}

// Gives -1 for null, for malformed text and for a root that is not an object, before any id is
// taken.
int32_t DsMapJson_Read(const char* text)
{
    if (!text) return -1;
    CParser parser(text);
    std::unique_ptr<Node> root = parser.ParseDocument();
    if (!root || root->kind != Node::Object) return -1;
    // Taken only now: parsing touches no shared state, so a long text does not hold up other
    // threads. DsMap_NewSlot enters the lock again under BuildMap, which only counts.
    DsScopedLock lock;
    return BuildMap(*root);
}
