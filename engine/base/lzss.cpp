// LZSS packing with the classic binary-tree match search, and unpacking.
#include "engine/base/lzss.h"

#include <bit>
#include <cstring>
#include <new>

uint8_t gLzssRing[kLzssRingSize + kLzssMaxMatch - 1];

namespace {

constexpr uint32_t N = kLzssRingSize;
constexpr uint32_t F = kLzssMaxMatch;
constexpr uint32_t kNone = N;  // "no node" in the trees
constexpr uint32_t kFirstWrite = N - F;

// Length of the common prefix of two strings of F bytes whose first bytes are
// equal (1 .. F). Both may start anywhere in the ring: with the mirror the
// ring holds F - 1 bytes past its last position.
inline uint32_t CommonPrefix(const uint8_t* a, const uint8_t* b) {
    static_assert(F == 18, "two words and one byte cover positions 1 .. 17");
    if constexpr (std::endian::native == std::endian::little) {
        for (uint32_t at = 1; at < 17; at += 8) {
            uint64_t x, y;
            std::memcpy(&x, a + at, 8);
            std::memcpy(&y, b + at, 8);
            if (x != y) return at + uint32_t(std::countr_zero(x ^ y)) / 8;
        }
        return a[17] == b[17] ? F : 17;
    } else {
        uint32_t i = 1;
        while (i < F && a[i] == b[i]) i++;
        return i;
    }
}

// The encoder's search trees over ring positions, one tree per first byte.
struct LzssCodec {
    uint32_t* left;    // N + 1
    uint32_t* right;   // N + 257: entries N + 1 .. N + 256 are the roots
    uint32_t* parent;  // N + 1
    uint32_t matchPosition;
    uint32_t matchLength;

    void InitTree() {
        for (uint32_t i = N + 1; i <= N + 256; i++) right[i] = kNone;
        for (uint32_t i = 0; i < N; i++) parent[i] = kNone;
    }

    // Inserts the string at ring position r and leaves the longest match among
    // the inserted strings in matchPosition / matchLength. A node equal to the
    // new string over all F bytes is replaced by it.
    void InsertNode(uint32_t r) {
        const uint8_t* ring = gLzssRing;
        const uint8_t* key = &ring[r];
        int cmp = 1;
        uint32_t p = N + 1 + key[0];
        right[r] = left[r] = kNone;
        matchLength = 0;
        for (;;) {
            if (cmp >= 0) {
                if (right[p] != kNone) {
                    p = right[p];
                } else {
                    right[p] = r;
                    parent[r] = p;
                    return;
                }
            } else {
                if (left[p] != kNone) {
                    p = left[p];
                } else {
                    left[p] = r;
                    parent[r] = p;
                    return;
                }
            }
            const uint8_t* other = &ring[p];
            uint32_t i = CommonPrefix(key, other);
            cmp = i < F ? int(key[i]) - int(other[i]) : 0;
            if (i > matchLength) {
                matchPosition = p;
                matchLength = i;
                if (i >= F) break;
            }
        }
        // Full match: r takes p's place in the tree.
        parent[r] = parent[p];
        left[r] = left[p];
        right[r] = right[p];
        parent[left[p]] = r;
        parent[right[p]] = r;
        if (right[parent[p]] == p)
            right[parent[p]] = r;
        else
            left[parent[p]] = r;
        parent[p] = kNone;
    }

    void DeleteNode(uint32_t p) {
        if (parent[p] == kNone) return;
        uint32_t q;
        if (right[p] == kNone) {
            q = left[p];
        } else if (left[p] == kNone) {
            q = right[p];
        } else {
            q = left[p];
            if (right[q] != kNone) {
                do {
                    q = right[q];
                } while (right[q] != kNone);
                right[parent[q]] = left[q];
                parent[left[q]] = parent[q];
                left[q] = left[p];
                parent[left[p]] = q;
            }
            right[q] = right[p];
            parent[right[p]] = q;
        }
        parent[q] = parent[p];
        if (right[parent[p]] == p)
            right[parent[p]] = q;
        else
            left[parent[p]] = q;
        parent[p] = kNone;
    }
};

}  // namespace

