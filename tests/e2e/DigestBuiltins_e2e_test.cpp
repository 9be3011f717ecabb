// The digest and Base64 builtins as a game meets them: a written game asks
// for the MD5 and SHA-1 of texts (as UTF-8 and as 16-bit units), of a file
// it saved and of a file that is not there, encodes and decodes Base64, and
// passes a number where a text belongs; every answer is printed.
#include "e2e/BuiltinCalls.h"

namespace DigestBuiltins_e2e_test {

using namespace archive;

namespace {

struct CDigestCalls : CBuiltinCalls {
    CDigestCalls& Show(const std::string& name, const std::string& text)
    {
        Text(text).Call(name, 1).Print();
        return *this;
    }
};

} // namespace

TEST(DigestBuiltinsRun, DigestsAndBase64AnswerAsBefore)
{
    CDigestCalls k;
    k.Text("@mark").Print();
    for (const char* text : {"", "abc", "h\xC3\xA9llo \xE2\x82\xAC"})
        for (const char* name : {"md5_string_utf8", "md5_string_unicode", "sha1_string_utf8", "sha1_string_unicode"})
            k.Show(name, text);
    // A file of the save area, written through a buffer.
    k.Nums({8, 0, 1}).Call("buffer_create", 3).Drop();
    k.Text("abcdefgh").Nums({0, 13}).Call("buffer_write", 3).Drop();
    k.Text("digestbuiltins.txt").Nums({0}).Call("buffer_save", 2).Drop();
    for (const char* name : {"md5_file", "sha1_file"})
        k.Show(name, "digestbuiltins.txt").Show(name, "digestbuiltins_missing.txt");
    for (const char* text : {"", "a", "ab", "abc", "h\xC3\xA9llo"}) k.Show("base64_encode", text);
    for (const char* text : {"", "YQ==", "YWI", "aMOpbGxv", "!!", "YQBi"}) k.Show("base64_decode", text);
    for (const char* name : {"md5_string_utf8", "md5_string_unicode", "md5_file", "base64_encode", "base64_decode"})
        k.Num(12).Call(name, 1).Print();
    EXPECT_EQ(PrintedBetweenMarks(k),
              "d41d8cd98f00b204e9800998ecf8427e\nd41d8cd98f00b204e9800998ecf8427e\n"
              "da39a3ee5e6b4b0d3255bfef95601890afd80709\nda39a3ee5e6b4b0d3255bfef95601890afd80709\n"
              "900150983cd24fb0d6963f7d28e17f72\nce1473cf80c6b3fda8e3dfc006adc315\n"
              "a9993e364706816aba3e25717850c26c9cd0d89d\n9f04f41a848514162050e3d68c1a7abb441dc2b5\n"
              "6a1950b864488746748ba6312d3ce712\n7ccd190cae24b8ea46e88574a709e583\n"
              "144bed3790b0177516d8ea116d60f267a163fe62\n78c4b3aed5032c41b22e18124e16d440a8793c8f\n"
              "e8dc4081b13434b45189a720b77b6818\n\n425af12a0743502b322e93a015bcf868e324d56a\n\n\nYQ==\nYWI=\nYWJj\n"
              "aMOpbGxv\n\na\nab\nh\xC3\xA9llo\n\na\nc20ad4d76fe97759aa27a0c99bff6710\n"
              "08985faab9f27113eef8adfc2200ac27\n\nMTI=\n\xD7\n");
}

} // namespace DigestBuiltins_e2e_test
