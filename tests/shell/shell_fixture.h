// A program folder of its own for every test of the player files, a fresh
// headless machine, and the options restored afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "platform/headless/headless.h"
#include "shell/options.h"
#include "tests/support/game_state.h"
#include "tests/support/program_folder.h"

namespace shell_test {

using Bytes = std::vector<uint8_t>;

inline Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::string& path, const Bytes& b) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

template <typename T>
void PutAt(Bytes* b, size_t offset, T v) {
    std::memcpy(b->data() + offset, &v, sizeof v);
}
template <typename T>
T GetAt(const Bytes& b, size_t offset) {
    T v;
    std::memcpy(&v, b.data() + offset, sizeof v);
    return v;
}

// The file with `width` little-endian bytes at offset set to value (set) or
// XORed with it (!set): one case of a header-tampering table.
inline Bytes Tampered(Bytes file, size_t offset, int width, uint32_t value, bool set) {
    for (int i = 0; i < width; ++i) {
        const uint8_t v = uint8_t(value >> (8 * i));
        file[offset + size_t(i)] = set ? v : uint8_t(file[offset + size_t(i)] ^ v);
    }
    return file;
}

class PlayerFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Reset();
        std::string dir = folder_.Dir() + "/";
        ASSERT_LT(dir.size(), 512u);
        std::strcpy(gExeDir, dir.c_str());
    }

    std::string Path(const std::string& relative) const { return folder_.Dir() + "/" + relative; }
    bool Exists(const std::string& relative) const { return folder_.Exists(relative); }

    testing_support::GameStateGuard guard_;  // restored after the folder is gone
    testing_support::ProgramFolder folder_;
};

}  // namespace shell_test
