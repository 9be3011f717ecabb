// md5_*, sha1_* and base64_*: digests of texts and files, Base64 of texts
// (Support/Digest_Text, IO/File_Digest).
#include "Function/Bind.h"
#include "Function/Function_Platform.h"
#include "IO/File_Digest.h"
#include "Support/Digest_Text.h"

void Function_Digest_Register()
{
    Bind<Digest_Md5OfUtf8>("md5_string_utf8", 1, 0);
    Bind<Digest_Md5OfUnits>("md5_string_unicode", 1, 0);
    Bind<File_Md5>("md5_file", 1, 0);
    Bind<Digest_Sha1OfUtf8>("sha1_string_utf8", 1, 0);
    Bind<Digest_Sha1OfUnits>("sha1_string_unicode", 1, 0);
    Bind<File_Sha1>("sha1_file", 1, 0);
    Bind<Base64_EncodeText>("base64_encode", 1, 0);
    Bind<Base64_DecodeText>("base64_decode", 1, 0);
}
