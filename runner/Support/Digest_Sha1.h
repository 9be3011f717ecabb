// SHA-1 message digest with the error rules of the RFC 3174 reference code:
// adding to a finished context, or past 2^64 bits, marks it corrupted.
#pragma once
#include <cstddef>
#include <cstdint>

struct Sha1Context {
    uint32_t state[5]; // the digest once finished
    uint32_t lengthLow; // message length in bits, low word
    uint32_t lengthHigh;
    int16_t blockIndex;
    uint8_t block[64];
    int computed;
    int corrupted;
};

void Digest_Sha1Init(Sha1Context* context);
void Digest_Sha1Update(Sha1Context* context, const void* data, size_t length);
// Pads and processes the last block once; false for a corrupted context.
bool Digest_Sha1Final(Sha1Context* context);
