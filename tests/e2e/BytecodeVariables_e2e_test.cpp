// Bytecode games that read and write variables in every scope, run headless
// by the runner executable: what a written game sees, values and messages.
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

#include "e2e/BytecodeEntry.h"
#include "e2e/GameRun.h"

#include "Code/VMAssembler.h"
#include "Code/VMBuffer.h"
#include "archive/ArchiveChunks.h"
#include "archive/ArchiveRooms.h"

namespace BytecodeVariables_e2e_test {

using namespace archive;

namespace {

// The variables every game declares (name, scope, slot) and their counts.
struct VarDecl { const char* name; int32_t scope; int32_t slot; };
// The slots agree with the numbers in the error texts of the tests: a variable's index there is
// 100000 plus its slot, so g_never and never, both in slot 3, appear as 100003 and hp in slot 0 as
// 100000. Renumbering a slot therefore changes expected messages. The rows with -6 twice are the
// built-in variables, which have no slot of their own.
constexpr VarDecl kVariables[] = {
    {"g_total", -5, 0}, {"g_list", -5, 1}, {"g_fromScript", -5, 2}, {"g_never", -5, 3},
    {"hp", -1, 0},      {"tags", -1, 1},   {"mark", -1, 2},         {"never", -1, 3},
    {"i", -7, 0},       {"t", -7, 1},      {"x", -6, -6},           {"instance_count", -6, -6},
    {"argument_count", -6, -6}, {"y", -6, -6}, {"bbox_left", -6, -6}, {"bbox_top", -6, -6},
    {"speed", -6, -6}, {"direction", -6, -6}, {"hspeed", -6, -6}, {"vspeed", -6, -6},
    {"image_xscale", -6, -6},
};
// These must match the table above: the counts are one more than the highest slot of scopes -5, -1
// and -7. A further global in slot 4, for example, needs kGlobals raised to 5. Write passes them
// on when it lays out the variables.
constexpr uint32_t kGlobals = 4, kInstances = 4, kLocals = 2;

// Objects obj_a (index 0, instances 100001 and 100002) and obj_b (index 1,
// instance 100003) in the first room, whose creation code is the entry
// "main"; the others are scripts (scr_<name>), called by name.
class CGame {
public:
    // The older archive layout: header version 14, the older opcode numbers
    // and a VARI chunk of names and references only (no counts, no slots).
    bool older = false;
    // The names stand in slot order, i in slot 0 and t in slot 1, as in kVariables. This entry has
    // to be first in the code list, because the room refers to its creation code by index 0.
    CEntry main{"brl_RoomCC_first_Create", kLocals, 0, {"i", "t"}};
    // The first part of a pair is the name that calls use, the second the script's code. The
    // position here is also the script's index, which script_execute is given.
    std::vector<std::pair<std::string, CEntry>> scripts;

    std::optional<CEntry> createOfA;  // obj_a's Create event
    // A second call replaces the entry and drops the instructions written so far, so a test builds
    // the event through the one reference it gets. Without a call createOfA stays empty and obj_a
    // gets no event.
    CEntry& CreateEventOfA()
    {
        createOfA.emplace("brl_Object_obj_a_Create_0", 0, 0);
        return *createOfA;
    }

    // The reference points into the vector, and the next call of Script may move its elements.
    // Finish writing one script before adding another. The entry is named with the prefix
    // brl_Script_, and that longer name is the one runtime errors show. It starts with no locals;
    // a script that stores to one must raise the count itself.
    CEntry& Script(const std::string& name, uint16_t arguments)
    {
        scripts.emplace_back(name, CEntry{"brl_Script_" + name, 0, arguments});
        return scripts.back().second;
    }

