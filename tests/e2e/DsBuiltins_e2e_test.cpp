// The ds_* builtins as a game meets them: a written game creates each kind
// of structure, calls its builtins with ordinary, edge and wrong arguments
// (ids that name nothing, a text where a number belongs) and prints every
// answer between two marks; the whole print is compared.
#include "e2e/BuiltinCalls.h"
#include "e2e/GameRun.h"

#include <functional>
#include <map>
#include <regex>
#include <variant>

#include "Code/VMAssembler.h"
#include "archive/ArchiveChunks.h"
#include "archive/ArchiveRooms.h"

namespace DsBuiltins_e2e_test {

using namespace archive;

namespace {

// A number or a text argument.
struct Arg {
    // The alternative held here decides how the argument reaches the game: a number is written
    // into the bytecode itself, a text goes in as a string-table index that is filled in later.
    std::variant<double, std::string> value;
    // Both constructors are implicit, so a braced list such as {0, 1, std::string("two"), 3}
    // becomes a list of arguments, each int turning into a double on the way. A bare "two" would
    // need two user-defined conversions in a row and would not compile, which is why the tests
    // spell out std::string.
    Arg(double d) : value(d) {}
    Arg(std::string s) : value(std::move(s)) {}
};
// Printed searches the output for this same number as the text "424242", so the two have to change
// together.
constexpr double kMark = 424242;

// Calls of builtins with real or text arguments, each answer printed; texts
// are patched to their string-table index once the archive is built.
struct CPrintedCalls {
    // The code of one script, holding the calls of one test in the order they were added.
    vmasm::Asm a;
    // Each distinct builtin once, in order of first use. A name's position is the id stored in its
    // call instructions and also its place in the function list that Write makes, so the order
    // must not change once a call is emitted.
    std::vector<std::string> names;
    // For each builtin, the offsets of its call instructions within the code; Write turns them
    // into the function's references.
    std::map<std::string, std::vector<int32_t>> sites;
    // One entry for each pushed text: the offset of its index operand and the text. A text pushed
    // twice has two entries, because each operand is patched on its own.
    std::vector<std::pair<int32_t, std::string>> texts;

    // Emits a call by name and records where it stands. The arguments must already be on the
    // stack, and argc must match their number.
    void Site(const std::string& name, uint16_t argc)
    {
        // Has to run before sites[name] below: operator[] creates the key, after which count()
        // would no longer be zero, the name would stay out of the list and the search for its id
        // would run past the end.
        if (!sites.count(name)) names.push_back(name);
        // Taken before the call is emitted, so the offset is that of the call instruction and not
        // of what follows it.
        sites[name].push_back(a.Here());
        // The search ends because the name is in the list by now. In the stack test the opening
        // mark makes "real" id 0 and "show_debug_message" id 1, so "ds_stack_create" gets id 2.
        int32_t id = 0;
        while (names[size_t(id)] != name) ++id;
        a.Call(id, argc);
    }
    // Leaves one value of the variable type on the stack whichever kind the argument is, so a
    // builtin can be handed a text where it expects a number.
    void Push(const Arg& arg)
    {
        // get_if gives null when the argument holds a text, and that picks the other branch.
        if (const double* d = std::get_if<double>(&arg.value)) {
            a.PushD(*d).Conv(vmasm::D, vmasm::V);
        } else {
            // The 0 holds the place of an index that is not known until the archive is built.
            a.PushS(0);
            // The position is now just behind the push, whose last four bytes are the index
            // operand, so four back is the place to patch. This has to come before the conversion
            // below, which moves the position on.
            texts.push_back({a.Here() - 4, std::get<std::string>(arg.value)});
            a.Conv(vmasm::S, vmasm::V);
        }
    }
    // Adds one builtin call and the printing of its answer. The stack is as deep afterwards as
    // before, so calls can be chained in any number.
    CPrintedCalls& Call(const std::string& name, std::vector<Arg> args)
    {
        // Pushed from last to first, so that the first argument ends on top of the stack. For {0,
        // 1, "two", 3} the 3 goes first and the id 0 last.
        for (auto it = args.rbegin(); it != args.rend(); ++it) Push(*it);
        // The count is taken from the list as given, with no check against what the builtin
        // declares; that lets a test call ds_stack_push with an id and no value.
        Site(name, uint16_t(args.size()));
        // The answer is still on the stack and serves as the one argument of the print. It is not
        // converted first, so an undefined answer prints as undefined.
        Site("show_debug_message", 1);
        // Drops what show_debug_message itself returns; without this each call would leave a value
        // behind on the stack.
        a.Popz(vmasm::V);
        return *this;
    }
    // real returns the number it is given, so the mark is printed by the same path as the answers.
    CPrintedCalls& Mark() { return Call("real", {kMark}); }

