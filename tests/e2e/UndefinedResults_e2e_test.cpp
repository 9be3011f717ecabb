// Builtins whose answer is undefined, called from a bytecode game: the VM
// hands every handler a real 0, so a handler that leaves its result alone
// would give the script 0. Scripts end loops on is_undefined, so the kind
// is what matters here.
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "e2e/GameRun.h"

#include "Code/VMAssembler.h"
#include "archive/ArchiveChunks.h"
#include "archive/ArchiveRooms.h"

namespace UndefinedResults_e2e_test {

using namespace archive;

namespace {

// Builds small bytecode games and checks from their output that builtins answer undefined.
// CLocalsGame emits instructions into one assembler and notes the word where each local, builtin
// or string is used; Archive later turns those notes into references and patches, so it must be
// called after the last instruction is emitted. One test walks a large map until the answer is
// undefined, while the other two pass tables of calls to RunUndefinedRows, which puts all rows of
// a table into a single game. This name ties the code entry to its list of locals.
constexpr const char* kEntry = "brl_RoomCC_first_Create";

// The first room's creation code, with named locals, builtin calls and
// string constants; each value is a .v entry.
class CLocalsGame {
public:
    // The position of a name in this list is its slot number. A name used in Read or Write but
    // absent here gets no reference in Archive.
    explicit CLocalsGame(std::vector<std::string> locals) : m_locals(std::move(locals)) {}

    // Public so that tests can add labels, branches and compares directly. The notes below hold
    // indexes into a.words, so words may only be appended, never inserted earlier.
    vmasm::Asm a;

    CLocalsGame& Num(double d)
    {
        // Builtin arguments and locals are handled as values (V) here, so the double is converted
        // right after the push.
        a.PushD(d).Conv(vmasm::D, vmasm::V);
        return *this;
    }
    CLocalsGame& Str(const std::string& text)
    {
        a.Word(vmasm::Asm::Make(0xC0, vmasm::S, 0, 0));
        // Taken after the push word is written, so this is the index of the operand word that
        // follows. The operand stays 0 until Archive knows the string's index.
        m_strings.emplace_back(a.words.size(), text);
        a.Word(0).Conv(vmasm::S, vmasm::V);
        return *this;
    }
    // Arguments are pushed last to first; the result replaces them.
    CLocalsGame& Call(const std::string& name, uint16_t argc)
    {
        // Noted before the call is emitted, so the index is that of the call instruction itself.
        // The 0 passed as the function is only a placeholder; the name is joined to the call
        // through this note.
        m_calls[name].push_back(a.words.size());
        a.Call(0, argc);
        return *this;
    }
    CLocalsGame& Read(const std::string& local) { return Ref(0xC0, 0, local); }
    CLocalsGame& Write(const std::string& local) { return Ref(0x45, vmasm::V, local); }
    CLocalsGame& Drop()
    {
        a.Popz(vmasm::V);
        return *this;
    }
    // show_debug_message leaves an answer like any other call, so it is dropped to keep the stack
    // level.
    CLocalsGame& Print() { return Call("show_debug_message", 1).Drop(); }
    // local += 1
    CLocalsGame& Increment(const std::string& local)
    {
        // Going through .a returns the assembler rather than the game, which is why Write has to
        // start a new statement.
        Read(local).a.PushI(1).Op(OP_ADD, vmasm::I, vmasm::V);
        return Write(local);
    }