    // Turns the written entries into an archive. The order is fixed by what each step needs: the
    // code is laid out first, since the variable and function tables list the places of its
    // instructions, and the string operands come last, since their indexes exist once the pool is
    // built.
    CArchiveWriter Write() const
    {
        HeaderDesc h;
        h.majorVersion = 2;
        if (older) h.version = 14;
        const bool newer = !older;
        h.roomOrder = {0};
        CArchiveWriter w = MinimalArchive(h);
        std::vector<const CEntry*> entries{&main};
        std::vector<std::optional<ScriptDesc>> records;
        // A script's code index is the size of the list before its entry is added: with main at 0,
        // the first script gets 1 and the second 2. Taking the size after the push would point
        // each record at the following entry.
        for (auto& [name, e] : scripts) {
            records.push_back(ScriptDesc{name, uint32_t(entries.size())});
            entries.push_back(&e);
        }
        // Taken before the push for the same reason as the scripts' indexes; -1 stands for no
        // Create event.
        const int32_t createCode = createOfA ? int32_t(entries.size()) : -1;
        if (createOfA) entries.push_back(&*createOfA);
        // The chunk is emptied so that it holds these records alone, which keeps the first script
        // of the test at index 0.
        w.Chunk("SCPT").Data().clear();
        WriteScripts(w, records);
        std::vector<CodeDesc> code;
        for (const CEntry* e : entries)
            code.push_back(CodeDesc{e->name, newer ? e->Words() : OlderOpcodes(e->Words()), e->locals, e->arguments});
        // starts runs parallel to entries: starts[k] is the place of the first word of entries[k].
        // The loops below rely on both having the same order.
        const std::vector<Label> starts = WriteCode(w, code, newer);

        std::map<std::string, std::vector<Label>> varRefs, funcRefs;
        for (size_t k = 0; k < entries.size(); ++k) {
            // An entry counts in words and a label in bytes, hence the factor 4: a reference at
            // word 3 lies 12 bytes after the entry's start. References to the same name from
            // different entries gather in one list.
            for (auto& [word, var] : entries[k]->variables) varRefs[var].push_back(starts[k] + 4 * word);
            for (auto& [word, f] : entries[k]->functions) funcRefs[f].push_back(starts[k] + 4 * word);
        }
        std::vector<VariableDesc> vars;
        // The lookup creates an empty list for a variable that the game doesn't use, so the table
        // keeps the same rows and slots in every game.
        for (const VarDecl& d : kVariables) vars.push_back(VariableDesc{d.name, d.scope, d.slot, varRefs[d.name]});
        WriteVariables(w, vars, newer, {kGlobals, kInstances, kLocals});
        std::vector<FunctionDesc> funcs;
        // Scripts and built-in functions are treated alike here: a name gets a record when at
        // least one entry calls it, with the places of all those calls.
        for (auto& [name, refs] : funcRefs) funcs.push_back(FunctionDesc{name, refs});
        WriteFunctions(w, funcs, newer, {{main.name, main.localNames}});

        w.Chunk("OBJT").Data().clear();
        ObjectDesc a{.name = "obj_a"};
        // The event is tied to obj_a alone, so instance 100003 of obj_b has no Create code.
        if (createCode >= 0) a.events = {ObjectEventDesc{0, 0, createCode}};
        WriteObjects(w, {a, ObjectDesc{.name = "obj_b"}});
        RoomDesc room{.name = "first", .creationCode = 0, .format = 2};
        // Many tests count on exactly these: two instances of object 0 and one of object 1. Adding
        // one changes the expected sums and counts, and 100050 must stay unused for the test of an
        // unknown id.
        room.instances = std::vector<RoomInstanceDesc>{{.object = 0, .id = 100001},
                                                       {.object = 0, .id = 100002},
                                                       {.object = 1, .id = 100003}};
        w.Chunk("ROOM").Data().clear();
        WriteRooms(w, {room});

        // String operands are table indexes, known once the pool is built.
        for (const CEntry* e : entries)
            for (auto& [word, text] : e->strings) w.AddString(text);
        // The pool has to be built between AddString above and StringIndex below: before it a text
        // has no index, and a text added after it would be missing.
        w.Build();
        for (size_t k = 0; k < entries.size(); ++k)
            for (auto& [word, text] : entries[k]->strings) {
                // For strings the recorded word is that of the operand, not of the instruction, so
                // no further step of one word is needed here.
                const Label at = starts[k] + 4 * word;
                // Replaces the 0 that Str left as a placeholder. The index has the same four
                // bytes, so nothing laid out before moves and the labels stay valid. The label
                // holds a pointer to const, which is why the cast is needed to write through it.
                const_cast<CChunk*>(at.chunk)->PatchU32(at.position + at.offset, uint32_t(w.StringIndex(text)));
            }
        return w;
    }

private:
    // The older numbering of the opcodes' low five bits, which the loader
    // translates back (compare forms carry their kind in the opcode there).
    static std::vector<uint32_t> OlderOpcodes(std::vector<uint32_t> words)
    {
        // Goes from instruction to instruction instead of word to word. An operand is arbitrary
        // data, and rewriting its top byte as an opcode would corrupt it.
        for (size_t pc = 0; pc < words.size();) {
            uint32_t& w = words[pc];
            // The upper three bits of the opcode byte are left out of the mapping and kept as they
            // are. A read, 0xC0, has low bits 0 and stays unchanged; a store, 0x45, has 5.
            const uint32_t current = (w >> 24) & 0x1F;
            // Low bits 0 and 31 match none of the cases below and keep this value. Values 1 and 2
            // are the opcodes 0xC1 and 0xC2 of ReadLocal and ReadGlobal, so a game with older set
            // can't use those and has to go through Read.
            uint32_t old = current;
            // No older opcode becomes push.i or popz.
            if ((current >= 1 && current <= 4) || current == 30)
                throw std::invalid_argument("no older form of this instruction");
            // The three ranges join without overlap: 5 to 20 become 1 to 16, a compare with kind 1
            // to 6 becomes 17 to 22, and 22 to 29 become 23 to 30. So a store 0x45 turns into
            // 0x41, a call 0xD9 into 0xDA, and a compare of kind 1 gets low bits 17.
            if (current >= 5 && current <= 20) old = current - 4;
            else if (current == 21) old = 16 + ((w >> 8) & 0xFF);
            else if (current >= 22 && current <= 29) old = current + 1;
            // The kind now sits in the opcode, so its old place in bits 8 to 15 is cleared.
            if (current == 21) w &= ~0x0000FF00u;
            // Bit 0x40000000 marks an instruction with an operand, and the mapping leaves that bit
            // alone. The size is in bytes: a variable reference has a 4-byte operand, so the loop
            // steps 1 + 4 / 4 = 2 words.
            const size_t operand = (w & 0x40000000u) ? VM_OperandSize(w >> 16) : 0;
            w = (w & ~0x1F000000u) | (old << 24);
            pc += 1 + operand / 4;
        }
        return words;
    }
};

// g_count += 1 with an integer constant: the body the with-block rows count with.
void CountUp(CEntry& e)
{
    e.Read(-5, "g_count").Int(1);
    // The types are given from the top of the stack down: the integer constant lies above the
    // variable's value. The sum is a value entry again, which is what Write takes.
    e.a.Op(OP_ADD, vmasm::I, vmasm::V);
    e.Write(-5, "g_count");
}

// One game and what its run must show. A row with neither lines nor an error just requires that
// the run ends with exit code 0.
struct Row {
    const char* what;
    std::function<void(CGame&)> build;
    std::vector<std::string> lines;  // printed in this order
    std::string error;               // the run stops with this message ("" for none)
};

// Builds, runs and checks one game per row. Each row has its own CGame and CGameRun, so no
// variable or instance carries over and rows can be reordered or added freely.
void RunRows(const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        CGame game;
        row.build(game);
        CGameRun run;
        const CGameRun::Result r = run.Run(game.Write(), 30);
        // The error text is looked for in all three outputs joined, whereas the printed lines must
        // be in r.output itself. The joined text is also shown when a check fails.
        const std::string all = r.output + r.debugOutput + r.stderrText;
        size_t at = 0;
        // The search for a line starts where the one before ended, which checks the order and lets
        // the same text be expected twice: {"12", "12"} needs two separate matches. Other output
        // may stand in between.
        for (const std::string& line : row.lines) {
            const size_t found = r.output.find(line + "\n", at);
            EXPECT_NE(found, std::string::npos) << row.what << ": no line \"" << line << "\" in\n" << all;
            // A line that isn't found leaves the position as it was, so the lines after it are
            // still checked and one failure doesn't cause a whole series.
            if (found != std::string::npos) at = found + line.size();
        }
        if (row.error.empty()) {
            EXPECT_EQ(r.exitCode, 0) << row.what << "\n" << all;
        } else {
            // A stop needs both signs: an exit code other than 0 and the message. The message is
            // matched as a part of the output, which lets rows leave out its beginning.
            EXPECT_NE(r.exitCode, 0) << row.what;
            EXPECT_NE(all.find(row.error), std::string::npos) << row.what << ": no \"" << row.error << "\" in\n" << all;
        }
    }
}

} // namespace