    // Turns the collected calls into a game with one room. The code goes in first because the
    // function references need its start, and the texts are patched last because their indices
    // need the finished string table.
    CArchiveWriter Write()
    {
        HeaderDesc h;
        h.majorVersion = 2;
        // Room 0, the one written below, is the whole room order, so the game starts in it.
        h.roomOrder = {0};
        CArchiveWriter w = MinimalArchive(h);
        // The archive gets a single code entry. Its label, starts[0], is the base to which the
        // offsets in sites and texts are added.
        std::vector<Label> starts = WriteCode(w, {CodeDesc{.name = "brl_RoomCC_first_Create", .bytecode = a.words}}, true);
        std::vector<FunctionDesc> functions;
        // Walks names and not sites, since a std::map is sorted by name and its order would not
        // match the ids already stored in the call instructions.
        for (const std::string& name : names) {
            FunctionDesc f{name, {}};
            // The offset within the code becomes a place in the archive, one reference for each
            // call of this builtin.
            for (int32_t at : sites[name]) f.references.push_back(starts[0] + at);
            functions.push_back(f);
        }
        WriteFunctions(w, functions, true);
        // The creation code is index 0, the one code entry written above, so the calls run when
        // the room is created.
        WriteRooms(w, {RoomDesc{.name = "first", .creationCode = 0, .format = 2}});
        // The texts have to be known to the writer before Build, or the lookup of their indices
        // below would have nothing to find.
        for (auto& [at, text] : texts) w.AddString(text);
        w.Build();
        // Runs after Build, when StringIndex can answer for the texts added above.
        for (auto& [at, text] : texts) {
            // The same base and offset arithmetic as for the function references, here leading to
            // the operand of a push.
            const Label l = starts[0] + at;
            // The label hands out its chunk as const, yet the patch has to write into it. Four
            // bytes replace four bytes, so no offset or size in the built archive shifts.
            const_cast<CChunk*>(l.chunk)->PatchU32(l.position + l.offset, uint32_t(w.StringIndex(text)));
        }
        return w;
    }
};

// The output between the two marks; after the first to the end where the
// run ended before the second.
std::string Printed(const std::string& output)
{
    // A runtime error's report in one line: its message.
    static const std::regex report("ERROR!!! :: #+\nERROR in\n[^]*?\n\n\n([^\n]*)\nat [^\n]*\n#+\n-+\n\n");
    // Each report of many lines shrinks to "ERROR: " and the message between the blank lines and
    // the "at" line, so the expected texts do not depend on the script position in the report. The
    // answer of the failing call follows on the next line, because the run goes on after a report.
    return std::regex_replace(BetweenMarks(output, "424242"), report, "ERROR: $1\n");
}

// Builds a game from the calls added by the callback, runs it and returns what was printed between
// the marks. Each test has a run of its own, so ids start at 0 in each of them and no structure
// carries over.
std::string RunCalls(const std::function<void(CPrintedCalls&)>& calls)
{
    CPrintedCalls k;
    // This mark cuts off what the runner prints before the first call, and the one after the
    // callback cuts off what comes later.
    k.Mark();
    calls(k);
    k.Mark();
    CGameRun run;
    const CGameRun::Result r = run.Run(k.Write(), 30);
    return Printed(r.output);
}

} // namespace

// Stacks and queues go through the same steps with ids counted separately for each kind, so both
// start at 0. Ids 0 and 1 are created; 9, 7 and -1 never are.
TEST(DsBuiltinsRun, StacksQueuesAndCommonBuiltins)
{
    const std::string printed = RunCalls([](CPrintedCalls& k) {
        k.Call("ds_stack_create", {});
        k.Call("ds_stack_create", {});
        // One call pushes three values, the last of which ends on top: the top is then 3, and
        // popping it leaves two.
        k.Call("ds_stack_push", {0, 1, std::string("two"), 3});
        k.Call("ds_stack_size", {0});
        k.Call("ds_stack_empty", {0});
        k.Call("ds_stack_top", {0});
        k.Call("ds_stack_pop", {0});
        // The destination comes first: stack 1 receives the two values left in stack 0.
        k.Call("ds_stack_copy", {1, 0});
        k.Call("ds_stack_size", {1});
        k.Call("ds_stack_write", {0});
        // A text that is no written stack answers 0 and leaves the contents alone; the size asked
        // next is still 2.
        k.Call("ds_stack_read", {1, std::string("garbage")});
        k.Call("ds_stack_size", {1});
        k.Call("ds_stack_clear", {0});
        // On a stack that exists but is empty, pop and top answer undefined without a report. With
        // the unknown id 9 the report comes first and then the answer.
        k.Call("ds_stack_pop", {0});
        k.Call("ds_stack_top", {0});
        k.Call("ds_stack_empty", {0});
        k.Call("ds_stack_size", {9});
        k.Call("ds_stack_pop", {9});
        k.Call("ds_stack_push", {9, 1});
        // A push without values draws the same report as an unknown id, although stack 0 exists.
        // The matching ds_queue_enqueue call below answers 0 with no report.
        k.Call("ds_stack_push", {0});
        k.Call("ds_stack_write", {9});
        // A text in place of an id is not reported and acts as id 0. The answer 0 is the size of
        // the cleared stack 0; the list test shows the same with a size of 7.
        k.Call("ds_stack_size", {std::string("zero")});
        // The second argument names the kind of structure: 3 finds stack 0, while an unknown id or
        // an unknown kind answers 0 without a report.
        k.Call("ds_exists", {0, 3});
        k.Call("ds_exists", {7, 3});
        k.Call("ds_exists", {0, 99});
        k.Call("ds_stack_destroy", {1});
        // Destroying a stack a second time is reported, as it is for queues, priority queues and
        // grids; maps and lists answer the second destroy with a plain 0.
        k.Call("ds_stack_destroy", {1});
        k.Call("ds_exists", {1, 3});
        k.Call("ds_set_precision", {0.5});
        k.Call("ds_set_precision", {std::string("x")});

        k.Call("ds_queue_create", {});
        k.Call("ds_queue_create", {});
        k.Call("ds_queue_enqueue", {0, 10, std::string("b"), 30});
        k.Call("ds_queue_size", {0});
        k.Call("ds_queue_empty", {0});
        k.Call("ds_queue_head", {0});
        // Unlike a stack, the queue gives back its oldest value: head is 10, tail is 30, and the
        // dequeue below returns 10.
        k.Call("ds_queue_tail", {0});
        k.Call("ds_queue_dequeue", {0});
        k.Call("ds_queue_copy", {1, 0});
        k.Call("ds_queue_size", {1});
        k.Call("ds_queue_write", {0});
        k.Call("ds_queue_read", {1, std::string("nonsense")});
        k.Call("ds_queue_clear", {0});
        k.Call("ds_queue_dequeue", {0});
        k.Call("ds_queue_head", {0});
        k.Call("ds_queue_tail", {0});
        k.Call("ds_queue_empty", {0});
        k.Call("ds_queue_size", {9});
        k.Call("ds_queue_head", {9});
        k.Call("ds_queue_enqueue", {9, 1});
        k.Call("ds_queue_enqueue", {0});
        k.Call("ds_queue_write", {-1});
        k.Call("ds_queue_destroy", {1});
        k.Call("ds_queue_destroy", {1});
        k.Call("ds_exists", {1, 4});
    });
    // The print is compared as one string, so calls and lines must stay in step: a call added in
    // the middle needs its answer at the same place here. A reported call takes two lines, the
    // message and then the answer.
    EXPECT_EQ(printed,
              "0\n1\n0\n3\n0\n3\n3\n0\n2\n660000000200000000000000000000000000F03F010000000300000074776F\n0\n2\n0\n"
              "undefined\nundefined\n1\nERROR: Data structure with index does not exist.\n0\n"
              "ERROR: Data structure with index does not exist.\nundefined\n"
              "ERROR: Data structure with index does not exist.\n0\n"
              "ERROR: Data structure with index does not exist.\n0\n"
              "ERROR: Data structure with index does not exist.\n0\n0\n1\n0\n0\n0\n"
              "ERROR: Data structure with index does not exist.\n0\n0\n0\n0\n0\n1\n0\n3\n0\n10\n30\n10\n0\n2\n"
              "CA000000030000000100000010000000000000000000000000002440010000000100000062000000000000000000003E40000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000\n"
              "0\n0\nundefined\nundefined\nundefined\n1\nERROR: Data structure with index does not exist.\n0\n"
              "ERROR: Data structure with index does not exist.\nundefined\n"
              "ERROR: Data structure with index does not exist.\n0\n0\n"
              "ERROR: Data structure with index does not exist.\n0\n0\n"
              "ERROR: Data structure with index does not exist.\n0\n0\n");
}

// Values of mixed types sit in one queue and are ordered by priority alone: "low" at 1, the number
// 5 at 5 and "high" at 9.
TEST(DsBuiltinsRun, PriorityQueues)
{
    const std::string printed = RunCalls([](CPrintedCalls& k) {
        k.Call("ds_priority_create", {});
        k.Call("ds_priority_create", {});
        k.Call("ds_priority_add", {0, std::string("low"), 1});
        k.Call("ds_priority_add", {0, std::string("high"), 9});
        k.Call("ds_priority_add", {0, 5, 5});
        k.Call("ds_priority_size", {0});
        k.Call("ds_priority_empty", {0});
        k.Call("ds_priority_find_min", {0});
        k.Call("ds_priority_find_max", {0});
        k.Call("ds_priority_find_priority", {0, 5});
        // A value that is not in the queue has the priority undefined, which keeps it apart from a
        // real priority of 0.
        k.Call("ds_priority_find_priority", {0, 77});
        // Raises the value 5 from priority 5 to 20, past the 9 of "high", so the maximum asked
        // next changes from "high" to 5.
        k.Call("ds_priority_change_priority", {0, 5, 20});
        k.Call("ds_priority_find_max", {0});
        k.Call("ds_priority_copy", {1, 0});
        k.Call("ds_priority_size", {1});
        k.Call("ds_priority_write", {0});
        k.Call("ds_priority_read", {1, std::string("bad")});
        k.Call("ds_priority_delete_max", {0});
        k.Call("ds_priority_delete_min", {0});
        // After the maximum 5 and the minimum "low" are gone, "high" is the last value left, and
        // removing it by value empties the queue.
        k.Call("ds_priority_delete_value", {0, std::string("high")});
        k.Call("ds_priority_size", {0});
        // On the empty queue both deletes answer 0, while find_min below answers undefined.
        k.Call("ds_priority_delete_min", {0});
        k.Call("ds_priority_delete_max", {0});
        k.Call("ds_priority_find_min", {0});
        k.Call("ds_priority_clear", {1});
        k.Call("ds_priority_empty", {1});
        k.Call("ds_priority_size", {9});
        k.Call("ds_priority_find_max", {9});
        k.Call("ds_priority_delete_min", {9});
        k.Call("ds_priority_add", {9, 1, 1});
        k.Call("ds_priority_find_priority", {9, 1});
        k.Call("ds_priority_add", {0, 1, std::string("p")});
        k.Call("ds_priority_destroy", {1});
        k.Call("ds_priority_destroy", {1});
        k.Call("ds_exists", {1, 6});
    });
    EXPECT_EQ(printed,
              "0\n1\n0\n0\n0\n3\n0\nlow\nhigh\n5\nundefined\n0\n5\n0\n3\n"
              "F60100000300000000000000000000000000F03F00000000000000000000224000000000000000000000344001000000030000006C6F77010000000400000068696768000000000000000000001440\n"
              "0\n5\nlow\n0\n0\n0\n0\nundefined\n0\n1\nERROR: Data structure with index does not exist.\n0\n"
              "ERROR: Data structure with index does not exist.\nundefined\n"
              "ERROR: Data structure with index does not exist.\n0\n"
              "ERROR: Data structure with index does not exist.\n0\n"
              "ERROR: Data structure with index does not exist.\nundefined\n0\n0\n"
              "ERROR: Data structure with index does not exist.\n0\n0\n");
}

// Covers adding, setting and replacing, nested maps and lists, walks over an empty map and a map
// with one key, and wrong ids.
TEST(DsBuiltinsRun, Maps)
{
    const std::string printed = RunCalls([](CPrintedCalls& k) {
        k.Call("ds_map_create", {});
        k.Call("ds_map_create", {});
        k.Call("ds_map_create", {64});
        k.Call("ds_map_add", {0, std::string("a"), 1});
        // A second add under an existing key answers 0 and changes nothing: the value found later
        // is still 1.
        k.Call("ds_map_add", {0, std::string("a"), 2});
        k.Call("ds_map_add", {0, 7, std::string("seven")});
        k.Call("ds_map_set", {0, std::string("b"), 3});
        // set_pre answers the new value, 4. set_post answers the one it replaced, so setting 5
        // over it gives 4 again; for the new key "d" there is no old value and the answer is the 6
        // just set.
        k.Call("ds_map_set_pre", {0, std::string("c"), 4});
        k.Call("ds_map_set_post", {0, std::string("c"), 5});
        k.Call("ds_map_set_post", {0, std::string("d"), 6});
        k.Call("ds_map_size", {0});
        k.Call("ds_map_empty", {0});
        k.Call("ds_map_empty", {2});
        k.Call("ds_map_find_value", {0, std::string("a")});
        k.Call("ds_map_find_value", {0, 7});
        k.Call("ds_map_find_value", {0, std::string("none")});
        k.Call("ds_map_exists", {0, std::string("b")});
        k.Call("ds_map_exists", {0, std::string("z")});
        k.Call("ds_map_replace", {0, std::string("b"), 30});
        // Replacing a missing key answers 0 but still adds it. The size after the delete of "e" is
        // therefore 5 again: "a", 7, "b", "c" and "d".
        k.Call("ds_map_replace", {0, std::string("e"), 40});
        k.Call("ds_map_find_value", {0, std::string("b")});
        k.Call("ds_map_delete", {0, std::string("e")});
        k.Call("ds_map_delete", {0, std::string("none")});
        k.Call("ds_map_size", {0});
        k.Call("ds_map_copy", {1, 0});
        k.Call("ds_map_size", {1});
        k.Call("ds_map_add_map", {0, std::string("m"), 2});
        // A nested map or list must exist: 55 and the list ids below are refused with a message
        // and answer 0, and none of these calls leaves a key behind.
        k.Call("ds_map_add_map", {0, std::string("m2"), 55});
        // A map cannot be nested in itself. The key "m" keeps its earlier value until the next
        // call puts map 1 there.
        k.Call("ds_map_replace_map", {0, std::string("m"), 0});
        k.Call("ds_map_replace_map", {0, std::string("m"), 1});
        k.Call("ds_map_add_list", {0, std::string("l"), 3});
        k.Call("ds_map_replace_list", {0, std::string("l"), 8});
        k.Call("ds_map_find_value", {0, std::string("m")});
        // Map 2 is still empty, so both ends and both neighbours are undefined, with no report.
        // Once it holds one key, that key is first and last and has no neighbours.
        k.Call("ds_map_find_first", {2});
        k.Call("ds_map_find_last", {2});
        k.Call("ds_map_find_next", {2, std::string("x")});
        k.Call("ds_map_find_previous", {2, std::string("x")});
        k.Call("ds_map_set", {2, std::string("only"), 1});
        k.Call("ds_map_find_first", {2});
        k.Call("ds_map_find_last", {2});
        k.Call("ds_map_find_next", {2, std::string("only")});
        k.Call("ds_map_find_previous", {2, std::string("only")});
        k.Call("ds_map_write", {2});
        k.Call("ds_map_read", {1, std::string("not a map")});
        k.Call("ds_map_clear", {1});
        k.Call("ds_map_size", {1});
        k.Call("ds_map_size", {9});
        k.Call("ds_map_find_value", {9, 1});
        k.Call("ds_map_find_first", {9});
        k.Call("ds_map_find_next", {9, 1});
        k.Call("ds_map_add", {9, 1, 1});
        // Even with an unknown id, set_pre answers the value it was given, here 8, after the
        // report.
        k.Call("ds_map_set_pre", {9, 1, 8});
        k.Call("ds_map_replace", {9, 1, 1});
        k.Call("ds_map_exists", {9, 1});
        k.Call("ds_map_write", {9});
        k.Call("ds_map_read", {9, std::string("")});
        k.Call("ds_map_copy", {0, 9});
        // The text acts as id 0, and the answer 6 is the five plain keys and "m". The copy from
        // the unknown map 9 just before has not emptied map 0.
        k.Call("ds_map_size", {std::string("zero")});
        k.Call("ds_map_read", {2, 5});
        k.Call("ds_map_destroy", {1});
        // Map 1 is already gone, yet this answers 0 without a report; id 99, which was never given
        // out, is reported.
        k.Call("ds_map_destroy", {1});
        k.Call("ds_map_destroy", {99});
        k.Call("ds_exists", {1, 1});
        k.Call("ds_exists", {0, 1});
    });
    EXPECT_EQ(printed,
              "0\n1\n2\n1\n0\n1\n0\n4\n4\n6\n5\n0\n1\n1\nseven\nundefined\n1\n0\n1\n0\n30\n0\n0\n5\n0\n5\n1\n"
              "ERROR: Invalid map index for value\n0\nERROR: Unable to use same map for replace\n0\n1\n"
              "ERROR: Invalid list index for value\n0\nERROR: Invalid list index for value\n0\n1\nundefined\n"
              "undefined\nundefined\nundefined\n0\nonly\nonly\nundefined\nundefined\n"
              "920100000100000001000000040000006F6E6C7900000000000000000000F03F\n0\n0\n0\n"
              "ERROR: Data structure with index does not exist.\n0\n"
              "ERROR: Data structure with index does not exist.\nundefined\n"
              "ERROR: Data structure with index does not exist.\nundefined\n"
              "ERROR: Data structure with index does not exist.\nundefined\n"
              "ERROR: Data structure with index does not exist.\n0\n"
              "ERROR: Data structure with index does not exist.\n8\n"
              "ERROR: Data structure with index does not exist.\n0\n"
              "ERROR: Data structure with index does not exist.\n0\n"
              "ERROR: Data structure with index does not exist.\n0\n"
              "ERROR: Data structure with index does not exist.\n0\n"
              "ERROR: Data structure with index does not exist.\n0\n6\n0\n0\n0\n"
              "ERROR: Data structure with index does not exist.\n0\n0\n1\n");
}

// Number keys as games use them, through the calls the VM answers from its
// stack (find, exists, add, set, replace, size with their declared counts):
// whole, fractional, negative and huge keys, a replace that adds, a value
// replaced by a string, a nested map found without its mark, and the order
// a walk and the written text show.
TEST(DsBuiltinsRun, MapsWithNumberKeys)
{
    const std::string printed = RunCalls([](CPrintedCalls& k) {
        k.Call("ds_map_create", {});
        // Map 1 stays empty and is there so that a nested map can be added under key 21 later.
        k.Call("ds_map_create", {});
        for (double key : {0.0, 3.0, 6.0, -9.0, 2.5, 4e9, 1e300})
            k.Call("ds_map_add", {0, key, key * 2});
        k.Call("ds_map_add", {0, 3, 99});
        // Differs from the key 3 by 1e-10 and counts as a new key, so the add answers 1 where the
        // one before answered 0. The find with 2.50000000001 likewise misses the key 2.5.
        k.Call("ds_map_add", {0, 3.0000000001, 99});
        k.Call("ds_map_find_value", {0, 3});
        k.Call("ds_map_find_value", {0, 2.5});
        k.Call("ds_map_find_value", {0, 2.50000000001});
        k.Call("ds_map_find_value", {0, 4e9});
        k.Call("ds_map_find_value", {0, -9});
        k.Call("ds_map_find_value", {0, 1});
        k.Call("ds_map_exists", {0, 6});
        k.Call("ds_map_exists", {0, 7});
        k.Call("ds_map_replace", {0, 6, std::string("six")});
        // The key 12 is missing, so the answer is 0 and the pair is added. With 15, 21 and the key
        // just above 3 it brings the seven first keys to 11.
        k.Call("ds_map_replace", {0, 12, 24});
        k.Call("ds_map_set", {0, 0, 0.5});
        k.Call("ds_map_set", {0, 15, 30});
        k.Call("ds_map_add_map", {0, 21, 1});
        k.Call("ds_map_find_value", {0, 6});
        k.Call("ds_map_find_value", {0, 0});
        k.Call("ds_map_find_value", {0, 21});
        k.Call("ds_map_size", {0});
        // The walk follows neither the order of adding nor the size of the keys: it starts at 2.5,
        // goes on to -9, has 1e300 after 0 and ends at 21.
        k.Call("ds_map_find_first", {0});
        k.Call("ds_map_find_next", {0, 0});
        k.Call("ds_map_find_next", {0, 2.5});
        k.Call("ds_map_find_last", {0});
        // Gives two lines: a message about the value marked as a map, then the written text.
        k.Call("ds_map_write", {0});
        k.Call("ds_map_destroy", {0});
        k.Call("ds_map_find_value", {0, 3});
        k.Call("ds_map_exists", {0, 3});
        k.Call("ds_map_replace", {0, 3, 1});
        k.Call("ds_map_size", {0});
        k.Call("ds_map_find_value", {-1, 3});
        // The id 0.5 is asked after map 0 has been destroyed and is reported like any unknown id.
        k.Call("ds_map_find_value", {0.5, 3});
    });
    EXPECT_EQ(printed,
              "0\n1\n1\n1\n1\n1\n1\n1\n1\n0\n1\n6\n5\nundefined\n8000000000\n-18\nundefined\n1\n0\n1\n0\n0\n0\n"
              "1\nsix\n0.50\n1\n11\n2.50\n"
              "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080447864043704443832883878176942523235360430575644792184786706982848387200926575803737830233794788090059368953234970799945081119038967640880074652742780142494579258788820056842838115669472196386865459400540160.00\n"
              "-9\n21\nAttempting to WriteValue for unsupported type -2147483648\n"
              "920100000B0000000000000000000000000004400000000000000000000014400000000000000000000022C00000000000000000000032C0000000000000000000000840000000000000000000001840000000009C6F030000000840000000000000000000C05840000000000000000065CDED41000000000000000065CDFD41000000000000000000002E40000000000000000000003E40000000000000000000001840010000000300000073697800000000000000000000000000000000000000000000E03F000000009C7500883CE4377E000000009C7500883CE4477E00000000000000000000284000000000000000000000384000000000000000000000354000000080\n"
              "0\nERROR: Data structure with index does not exist.\nundefined\n"
              "ERROR: Data structure with index does not exist.\n0\n"
              "ERROR: Data structure with index does not exist.\n0\n"
              "ERROR: Data structure with index does not exist.\n0\n"
              "ERROR: Data structure with index does not exist.\nundefined\n"
              "ERROR: Data structure with index does not exist.\nundefined\n");
}

// A map used as an array, as games fill one: whole-number keys out of order,
// a string key among them, keys added after it, finds, a replace by a
// string, a list marked under a whole key, walks from keys in the middle,
// a delete and an add again, the written text, a copy, and the map
// destroyed with its list. The expected print is the runner's from before
// the map held such keys without nodes.
TEST(DsBuiltinsRun, MapsUsedAsArrays)
{
    const std::string printed = RunCalls([](CPrintedCalls& k) {
        k.Call("ds_map_create", {});
        k.Call("ds_map_create", {});
        k.Call("ds_list_create", {});
        // List 1 is never put into the map; it is there to show that destroying the map takes the
        // marked list and no other.
        k.Call("ds_list_create", {});
        for (double key : {5, 3, 9, 0, 1, 2, 4, 6, 7, 8, 16, 17, 40})
            k.Call("ds_map_add", {0, key, key * 10});
        k.Call("ds_map_add", {0, std::string("s"), 1});
        k.Call("ds_map_add", {0, 10, 100});
        k.Call("ds_map_add", {0, 11, 110});
        // The key 5 is already there with 50, so this answers 0 and the old value stays.
        k.Call("ds_map_add", {0, 5, 0});
        k.Call("ds_map_find_value", {0, 9});
        k.Call("ds_map_find_value", {0, 16});
        k.Call("ds_map_find_value", {0, 16.5});
        k.Call("ds_map_exists", {0, 12});
        k.Call("ds_map_replace", {0, 3, std::string("three")});
        k.Call("ds_map_set", {0, 4, 44});
        // Puts list 0 under key 12 and marks it as a list, which ties its life to the map. The
        // size is now 17: thirteen keys from the loop, "s", 10, 11 and 12.
        k.Call("ds_map_add_list", {0, 12, 0});
        k.Call("ds_map_size", {0});
        k.Call("ds_map_find_first", {0});
        k.Call("ds_map_find_next", {0, 5});
        k.Call("ds_map_find_next", {0, 0});
        k.Call("ds_map_find_previous", {0, 11});
        k.Call("ds_map_find_last", {0});
        // Deletes a key and adds it again, to show that the walk and the written text still hold
        // together afterwards.
        k.Call("ds_map_delete", {0, 9});
        k.Call("ds_map_add", {0, 9, 90});
        k.Call("ds_map_find_next", {0, 9});
        k.Call("ds_map_add", {0, 13, 130});
        k.Call("ds_map_find_value", {0, 3});
        k.Call("ds_map_write", {0});
        k.Call("ds_map_copy", {1, 0});
        // Adds to the copy after map 0 was written; the two written texts differ by this one pair
        // and the count.
        k.Call("ds_map_add", {1, 14, 140});
        k.Call("ds_map_find_last", {1});
        k.Call("ds_map_write", {1});
        k.Call("ds_map_destroy", {0});
        // List 0 went with the map that held it as a marked value, so this answers 0, while the
        // separate list 1 below still answers 1.
        k.Call("ds_exists", {0, 2});
        k.Call("ds_exists", {1, 2});
        // The copy outlives its source: 18 copied keys and the added 14 give 19.
        k.Call("ds_map_size", {1});
    });
    EXPECT_EQ(printed,
              "0\n1\n0\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n0\n90\n160\nundefined\n0\n1\n0\n1\n"
              "17\n2\n4\n10\n1\n16\n0\n1\n5\n1\nthree\n"
              "Attempting to WriteValue for unsupported type 1073741824\n"
              "920100001200000000000000000000000000004000000000000000000000344000000000000000000000444000000000"
              "00000000000079400000000000000000000008400100000005000000746872656500000000000000000000F03F000000"
              "000000000000002440000000000000000000002640000000000000000000805B40000000000000000000002240000000"
              "000000000000805640000000000000000000002A40000000000000000000406040000000000000000000001440000000"
              "000000000000004940000000000000000000001040000000000000000000004640000000000000000000001C40000000"
              "000000000000805140000000000000000000001840000000000000000000004E40000000000000000000000000000000"
              "000000000000000000000000000000000000002440000000000000000000005940000000000000000000002040000000"
              "000000000000005440000000000000000000002840000000400000000000000000000031400000000000000000004065"
              "4001000000010000007300000000000000000000F03F000000000000000000003040000000000000000000006440\n"
              "0\n1\n16\nAttempting to WriteValue for unsupported type 1073741824\n"
              "920100001300000000000000000000000000004000000000000000000000344000000000000000000000444000000000"
              "00000000000079400000000000000000000008400100000005000000746872656500000000000000000000F03F000000"
              "000000000000002440000000000000000000002640000000000000000000805B40000000000000000000002240000000"
              "000000000000805640000000000000000000002A40000000000000000000406040000000000000000000001440000000"
              "000000000000004940000000000000000000001040000000000000000000004640000000000000000000001C40000000"
              "000000000000805140000000000000000000001840000000000000000000004E40000000000000000000000000000000"
              "000000000000000000000000000000000000002440000000000000000000005940000000000000000000002040000000"
              "000000000000005440000000000000000000002C40000000000000000000806140000000000000000000002840000000"
              "4000000000000000000000314000000000000000000040654001000000010000007300000000000000000000F03F0000"
              "00000000000000003040000000000000000000006440\n0\n0\n1\n19\n");
}

// List 0 takes the edits and the wrong positions; list 1 serves for copying, sorting and
// shuffling.
TEST(DsBuiltinsRun, Lists)
{
    const std::string printed = RunCalls([](CPrintedCalls& k) {
        k.Call("ds_list_create", {});
        k.Call("ds_list_create", {});
        k.Call("ds_list_add", {0, 3, std::string("one"), 2});
        k.Call("ds_list_size", {0});
        k.Call("ds_list_empty", {0});
        k.Call("ds_list_find_value", {0, 1});
        // Positions past the end and negative ones both answer undefined. A value that is not
        // found has the index -1.
        k.Call("ds_list_find_value", {0, 10});
        k.Call("ds_list_find_value", {0, -1});
        k.Call("ds_list_find_index", {0, 2});
        k.Call("ds_list_find_index", {0, 99});
        k.Call("ds_list_insert", {0, 0, 7});
        // Position 50 lies past the end and does not stretch the list, whereas ds_list_set at 6
        // below does, to the size of 7.
        k.Call("ds_list_insert", {0, 50, 7});
        k.Call("ds_list_replace", {0, 1, 8});
        k.Call("ds_list_replace", {0, 40, 8});
        k.Call("ds_list_delete", {0, 2});
        k.Call("ds_list_delete", {0, 40});
        k.Call("ds_list_set", {0, 6, 9});
        k.Call("ds_list_set_pre", {0, 0, 11});
        // As with maps, the post form answers the value before the change, the 11 set one call
        // earlier.
        k.Call("ds_list_set_post", {0, 0, 12});
        k.Call("ds_list_size", {0});
        k.Call("ds_list_write", {0});
        k.Call("ds_list_copy", {1, 0});
        k.Call("ds_list_size", {1});
        k.Call("ds_list_clear", {1});
        k.Call("ds_list_add", {1, 5, 1, 4});
        // A second argument of 1 sorts upwards, so 5, 1, 4 starts with 1; with 0 it sorts
        // downwards and starts with 5.
        k.Call("ds_list_sort", {1, 1});
        k.Call("ds_list_find_value", {1, 0});
        k.Call("ds_list_sort", {1, 0});
        k.Call("ds_list_find_value", {1, 0});
        k.Call("ds_list_shuffle", {1});
        // The order after a shuffle is random, so the size is what can be compared.
        k.Call("ds_list_size", {1});
        // Marking answers the value at that position, 12 and then 8, and undefined for the
        // position 30 past the end.
        k.Call("ds_list_mark_as_list", {0, 0});
        k.Call("ds_list_mark_as_map", {0, 1});
        k.Call("ds_list_mark_as_map", {0, 30});
        k.Call("ds_list_read", {1, std::string("junk")});
        k.Call("ds_list_size", {9});
        k.Call("ds_list_find_value", {9, 0});
        k.Call("ds_list_add", {9, 1});
        // An add without values is reported although list 0 exists, as with ds_stack_push.
        k.Call("ds_list_add", {0});
        k.Call("ds_list_write", {9});
        k.Call("ds_list_size", {std::string("zero")});
        k.Call("ds_list_destroy", {1});
        k.Call("ds_list_destroy", {1});
        k.Call("ds_exists", {1, 2});
    });
    EXPECT_EQ(printed,
              "0\n1\n0\n3\n0\none\nundefined\nundefined\n2\n-1\n0\n0\n0\n0\n0\n0\n0\n11\n11\n7\n"
              "2E01000007000000000000000000000000002840000000000000000000002040000000000000000000000040000000000000000000000040000000000000000000000000000000000000000000000000000000000000000000002240\n"
              "0\n7\n0\n0\n0\n1\n0\n5\n0\n3\n12\n8\nundefined\n0\n"
              "ERROR: Data structure with index does not exist.\n0\n"
              "ERROR: Data structure with index does not exist.\nundefined\n"
              "ERROR: Data structure with index does not exist.\n0\n"
              "ERROR: Data structure with index does not exist.\n0\n"
              "ERROR: Data structure with index does not exist.\n0\n7\n0\n0\n0\n");
}

// The answers build on one another: each region or disk call works on the cells left by the calls
// before it, so a changed number carries through to later sums and products.
TEST(DsBuiltinsRun, Grids)
{
    const std::string printed = RunCalls([](CPrintedCalls& k) {
        k.Call("ds_grid_create", {3, 2});
        k.Call("ds_grid_create", {2, 2});
        k.Call("ds_grid_width", {0});
        k.Call("ds_grid_height", {0});
        k.Call("ds_grid_set", {0, 1, 1, 5});
        k.Call("ds_grid_set", {0, 2, 0, std::string("x")});
        k.Call("ds_grid_get", {0, 1, 1});
        k.Call("ds_grid_get", {0, 2, 0});
        // A cell outside the 3 by 2 grid answers undefined, and setting one answers 0; neither is
        // reported like an unknown id.
        k.Call("ds_grid_get", {0, 5, 5});
        k.Call("ds_grid_set", {0, 5, 5, 1});
        k.Call("ds_grid_add", {0, 1, 1, 2});
        k.Call("ds_grid_multiply", {0, 1, 1, 3});
        // The cell held 5, so the answer is (5 + 2) * 3 = 21.
        k.Call("ds_grid_get", {0, 1, 1});
        k.Call("ds_grid_set_region", {0, 0, 0, 1, 0, 4});
        k.Call("ds_grid_add_region", {0, 0, 0, 0, 1, 1});
        // Region corners are inclusive. Cells (0,0) and (1,0) were set to 4, column 0 gained 1 and
        // all is doubled: 10 and 8 in row 0, 2 and 42 in row 1.
        k.Call("ds_grid_multiply_region", {0, 0, 0, 2, 1, 2});
        // Radius 1 around (0,0) covers that cell, (1,0) and (0,1), while (1,1) is farther away.
        // Each covered cell becomes (6 + 1) * 2 = 14, and the disk sum is 42.
        k.Call("ds_grid_set_disk", {1, 0, 0, 1, 6});
        k.Call("ds_grid_add_disk", {1, 0, 0, 1, 1});
        k.Call("ds_grid_multiply_disk", {1, 0, 0, 1, 2});
        // The region takes in cell (2,0), which was given the text "x", so the sum is NaN. The
        // three calls below stop at column 1 and give 42, 2 and (10 + 8 + 2 + 42) / 4 = 15.5.
        k.Call("ds_grid_get_sum", {0, 0, 0, 2, 1});
        k.Call("ds_grid_get_max", {0, 0, 0, 1, 1});
        k.Call("ds_grid_get_min", {0, 0, 0, 1, 1});
        k.Call("ds_grid_get_mean", {0, 0, 0, 1, 1});
        k.Call("ds_grid_get_disk_sum", {1, 0, 0, 1});
        k.Call("ds_grid_get_disk_max", {1, 0, 0, 1});
        k.Call("ds_grid_get_disk_min", {1, 0, 0, 1});
        k.Call("ds_grid_get_disk_mean", {1, 0, 0, 1});
        // The cells set to 4 have been changed since, so the value is not found: exists answers 0
        // and both coordinates answer -1.
        k.Call("ds_grid_value_exists", {0, 0, 0, 2, 1, 4});
        k.Call("ds_grid_value_x", {0, 0, 0, 2, 1, 4});
        k.Call("ds_grid_value_y", {0, 0, 0, 2, 1, 4});
        k.Call("ds_grid_value_exists", {0, 0, 0, 2, 1, 123});
        k.Call("ds_grid_value_disk_exists", {1, 0, 0, 1, 12});
        k.Call("ds_grid_value_disk_x", {1, 0, 0, 1, 12});
        k.Call("ds_grid_value_disk_y", {1, 0, 0, 1, 12});
        // Copies columns 0 and 1 of grid 0 to column 1 onwards of grid 1. Grid 1 is two columns
        // wide, so the second copied column falls outside it, and cell (0,0) keeps its 14.
        k.Call("ds_grid_set_grid_region", {1, 0, 0, 0, 1, 1, 1, 0});
        k.Call("ds_grid_add_grid_region", {1, 0, 0, 0, 1, 1, 0, 0});
        k.Call("ds_grid_multiply_grid_region", {1, 0, 0, 0, 1, 1, 0, 0});
        // Cell (0,0) gained the 10 of grid 0 and was then multiplied by it: (14 + 10) * 10 = 240.
        k.Call("ds_grid_get", {1, 0, 0});
        k.Call("ds_grid_write", {1});
        k.Call("ds_grid_copy", {1, 0});
        k.Call("ds_grid_width", {1});
        k.Call("ds_grid_resize", {1, 4, 1});
        k.Call("ds_grid_width", {1});
        k.Call("ds_grid_height", {1});
        k.Call("ds_grid_shuffle", {1});
        // Sorts the rows of grid 0 upwards by column 0, which holds 10 and 2, so cell (0,0)
        // becomes 2.
        k.Call("ds_grid_sort", {0, 0, 1});
        k.Call("ds_grid_get", {0, 0, 0});
        k.Call("ds_grid_clear", {0, 3});
        k.Call("ds_grid_get", {0, 2, 1});
        k.Call("ds_grid_read", {0, std::string("bad")});
        k.Call("ds_grid_width", {9});
        k.Call("ds_grid_get", {9, 0, 0});
        k.Call("ds_grid_set", {9, 0, 0, 1});
        k.Call("ds_grid_get_sum", {9, 0, 0, 1, 1});
        k.Call("ds_grid_value_exists", {9, 0, 0, 1, 1, 1});
        k.Call("ds_grid_width", {std::string("zero")});
        // A negative width is not reported and still yields the next id, 2.
        k.Call("ds_grid_create", {-1, 2});
        k.Call("ds_grid_destroy", {1});
        k.Call("ds_grid_destroy", {1});
        k.Call("ds_exists", {1, 5});
    });
    EXPECT_EQ(printed,
              "0\n1\n3\n2\n0\n0\n5\nx\nundefined\n0\n0\n0\n21\n0\n0\n0\n0\n0\n0\nNaN\n42\n2\n15.50\n42\n14\n14\n"
              "14\n0\n-1\n-1\n0\n0\n-1\n-1\n0\n0\n0\n240\n"
              "5A0200000200000002000000000000000000000000006E40000000000000000000004040000000000000000000006240000000000000000000E09C40\n"
              "0\n3\n0\n4\n1\n0\n0\n2\n0\n3\n0\nERROR: Data structure with index does not exist.\n0\n"
              "ERROR: Data structure with index does not exist.\nundefined\n"
              "ERROR: Data structure with index does not exist.\n0\n"
              "ERROR: Data structure with index does not exist.\n0\n"
              "ERROR: Data structure with index does not exist.\n0\n3\n2\n0\n"
              "ERROR: Data structure with index does not exist.\n0\n0\n");
}

// Release mode (brl_release_mode(0)) swaps ds_grid_set and ds_grid_get for
// the pair without messages (a bad id or cell is ignored); brl_release_mode(1)
// swaps the checked pair back.
TEST(DsBuiltinsRun, ReleaseModeGridAccessIsSilentAndChecksComeBack)
{
    const std::string printed = RunCalls([](CPrintedCalls& k) {
        k.Call("ds_grid_create", {2, 2});
        k.Call("brl_release_mode", {0});
        k.Call("ds_grid_set", {0, 1, 1, 7});
        // In this mode a cell outside the grid and the unknown grid 9 below both answer 0 and
        // print nothing more.
        k.Call("ds_grid_set", {0, 5, 5, 7});
        k.Call("ds_grid_set", {9, 0, 0, 7});
        k.Call("ds_grid_get", {0, 1, 1});
        k.Call("ds_grid_get", {0, 5, 5});
        k.Call("ds_grid_get", {9, 0, 0});
        k.Call("brl_release_mode", {1});
        // With the checked pair back, a cell outside the grid still adds no report here; the
        // unknown id on the next line does.
        k.Call("ds_grid_set", {0, 5, 5, 7});
        k.Call("ds_grid_get", {9, 0, 0});
        // The 7 set in release mode is still there: the swap changes the builtins and not the
        // grid, and the ignored writes touched no cell.
        k.Call("ds_grid_get", {0, 1, 1});
    });
    EXPECT_EQ(printed, "0\n0\n0\n0\n0\n7\nundefined\nundefined\n0\n0\n"
                       "ERROR: Data structure with index does not exist.\nundefined\n7\n");
}

} // namespace DsBuiltins_e2e_test
