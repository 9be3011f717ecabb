/*
 * Computes a SHA-1 digest byte by byte in a context that also records errors. Update fills the
 * 64-byte block and has ProcessBlock fold it into the state whenever it is full; Final pads once
 * and leaves the digest in the state words. The computed and corrupted flags enforce the order
 * Init, Update, Final.
 */
#include "Support/Digest_Sha1.h"

#include <cstring>

namespace {
uint32_t Rotl(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

void ProcessBlock(Sha1Context* c)
{
    static const uint32_t kK[4] = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6};
    uint32_t w[80];
    for (int t = 0; t < 16; ++t) {
        // SHA-1 reads its words high byte first, unlike MD5.
        w[t] = (uint32_t)c->block[4 * t] << 24 | (uint32_t)c->block[4 * t + 1] << 16 |
               (uint32_t)c->block[4 * t + 2] << 8 | c->block[4 * t + 3];
    }
    // Each word depends on earlier ones, so the expansion must run upward.
    for (int t = 16; t < 80; ++t) w[t] = Rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    uint32_t a = c->state[0], b = c->state[1], cc = c->state[2], d = c->state[3], e = c->state[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t f;
        if (t < 20) f = (b & cc) | (~b & d);
        else if (t < 40) f = b ^ cc ^ d;
        else if (t < 60) f = (b & cc) | (b & d) | (cc & d);
        else f = b ^ cc ^ d;
        uint32_t temp = Rotl(a, 5) + f + e + w[t] + kK[t / 20];
        e = d;
        d = cc;
        cc = Rotl(b, 30);
        b = a;
        a = temp;
    }
    c->state[0] += a;
    c->state[1] += b;
    c->state[2] += cc;
    c->state[3] += d;
    c->state[4] += e;
    // Both Update and PadMessage rely on this to start the next block at 0.
    c->blockIndex = 0;
}

void PadMessage(Sha1Context* c)
{
    c->block[c->blockIndex++] = 0x80;
    // The length needs the last 8 bytes. After 55 message bytes the index is 56 and it still fits;
    // after 56 it is 57, so this block is filled with zeros and a second one carries the length.
    if (c->blockIndex > 56) {
        while (c->blockIndex < 64) c->block[c->blockIndex++] = 0;
        ProcessBlock(c);
    }
    while (c->blockIndex < 56) c->block[c->blockIndex++] = 0;
    for (int i = 0; i < 4; ++i) {
        c->block[56 + i] = (uint8_t)(c->lengthHigh >> (24 - 8 * i));
        c->block[60 + i] = (uint8_t)(c->lengthLow >> (24 - 8 * i));
    }
    ProcessBlock(c);
}
} // namespace

void Digest_Sha1Init(Sha1Context* context)
{
    std::memset(context, 0, sizeof *context);
    context->state[0] = 0x67452301;
    context->state[1] = 0xEFCDAB89;
    context->state[2] = 0x98BADCFE;
    context->state[3] = 0x10325476;
    context->state[4] = 0xC3D2E1F0;
}

void Digest_Sha1Update(Sha1Context* context, const void* data, size_t length)
{
    const auto* in = (const uint8_t*)data;
    if (!in || length == 0) return;
    // Padding has already gone into the state, so more data cannot be added; from here on Final
    // returns false too.
    if (context->computed) {
        context->corrupted = 1;
        return;
    }
    if (context->corrupted) return;
    for (size_t i = 0; i < length && !context->corrupted; ++i) {
        context->block[context->blockIndex++] = in[i];
        context->lengthLow += 8;
        // The low word wrapped to zero, so carry into the high word.
        if (context->lengthLow == 0) {
            context->lengthHigh++;
            if (context->lengthHigh == 0) context->corrupted = 1; // message too long
        }
        if (context->blockIndex == 64) ProcessBlock(context);
    }
}

bool Digest_Sha1Final(Sha1Context* context)
{
    if (context->corrupted) return false;
    // A repeated call skips the padding and leaves the digest as it is.
    if (!context->computed) {
        PadMessage(context);
        std::memset(context->block, 0, sizeof context->block);
        context->lengthLow = 0;
        context->lengthHigh = 0;
        context->computed = 1;
    }
    return true;
}