// In these chains Num pushes a value that Write pops, and Read pushes one that Print consumes. A
// row should leave the stack balanced.
TEST(BytecodeVariables, EveryScopeReadsAndWrites)
{
    RunRows({
        {"self", [](CGame& g) { g.main.Num(5).Write(-1, "hp").Read(-1, "hp").Print(); }, {"5"}, ""},
        {"global, read by push.v and push.g",
         [](CGame& g) {
             // The same global is read by two opcodes: Read carries scope -5 in the instruction,
             // while ReadGlobal uses 0xC2 with scope 0.
             g.main.Num(12).Write(-5, "g_total").Read(-5, "g_total").Print().ReadGlobal("g_total").Print();
         },
         {"12", "12"}, ""},
        {"locals", [](CGame& g) { g.main.Num(3).Write(-7, "i").ReadLocal("i").Print().Read(-7, "i").Print(); },
         {"3", "3"}, ""},
        {"built-in variable of self", [](CGame& g) { g.main.Num(33).Write(-1, "x").Read(-1, "x").Print(); }, {"33"},
         ""},
        {"an object index writes every instance of the object; ids read each",
         [](CGame& g) {
             // A scope from 100000 on names an instance and a smaller one an object. Ref writes
             // 100001 as 1 with kPlusInstanceBase set, which keeps it apart from object index 1,
             // used in the next statement for obj_b.
             g.main.Num(4).Write(0, "hp").Read(100001, "hp").Print().Read(100002, "hp").Print();
             g.main.Num(6).Write(1, "hp").Read(1, "hp").Print();
         },
         {"4", "4", "6"}, ""},
        {"all reads the first active instance",
         [](CGame& g) { g.main.Num(8).Write(0, "mark").Num(8).Write(1, "mark").Read(-3, "mark").Print(); }, {"8"}, ""},
        {"the scope taken from the stack: an object index and an instance id",
         [](CGame& g) {
             // For a store the scope is pushed after the value, so it lies on top. Object index 0
             // reaches both instances, therefore 100002 reads 9. The next store goes to 100001
             // alone, and 100002 must still hold 9 afterwards.
             g.main.Num(9).Int(0).WriteOnStack("hp").Int(100002).ReadOnStack("hp").Print();
             g.main.Num(2).Int(100001).WriteOnStack("hp").Read(100001, "hp").Print().Read(100002, "hp").Print();
         },
         {"9", "2", "9"}, ""},
        {"an instance id reaches that instance only, also while deactivated",
         [](CGame& g) {
             // The two instances start with different values, 1 and 7, so that a store reaching
             // both would show in the second read.
             g.main.Num(1).Write(0, "hp").Num(7).Write(100002, "hp");
             // The argument is the object index 0, which deactivates 100001 and 100002 together.
             // The store and the reads after it go through ids.
             g.main.Num(0).Call("instance_deactivate_object", 1).Pop();
             g.main.Num(11).Write(100001, "hp").Read(100001, "hp").Print().Read(100002, "hp").Print();
         },
         {"11", "7"}, ""},
        {"self and other inside a with-block",
         [](CGame& g) {
             g.main.Num(1).Write(-1, "mark");
             // Inside the block scope -1 is 100002 and scope -2 is the self outside it. The reads
             // after the block check three things: 21 arrived in the target, 22 in the outer self,
             // and the outer mark is still 1, so self was put back.
             g.main.With(100002, [](CEntry& e) { e.Num(21).Write(-1, "mark").Num(22).Write(-2, "hp"); });
             g.main.Read(100002, "mark").Print().Read(-1, "hp").Print().Read(-1, "mark").Print();
         },
         {"21", "22", "1"}, ""},
        {"with over an object visits every instance",
         [](CGame& g) {
             g.main.Num(0).Write(-5, "g_total");
             g.main.With(0, [](CEntry& e) {
                 // Each instance stores the running count in its own hp, so one holds 1 and the
                 // other 2. Their sum is 3 in whatever order they are visited, while visiting one
                 // instance twice would give another sum.
                 e.Read(-5, "g_total").Num(1).Add();
                 e.Write(-5, "g_total").Read(-5, "g_total").Write(-1, "hp");
             });
             g.main.Read(-5, "g_total").Print().Read(100001, "hp").Read(100002, "hp").Add().Print();
         },
         {"2", "3"}, ""},
        {"a global counted up by an integer constant in with-blocks over all instances and over an object",
         [](CGame& g) {
             g.main.Num(0).Write(-5, "g_count").With(-3, CountUp).Read(-5, "g_count").Print();
             g.main.With(0, CountUp).Read(-5, "g_count").Print();
         },
         {"3", "5"}, ""},
        {"thousands of instances made at run time are all visited, then all destroyed",
         [](CGame& g) {
             // i = 0; while (i < 3000) { instance_create_depth(0, 0, 0, obj_a); i += 1 }
             g.main.Num(0).Write(-7, "i");
             // Label, Op and the branch calls return the assembler and not the entry, so a chain
             // that went through .a can't go on with Read or Write. That is why such loops are
             // split into several statements.
             g.main.a.Label("more");
             g.main.Read(-7, "i").Int(3000);
             // Compare kind 1 is "less than", with the variable below the constant on the stack.
             // BrFalse leaves the loop once i has reached 3000.
             g.main.a.Op(OP_SET, vmasm::I, vmasm::V, 1).BrFalse("made");
             // Arguments are pushed last to first, so the first 0 pushed is the object index of
             // obj_a and the last one is x. The new instance's id isn't used and has to be popped,
             // or the stack would grow with every round.
             g.main.Num(0).Num(0).Num(0).Num(0).Call("instance_create_depth", 4).Pop();
             g.main.Read(-7, "i").Int(1);
             g.main.a.Op(OP_ADD, vmasm::I, vmasm::V);
             g.main.Write(-7, "i");
             g.main.a.Br("more").Label("made");
             g.main.Num(0).Write(-5, "g_count").With(-3, CountUp).Read(-5, "g_count").Print();
             // Removes the instances of object 0 while the block walks over them. Of the 3003
             // expected before, the 3000 made here and the three of the room, one is left:
             // obj_b's.
             g.main.With(0, [](CEntry& e) { e.Call("instance_destroy", 0).Pop(); });
             g.main.Num(0).Write(-5, "g_count").With(-3, CountUp).Read(-5, "g_count").Print();
         },
         {"3003", "1"}, ""},
        {"with-blocks over all instances follow deactivation and reactivation between them",
         [](CGame& g) {
             // The counter isn't set back between the three blocks, so the expected lines are
             // running sums: 3, then 3 + 1 with obj_a's two instances deactivated, then 4 + 3.
             g.main.Num(0).Write(-5, "g_count").With(-3, CountUp).Read(-5, "g_count").Print();
             g.main.Num(0).Call("instance_deactivate_object", 1).Pop();
             g.main.With(-3, CountUp).Read(-5, "g_count").Print();
             g.main.Num(0).Call("instance_activate_object", 1).Pop();
             g.main.With(-3, CountUp).Read(-5, "g_count").Print();
         },
         {"3", "4", "7"}, ""},
        {"arrays in a global, in self and in every instance of an object",
         [](CGame& g) {
             // For an array store the index lies above the value; for a read the index alone is on
             // the stack and the element takes its place.
             g.main.Num(5).Int(2).WriteAt(-5, "g_list").Int(2).ReadAt(-5, "g_list").Print();
             g.main.Num(6).Int(1).WriteAt(-1, "tags").Int(1).ReadAt(-1, "tags").Print();
             // Each instance keeps its own array: a later store on one id
             // leaves the other's element.
             g.main.Num(7).Int(0).WriteAt(0, "tags").Num(8).Int(0).WriteAt(100001, "tags");
             g.main.Int(0).ReadAt(100001, "tags").Print().Int(0).ReadAt(100002, "tags").Print();
         },
         {"5", "6", "8", "7"}, ""},
        {"arrays in a local, a global and self filled one element at a time, overwritten and read back",
         [](CGame& g) {
             for (const auto& [scope, name] : {std::pair<int16_t, const char*>{-7, "t"}, {-5, "g_list"}, {-1, "tags"}}) {
                 // Element 1 is stored twice, first 2 and then 9. The printed sum is 1 + 9 + 3 =
                 // 13; a lost overwrite would give 6.
                 g.main.Num(1).Int(0).WriteAt(scope, name).Num(2).Int(1).WriteAt(scope, name);
                 g.main.Num(3).Int(2).WriteAt(scope, name).Num(9).Int(1).WriteAt(scope, name);
                 g.main.Int(0).ReadAt(scope, name).Int(1).ReadAt(scope, name).Add();
                 g.main.Int(2).ReadAt(scope, name).Add().Print();
             }
         },
         {"13", "13", "13"}, ""},
        {"arrays in a local, a global and self filled and summed by counted loops over a local index",
         [](CGame& g) {
             for (const auto& [scope, name] : {std::pair<int16_t, const char*>{-7, "t"}, {-5, "g_list"}, {-1, "tags"}}) {
                 // All three rounds write into the one entry main, where a label name can be used
                 // once. The variable's name makes the labels of each round distinct.
                 const std::string n = name;
                 // i = 0; while (i < 40) { x[i] = i; i += 1 }
                 g.main.Num(0).Write(-7, "i");
                 g.main.a.Label("fill_" + n);
                 g.main.Read(-7, "i").Int(40).a.Set(1, vmasm::I, vmasm::V).BrFalse("filled_" + n);
                 // i is pushed twice, once as the value to store and once as the index. The second
                 // copy is converted, because an index must be an integer entry and not a value
                 // entry.
                 g.main.Read(-7, "i").Read(-7, "i").a.Conv(vmasm::V, vmasm::I);
                 g.main.WriteAt(scope, name).Read(-7, "i").Int(1).a.Op(OP_ADD, vmasm::I, vmasm::V);
                 g.main.Write(-7, "i").a.Br("fill_" + n).Label("filled_" + n);
                 // g_total = 0; i = 0; while (i < 40) { g_total += x[i]; i += 1 }
                 g.main.Num(0).Write(-5, "g_total").Num(0).Write(-7, "i");
                 g.main.a.Label("sum_" + n);
                 g.main.Read(-7, "i").Int(40).a.Set(1, vmasm::I, vmasm::V).BrFalse("summed_" + n);
                 // The running total is pushed before the index and waits below it. ReadAt turns
                 // the index into the element, and Add then joins the two.
                 g.main.Read(-5, "g_total").Read(-7, "i").a.Conv(vmasm::V, vmasm::I);
                 g.main.ReadAt(scope, name).Add().Write(-5, "g_total");
                 g.main.Read(-7, "i").Int(1).a.Op(OP_ADD, vmasm::I, vmasm::V);
                 g.main.Write(-7, "i").a.Br("sum_" + n).Label("summed_" + n);
                 // The elements are 0 to 39, so the sum is 39 * 40 / 2 = 780. A missing or
                 // misplaced element would change it.
                 g.main.Read(-5, "g_total").Print();
             }
         },
         {"780", "780", "780"}, ""},
        {"global-or-self (-6, -8), the global scope chain (-11) and the local scope chain (-12)",
         [](CGame& g) {
             // hp is not a global, so scope -6 must end at self; the read with scope -1 shows that
             // the store did land there.
             g.main.Num(13).Write(-6, "hp").Read(-1, "hp").Print().Read(-6, "hp").Print();
             g.main.Num(14).Write(-8, "mark").Read(-8, "mark").Print();
             g.main.Num(15).Write(-11, "g_total").ReadGlobal("g_total").Print().Read(-11, "g_total").Print();
             // t gets 1 through the plain local scope first. Reading 16 with ReadLocal then shows
             // that scope -12 wrote to that same local.
             g.main.Num(1).Write(-7, "t").Num(16).Write(-12, "t").Read(-12, "t").Print().ReadLocal("t").Print();
         },
         {"13", "13", "14", "15", "15", "16", "16"}, ""},
        {"a container and a key on the stack: an array's element read and written",
         [](CGame& g) {
             g.main.Num(5).Int(0).WriteAt(-5, "g_list");
             // The key is pushed first and the container on top of it. The element comes from
             // these two: 5 is g_list[0]. The name hp is given because a reference has to carry
             // one.
             g.main.Num(0).ReadGlobal("g_list").Read(-10, "hp").Print();
             // For a store the value lies lowest, then the key 1, then the array. Reading
             // g_list[1] through the global shows that the array itself was changed and not a copy
             // of it.
             g.main.Num(8).Num(1).ReadGlobal("g_list").Write(-10, "hp").Int(1).ReadAt(-5, "g_list").Print();
         },
         {"5", "8"}, ""},
        {"an object popped from the stack (-9): a refused target reads as undefined while bad references are "
         "ignored",
         [](CGame& g) {
             // Without this event the -9 references below stop the run, as the rows of
             // RefusedAccessesNameTheVariable expect.
             g.main.Str("VMBadRefsIgnore").a.Conv(vmasm::S, vmasm::V);
             g.main.Call("debug_event", 1).Pop();
             g.main.Read(-14, "hp").Read(-9, "hp").Call("is_undefined", 1).Print();
             // The store has nothing to print, so the 1 printed after it is the sign that the run
             // got past it.
             g.main.Num(4).Read(-14, "hp").Write(-9, "hp").Num(1).Print();
         },
         {"1", "1"}, ""},
        {"noone reads an unset value: -14 pushes unset without a message",
         [](CGame& g) { g.main.Read(-14, "hp").Call("is_undefined", 1).Print(); }, {}, ""},
    });
}

