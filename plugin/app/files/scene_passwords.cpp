/*
 * Turns a typed password into salt and digest characters, and checks a later entry by computing
 * the same characters again. ScramblePassword draws the salt, while PasswordMatches reads it back
 * from the first four characters of the stored form; both then go through ComputeDigest, so they
 * agree only while they share one computation. IsStoredForm vets the stored text before that work
 * starts.
 */
#include "scene_passwords.h"

#include <cstdint>
#include <cstring>
#include <random>

namespace {

constexpr int SaltChars = 4, DigestChars = PasswordSize - 1 - SaltChars;
// The round count is not written into the stored form, so changing it, or the order of Alphabet,
// makes passwords already stored stop matching.
constexpr int Rounds = 4096;
constexpr char Alphabet[] = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// SHA-256 of one message, FIPS 180-4.
class Sha256 {
public:
    void Add(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) {
            block[used++] = p[i];
            if (used == 64) Compress();
        }
        length += uint64_t(size) * 8;
    }
    // Pads with 0x80, zeros up to byte 56 and the bit count, which is saved first because Add
    // counts the padding too. After a 60-byte message the zeros fill and compress that block, then
    // run to 56 in the next one. The object is spent afterwards, as h is not reset.
    void Finish(uint8_t digest[32]) {
        uint64_t bits = length;
        uint8_t pad = 0x80;
        Add(&pad, 1);
        pad = 0;
        while (used != 56) Add(&pad, 1);
        // Written straight into the block: Add would compress at the 64th byte, and the call below
        // would then compress a second time.
        for (int i = 7; i >= 0; --i) block[used++] = uint8_t(bits >> (i * 8));
        Compress();
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 4; ++j) digest[i * 4 + j] = uint8_t(h[i] >> (24 - j * 8));
    }

private:
    static uint32_t Rotate(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
    void Compress() {
        static const uint32_t K[64] = {
            0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
            0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
            0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
            0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
            0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
            0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
            0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
            0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
        uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = uint32_t(block[i * 4]) << 24 | uint32_t(block[i * 4 + 1]) << 16 | uint32_t(block[i * 4 + 2]) << 8 |
                   block[i * 4 + 3];
        for (int i = 16; i < 64; ++i) {
            uint32_t s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
            uint32_t s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        uint32_t v[8];
        std::memcpy(v, h, sizeof v);
        for (int i = 0; i < 64; ++i) {
            uint32_t s1 = Rotate(v[4], 6) ^ Rotate(v[4], 11) ^ Rotate(v[4], 25);
            uint32_t choose = (v[4] & v[5]) ^ (~v[4] & v[6]);
            uint32_t t1 = v[7] + s1 + choose + K[i] + w[i];
            uint32_t s0 = Rotate(v[0], 2) ^ Rotate(v[0], 13) ^ Rotate(v[0], 22);
            uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
            // After the shift v[4] holds the old v[3], so adding t1 completes it; v[0] is a stale
            // copy until it is replaced.
            std::memmove(v + 1, v, 7 * sizeof v[0]);
            v[4] += t1;
            v[0] = t1 + s0 + majority;
        }
        for (int i = 0; i < 8; ++i) h[i] += v[i];
        used = 0;
        WipeText(reinterpret_cast<char*>(w), sizeof w);
    }

    uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    uint8_t block[64] = {};
    int used = 0;
    uint64_t length = 0;
};

size_t TakenLength(const char* typed) { return strnlen(typed, PasswordTakenChars); }

// The digest characters of the typed password under the salt.
void ComputeDigest(const char* typed, const char* salt, char* out) {
    size_t n = TakenLength(typed);
    uint8_t digest[32];
    Sha256 first;
    first.Add(salt, SaltChars);
    first.Add(typed, n);
    first.Finish(digest);
    for (int round = 1; round < Rounds; ++round) {
        Sha256 next;
        next.Add(digest, sizeof digest);
        next.Add(salt, SaltChars);
        next.Add(typed, n);
        next.Finish(digest);
    }
    // Takes six bits from each of the first 16 digest bytes. No terminator is written;
    // ScramblePassword relies on its zeroed buffer for that.
    for (int i = 0; i < DigestChars; ++i) out[i] = Alphabet[digest[i] & 63];
    WipeText(reinterpret_cast<char*>(digest), sizeof digest);
}

bool IsStoredForm(const char* stored) {
    // The bound of 21 also rejects a field without a terminator, which yields 21 where 20 is
    // required.
    if (strnlen(stored, PasswordSize) != size_t(PasswordSize - 1)) return false;
    for (int i = 0; i < PasswordSize - 1; ++i)
        if (!std::memchr(Alphabet, stored[i], sizeof Alphabet - 1)) return false;
    return true;
}

}  // namespace

void WipeText(char* text, size_t size) {
    volatile char* p = text;
    for (size_t i = 0; i < size; ++i) p[i] = 0;
}

// Call it once per entry: a second call would take the 20 stored characters for a typed password
// and digest them again.
void ScramblePassword(char* text) {
    if (!text[0]) return;
    char stored[PasswordSize] = {};
    std::random_device random;
    for (int i = 0; i < SaltChars; ++i) stored[i] = Alphabet[random() & 63];
    ComputeDigest(text, stored, stored + SaltChars);
    WipeText(text, PasswordSize);
    std::memcpy(text, stored, PasswordSize);
}

bool PasswordMatches(const char* typed, const char* stored) {
    if (!typed[0] || !IsStoredForm(stored)) return false;
    char digest[DigestChars];
    ComputeDigest(typed, stored, digest);
    // Differences are gathered over all 16 characters instead of stopping at the first, so the
    // loop's duration does not tell how many leading characters agreed.
    unsigned differ = 0;
    for (int i = 0; i < DigestChars; ++i) differ |= unsigned(digest[i] ^ stored[SaltChars + i]);
    WipeText(digest, sizeof digest);
    return differ == 0;
}
