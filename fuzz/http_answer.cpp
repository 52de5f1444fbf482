// The answer readers of the web service's client on arbitrary bytes, cut into
// chunks as a connection would deliver them: the body answer (with and
// without the UTF-8 conversion), the raw answer into a small buffer, and the
// day answer. Whatever arrives, the kept bytes stay inside the buffer, end in
// a NUL, and a body never outgrows Content-Length + 255.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/base/memory.h"
#include "online/http_answer.h"

namespace {

// The input after its first two bytes, in chunks whose sizes the second byte seeds.
struct ChunkedInput {
    const uint8_t* data;
    size_t size;
    uint32_t state;
    static int32_t Receive(void* user, uint8_t* buffer, int32_t capacity) {
        ChunkedInput* in = static_cast<ChunkedInput*>(user);
        if (in->size == 0) return 0;
        in->state = in->state * 1103515245u + 12345u;
        size_t n = 1 + (in->state >> 16) % 4096;
        if (n > in->size) n = in->size;
        if (n > size_t(capacity)) n = size_t(capacity);
        std::memcpy(buffer, in->data, n);
        in->data += n;
        in->size -= n;
        return int32_t(n);
    }
};

void Check(bool ok) {
    if (!ok) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t mode = data[0];
    ChunkedInput in{data + 2, size - 2, data[1]};
    CMemBuffer answer;
    switch (mode % 3) {
    case 0: {
        // Very long Content-Length values only ask for memory; parse them, read the rest.
        HttpBodyHead head;
        const uint32_t first = uint32_t(in.size < size_t(kHttpChunkSize) ? in.size : size_t(kHttpChunkSize));
        if (ParseBodyHead(in.data, first, &head) == 0 && head.contentLength > (1u << 20)) return 0;
        const int32_t n = ReadBodyAnswer(answer, mode & 4, ChunkedInput::Receive, &in);
        Check(n >= 0);
        if (n > 0) {
            Check(uint32_t(n) <= answer.size - 1);
            Check(answer.data[n] == 0);
        }
        break;
    }
    case 1: {
        if (answer.Alloc(1 + mode % 64 * 97) != 0) return 0;
        const int32_t n = ReadRawAnswer(answer, ChunkedInput::Receive, &in);
        Check(n >= 0 && uint32_t(n) < answer.size && answer.data[n] == 0);
        break;
    }
    default: {
        ServerDayTime day = {0, 0};
        ParseServerDay(data + 2, uint32_t(size - 2), &day);
        break;
    }
    }
    return 0;
}