TEST(BytecodeVariables, ScriptsSeeArgumentsAndShareGlobals)
{
    RunRows({
        {"a global set in a script is read by its caller; arguments are read and written",
         [](CGame& g) {
             // The sum is written back into argument1 and read from there twice, for the global
             // and for the return value. Both printed lines are 12 + 30 = 42, so a store to an
             // argument that got lost would show.
             CEntry& s = g.Script("scr_sum", 2);
             // argument1 = argument0 + argument1; g_fromScript = argument1; return argument1
             s.Arg(0).Arg(1).Add().SetArg(1).Arg(1).Write(-5, "g_fromScript").Arg(1).a.Ret(vmasm::V);
             g.main.Num(12).Num(30).Call("scr_sum", 2).Print().ReadGlobal("g_fromScript").Print();
         },
         {"42", "42"}, ""},
        {"a script calling itself returns an argument or a sum, and a string argument comes back",
         [](CGame& g) {
             // scr_fib(n): n < 2 ? n : scr_fib(n - 1) + scr_fib(n - 2)
             CEntry& f = g.Script("scr_fib", 1);
             // 0x15 is the compare opcode and kind 1 again "less than": for n below 2 the script
             // returns n itself, which ends the recursion.
             f.Arg(0).Int(2).a.Op(0x15, vmasm::I, vmasm::V, 1).BrFalse("recurse");
             f.Arg(0).a.Ret(vmasm::V).Label("recurse");
             f.Arg(0).Int(1).a.Op(OP_SUB, vmasm::I, vmasm::V);
             // The result of scr_fib(n - 1) stays on the stack while n - 2 is worked out and
             // passed to the second call. Add finds both results there, so a call must leave the
             // caller's entries below its arguments untouched.
             f.Call("scr_fib", 1).Arg(0).Int(2).a.Op(OP_SUB, vmasm::I, vmasm::V);
             f.Call("scr_fib", 1).Add().a.Ret(vmasm::V);
             g.Script("scr_echo", 1).Arg(0).a.Ret(vmasm::V);
             g.main.Num(15).Call("scr_fib", 1).Print().Str("ab").a.Conv(vmasm::S, vmasm::V);
             g.main.Call("scr_echo", 1).Print();
         },
         {"610", "ab"}, ""},
        {"a script called with two locals in a loop returns their sum; string locals take the general path",
         [](CGame& g) {
             g.Script("scr_add", 2).Arg(0).Arg(1).Add().a.Ret(vmasm::V);
             // t = 0; i = 0; while (i < 5) { t = scr_add(t, i); i += 1 }
             g.main.Num(0).Write(-7, "t").Num(0).Write(-7, "i");
             g.main.a.Label("more");
             g.main.Read(-7, "i").Int(5);
             g.main.a.Op(OP_SET, vmasm::I, vmasm::V, 1).BrFalse("done");
             // t is pushed first and so becomes argument1, and i becomes argument0. For the
             // numbers the order makes no difference: 0 + 1 + 2 + 3 + 4 = 10.
             g.main.Read(-7, "t").Read(-7, "i").Call("scr_add", 2).Write(-7, "t");
             g.main.Read(-7, "i").Int(1);
             g.main.a.Op(OP_ADD, vmasm::I, vmasm::V);
             g.main.Write(-7, "i");
             g.main.a.Br("more").Label("done");
             g.main.Read(-7, "t").Print();
             g.main.Str("x").a.Conv(vmasm::S, vmasm::V);
             g.main.Write(-7, "t").Str("y").a.Conv(vmasm::S, vmasm::V);
             // With strings the order shows: argument0 is i, "y", and argument1 is t, "x", so the
             // script returns "yx".
             g.main.Write(-7, "i").Read(-7, "t").Read(-7, "i").Call("scr_add", 2).Print();
         },
         {"10", "yx"}, ""},
    });
}

// script_execute runs a script chosen by index with the first 15 of its
// further arguments; the caller's argument_count is back afterwards.
TEST(BytecodeVariables, ScriptExecuteRunsAScriptByIndex)
{
    RunRows({
        {"twenty arguments: fifteen passed, the count restored",
         [](CGame& g) {
             // This script must be added first, since scr_run calls it by script index 0. Its code
             // is finished before the next call of Script, which may make the reference show
             // invalid.
             CEntry& show = g.Script("scr_show", 15);
             // print argument_count; print argument14; return argument0 + argument1
             show.Read(-1, "argument_count").Print().Arg(14).Print().Arg(0).Arg(1).Add().a.Ret(vmasm::V);
             CEntry& run = g.Script("scr_run", 2);
             // Pushed from 20 down to 1, so that 1 becomes the first argument after the script
             // index. In scr_show argument0 is then 1, argument1 is 2 and argument14 is 15.
             for (int16_t i = 20; i >= 1; --i) run.Num(i);
             // The count 21 is the script index plus the twenty numbers. The returned 1 + 2 = 3 is
             // printed, and after it scr_run's own argument_count, which must be 2 again and not
             // 15.
             run.Num(0).Call("script_execute", 21).Print().Read(-1, "argument_count").Print().Num(0).a.Ret(vmasm::V);
             g.main.Num(8).Num(7).Call("scr_run", 2).Pop();
         },
         {"15", "15", "3", "2"}, ""},
    });
}

