// Digests and Base64 of texts as the script builtins answer them: lower-case
// hex digests of a text's UTF-8 bytes or of its 16-bit units, Base64 text.
// A null text is the empty text.
#pragma once
#include <cstddef>
#include <string>

std::string Digest_Md5Hex(const void* data, size_t length);
std::string Digest_Sha1Hex(const void* data, size_t length);
std::string Digest_Md5OfUtf8(const char* text);
std::string Digest_Md5OfUnits(const char* text);
std::string Digest_Sha1OfUtf8(const char* text);
std::string Digest_Sha1OfUnits(const char* text);
std::string Base64_EncodeText(const char* text);
// The decoded bytes as text: it ends at the first zero byte.
std::string Base64_DecodeText(const char* text);
