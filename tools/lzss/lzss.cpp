// lzss encode        packs standard input to standard output
// lzss decode SIZE   unpacks standard input; fails unless it gives exactly SIZE bytes
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string_view>
#include <vector>

#include "engine/base/lzss.h"

namespace {

// Filters standard input to standard output through the LZSS coder, holding both sides in memory.
// Output is written only after the whole conversion has succeeded, so a bad stream produces none.
// Each failure prints one message and exits with 1, a failed allocation included.
int Fail(const char* message) {
    std::fprintf(stderr, "lzss: %s\n", message);
    return 1;
}

bool ReadAll(std::vector<uint8_t>* out) {
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, stdin)) > 0) out->insert(out->end(), buf, buf + n);
    // fread returns 0 both at the end and on an error; ferror tells them apart.
    return !std::ferror(stdin);
}

bool WriteAll(const uint8_t* data, size_t n) {
    return (n == 0 || std::fwrite(data, 1, n, stdout) == n) && std::fflush(stdout) == 0;
}

int Usage() {
    std::fprintf(stderr, "usage: lzss encode | lzss decode SIZE   (standard input to standard output)\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string_view command = argv[1];
    std::vector<uint8_t> in;
    try {
        if (command == "encode" && argc == 2) {
            if (!ReadAll(&in)) return Fail("cannot read standard input");
            if (in.size() > UINT32_MAX) return Fail("input larger than 4 GiB");
            // Empty input gives empty output. Leaving here also keeps a result of 0 from
            // LzssEncode free to mean failure.
            if (in.empty()) return 0;
            std::vector<uint8_t> out(LzssWorstCase(in.size()));
            uint32_t n = LzssEncode(uint32_t(in.size()), in.data(), out.data());
            if (n == 0) return Fail("out of memory");
            return WriteAll(out.data(), n) ? 0 : Fail("cannot write standard output");
        }
        if (command == "decode" && argc == 3) {
            char* end = nullptr;
            errno = 0;
            unsigned long long size = std::strtoull(argv[2], &end, 10);
            // strtoull would accept leading blanks and a sign, so the first character must be a
            // digit. "12x" is caught by *end, and a value beyond 64 bits by errno.
            if (argv[2][0] < '0' || argv[2][0] > '9' || *end || errno || size > UINT32_MAX)
                return Fail("SIZE must be a number of bytes below 4 GiB");
            if (!ReadAll(&in)) return Fail("cannot read standard input");
            if (in.size() > UINT32_MAX) return Fail("input larger than 4 GiB");
            // A stream gives at most 144 bytes per 17 it holds.
            if (size > uint64_t(in.size()) * 9) return Fail("the stream is too short for SIZE bytes");
            // The bound above rounds 144 / 17, about 8.5, up to 9, so 17 input bytes allow a SIZE
            // of up to 153. It keeps this allocation in proportion to the input, whatever SIZE
            // says.
            std::vector<uint8_t> out(size);
            int64_t n = LzssDecode(uint32_t(in.size()), in.data(), out.data(), uint32_t(size));
            if (n < 0) return Fail("the stream holds more than SIZE bytes");
            // A negative result has been dealt with, so a mismatch here means the stream ended
            // short of SIZE.
            if (uint64_t(n) != size) {
                std::fprintf(stderr, "lzss: the stream holds %lld bytes, not %llu\n", static_cast<long long>(n), size);
                return 1;
            }
            return WriteAll(out.data(), out.size()) ? 0 : Fail("cannot write standard output");
        }
    } catch (const std::bad_alloc&) {
        return Fail("out of memory");
    }
    return Usage();
}