// Each refused access stops the run with a message that names the variable.
TEST(BytecodeVariables, RefusedAccessesNameTheVariable)
{
    // The first number in these messages is 100000 plus the variable's slot. The second is the
    // array index: -2147483648 is kNoIndex, 0x80000000, read as a signed number, meaning that no
    // index was given. Some texts start at the dot, since the part before it names the scope.
    RunRows({
        {"push.g of a global never set", [](CGame& g) { g.main.ReadGlobal("g_never").Print(); }, {},
         "global variable name 'g_never' index (100003) not set before reading it."},
        {"push.l of a local never set", [](CGame& g) { g.main.ReadLocal("t").Print(); }, {},
         "local variable t(100001, -2147483648) not set before reading it."},
        {"self's variable never set", [](CGame& g) { g.main.Read(-1, "never").Print(); }, {},
         ".never(100003, -2147483648) not set before reading it."},
        {"an object's variable never set", [](CGame& g) { g.main.Read(0, "never").Print(); }, {},
         "Variable obj_a.never(100003, -2147483648) not set before reading it."},
        {"other's variable never set",
         [](CGame& g) { g.main.With(100001, [](CEntry& e) { e.Read(-2, "never").Print(); }); }, {},
         ".never(100003, -2147483648) not set before reading it."},
        {"a read-only built-in variable", [](CGame& g) { g.main.Num(1).Write(-1, "instance_count"); }, {},
         "Variable set failed instance_count - read only variable?"},
        {"a read on noone", [](CGame& g) { g.main.Read(-4, "hp").Print(); }, {},
         ".hp(100000, -2147483648) not set before reading it."},
        {"a store on all", [](CGame& g) { g.main.Num(1).Write(-3, "hp"); }, {},
         "Variable references invalid object (-3).hp"},
        {"a read through an unset value popped as the object (-9)",
         [](CGame& g) { g.main.Read(-14, "hp").Read(-9, "hp").Print(); }, {},
         "Variable <unknown>.hp(100000, -2147483648) cannot be resolved."},
        {"a store through an unset value popped as the object (-9)",
         [](CGame& g) { g.main.Num(1).Read(-14, "hp").Write(-9, "hp"); }, {},
         "Variable <unknown>.hp(100000, -2147483648) cannot be resolved."},
        {"a number popped as the object (-9)", [](CGame& g) { g.main.Num(3).Read(-9, "hp").Print(); }, {},
         "unable to convert to object"},
        {"a store on noone", [](CGame& g) { g.main.Num(1).Write(-4, "hp"); }, {},
         "Variable references invalid object (-4).hp"},
        {"a store on an object without instances", [](CGame& g) { g.main.Num(1).Write(7, "hp"); }, {},
         "Unable to find any instance for object index '7' name '<undefined>'"},
        {"a store on an id no instance has", [](CGame& g) { g.main.Num(1).Write(100050, "hp"); }, {},
         "Unable to find any instance for object index '100050'"},
    });
}

// Self's variables and an instance's through an id on the stack are read
// and stored in place; the scope forms that take the general reference
// (self-or-global, an id in the word) must see the same values, and what
// the in-place forms do not take must reach the general path's answers.
TEST(BytecodeVariables, InPlaceInstanceAccessAgreesWithTheGeneralForms)
{
    RunRows({
        {"an instance variable and a built-in of self, a real and a string",
         [](CGame& g) {
             // The values are stored with scope -1 and read back both ways, first with -1 and then
             // with -6, so a difference between the two paths shows as two unlike lines.
             g.main.Num(5).Write(-1, "hp").Read(-1, "hp").Print().Read(-6, "hp").Print();
             g.main.Str("tag").a.Conv(vmasm::S, vmasm::V);
             g.main.Write(-1, "mark").Read(-1, "mark").Print().Read(-6, "mark").Print();
             g.main.Num(33).Write(-1, "x").Read(-1, "x").Print().Read(-6, "x").Print();
         },
         {"5", "5", "tag", "tag", "33", "33"}, ""},
        {"a variable first set by the in-place store, then a string over the real and a real over the string",
         [](CGame& g) {
             // Nothing has set this variable before, so the store has to create it. The stores
             // after it change its type from real to string and back, where the old contents must
             // not shine through.
             g.main.Num(3).Write(-1, "never").Read(-6, "never").Print();
             g.main.Str("s").a.Conv(vmasm::S, vmasm::V);
             g.main.Write(-1, "never").Read(-1, "never").Print();
             g.main.Num(4).Write(-1, "never").Read(-1, "never").Print().Read(-6, "never").Print();
         },
         {"3", "s", "4", "4"}, ""},
        {"x and y stored in place move the bounding box",
         [](CGame& g) {
             g.main.With(100002, [](CEntry& e) {
                 // In this game the box's left and top edges equal x and y. The box is read right
                 // after the stores, so a store in place that didn't mark it as outdated would
                 // give the old edges.
                 e.Num(70).Write(-1, "x").Num(90).Write(-1, "y");
                 e.Read(-1, "bbox_left").Print().Read(-1, "bbox_top").Print();
                 // Here x is updated from its own value, 70 + 5, and the edge is read through the
                 // general form, which must give 75 as well.
                 e.Read(-1, "x").Num(5).Add().Write(-1, "x").Read(-6, "bbox_left").Print();
             });
         },
         {"70", "90", "75"}, ""},
        {"another instance's variables through an id on the stack",
         [](CGame& g) {
             g.main.Num(40).Write(100002, "x").Num(9).Write(100002, "hp").Num(1).Write(100001, "hp");
             // The id is pushed as an integer and becomes the scope of the read. The two instances
             // hold different values of hp, 9 and 1, so reading the wrong one would be noticed.
             g.main.Int(100002).ReadOnStack("x").Print().Int(100002).ReadOnStack("hp").Print();
             g.main.Int(100001).ReadOnStack("hp").Print().Read(100002, "hp").Print();
         },
         {"40", "9", "1", "9"}, ""},
        {"an array held in an instance variable, read whole through an id and by element",
         [](CGame& g) {
             // Storing to index 1 of an unset variable makes an array of length 2, though element
             // 0 was not given a value.
             g.main.Num(7).Int(1).WriteAt(100001, "tags");
             // The reference has no index, so it pushes the array as a whole, and the function
             // receives it as its argument.
             g.main.Int(100001).ReadOnStack("tags").Call("array_length_1d", 1).Print();
             g.main.Int(1).ReadAt(100001, "tags").Print();
         },
         {"2", "7"}, ""},
        {"self, other and a global inside a with-block",
         [](CGame& g) {
             g.main.Num(1).Write(-1, "hp").Num(6).Write(-5, "g_total");
             g.main.With(100002, [](CEntry& e) {
                 e.Num(2).Write(-1, "hp").Read(-1, "hp").Print().Read(-2, "hp").Print();
                 e.Read(-5, "g_total").Print();
             });
         },
         {"2", "1", "6"}, ""},
        {"self's variables updated by another and by an integer, x's update moving the bounding box",
         [](CGame& g) {
             g.main.With(100002, [](CEntry& e) {
                 e.Num(10).Write(-1, "hp").Num(3).Write(-1, "mark");
                 // hp goes through three updates with operands of different types: 10 + 3 = 13,
                 // then 13 - 4 = 9 with an integer, then 9 - 2.5 with a real, printed as 6.50.
                 // After each one it is read with scope -6 to check what was really stored.
                 e.Read(-1, "hp").Read(-1, "mark").Add().Write(-1, "hp").Read(-6, "hp").Print();
                 e.Read(-1, "hp").Int(4);
                 e.a.Op(OP_SUB, vmasm::I, vmasm::V);
                 e.Write(-1, "hp").Read(-6, "hp").Print();
                 e.Read(-1, "hp");
                 e.a.PushD(2.5).Conv(vmasm::D, vmasm::V).Op(OP_SUB, vmasm::V, vmasm::V);
                 e.Write(-1, "hp").Read(-6, "hp").Print();
                 e.Num(20).Write(-1, "x").Read(-1, "x").Int(6);
                 e.a.Op(OP_ADD, vmasm::I, vmasm::V);
                 // x goes from 20 to 26 with the integer 6 and to 29 with mark, which is 3. The
                 // box's left edge must follow to 29 too.
                 e.Write(-1, "x").Read(-1, "x").Read(-1, "mark").Add().Write(-1, "x");
                 e.Read(-6, "x").Print().Read(-1, "bbox_left").Print();
             });
         },
         {"13", "9", "6.50", "29", "29"}, ""},
        {"self's variables compared with integer and real constants",
         [](CGame& g) {
             g.main.With(100002, [](CEntry& e) {
                 e.Num(2).Write(-1, "hp").Num(20).Write(-1, "x");
                 // A compare leaves a bool entry, and show_debug_message takes a value, so it is
                 // converted first.
                 const auto print = [](CEntry& c) { c.a.Conv(vmasm::B, vmasm::V); c.Print(); };
                 e.Read(-1, "hp").Int(3).a.Op(OP_SET, vmasm::I, vmasm::V, 1);
                 print(e);
                 // 70000 doesn't fit in 16 bits, so Int writes a push with a 4-byte operand here,
                 // while the 3 above fits in the instruction itself. Both forms of the constant
                 // are covered this way.
                 e.Read(-1, "hp").Int(70000).a.Op(OP_SET, vmasm::I, vmasm::V, 5);
                 print(e);
                 e.Read(-1, "x").Int(640).a.Op(OP_SET, vmasm::I, vmasm::V, 6);
                 print(e);
                 e.Read(-1, "hp");
                 // The constant differs from 2 by 1e-12, and the expected answer of the equality,
                 // kind 3, is still 1: such a small difference counts as equal.
                 e.a.PushD(2.000000000001).Conv(vmasm::D, vmasm::V).Op(OP_SET, vmasm::V, vmasm::V, 3);
                 print(e);
                 e.Read(-1, "x").Num(20).a.Op(OP_SET, vmasm::V, vmasm::V, 4);
                 print(e);
                 e.Str("a").a.Conv(vmasm::S, vmasm::V);
                 // A string compared with a number isn't an error; it is just not equal and gives
                 // 0.
                 e.Write(-1, "mark").Read(-1, "mark").Int(1).a.Op(OP_SET, vmasm::I, vmasm::V, 3);
                 print(e);
             });
         },
         {"1", "0", "0", "1", "0", "0"}, ""},
        {"a compare of a variable never set",
         [](CGame& g) { g.main.Read(-1, "never").Int(1).a.Op(OP_SET, vmasm::I, vmasm::V, 1).Conv(vmasm::B, vmasm::V);
             g.main.Print(); }, {},
         ".never(100003, -2147483648) not set before reading it."},
        {"an update whose operand is a string",
         [](CGame& g) {
             g.main.Num(1).Write(-1, "hp").Str("a").a.Conv(vmasm::S, vmasm::V);
             // hp is the real 1 and mark the string "a". The addition is refused, so the store
             // after it isn't reached.
             g.main.Write(-1, "mark").Read(-1, "hp").Read(-1, "mark").Add().Write(-1, "hp");
         },
         {}, "DoAdd"},
        {"an update of a variable never set", [](CGame& g) { g.main.Read(-1, "never").Int(1);
             g.main.a.Op(OP_ADD, vmasm::I, vmasm::V);
             g.main.Write(-1, "never"); }, {},
         ".never(100003, -2147483648) not set before reading it."},
        {"a variable of an id never set", [](CGame& g) { g.main.Int(100002).ReadOnStack("never").Print(); }, {},
         "Variable <undefined>.never(100003, -2147483648) not set before reading it."},
        {"self's variable never set, after another was stored in place",
         [](CGame& g) { g.main.Num(1).Write(-1, "mark").Read(-1, "never").Print(); }, {},
         ".never(100003, -2147483648) not set before reading it."},
        {"a destroyed instance's id",
         [](CGame& g) {
             g.main.Num(4).Write(100002, "hp").Int(100002).ReadOnStack("hp").Print();
             g.main.With(100002, [](CEntry& e) { e.Call("instance_destroy", 0).Pop(); });
             g.main.Int(100002).ReadOnStack("hp").Print();
         },
         {"4"}, "Variable <undefined>.hp(100000, -2147483648) not set before reading it."},
        {"noone on the stack", [](CGame& g) { g.main.Int(-4).ReadOnStack("hp").Print(); }, {},
         ".hp(100000, -2147483648) not set before reading it."},
    });
}

