// Memory buffers and sortable record lists.
#include "engine/base/memory.h"

#include <cstdlib>
#include <cstring>

#include "engine/base/text.h"

// Manages single memory blocks and zeroed arrays of sortable records. Both classes release what
// they hold before taking something new, and their destructors end in Free, which leaves an empty
// object that can be filled again. A failed allocation sets bit 0 of the shared error word, and
// nothing here clears it. The sorts hand the records to qsort through small adapters around the
// public comparison functions.
uint16_t gErrorFlags = 0;

void* MemAlloc(size_t size) { return malloc(size ? size : 1); }
void MemFree(void* p) { free(p); }

CMemBuffer::~CMemBuffer() { Free(); }

int CMemBuffer::Alloc(uint32_t n) {
    // An owned block of exactly this size is kept with its old contents, so callers cannot count
    // on fresh or zeroed memory.
    if (data && !(flags & 0x8000) && size == n) {
        flags = 0;
        return 0;
    }
    Free();
    // Thirteen bytes take a block of 16, while size still says 13.
    size_t rounded = (size_t(n) + 7) & ~size_t(7);
    data = static_cast<uint8_t*>(MemAlloc(rounded));
    if (!data) {
        gErrorFlags |= 1;
        return -1;
    }
    size = n;
    flags = 0;
    return 0;
}

void CMemBuffer::Free() {
    if (data && !(flags & 0x8000)) MemFree(data);
    data = nullptr;
    size = 0;
    flags = 0;
}

void CMemBuffer::AttachBorrowed(void* p, uint32_t n) {
    Free();
    data = static_cast<uint8_t*>(p);
    size = n;
    flags = 0x8000;
}

void CMemBuffer::AttachOwned(void* p, uint32_t n) {
    // The old block goes first, so p must not be the block already held.
    Free();
    data = static_cast<uint8_t*>(p);
    size = n;
    flags = 0;
}

void CMemBuffer::FillFF() {
    if (data) memset(data, 0xFF, size);
}

CSortList::~CSortList() { Free(); }

int CSortList::Alloc(uint32_t n) {
    Free();
    uint64_t bytes = uint64_t(n) * sizeof(SortRecord);
    if (bytes > 0xFFFFFFFFull) {
        gErrorFlags |= 1;
        return -1;
    }
    // Zeroed records have null texts, which the kana order accepts; a count of zero still asks for
    // one record, so null means failure.
    records = static_cast<SortRecord*>(calloc(n ? n : 1, sizeof(SortRecord)));
    if (!records) {
        gErrorFlags |= 1;
        return -1;
    }
    count = int32_t(n);
    user[0] = user[1] = 0;
    return 0;
}

void CSortList::Free() {
    free(records);
    records = nullptr;
    count = 0;
    user[0] = user[1] = 0;
}

void CSortList::Clear() {
    if (records) memset(records, 0, sizeof(SortRecord) * size_t(count));
    user[0] = user[1] = 0;
}

static int QsortInt(const void* a, const void* b) {
    return CompareIntKeys(*static_cast<const SortRecord*>(a), *static_cast<const SortRecord*>(b));
}
static int QsortText(const void* a, const void* b) {
    return CompareTextKeys(*static_cast<const SortRecord*>(a), *static_cast<const SortRecord*>(b));
}

void CSortList::SortByKeys(int32_t n) {
    if (!records || count <= 0) return;
    // n is the last index to sort, not a count: with five records, 2 sorts the first three, while
    // -1 or 5 sorts them all.
    size_t items = (n < 0 || n >= count) ? size_t(count) : size_t(n) + 1;
    qsort(records, items, sizeof(SortRecord), QsortInt);
}

void CSortList::SortByText() {
    if (!records || count <= 0) return;
    qsort(records, size_t(count), sizeof(SortRecord), QsortText);
}

void CSortList::Reverse() {
    // Five records swap 0 with 4 and 1 with 3; key2 stays at its index. An empty list never enters
    // the loop.
    for (int32_t i = 0; i < count - 1 - i; ++i) {
        SortRecord& a = records[i];
        SortRecord& b = records[count - 1 - i];
        uintptr_t p = a.payload;
        intptr_t k = a.key1;
        a.payload = b.payload;
        a.key1 = b.key1;
        b.payload = p;
        b.key1 = k;
    }
}

int CompareIntKeys(const SortRecord& a, const SortRecord& b) {
    // Only the low 32 bits of key1 count here.
    int32_t a1 = int32_t(a.key1), b1 = int32_t(b.key1);
    if (a1 != b1) return a1 < b1 ? -1 : 1;
    if (a.key2 != b.key2) return a.key2 < b.key2 ? -1 : 1;
    return 0;
}

int CompareTextKeys(const SortRecord& a, const SortRecord& b) {
    // Equal texts fall back to key2, ascending.
    int r = CompareKanaOrder(a.Text(), b.Text());
    if (r != 0) return r;
    if (a.key2 == b.key2) return 0;
    return a.key2 > b.key2 ? 1 : -1;
}

// Kana order: one-byte characters before two-byte ones, bytes compared
// unsigned, a second byte 0x94 taken as 0x46 (so ヴ sorts as ェ). A text's
// terminator counts as the first byte (0) of a two-byte character, so the
// shorter of two texts meets the other's next character by the same rules
// whichever argument it is: the order is total, as a sort needs, and no
// comparison reads past a terminator.
int CompareKanaOrder(const char* a, const char* b) {
    if (!a) return b ? -1 : 0;
    if (!b) return 1;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(a);
    const uint8_t* q = reinterpret_cast<const uint8_t*>(b);
    for (;;) {
        uint8_t ca = *p, cb = *q;
        if (ca == 0 && cb == 0) return 0;
        bool leadA = IsSjisLeadByte(ca), leadB = IsSjisLeadByte(cb);
        if (!leadA) {
            if (leadB) return -1;
            if (ca != cb) return ca > cb ? 1 : -1;
            ++p;
            ++q;
            continue;
        }
        if (!leadB) return 1;
        if (ca != cb) return ca > cb ? 1 : -1;
        // Both lead bytes are equal and nonzero here, so one more byte can be read without passing
        // a terminator.
        uint8_t sa = p[1], sb = q[1];
        if (sa == 0 || sb == 0) {  // a lead byte right before the terminator
            if (sa == sb) return 0;
            return sa == 0 ? -1 : 1;
        }
        if (sa == 0x94) sa = 0x46;
        if (sb == 0x94) sb = 0x46;
        if (sa != sb) return sa > sb ? 1 : -1;
        p += 2;
        q += 2;
    }
}
