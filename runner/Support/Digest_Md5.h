// MD5 message digest (RFC 1321) over bytes added in pieces.
#pragma once
#include <cstddef>
#include <cstdint>

struct Md5Context {
    uint32_t bitCount[2]; // low word first
    uint32_t state[4];
    uint8_t buffer[64];
    uint8_t digest[16]; // valid after Digest_Md5Final
};

void Digest_Md5Init(Md5Context* context);
void Digest_Md5Update(Md5Context* context, const void* data, size_t length);
void Digest_Md5Final(Md5Context* context);