// `if (v < lo || v > hi)` as a compiler writes it: the first compare's bt,
// the second's b to the bf that tests the bool either left. Prints "out"
// or "in" (tag keeps the labels apart).
void OutsideOrIn(CEntry& e, int32_t scope, const char* v, int32_t lo, int32_t hi, const std::string& tag)
{
    // Both ways to the last test bring exactly one entry along. With 0 and 640, -5 branches to
    // "yes" at the first compare, 700 leaves true from the second, and 300 leaves false. The edges
    // belong to the inside, because the compares are kinds 1 and 6, strictly below and strictly
    // above.
    e.Read(scope, v).Int(lo).a.Op(OP_SET, vmasm::I, vmasm::V, 1);
    e.a.BrTrue("yes" + tag);
    e.Read(scope, v).Int(hi).a.Op(OP_SET, vmasm::I, vmasm::V, 6);
    e.a.Br("test" + tag).Label("yes" + tag);
    // This replaces the result that bt consumed. It is an integer and not a bool, so the bf below
    // has to accept either type.
    e.a.PushI(1);
    e.a.Label("test" + tag).BrFalse("in" + tag);
    e.Str("out").a.Conv(vmasm::S, vmasm::V);
    e.Print().a.Br("done" + tag).Label("in" + tag);
    e.Str("in").a.Conv(vmasm::S, vmasm::V);
    e.Print().a.Label("done" + tag);
}

// `if (v <compare> c) print(yes)`: a compare with a real constant made a
// value and the bf after it.
void IfCompared(CEntry& e, int32_t scope, const char* v, double c, uint16_t kind, const std::string& yes)
{
    // The word position grows with every instruction, so two calls in one entry get different
    // labels without the caller passing a tag.
    const std::string tag = std::to_string(e.Word());
    e.Read(scope, v).a.PushD(c).Conv(vmasm::D, vmasm::V).Op(OP_SET, vmasm::V, vmasm::V, kind);
    e.a.BrFalse("no" + tag);
    e.Str(yes).a.Conv(vmasm::S, vmasm::V);
    e.Print().a.Label("no" + tag);
}

// A program run with self 100002 twice: with self's variables read with
// scope -1, which the one-step forms take, and with scope -6 (self or
// global), which takes the general reference and every instruction after
// it one at a time. Both must print the same, and what they print is
// checked too.
struct ScopedCase {
    const char* what;
    // The body gets the scope for its reads under test. Its stores keep using -1, so both runs
    // work on the same data.
    std::function<void(CEntry&, int32_t)> body;
    std::vector<std::string> lines;
    std::string error;
};

// Runs every case twice and compares the two outputs as a whole. This finds extra or missing lines
// that the ordered search alone would let pass.
void RunInBothScopes(const std::vector<ScopedCase>& cases)
{
    for (const ScopedCase& c : cases) {
        std::string outputs[2];
        for (int k = 0; k < 2; ++k) {
            // The first run takes scope -1 and the second -6. Each has a game of its own, so the
            // second doesn't find variables that the first has set.
            const int32_t scope = k == 0 ? -1 : -6;
            CGame game;
            game.main.With(100002, [&](CEntry& e) { c.body(e, scope); });
            CGameRun run;
            const CGameRun::Result r = run.Run(game.Write(), 30);
            const std::string all = r.output + r.debugOutput + r.stderrText;
            outputs[k] = r.output;
            size_t at = 0;
            for (const std::string& line : c.lines) {
                const size_t found = r.output.find(line + "\n", at);
                EXPECT_NE(found, std::string::npos) << c.what << " (scope " << scope << "): no line \"" << line
                                                    << "\" in\n" << all;
                if (found != std::string::npos) at = found + line.size();
            }
            if (c.error.empty()) {
                EXPECT_EQ(r.exitCode, 0) << c.what << " (scope " << scope << ")\n" << all;
            } else {
                EXPECT_NE(all.find(c.error), std::string::npos) << c.what << " (scope " << scope << ")\n" << all;
            }
        }
        // (The general path's messages name the variable's scope as the
        // instruction gave it.)
        if (c.error.empty()) {
            // Left out when an error is expected, since the two runs may then word their messages
            // differently.
            EXPECT_EQ(outputs[0], outputs[1]) << c.what;
        }
    }
}