uint32_t LzssEncode(uint32_t srcLen, const uint8_t* src, uint8_t* dst) {
    if (srcLen == 0) return 0;
    LzssCodec t{};
    // One block for the three trees, allocated once per call.
    uint32_t* trees = new (std::nothrow) uint32_t[(N + 1) + (N + 257) + (N + 1)];
    if (!trees) return 0;
    t.left = trees;
    t.right = trees + (N + 1);
    t.parent = trees + (N + 1) + (N + 257);
    t.InitTree();

    uint8_t* ring = gLzssRing;
    // The whole ring and its mirror start as zeros, so the output depends on the input alone.
    std::memset(ring, 0, sizeof(gLzssRing));

    uint32_t in = 0;
    uint32_t out = 0;
    uint8_t code[17];
    code[0] = 0;
    uint32_t codeLen = 1;
    uint8_t mask = 1;
    uint32_t s = 0;
    uint32_t r = kFirstWrite;

    uint32_t len = 0;
    while (len < F && in < srcLen) ring[r + len++] = src[in++];

    for (uint32_t i = 1; i <= F; i++) t.InsertNode(r - i);
    t.InsertNode(r);
    do {
        if (t.matchLength > len) t.matchLength = len;
        if (t.matchLength <= kLzssThreshold) {
            t.matchLength = 1;
            code[0] |= mask;
            code[codeLen++] = ring[r];
        } else {
            code[codeLen++] = uint8_t(t.matchPosition);
            code[codeLen++] = uint8_t(((t.matchPosition >> 4) & 0xF0) | (t.matchLength - (kLzssThreshold + 1)));
        }
        mask = uint8_t(mask << 1);
        if (mask == 0) {
            std::memcpy(dst + out, code, codeLen);
            out += codeLen;
            code[0] = 0;
            codeLen = 1;
            mask = 1;
        }
        uint32_t last = t.matchLength;
        uint32_t i = 0;
        for (; i < last && in < srcLen; i++) {
            uint8_t c = src[in++];
            t.DeleteNode(s);
            ring[s] = c;
            if (s < F - 1) ring[s + N] = c;
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            t.InsertNode(r);
        }
        while (i++ < last) {
            t.DeleteNode(s);
            s = (s + 1) & (N - 1);
            r = (r + 1) & (N - 1);
            if (--len) t.InsertNode(r);
        }
    } while (len > 0);
    if (codeLen > 1) {
        std::memcpy(dst + out, code, codeLen);
        out += codeLen;
    }
    delete[] trees;
    return out;
}

int64_t LzssDecode(uint32_t packedLen, const uint8_t* packed, uint8_t* dst, uint32_t capacity) {
    // The output itself serves as the ring: ring position p, read when the next
    // byte goes to output index o, holds output byte o - d with
    // d = ((4078 + o - p - 1) mod 4096) + 1; before the output begins the ring is zero.
    const uint8_t* in = packed;
    const uint8_t* const end = packed + packedLen;
    uint32_t o = 0;
    uint32_t flags = 0;
    for (;;) {
        flags >>= 1;
        if (!(flags & 0x100)) {
            if (in == end) break;
            flags = uint32_t(*in++) | 0xFF00;
            // Eight literals in a row, all present and all fitting.
            if (flags == 0xFFFF && end - in >= 8 && capacity - o >= 8) {
                std::memcpy(dst + o, in, 8);
                in += 8;
                o += 8;
                flags = 0x80;  // the next shift asks for a new flag byte
                continue;
            }
        }
        if (flags & 1) {
            if (in == end) break;
            if (o == capacity) return -1;
            dst[o++] = *in++;
            continue;
        }
        if (in == end) break;
        uint32_t b0 = *in++;
        if (in == end) break;
        uint32_t b1 = *in++;
        uint32_t p = b0 | ((b1 & 0xF0) << 4);
        uint32_t length = (b1 & 0x0F) + 3;
        bool overflow = false;
        if (length > capacity - o) {
            length = capacity - o;
            overflow = true;
        }
        uint32_t r = (kFirstWrite + o) & (N - 1);
        uint32_t d = ((r - p - 1) & (N - 1)) + 1;
        uint8_t* w = dst + o;
        if (d <= o) {
            const uint8_t* from = w - d;
            if (d >= length) {
                std::memcpy(w, from, length);
            } else {
                for (uint32_t k = 0; k < length; k++) w[k] = from[k];
            }
        } else {
            // The first bytes come from the zero-filled ring before the output.
            for (uint32_t k = 0; k < length; k++) w[k] = (o + k >= d) ? dst[o + k - d] : 0;
        }
        o += length;
        if (overflow) return -1;
    }
    return o;
}
