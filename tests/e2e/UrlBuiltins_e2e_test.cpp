// The url_* builtins as a game meets them, without opening anything: a
// written game calls url_open and its variants with a wrong argument count,
// a number, a file that is not there and a file URL, and asks for the
// domain; every answer and report is printed.
#include <functional>
#include <regex>
#include <vector>

#include "e2e/BuiltinCalls.h"

namespace UrlBuiltins_e2e_test {

using namespace archive;

namespace {

// The run's output with each error box cut down to "!<message>".
std::string Reports(const std::string& output)
{
    static const std::regex box("ERROR!!! :: #+\n(FATAL )?ERROR in\naction number 1\nof Create Event\n"
                                "for object <undefined>:\n\n\n([^\n]*)\nat brl_RoomCC_first_Create\n#+\n-+\n\n");
    return std::regex_replace(output, box, "!$1$2\n");
}

} // namespace

// Each refusal is a runtime error that ends the run, so each case is a run.
TEST(UrlBuiltinsRun, RefusedOpensAndTheDomainAnswerAsBefore)
{
    struct Case {
        std::function<void(CBuiltinCalls&)> call;
        std::string printed;
    };
    const std::vector<Case> cases = {
        {[](CBuiltinCalls& k) { k.Call("url_open", 0).Print(); },
         "!FATAL Illegal argument count\n"},
        {[](CBuiltinCalls& k) { k.Num(3).Call("Zunder_OpenURL", 1).Print(); },
         "!FATAL Illegal argument type\n"},
        {[](CBuiltinCalls& k) { k.Text("urlbuiltins_missing.txt").Call("url_open", 1).Print(); },
         "!FATAL Protocol missing from URL. Should start with http, https, mailto etc or reference a saved or included file.\n"},
        {[](CBuiltinCalls& k) { k.Text("file:/etc/hostname").Call("url_open", 1).Print(); },
         "!FATAL file URI protocol not support.\n"},
        {[](CBuiltinCalls& k) { k.Text("FILE:/etc").Call("url_open", 1).Print(); },
         "!FATAL file URI protocol not support.\n"},
        {[](CBuiltinCalls& k) { k.Call("url_open_ext", 0).Print(); },
         "!FATAL Illegal argument count\n"},
        {[](CBuiltinCalls& k) { k.Text("t").Num(3).Call("Zunder_OpenURL_ext", 2).Print(); },
         "!FATAL Illegal argument type\n"},
        {[](CBuiltinCalls& k) { k.Text("o").Text("t").Text("file:/etc").Call("url_open_full", 3).Print(); },
         "!FATAL file URI protocol not support.\n"},
        {[](CBuiltinCalls& k) { k.Text("t").Text("urlbuiltins_missing.txt").Call("Zunder_OpenURL_full", 2).Print(); },
         "!FATAL Protocol missing from URL. Should start with http, https, mailto etc or reference a saved or included file.\n"},
        {[](CBuiltinCalls& k) { k.Num(0).Call("url_get_domain", 1).Print(); },
         "localhost\n"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        CBuiltinCalls k;
        k.Text("@mark").Print();
        cases[i].call(k);
        EXPECT_EQ(Reports(PrintedBetweenMarks(k)), cases[i].printed) << "case " << i;
    }
}

} // namespace UrlBuiltins_e2e_test