// Self's compares with a constant decide the branch after them in one step.
TEST(BytecodeVariables, ComparesDecidingTheirBranchAgreeWithTheGeneralForms)
{
    RunInBothScopes({
        {"x below, above and between the edges, and y at an edge",
         [](CEntry& e, int32_t scope) {
             e.Num(-5).Write(-1, "x");
             OutsideOrIn(e, scope, "x", 0, 640, "a");
             e.Num(700).Write(-1, "x");
             OutsideOrIn(e, scope, "x", 0, 640, "b");
             e.Num(300).Write(-1, "x");
             OutsideOrIn(e, scope, "x", 0, 640, "c");
             // 480 is exactly the upper bound, so neither compare holds and "in" is expected.
             e.Num(480).Write(-1, "y");
             OutsideOrIn(e, scope, "y", 0, 480, "d");
         },
         {"out", "out", "in", "in"}, ""},
        {"an instance variable, then a real compared with real constants",
         [](CEntry& e, int32_t scope) {
             e.Num(-1).Write(-1, "hp");
             OutsideOrIn(e, scope, "hp", 0, 10, "a");
             e.Num(10).Write(-1, "hp");
             OutsideOrIn(e, scope, "hp", 0, 10, "b");
             // Here hp is 10: it equals 10.0 and is at least 9.5, so "ten" and "at least" are
             // printed, while kind 1 with 9.5 is false and "below" must not appear.
             IfCompared(e, scope, "hp", 10.0, 3, "ten");
             IfCompared(e, scope, "hp", 9.5, 1, "below");
             IfCompared(e, scope, "hp", 9.5, 5, "at least");
         },
         {"out", "in", "ten", "at least"}, ""},
        {"x keeps single precision: it is not the real 0.1 it was given",
         [](CEntry& e, int32_t scope) {
             // Rounded to single precision, 0.1 is off by about 1.5e-9, and the compare must see
             // that. An ordinary variable such as hp keeps the double and does equal 0.1, as the
             // last compare checks.
             e.a.PushD(0.1).Conv(vmasm::D, vmasm::V);
             e.Write(-1, "x");
             IfCompared(e, scope, "x", 0.1, 4, "not 0.1");
             e.a.PushD(0.1).Conv(vmasm::D, vmasm::V);
             e.Write(-1, "hp");
             IfCompared(e, scope, "hp", 0.1, 3, "hp 0.1");
         },
         {"not 0.1", "hp 0.1"}, ""},
        {"a string in the variable", [](CEntry& e, int32_t scope) {
             e.Str("a").a.Conv(vmasm::S, vmasm::V);
             e.Write(-1, "mark");
             // The string doesn't equal 1, so nothing is printed here. The "done" after it shows
             // that the compare didn't stop the run.
             IfCompared(e, scope, "mark", 1.0, 3, "equal");
             e.Str("done").a.Conv(vmasm::S, vmasm::V);
             e.Print();
         },
         {"done"}, ""},
        {"a variable never set", [](CEntry& e, int32_t scope) { OutsideOrIn(e, scope, "never", 0, 1, "a"); }, {},
         ".never(100003, -2147483648) not set before reading it."},
    });
}

// `target.x`, target a variable of self holding an id, in one step: the
// id of a live instance, of a destroyed one, noone, a real with a
// fraction, a string, and a variable the target never set.
TEST(BytecodeVariables, VariablesThroughAnIdInSelfAgreeWithTheGeneralForms)
{
    // The id is read from mark with the scope under test and converted to an integer, because
    // ReadOnStack expects its scope in that form. The caller must have set mark before.
    const auto through = [](CEntry& e, int32_t scope, const char* v) {
        e.Read(scope, "mark").a.Conv(vmasm::V, vmasm::I);
        e.ReadOnStack(v).Print();
    };
    RunInBothScopes({
        {"a live instance's built-in and instance variable, the id with a fraction",
         [&](CEntry& e, int32_t scope) {
             // An id is stored as a value entry, so the integer is converted on the way into the
             // variable.
             e.Int(100001).a.Conv(vmasm::I, vmasm::V);
             e.Write(-1, "mark");
             e.With(100001, [](CEntry& o) { o.Num(12).Write(-1, "x").Num(7).Write(-1, "hp"); });
             through(e, scope, "x");
             through(e, scope, "hp");
             // Converting to an integer drops the fraction: 100001.75 becomes 100001, and the read
             // must give that instance's 7 again.
             e.a.PushD(100001.75).Conv(vmasm::D, vmasm::V);
             e.Write(-1, "mark");
             through(e, scope, "hp");
         },
         {"12", "7", "7"}, ""},
        {"a destroyed instance's id",
         [&](CEntry& e, int32_t scope) {
             e.Int(100001).a.Conv(vmasm::I, vmasm::V);
             e.Write(-1, "mark");
             // mark still holds the id after the instance is gone, so the read goes through an id
             // that was once good.
             e.With(100001, [](CEntry& o) { o.Num(7).Write(-1, "hp").Call("instance_destroy", 0).Pop(); });
             through(e, scope, "hp");
         },
         {}, "not set before reading it."},
        {"noone", [&](CEntry& e, int32_t scope) { e.Num(-4).Write(-1, "mark"); through(e, scope, "hp"); }, {},
         "not set before reading it."},
        {"a variable the instance never set",
         [&](CEntry& e, int32_t scope) { e.Int(100001).a.Conv(vmasm::I, vmasm::V);
             e.Write(-1, "mark"); through(e, scope, "never"); }, {},
         "not set before reading it."},
    });
}

// Built-ins whose getter reads one field are read in place on an instance;
// setters with side effects (speed and direction set hspeed and vspeed)
// must show through both the in-place and the general read.
TEST(BytecodeVariables, BuiltinsReadInPlaceAgreeWithTheGeneralForms)
{
    RunRows({
        {"motion set through speed and direction, read as its four views",
         [](CGame& g) {
             g.main.With(100002, [](CEntry& e) {
                 // Direction 90 points up and y grows downwards, so speed 4 gives hspeed 0 and
                 // vspeed -4.
                 e.Num(4).Write(-1, "speed").Num(90).Write(-1, "direction");
                 for (const char* v : {"speed", "direction", "hspeed", "vspeed"}) e.Read(-1, v).Print().Read(-6, v).Print();
                 // Setting hspeed to 3 beside vspeed -4 changes the speed to 5, the root of 9 +
                 // 16, and leaves vspeed alone. Both are read again in both ways.
                 e.Num(3).Write(-1, "hspeed");
                 for (const char* v : {"speed", "vspeed"}) e.Read(-1, v).Print().Read(-6, v).Print();
             });
         },
         {"4", "4", "90", "90", "0", "0", "-4", "-4", "5", "5", "-4", "-4"}, ""},
        {"image_xscale and x of another instance through its id",
         [](CGame& g) {
             g.main.With(100001, [](CEntry& e) { e.Num(2).Write(-1, "image_xscale").Num(17).Write(-1, "x"); });
             g.main.Int(100001).ReadOnStack("image_xscale").Print().Read(100001, "image_xscale").Print();
             g.main.Int(100001).ReadOnStack("x").Print().Read(100001, "x").Print();
         },
         {"2", "2", "17", "17"}, ""},
    });
}

