// Helpers of the archive tests: archives assembled byte by byte (independent of
// our writer), temporary program folders and files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/base/files.h"
#include "engine/base/le7_writer.h"

namespace archive_test {

using Bytes = std::vector<uint8_t>;

inline void Append(Bytes* b, const Bytes& more) { b->insert(b->end(), more.begin(), more.end()); }
inline Bytes Str(const std::string& s) { return Bytes(s.begin(), s.end()); }

inline void PutU32(Bytes* b, uint32_t v) {
    for (int i = 0; i < 4; i++) b->push_back(uint8_t(v >> (8 * i)));
}

// Directory record; the three unused bytes hold junk the reader must ignore.
inline Bytes DirRecord(const std::string& name, uint32_t filesBytes, uint32_t subdirsBytes, uint8_t junk = 0xCC) {
    Bytes r{uint8_t(name.size()), junk, junk, junk};
    PutU32(&r, filesBytes);
    PutU32(&r, subdirsBytes);
    Append(&r, Str(name));
    return r;
}

inline Bytes FileRecord(const std::string& name, uint8_t method, uint32_t size, uint32_t packedSize,
                        uint32_t offset, uint8_t junk = 0xCC) {
    Bytes r{uint8_t(name.size()), method, junk, junk};
    PutU32(&r, size);
    PutU32(&r, packedSize);
    PutU32(&r, offset);
    Append(&r, Str(name));
    return r;
}

// An LZSS stream of literals only: flag 0xFF before each eight bytes.
inline Bytes LiteralStream(const Bytes& plain) {
    Bytes out;
    for (size_t i = 0; i < plain.size(); i += 8) {
        size_t n = std::min<size_t>(8, plain.size() - i);
        out.push_back(uint8_t((1u << n) - 1));
        out.insert(out.end(), plain.begin() + long(i), plain.begin() + long(i + n));
    }
    return out;
}

inline size_t LiteralStreamSize(size_t n) { return n + (n + 7) / 8; }

inline Bytes Inverted(Bytes b) {
    for (uint8_t& c : b) c = uint8_t(~c);
    return b;
}

// Header + the directory stored as an inverted literal stream + data.
inline Bytes Assemble(const Bytes& dir, const Bytes& data, uint32_t reserved = 0xDEADBEEF) {
    Bytes stored = Inverted(LiteralStream(dir));
    Bytes out = Str("LE-7");
    PutU32(&out, uint32_t(stored.size()));
    PutU32(&out, uint32_t(dir.size()));
    PutU32(&out, reserved);
    Append(&out, stored);
    Append(&out, data);
    return out;
}

inline void WriteBytes(const std::string& path, const Bytes& b) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    ASSERT_TRUE(f.good()) << path;
}

// Packs name -> bytes entries under one root record into an archive file with our writer.
inline void WriteArchiveFile(const std::string& path, const char* rootName, const std::map<std::string, Bytes>& entries) {
    Le7WriterDir root;
    root.name = rootName;
    for (const auto& [name, data] : entries) root.files.push_back({name, data, Le7Pack::kSmaller});
    Bytes out;
    std::string error;
    ASSERT_EQ(BuildLe7Archive(root, &out, &error), 0) << error;
    WriteBytes(path, out);
}

// A fresh folder per test, removed at the end.
class TempFolder {
public:
    TempFolder() {
        const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("morvane_archive_") + t->test_suite_name() + "_" + t->name() + "_" +
                           std::to_string(::getpid());
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string Path() const { return path_.string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace archive_test
