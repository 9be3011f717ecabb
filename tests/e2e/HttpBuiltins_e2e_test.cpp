// The HTTP request builtins as a game meets them: a written game starts
// requests to a loopback port nothing serves and prints the ids they
// answer, and passes addresses that are not web addresses, a missing text
// and a file name the save area refuses, which start nothing and answer -1.
#include <regex>

#include "e2e/BuiltinCalls.h"

namespace HttpBuiltins_e2e_test {

using namespace archive;

TEST(HttpBuiltinsRun, RequestsAnswerAsBefore)
{
    const std::string web = "http://127.0.0.1:9/";
    CBuiltinCalls k;
    k.Text("@mark").Print();
    // Not web addresses: nothing starts.
    for (const char* url : {"ftp://127.0.0.1:9/", "HTTP://127.0.0.1:9/", "127.0.0.1", ""}) {
        k.Text(url).Call("http_get", 1).Print();
        k.Text("body").Text(url).Call("http_post_string", 2).Print();
        k.Text("httpbuiltins.txt").Text(url).Call("http_get_file", 2).Print();
        k.Text("body").Num(-1).Text("GET").Text(url).Call("http_request", 4).Print();
    }
    k.Num(3).Call("http_get", 1).Print();
    k.Num(3).Text(web).Call("http_get_file", 2).Print();
    k.Text("../../outside.txt").Text(web).Call("http_get_file", 2).Print();
    // Web addresses: each request answers its id.
    k.Text(web).Call("http_get", 1).Print();
    k.Text("a=1").Text(web).Call("http_post_string", 2).Print();
    k.Num(5).Text(web).Call("http_post_string", 2).Print();
    k.Text("httpbuiltins.txt").Text(web).Call("http_get_file", 2).Print();
    k.Text("body").Num(-1).Text("POST").Text(web).Call("http_request", 4).Print();
    k.Nums({8, 0, 1}).Call("buffer_create", 3).Drop();
    k.Nums({0, -1}).Text("GET").Text(web).Call("http_request", 4).Print();
    k.Nums({99, -1}).Text("GET").Text(web).Call("http_request", 4).Print();
    // The refused name is reported as it resolves, which depends on where
    // the run's save area lies.
    const std::string printed =
        std::regex_replace(PrintedBetweenMarks(k), std::regex("filename '[^'\n]*'"), "filename '...'");
    EXPECT_EQ(printed,
              "-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n0\n"
              "Error! not allowing save with filename '...'\n-1\n1\n2\n3\n4\n5\n6\n7\n");
}

} // namespace HttpBuiltins_e2e_test