    // Writes the chunks first, because references need the label where the code starts, then adds
    // the strings, builds, and patches the string operands last. The object is left unchanged.
    CArchiveWriter Archive() const
    {
        HeaderDesc h;
        h.majorVersion = 2;
        h.roomOrder = {0};
        CArchiveWriter w = MinimalArchive(h);
        const std::vector<uint8_t> bytes = a.Build();
        // The byte count must be a multiple of 4, or the copy below would write past the end of
        // words.
        std::vector<uint32_t> words(bytes.size() / 4);
        std::memcpy(words.data(), bytes.data(), bytes.size());
        const uint16_t localCount = uint16_t(m_locals.size());
        const std::vector<Label> starts = WriteCode(w, {CodeDesc{kEntry, words, localCount, 0}}, true);
        // Turns a word index into a place in the archive, 4 bytes to a word: word 3 lies 12 bytes
        // after the start of the code.
        auto at = [&](size_t word) { return starts[0] + int32_t(4 * word); };

        std::vector<VariableDesc> vars;
        for (size_t slot = 0; slot < m_locals.size(); ++slot) {
            std::vector<Label> refs;
            for (auto& [word, name] : m_refs)
                if (name == m_locals[slot]) refs.push_back(at(word));
            // A local that is never used still gets its entry, with no references, so the slots of
            // the others stay in step with m_locals.
            vars.push_back(VariableDesc{m_locals[slot], -7, int32_t(slot), refs});
        }
        WriteVariables(w, vars, true, {0, 0, uint32_t(localCount)});
        std::vector<FunctionDesc> functions;
        for (auto& [name, words] : m_calls) {
            // One entry per builtin however often it is called, with every call site in its
            // references.
            FunctionDesc f{name, {}};
            for (size_t word : words) f.references.push_back(at(word));
            functions.push_back(f);
        }
        WriteFunctions(w, functions, true, {{kEntry, m_locals}});
        // creationCode 0 is the index of the single code entry written above, which makes the
        // game's script run when this room starts.
        WriteRooms(w, {RoomDesc{.name = "first", .creationCode = 0, .format = 2}});

        // Strings are added before Build and their indexes are asked for after it. A text used
        // twice is looked up for each use, so both operands are patched.
        for (auto& [word, text] : m_strings) w.AddString(text);
        w.Build();
        for (auto& [word, text] : m_strings) {
            const Label l = at(word);
            // The label gives its chunk as const, hence the cast; the chunk belongs to the archive
            // being returned.
            const_cast<CChunk*>(l.chunk)->PatchU32(l.position + l.offset, uint32_t(w.StringIndex(text)));
        }
        return w;
    }

private:
    // A local's reference: push.v (top 0xC0) or pop.v.v (0x45), scope -7.
    CLocalsGame& Ref(uint32_t top, uint32_t t2, const std::string& local)
    {
        // The index of the instruction word, not of its operand as in Str, because WriteVariables
        // takes references to instructions.
        m_refs.emplace_back(a.words.size(), local);
        // The scope goes into the low 16 bits, where -7 becomes 0xFFF9. Each reference takes two
        // words.
        a.Word(vmasm::Asm::Make(top, vmasm::V, t2, uint16_t(int16_t(-7)))).Word(0x80000000u | 0x20000000u);
        return *this;
    }

