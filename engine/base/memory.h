// Memory buffers and sortable record lists.
#pragma once

#include <cstddef>
#include <cstdint>

// Bit 0 is set by every failed allocation; start-up and the quit path report it.
extern uint16_t gErrorFlags;

// A block of heap memory, owned or borrowed. Allocations are rounded up to 8 bytes.
class CMemBuffer {
public:
    CMemBuffer() = default;
    ~CMemBuffer();
    CMemBuffer(const CMemBuffer&) = delete;
    CMemBuffer& operator=(const CMemBuffer&) = delete;

    // 0, or -1 with bit 0 of gErrorFlags set.
    int Alloc(uint32_t size);
    void Free();
    void AttachBorrowed(void* data, uint32_t size);
    // Takes a block allocated with MemAlloc.
    void AttachOwned(void* data, uint32_t size);
    void FillFF();

    uint8_t* data = nullptr;
    uint32_t size = 0;
    uint16_t flags = 0;  // bit 15: borrowed
};

// The program's allocator for blocks handed to CMemBuffer::AttachOwned.
void* MemAlloc(size_t size);
void MemFree(void* p);

// One record of a CSortList. key1 holds an integer, or a Shift-JIS text for
// the text order; records live only in memory, so the text is a real pointer.
struct SortRecord {
    uintptr_t payload;
    intptr_t key1;
    int32_t key2;

    const char* Text() const { return reinterpret_cast<const char*>(key1); }
    void SetText(const char* t) { key1 = reinterpret_cast<intptr_t>(t); }
};

class CSortList {
public:
    CSortList() = default;
    ~CSortList();
    CSortList(const CSortList&) = delete;
    CSortList& operator=(const CSortList&) = delete;

    int Alloc(uint32_t count);
    void Free();
    void Clear();
    void SortByKeys(int32_t n);
    void SortByText();
    void Reverse();

    SortRecord* records = nullptr;
    int32_t count = 0;
    uint32_t user[2] = {0, 0};
};

int CompareIntKeys(const SortRecord& a, const SortRecord& b);
int CompareTextKeys(const SortRecord& a, const SortRecord& b);
// The game's kana order of two Shift-JIS texts: -1, 0 or 1.
int CompareKanaOrder(const char* a, const char* b);
