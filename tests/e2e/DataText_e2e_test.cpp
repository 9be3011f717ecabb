// A game's creation code turns texts into maps and back, digests and
// encodes texts, loads a CSV file of its bundle, and carries a language
// table; the headless run prints what the scripts saw.
#include "e2e/GameRun.h"

#include <fstream>
#include <map>
#include <variant>

#include "Code/VMAssembler.h"
#include "archive/ArchiveChunks.h"
#include "archive/ArchiveRooms.h"

namespace DataText_e2e_test {

using namespace archive;

namespace {

using Arg = std::variant<double, std::string>;

// Builtin calls with real or text arguments; texts are patched to their
// string-table index once the archive is built.
struct CScript {
    vmasm::Asm a;
    std::vector<std::string> names;
    std::map<std::string, std::vector<int32_t>> sites;
    std::vector<std::pair<int32_t, std::string>> texts; // byte position of the operand, text

    int32_t Id(const std::string& name)
    {
        if (!sites.count(name)) names.push_back(name);
        int32_t id = 0;
        while (names[size_t(id)] != name) ++id;
        return id;
    }
    void Push(const Arg& arg)
    {
        if (const double* d = std::get_if<double>(&arg)) {
            a.PushD(*d).Conv(vmasm::D, vmasm::V);
        } else {
            a.PushS(0);
            texts.push_back({a.Here() - 4, std::get<std::string>(arg)});
            a.Conv(vmasm::S, vmasm::V); // calls take full values
        }
    }
    // Leaves the result on the stack.
    CScript& Call(const std::string& name, std::vector<Arg> args)
    {
        for (auto it = args.rbegin(); it != args.rend(); ++it) Push(*it);
        const int32_t id = Id(name);
        sites[name].push_back(a.Here());
        a.Call(id, uint16_t(args.size()));
        return *this;
    }
    // Calls a builtin on the result left by the last call (as its first argument).
    CScript& Then(const std::string& name)
    {
        const int32_t id = Id(name);
        sites[name].push_back(a.Here());
        a.Call(id, 1);
        return *this;
    }
    CScript& Print() { Then("show_debug_message").a.Popz(vmasm::V); return *this; }

    CArchiveWriter Write(const HeaderDesc& h, const LanguagesDesc* languages)
    {
        CArchiveWriter w = MinimalArchive(h);
        if (languages) WriteLanguages(w, *languages);
        std::vector<Label> starts = WriteCode(w, {CodeDesc{.name = "brl_RoomCC_first_Create", .bytecode = a.words}}, true);
        std::vector<FunctionDesc> functions;
        for (const std::string& name : names) {
            FunctionDesc f{name, {}};
            for (int32_t at : sites[name]) f.references.push_back(starts[0] + at);
            functions.push_back(f);
        }
        WriteFunctions(w, functions, true);
        WriteRooms(w, {RoomDesc{.name = "first", .creationCode = 0, .format = 2}});
        for (auto& [at, text] : texts) w.AddString(text);
        w.Build();
        for (auto& [at, text] : texts) {
            const Label l = starts[0] + at;
            const_cast<CChunk*>(l.chunk)->PatchU32(l.position + l.offset, uint32_t(w.StringIndex(text)));
        }
        return w;
    }
};

TEST(DataTextGameRun, ScriptsSeeJsonDigestsBase64AndCsvFromTheirSide)
{
    HeaderDesc h;
    h.majorVersion = 2;
    h.roomOrder = {0};
    CScript s;
    s.Call("json_decode", {std::string(R"({"gone": null, "path": "a/b"})")}).Then("json_encode").Print();
    s.Call("json_decode", {std::string("hello")}).Then("json_encode").Print();
    s.Call("json_decode", {5.0}).Then("json_encode").Print();
    s.Call("md5_string_utf8", {std::string("abc")}).Print();
    s.Call("sha1_string_utf8", {std::string("abc")}).Print();
    s.Call("base64_encode", {std::string("hello")}).Print();
    s.Call("base64_decode", {std::string("aGVsbG8=")}).Print();
    // ds_grid_get(load_csv("table.csv"), 1, 0): the arguments go on the stack last first.
    s.a.PushD(0).Conv(vmasm::D, vmasm::V).PushD(1).Conv(vmasm::D, vmasm::V);
    s.Call("load_csv", {std::string("table.csv")});
    {
        const int32_t id = s.Id("ds_grid_get");
        s.sites["ds_grid_get"].push_back(s.a.Here());
        s.a.Call(id, 3);
    }
    s.Print();
    s.Call("load_csv", {std::string("missing.csv")}).Print();

    LanguagesDesc languages{1, {"title"}, {{"English", "GB", {"Varnholt"}}}};
    CGameRun run;
    {
        std::ofstream csv(run.Dir() / "table.csv");
        csv << "a,\"b,c\",d\n1,2,3\n";
    }
    const CGameRun::Result r = run.Run(s.Write(h, &languages), 30);
    EXPECT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    const char* lines[] = {
        R"({ "path": "a\/b" })",
        R"({ "default": "hello" })",
        R"({ "default": "5.00" })",
        "900150983cd24fb0d6963f7d28e17f72",
        "a9993e364706816aba3e25717850c26c9cd0d89d",
        "aGVsbG8=",
        "hello",
        "b,c",
        "-1",
    };
    size_t at = r.output.find("Run_Start\n");
    ASSERT_NE(at, std::string::npos) << r.output;
    for (const char* line : lines) {
        const size_t found = r.output.find(std::string(line) + "\n", at);
        EXPECT_NE(found, std::string::npos) << "no line " << line << " in order in\n" << r.output;
        if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(r.output.find("LANG chunk"), std::string::npos);
}

} // namespace

}  // namespace DataText_e2e_test