    std::vector<std::string> m_locals;
    std::vector<std::pair<size_t, std::string>> m_refs;  // word, local
    std::map<std::string, std::vector<size_t>> m_calls;  // builtin, words of its call sites
    // Operand word and text, one pair for each Str call.
    std::vector<std::pair<size_t, std::string>> m_strings;
};

} // namespace

// k = ds_map_find_first(m); while (!is_undefined(k)) { n += 1; k = ds_map_find_next(m, k) }
TEST(UndefinedResults, MapWalkOverTwentyThousandKeysEndsWithTheRightCount)
{
    CLocalsGame g({"m", "i", "k", "n"});
    g.Call("ds_map_create", 0).Write("m").Num(0).Write("i");
    g.a.Label("fill");
    // Leaves the loop once i reaches 20000, so the keys run from "0" to "19999", all different.
    g.Read("i").a.PushInt(20000).Set(1, vmasm::I, vmasm::V).BrFalse("filled");
    // Reads as ds_map_add(m, string(i), i). Without the Drop each turn would leave one answer on
    // the stack.
    g.Read("i").Read("i").Call("string", 1).Read("m").Call("ds_map_add", 3).Drop();
    g.Increment("i").a.Br("fill").Label("filled");

    g.Num(0).Write("n").Read("m").Call("ds_map_find_first", 1).Write("k");
    g.a.Label("walk");
    // Only undefined ends the walk: a 0 after the last key would not pass is_undefined, and the
    // loop would go on.
    g.Read("k").Call("is_undefined", 1).a.Conv(vmasm::V, vmasm::B).BrTrue("walked");
    // The count goes up before k moves on, so the last key is counted too.
    g.Increment("n").Read("k").Read("m").Call("ds_map_find_next", 2).Write("k");
    g.a.Br("walk").Label("walked");
    g.Read("n").Print();
    g.Read("m").Call("ds_map_size", 1).Print();

    CGameRun run;
    const CGameRun::Result r = run.Run(g.Archive(), 60);
    EXPECT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    // The first number is the count from the walk, the second the map's own size; they must agree.
    EXPECT_EQ(PrintedNumbers(r.output), (std::vector<double>{20000, 20000})) << r.output << r.stderrText;
}

namespace {

// One builtin call whose answer must be undefined, after the set-up it
// needs. Each row prints its name and then typeof of the answer.
struct UndefinedRow {
    // Also the text searched for in the output, so it should differ from the other rows' names.
    const char* name;
    std::function<void(CLocalsGame&)> setUp;  // may leave nothing on the stack
    std::function<void(CLocalsGame&)> call;   // leaves the answer on the stack
};

// Rows share one game and its locals, so what one row sets up or changes is still there for the
// rows after it.
void RunUndefinedRows(const std::vector<std::string>& locals, const std::vector<UndefinedRow>& rows)
{
    CLocalsGame g(locals);
    for (const UndefinedRow& row : rows) {
        // Calling an empty std::function throws, and most rows have no set-up.
        if (row.setUp) row.setUp(g);
        // The name is printed after the call, which may print itself.
        row.call(g);
        // The answer stays on the stack below the name: Print uses up only the name, and typeof
        // then takes the answer.
        g.Str(row.name).Print().Call("typeof", 1).Print();
    }
    CGameRun run;
    const CGameRun::Result r = run.Run(g.Archive(), 30);
    EXPECT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    size_t at = 0;
    for (const UndefinedRow& row : rows) {
        const std::string expected = std::string(row.name) + "\nundefined\n";
        const size_t found = r.output.find(expected, at);
        EXPECT_NE(found, std::string::npos) << row.name << " does not answer undefined in\n" << r.output;
        // The search moves past each match, so rows must appear in order. After a miss it stays
        // put, and the later rows are still checked.
        if (found != std::string::npos) at = found + expected.size();
    }
}

} // namespace

TEST(UndefinedResults, DataStructureBuiltinsThatFindNoValue)
{
    // Fresh tables: stack, queue, priority queue and grid 0; list 0 holds
    // one value; map 0 is empty, map 1 holds the one key "a".
    auto setUp = [](CLocalsGame& g) {
        g.Call("ds_stack_create", 0).Drop().Call("ds_queue_create", 0).Drop();
        g.Call("ds_priority_create", 0).Drop().Num(5).Num(5).Call("ds_grid_create", 2).Drop();
        // The list id goes into a local because the rows read it from there, while the other
        // tables are addressed by number.
        g.Call("ds_list_create", 0).Write("l").Num(1).Read("l").Call("ds_list_add", 2).Drop();
        g.Call("ds_map_create", 0).Drop().Call("ds_map_create", 0).Write("m");
        g.Num(1).Str("a").Read("m").Call("ds_map_add", 3).Drop();
    };
    auto one = [](const char* builtin, std::vector<std::function<void(CLocalsGame&)>> argsLastFirst) {
        // Captures by copy, since the pushes run later, when the game is built. The argument count
        // comes from the list and cannot differ from it.
        return [builtin, argsLastFirst](CLocalsGame& g) {
            for (auto& push : argsLastFirst) push(g);
            g.Call(builtin, uint16_t(argsLastFirst.size()));
        };
    };
    auto n = [](double d) { return [d](CLocalsGame& g) { g.Num(d); }; };
    auto s = [](const char* t) { return [t](CLocalsGame& g) { g.Str(t); }; };
    auto l = [](CLocalsGame& g) { g.Read("l"); };
    auto m = [](CLocalsGame& g) { g.Read("m"); };
    // Only the first row has the set-up, so it must stay first. Arguments are listed last to
    // first: the grid row reads ds_grid_get(0, 0, 5), one step outside a 5 by 5 grid.
    RunUndefinedRows({"l", "m"}, {
        {"ds_stack_pop on an empty stack", setUp, one("ds_stack_pop", {n(0)})},
        {"ds_stack_top on an empty stack", nullptr, one("ds_stack_top", {n(0)})},
        {"ds_stack_pop of a missing stack", nullptr, one("ds_stack_pop", {n(99)})},
        {"ds_queue_dequeue on an empty queue", nullptr, one("ds_queue_dequeue", {n(0)})},
        {"ds_queue_head on an empty queue", nullptr, one("ds_queue_head", {n(0)})},
        {"ds_queue_tail on an empty queue", nullptr, one("ds_queue_tail", {n(0)})},
        {"ds_list_find_value past the end", nullptr, one("ds_list_find_value", {n(1), l})},
        {"ds_list_find_value before the start", nullptr, one("ds_list_find_value", {n(-1), l})},
        {"ds_list_mark_as_list past the end", nullptr, one("ds_list_mark_as_list", {n(10), l})},
        {"ds_list_mark_as_map past the end", nullptr, one("ds_list_mark_as_map", {n(10), l})},
        {"ds_list_set_post at a negative position", nullptr, one("ds_list_set_post", {n(7), n(-1), l})},
        {"ds_map_find_value of an absent key", nullptr, one("ds_map_find_value", {s("zz"), m})},
        {"ds_map_find_next of the last key", nullptr, one("ds_map_find_next", {s("a"), m})},
        {"ds_map_find_previous of the first key", nullptr, one("ds_map_find_previous", {s("a"), m})},
        {"ds_map_find_next of an absent key", nullptr, one("ds_map_find_next", {s("zz"), m})},
        {"ds_map_find_first of an empty map", nullptr, one("ds_map_find_first", {n(0)})},
        {"ds_map_find_last of an empty map", nullptr, one("ds_map_find_last", {n(0)})},
        {"ds_priority_find_priority of an absent value", nullptr, one("ds_priority_find_priority", {s("z"), n(0)})},
        {"ds_priority_find_min on an empty queue", nullptr, one("ds_priority_find_min", {n(0)})},
        {"ds_priority_find_max on an empty queue", nullptr, one("ds_priority_find_max", {n(0)})},
        {"ds_grid_get outside the grid", nullptr, one("ds_grid_get", {n(5), n(0), n(0)})},
    });
}

TEST(UndefinedResults, BuiltinsThatAnswerNothingOrFindNothing)
{
    // Unlike the helper in the test above, argc is given by hand and must match the number of
    // values the function pushes. A null function means no arguments.
    auto call = [](const char* builtin, std::function<void(CLocalsGame&)> pushArgsLastFirst, uint16_t argc) {
        return [=](CLocalsGame& g) {
            if (pushArgsLastFirst) pushArgsLastFirst(g);
            g.Call(builtin, argc);
        };
    };
    // Runs with the array_set row; rows that read t, b or a must come after it.
    auto openFiles = [](CLocalsGame& g) {
        g.Str("t.txt").Call("file_text_open_write", 1).Write("t");
        g.Num(1).Str("b.bin").Call("file_bin_open", 2).Write("b");
        g.Num(3).Call("array_create", 1).Write("a");
    };
    // Order matters: files are written before they are closed, and ini_open comes before the ini
    // writes and deletes. The first row prints "hello" ahead of its own name, which the search
    // allows.
    RunUndefinedRows({"t", "b", "a"}, {
        {"show_debug_message", nullptr, call("show_debug_message", [](CLocalsGame& g) { g.Str("hello"); }, 1)},
        {"math_set_epsilon", nullptr, call("math_set_epsilon", [](CLocalsGame& g) { g.Num(1e-10); }, 1)},
        {"array_get of a number", nullptr, call("array_get", [](CLocalsGame& g) { g.Num(0).Num(5); }, 2)},
        {"array_set", openFiles, call("array_set", [](CLocalsGame& g) { g.Num(9).Num(0).Read("a"); }, 3)},
        {"array_get_2D of a number", nullptr,
         call("array_get_2D", [](CLocalsGame& g) { g.Num(0).Num(0).Num(5); }, 3)},
        {"array_copy", nullptr,
         call("array_copy", [](CLocalsGame& g) { g.Num(1).Num(0).Read("a").Num(1).Read("a"); }, 5)},
        {"variable_global_set", nullptr,
         call("variable_global_set", [](CLocalsGame& g) { g.Num(1).Str("g_set"); }, 2)},
        {"variable_global_get of a name never used", nullptr,
         call("variable_global_get", [](CLocalsGame& g) { g.Str("g_never_used"); }, 1)},
        {"variable_instance_get of self by -1", nullptr,
         call("variable_instance_get", [](CLocalsGame& g) { g.Str("x").Num(-1); }, 2)},
        {"event_perform", nullptr, call("event_perform", [](CLocalsGame& g) { g.Num(0).Num(0); }, 2)},
        {"event_user", nullptr, call("event_user", [](CLocalsGame& g) { g.Num(0); }, 1)},
        {"clipboard_set_text", nullptr, call("clipboard_set_text", [](CLocalsGame& g) { g.Str("copied"); }, 1)},
        {"set_program_priority", nullptr, call("set_program_priority", [](CLocalsGame& g) { g.Num(0); }, 1)},
        {"set_application_title", nullptr,
         call("set_application_title", [](CLocalsGame& g) { g.Str("title"); }, 1)},
        {"layer_set_target_room", nullptr, call("layer_set_target_room", [](CLocalsGame& g) { g.Num(0); }, 1)},
        {"tile_get_ids in a room without tiles", nullptr, call("tile_get_ids", nullptr, 0)},
        {"tile_get_ids_at_depth in a room without tiles", nullptr,
         call("tile_get_ids_at_depth", [](CLocalsGame& g) { g.Num(0); }, 1)},
        {"file_text_write_string", nullptr,
         call("file_text_write_string", [](CLocalsGame& g) { g.Str("line").Read("t"); }, 2)},
        {"file_text_write_real", nullptr,
         call("file_text_write_real", [](CLocalsGame& g) { g.Num(2).Read("t"); }, 2)},
        {"file_text_writeln", nullptr, call("file_text_writeln", [](CLocalsGame& g) { g.Read("t"); }, 1)},
        {"file_text_close", nullptr, call("file_text_close", [](CLocalsGame& g) { g.Read("t"); }, 1)},
        {"file_bin_write_byte", nullptr,
         call("file_bin_write_byte", [](CLocalsGame& g) { g.Num(65).Read("b"); }, 2)},
        {"file_bin_seek", nullptr, call("file_bin_seek", [](CLocalsGame& g) { g.Num(0).Read("b"); }, 2)},
        {"file_bin_rewrite", nullptr, call("file_bin_rewrite", [](CLocalsGame& g) { g.Read("b"); }, 1)},
        {"file_bin_close", nullptr, call("file_bin_close", [](CLocalsGame& g) { g.Read("b"); }, 1)},
        {"file_delete of a missing file", nullptr,
         call("file_delete", [](CLocalsGame& g) { g.Str("missing.txt"); }, 1)},
        {"file_rename of a missing file", nullptr,
         call("file_rename", [](CLocalsGame& g) { g.Str("other.txt").Str("missing.txt"); }, 2)},
        {"directory_destroy", nullptr, call("directory_destroy", [](CLocalsGame& g) { g.Str("nodir"); }, 1)},
        {"file_find_close", nullptr, call("file_find_close", nullptr, 0)},
        {"ini_open", nullptr, call("ini_open", [](CLocalsGame& g) { g.Str("c.ini"); }, 1)},
        {"ini_write_string", nullptr,
         call("ini_write_string", [](CLocalsGame& g) { g.Str("v").Str("k").Str("s"); }, 3)},
        {"ini_write_real", nullptr,
         call("ini_write_real", [](CLocalsGame& g) { g.Num(1).Str("r").Str("s"); }, 3)},
        {"ini_key_delete", nullptr, call("ini_key_delete", [](CLocalsGame& g) { g.Str("k").Str("s"); }, 2)},
        {"ini_section_delete", nullptr, call("ini_section_delete", [](CLocalsGame& g) { g.Str("s"); }, 1)},
        {"ini_open_from_string", nullptr,
         call("ini_open_from_string", [](CLocalsGame& g) { g.Str("[s]\nk=1\n"); }, 1)},
    });
}

}  // namespace UndefinedResults_e2e_test