// A with-block over an object visits the instances live at its start: the
// targets it collected before are not used once an instance was made,
// destroyed or deactivated since.
TEST(BytecodeVariables, WithBlocksOverAnObjectSeeItsInstancesAsTheyAre)
{
    // Sets the counter to 0 first, so each call gives the number of instances visited now and not
    // a running sum.
    const auto countA = [](CEntry& e) {
        e.Num(0).Write(-5, "g_count");
        e.With(0, CountUp);
        e.Read(-5, "g_count").Print();
    };
    RunRows({
        {"made, destroyed, deactivated and activated again",
         [&](CGame& g) {
             countA(g.main);
             // Nothing happens between these two calls, so the second may use the targets
             // collected by the first. The later calls each follow a change and must not.
             countA(g.main);
             // The last value pushed is the first argument, so this makes an instance of object 0
             // at 10, 10 with depth 0. It raises the expected count from 2 to 3.
             g.main.Num(0).Num(0).Num(10).Num(10).Call("instance_create_depth", 4).Pop();
             countA(g.main);
             g.main.With(100002, [](CEntry& e) { e.Call("instance_destroy", 0).Pop(); });
             countA(g.main);
             // An instance id as argument deactivates that one instance, unlike an object index.
             // The count goes from 2 to 1 and returns to 2 once it is activated.
             g.main.Int(100001).a.Conv(vmasm::I, vmasm::V);
             g.main.Call("instance_deactivate_object", 1).Pop();
             countA(g.main);
             g.main.Int(100001).a.Conv(vmasm::I, vmasm::V);
             g.main.Call("instance_activate_object", 1).Pop();
             countA(g.main);
         },
         {"2", "2", "3", "2", "1", "2"}, ""},
    });
}

// The swap form of pop counts string entries at the bytecode's 4 bytes.
TEST(BytecodeVariables, PopSwapFormMovesStringAndValueEntries)
{
    const uint32_t swapString = vmasm::Asm::Make(0x45, vmasm::E, vmasm::S, 1);  // one string entry
    const uint32_t rotateValue = vmasm::Asm::Make(0x45, vmasm::E, vmasm::V, 2);  // below a string and an int
    RunRows({
        {"two strings swap",
         [&](CGame& g) {
             // Both texts stay string entries until after the swap, since the instruction is
             // written for that type. "below" is then on top and is printed first.
             g.main.Str("below").Str("top").a.Word(swapString);
             g.main.a.Conv(vmasm::S, vmasm::V);
             g.main.Print().a.Conv(vmasm::S, vmasm::V);
             g.main.Print();
         },
         {"below", "top"}, ""},
        {"a value moves under a string and an integer",
         [&](CGame& g) {
             // The value 9 is pushed last and moved under the other two entries, which leaves,
             // from the top, "text", 4 and 9. The string and the integer are converted as they
             // come to the top; 9 is a value already and is printed as it is.
             g.main.Int(4).Str("text").Num(9).a.Word(rotateValue);
             g.main.a.Conv(vmasm::S, vmasm::V);
             g.main.Print().a.Conv(vmasm::I, vmasm::V);
             g.main.Print().Print();
         },
         {"text", "4", "9"}, ""},
    });
}

// A script that calls itself without end stops with a runtime error at the
// call-depth bound, not with a crash.
TEST(BytecodeVariables, RunawayRecursionStopsAtTheCallDepthBound)
{
    RunRows({
        {"a script calling itself",
         [](CGame& g) {
             // The return after the call isn't reached, so the calls pile up until the bound stops
             // them.
             g.Script("scr_deep", 0).Call("scr_deep", 0).a.Ret(vmasm::V);
             g.main.Call("scr_deep", 0).Print();
         },
         {}, "Script calls nested too deeply (more than 100000 calls)"},
    });
}

// A script call runs its callee from the first instruction on as the loop
// would: a callee failing there is the code the error names, a callee that
// starts with a call of its own goes down every level and back, and a local
// string pushed straight before its return comes back whole each time.
TEST(BytecodeVariables, CalleesRunFromTheirFirstInstruction)
{
    RunRows({
        {"a callee failing at its first instruction",
         [](CGame& g) {
             // The read of the unset global is the script's first instruction. The error must name
             // the script's code entry and not main, which made the call.
             g.Script("scr_unset", 0).Read(-5, "g_never").a.Ret(vmasm::V);
             g.main.Call("scr_unset", 0).Print();
         },
         {}, "at brl_Script_scr_unset"},
        {"callees starting with calls, three levels down",
         [](CGame& g) {
             // Calls are linked by name when the archive is written, so a script may call one that
             // is added after it.
             g.Script("scr_top", 1).Arg(0).Call("scr_mid", 1).a.Ret(vmasm::V);
             g.Script("scr_mid", 1).Arg(0).Call("scr_low", 1).Num(1).Add().a.Ret(vmasm::V);
             g.Script("scr_low", 1).Arg(0).Arg(0).Add().a.Ret(vmasm::V);
             // scr_low doubles its argument and scr_mid adds 1: 20 gives 41 by way of scr_top, and
             // 3 gives 7 directly.
             g.main.Num(20).Call("scr_top", 1).Print().Num(3).Call("scr_mid", 1).Print();
         },
         {"41", "7"}, ""},
        {"a local string returned by its push's step, three times",
         [](CGame& g) {
             CEntry& f = g.Script("scr_text", 0);
             // Script sets up entries without locals, and t has slot 1, so two are needed here.
             f.locals = kLocals;
             f.Str("ab").a.Conv(vmasm::S, vmasm::V);
             f.Write(-7, "t").Read(-7, "t").a.Ret(vmasm::V);
             // Called three times, so that a string released too early or handed over instead of
             // copied would show in a later round.
             for (int i = 0; i < 3; ++i) g.main.Call("scr_text", 0).Print();
         },
         {"ab", "ab", "ab"}, ""},
    });
}

// Code that nests on the machine's stack (an event run from inside a
// builtin) is bounded too: the run stops with an error, not a crash.
TEST(BytecodeVariables, RunawayCreateEventsStopWithAnError)
{
    RunRows({
        {"a Create event that creates its own object",
         [](CGame& g) {
             // The code runs for an instance of obj_a and makes another one, 0 being obj_a's
             // index, whose Create event does the same again. Events nest inside the built-in call
             // this way, and not as script calls.
             g.CreateEventOfA().Num(0).Num(0).Num(0).Num(0).Call("instance_create_depth", 4).Pop();
             g.main.Num(1).Print();
         },
         {}, "PerformEvent recursion depth failure"},
    });
}

// An archive of the older layout names its variables without counts or
// slots: the global object still holds every global the bytecode stores.
TEST(BytecodeVariables, OlderArchivesWithoutVariableCountsKeepGlobals)
{
    RunRows({
        {"globals and instance variables stored and read back",
         [](CGame& g) {
             g.older = true;
             // The older opcodes have neither push.i nor popz: numbers take
             // an operand, and results go to a variable.
             CEntry& m = g.main;
             // PushInt writes a 4-byte operand even for small numbers. Num and Int would use the
             // short push, which OlderOpcodes refuses with an exception.
             auto num = [&](int32_t v) { m.a.PushInt(v).Conv(vmasm::I, vmasm::V); };
             // The call's result is stored in mark in place of a pop, so this game can't use mark
             // for anything else.
             auto print = [&] { m.Call("show_debug_message", 1).Write(-1, "mark"); };
             num(12);
             m.Write(-5, "g_total").Read(-5, "g_total");
             print();
             num(5);
             // The value 5 is on the stack already and the index comes on top of it, as an integer
             // without conversion.
             m.a.PushInt(2);
             m.WriteAt(-5, "g_list").a.PushInt(2);
             m.ReadAt(-5, "g_list");
             print();
             num(7);
             m.Write(-1, "hp").Read(-1, "hp");
             print();
             m.Read(-5, "g_total");
             num(30);
             // Adds the first global, 12, and 30 and keeps the 42 in another global. The 12 was
             // stored at the start, so this also shows that the stores in between left it alone.
             m.Add().Write(-5, "g_fromScript").Read(-5, "g_fromScript");
             print();
         },
         {"12", "5", "7", "42"}, ""},
    });
}

}  // namespace BytecodeVariables_e2e_test
