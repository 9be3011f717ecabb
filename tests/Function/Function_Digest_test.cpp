// md5_*, sha1_*, base64_* of texts and files, and url_open with its file
// names, refused schemes and slash rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Function/Function_Platform.h"
#include "Host/Host_OpenUrl.h"
#include "IO/FileAreaFixture.h"

namespace Function_Digest_test {

namespace {

using vt::Str;

// The platform builtins are registered after the file area is up, so that the tests can call them
// by name.
class Digests : public fa::FileAreaTest {
protected:
    void SetUp() override
    {
        fa::FileAreaTest::SetUp();
        Platform_RegisterBuiltins();
    }
};

TEST_F(Digests, TextsAreDigestedAsUtf8OrAsUtf16Units)
{
    // The same text gives different digests in the two families: the utf8 builtins hash its bytes
    // as they are, the unicode ones hash two bytes per unit, low byte first, with no byte order
    // mark or terminator. Empty text is valid input and gives the digest of zero bytes.
    struct Case {
        const char* builtin;
        const char* text;
        const char* digest;
    } cases[] = {
        {"md5_string_utf8", "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"sha1_string_utf8", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"md5_string_utf8", "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"sha1_string_utf8", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"md5_string_utf8", "\xC3\xA9", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},
        // abc as 61 00 62 00 63 00; e-acute as one unit E9 00, not two.
        {"md5_string_unicode", "abc", "ce1473cf80c6b3fda8e3dfc006adc315"},
        {"sha1_string_unicode", "\xC3\xA9", "29cb44b6fba6968e58a7088a126fedc445f76645"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(c.builtin, {Str(c.text)}), c.digest) << c.builtin << " " << c.text;
    // A number is digested as its text.
    EXPECT_EQ(Text("md5_string_utf8", {vt::Real(5)}), Text("md5_string_utf8", {Str("5")}));
}

TEST_F(Digests, FilesComeFromTheSaveAreaFirstAndMissingOnesGiveNoText)
{
    fa::WriteAll(game / "both.txt", "bundle");
    fa::WriteAll(save / "both.txt", "saved");
    // Same bytes as the game copy of both.txt. The different digests expected for the two names
    // therefore show that both.txt was read from the save area.
    fa::WriteAll(game / "shipped.txt", "bundle");
    EXPECT_EQ(Text("md5_file", {Str("both.txt")}), "536a056b710e94b16169efd17a4a657b");
    EXPECT_EQ(Text("sha1_file", {Str("both.txt")}), "c75c31dffb082ca7bb0e1f2fc12f0461cbd1fc9c");
    EXPECT_EQ(Text("md5_file", {Str("shipped.txt")}), "94377c156735b39dfa4ac607234cb87c");
    // A missing file gives empty text, which differs from the digest that an empty input would
    // give.
    EXPECT_EQ(Text("md5_file", {Str("none.txt")}), "");
    EXPECT_EQ(Text("sha1_file", {Str("none.txt")}), "");
}

TEST_F(Digests, Base64RoundTripsAndDecodingStopsAtZeroOrABadCharacter)
{
    EXPECT_EQ(Text("base64_encode", {Str("hello")}), "aGVsbG8=");
    EXPECT_EQ(Text("base64_encode", {Str("")}), "");
    EXPECT_EQ(Text("base64_decode", {Str("aGVsbG8=")}), "hello");
    // Five bytes are decoded, but the resulting text ends at the zero, so "cd" is lost.
    EXPECT_EQ(Text("base64_decode", {Str("YWIAY2Q=")}), "ab"); // "ab\0cd"
    // Four characters make three bytes: "aGVs" is complete and gives "hel", then the "!" ends the
    // decoding and the valid rest is not used.
    EXPECT_EQ(Text("base64_decode", {Str("aGVs!bG8=")}), "hel");
}

// The opener is a plain function pointer with no context argument, so the record has to be
// reachable without an object. It lasts for the whole process, which is why UrlOpen empties it
// before each test.
std::vector<std::string>& Opened()
{
    static std::vector<std::string> opened;
    return opened;
}
bool RecordUrl(const std::string& url)
{
    Opened().push_back(url);
    return true;
}
// Stands for a desktop that cannot launch the link; url_open then returns 1 instead of 0.
bool FailToOpen(const std::string&)
{
    return false;
}

class UrlOpen : public Digests {
protected:
    void SetUp() override
    {
        Digests::SetUp();
        Opened().clear();
        Host_SetUrlOpener(&RecordUrl);
    }
    void TearDown() override
    {
        // Removes whichever opener is set at the end, also the FailToOpen that one test puts in
        // place of RecordUrl.
        Host_SetUrlOpener(nullptr);
        Digests::TearDown();
    }
};

TEST_F(UrlOpen, WebAndMailLinksGoToTheDesktopWithTidiedSlashes)
{
    // The text holds one backslash. It becomes a slash and the doubled slash after the host
    // becomes one, while the two after the scheme stay.
    EXPECT_EQ(Real("url_open", {Str("https://example.com//a\\b")}), 0.0);
    EXPECT_EQ(Real("url_open_ext", {Str("mailto:someone@example.com"), Str("_blank")}), 0.0);
    // Three slashes after the scheme shrink to two, so "x" ends up in the place of the host.
    EXPECT_EQ(Real("url_open_full", {Str("http:///x"), Str("_blank"), Str("")}), 0.0);
    EXPECT_EQ(Opened(), (std::vector<std::string>{"https://example.com/a/b", "mailto:someone@example.com",
                                                  "http://x"}));
    EXPECT_EQ(Text("url_get_domain", {Str("anything")}), "localhost");
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
}

TEST_F(UrlOpen, AFileNameBecomesTheFileUrlOfItsRealLocation)
{
    // Both files must exist before the calls, because a name without a scheme is accepted only if
    // it leads to a file; missing.html in the next test is refused.
    fa::WriteAll(save / "pages/help.html", "s");
    fa::WriteAll(game / "manual.html", "b");
    EXPECT_EQ(Real("url_open", {Str("pages/help.html")}), 0.0);
    EXPECT_EQ(Real("url_open", {Str("manual.html")}), 0.0);
    ASSERT_EQ(Opened().size(), 2u);
    EXPECT_EQ(Opened()[0], "file:" + (save / "pages/help.html").string());
    EXPECT_EQ(Opened()[1], "file:" + (game / "manual.html").string());
}

TEST_F(UrlOpen, RefusalsAndFailuresAreRuntimeErrors)
{
    // The argument is an RValue and not a text, so that the table can also hold a number.
    struct Case {
        RValue argument;
        const char* message;
    };
    const char* refused = "file URI protocol not support.";
    // The file scheme is refused in upper case too, and the drive letter in "C:/x.html" does not
    // pass for a scheme.
    std::vector<Case> cases = {
        {Str("FILE:///c:/x"), refused},
        {Str("file:/x"), refused},
        {Str("missing.html"), "Protocol missing from URL. Should start with http, https, mailto etc or reference "
                              "a saved or included file."},
        {Str("C:/x.html"), "Protocol missing from URL. Should start with http, https, mailto etc or reference "
                           "a saved or included file."},
        {vt::Real(3), "Illegal argument type"},
    };
    for (Case& c : cases) {
        // Two neighbouring rows expect the same message, so one left from the row before could
        // hide a missing report.
        Error_ClearLastRuntimeMessage();
        // A refusal returns 0, just like a successful open. Only the message and the untouched
        // record tell them apart.
        EXPECT_EQ(Real("url_open", {c.argument}), 0.0);
        EXPECT_NE(std::string(Error_LastRuntimeMessage()).find(c.message), std::string::npos) << c.message;
    }
    EXPECT_TRUE(Opened().empty());

    Host_SetUrlOpener(&FailToOpen);
    Error_ClearLastRuntimeMessage();
    EXPECT_EQ(Real("url_open", {Str("https://example.com/")}), 1.0);
    EXPECT_NE(std::string(Error_LastRuntimeMessage()).find("Could not launch openUrl"), std::string::npos);
}

} // namespace

}  // namespace Function_Digest_test
