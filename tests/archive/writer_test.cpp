// Our LE-7 writer: the layout it produces and round trips through the reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/archive.h"
#include "engine/base/le7_writer.h"
#include "engine/base/lzss.h"
#include "engine/base/memory.h"
#include "platform/headless/headless.h"
#include "tests/archive/archive_support.h"

using namespace archive_test;

namespace {

// Builds LE-7 archives from small in-memory trees and checks them in two ways: byte for byte
// against a directory assembled by hand, and by writing an image to disk and loading its entries
// back through the reader. Generated contents steer the packing choice: fixed-seed pseudo-random
// bytes, which end up stored, and a repeated phrase, which ends up packed. The remaining tests
// cover the limit on name length and the repeatability of the output. The fixture gives each test
// a reset headless platform, its own temporary folder and its own archive object.
Bytes Noise(size_t n, uint32_t seed) {
    Bytes b(n);
    for (auto& c : b) {
        seed = seed * 1103515245u + 12345u;
        c = uint8_t(seed >> 16);
    }
    return b;
}

// The phrase is 22 bytes long with its trailing space, so the index wraps before the literal's
// terminating zero: byte 21 is a space and byte 22 is "q" again.
Bytes Repetitive(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; i++) b[i] = uint8_t("queen and her dungeon "[i % 22]);
    return b;
}

Le7WriterFile File(const std::string& name, Bytes data, Le7Pack pack = Le7Pack::kSmaller) {
    Le7WriterFile f;
    f.name = name;
    f.data = std::move(data);
    f.pack = pack;
    return f;
}

// Little-endian read. Each byte is widened before its shift, so a top byte of 0x80 or more never
// reaches the sign bit of an int. There is no bounds check; the caller must have at + 4 bytes.
uint32_t U32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// The unpacked directory of an archive image.
Bytes Directory(const Bytes& archive) {
    uint32_t packed = U32(archive, 4);
    uint32_t dirSize = U32(archive, 8);
    Bytes stored(archive.begin() + 16, archive.begin() + 16 + packed);
    Bytes dir(dirSize);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns one.
    EXPECT_EQ(Le7UnpackDirectory(stored.data(), packed, dir.data(), dirSize), 0);
    return dir;
}

class Writer : public ::testing::Test {
protected:
    void SetUp() override { headless::Reset(); }
    TempFolder folder;
    CLe7Archive archive;
};

}  // namespace

TEST_F(Writer, DirectoryLayoutAndOffsets) {
    // R: files a (stored), b (packed); subdirectories S (file c) and T (empty).
    Le7WriterDir root;
    root.name = "R";
    root.files = {File("a", Str("xyz"), Le7Pack::kStored), File("b", Repetitive(100), Le7Pack::kLzss)};
    Le7WriterDir s;
    s.name = "S";
    s.files = {File("c", Str("cc"), Le7Pack::kStored)};
    Le7WriterDir t;
    t.name = "T";
    root.dirs = {s, t};
    Bytes out;
    std::string error;
    ASSERT_EQ(BuildLe7Archive(root, &out, &error), 0) << error;

    // Must stop the test here on failure: the header reads below index up to byte 11 without a
    // check.
    ASSERT_GE(out.size(), 16u);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 4), "LE-7");
    const uint32_t packed = U32(out, 4);
    const uint32_t dirSize = U32(out, 8);
    const Bytes dir = Directory(out);

    Bytes b(LzssWorstCase(100));
    // The encoder needs the worst-case room first; its returned length then trims the buffer to
    // the real packed size.
    b.resize(LzssEncode(100, Repetitive(100).data(), b.data()));
    // Data in directory order right after the stored directory.
    const uint32_t dataStart = 16 + packed;
    // Recorded offsets count as if the directory lay unpacked in the file. The one here takes 90
    // bytes, so "a" is recorded at 16 + 90 = 106, wherever the packed directory really ends.
    auto offset = [&](uint32_t position) { return position + dirSize - packed; };
    // With one-letter names a file record takes 17 bytes and a directory record 13. R counts its
    // own files (17 + 17) apart from its subdirectories, whose total includes their contents: S
    // 13, c 17, T 13.
    Bytes expect = DirRecord("R", 17 + 17, 13 + 17 + 13, 0);
    Append(&expect, FileRecord("a", 0, 3, 3, offset(dataStart), 0));
    Append(&expect, FileRecord("b", 1, 100, uint32_t(b.size()), offset(dataStart + 3), 0));
    Append(&expect, DirRecord("S", 17, 0, 0));
    Append(&expect, FileRecord("c", 0, 2, 2, offset(dataStart + 3 + uint32_t(b.size())), 0));
    Append(&expect, DirRecord("T", 0, 0, 0));
    EXPECT_EQ(dir, expect);
    EXPECT_EQ(dirSize, expect.size());

    Bytes data = Str("xyz");
    Append(&data, b);
    Append(&data, Str("cc"));
    // Comparing up to the end of the image also proves that nothing follows the last file.
    EXPECT_EQ(Bytes(out.begin() + dataStart, out.end()), data);
}

TEST_F(Writer, RoundTripThroughTheReader) {
    struct Entry {
        std::string path;
        Bytes data;
        Le7Pack pack;
        // 0 is stored, 1 is LZSS. With kSmaller the writer decides by the result; the other two
        // settings are obeyed even where they cost space or the file is empty.
        uint8_t method;  // expected
    };
    const std::string longName(255, 'n');
    const std::vector<Entry> entries = {
        {"DATAF\\ver.txt", Str("170 2\r\n"), Le7Pack::kSmaller, 0},
        {"DATAF\\big.bin", Repetitive(70000), Le7Pack::kSmaller, 1},
        {"DATAF\\noise.bin", Noise(5000, 3), Le7Pack::kSmaller, 0},
        {"DATAF\\noise_forced.bin", Noise(300, 4), Le7Pack::kLzss, 1},
        {"DATAF\\rep_stored.bin", Repetitive(300), Le7Pack::kStored, 0},
        {"DATAF\\empty", {}, Le7Pack::kSmaller, 0},
        {"DATAF\\empty_lzss", {}, Le7Pack::kLzss, 1},
        {"DATAF\\" + longName, Str("long"), Le7Pack::kStored, 0},
        {"DATAF\\snd\\se00.wav", Repetitive(4096), Le7Pack::kSmaller, 1},
        {"DATAF\\snd\\voice\\v1.ogg", Noise(1000, 5), Le7Pack::kSmaller, 0},
        {"DATAF\\img\\title01.vh", Repetitive(5000), Le7Pack::kSmaller, 1},
    };
    Le7WriterDir root;
    root.name = "DATAF";
    Le7WriterDir snd, voice, img;
    snd.name = "snd";
    voice.name = "voice";
    img.name = "img";
    for (const Entry& e : entries) {
        // Drops the six characters of "DATAF\", since the root directory supplies that part of the
        // path.
        std::string rest = e.path.substr(6);
        Le7WriterDir* d = &root;
        // The longer prefix is tested first, because a voice path also starts with "snd\" and
        // would land in the wrong directory.
        if (rest.rfind("snd\\voice\\", 0) == 0) d = &voice, rest = rest.substr(10);
        else if (rest.rfind("snd\\", 0) == 0) d = &snd, rest = rest.substr(4);
        else if (rest.rfind("img\\", 0) == 0) d = &img, rest = rest.substr(4);
        d->files.push_back(File(rest, e.data, e.pack));
    }
    // Directories are copied into their parent, so files must be added before this point and voice
    // must enter snd before snd enters the root.
    snd.dirs = {voice};
    root.dirs = {snd, img};
    Bytes out;
    std::string error;
    ASSERT_EQ(BuildLe7Archive(root, &out, &error), 0) << error;
    WriteBytes(folder.File("w.le7"), out);
    ASSERT_EQ(archive.OpenArchive(folder.File("w.le7").c_str()), 0);
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.path.substr(0, 40));
        int64_t record = archive.ArchiveHasFile(e.path.c_str());
        ASSERT_NE(record, -1);
        Le7FileEntry f;
        ASSERT_EQ(Le7ReadFileRecord(archive.dir, uint32_t(record), archive.dirSize, &f), 0);
        EXPECT_EQ(f.method, e.method);
        // A non-zero start value exposes a load that fails to set the size of an empty file.
        uint32_t size = 99;
        uint8_t* block = archive.LoadArchiveFile(e.path.c_str(), &size);
        // Absence and a null block are separate results, and neither is acceptable here, not even
        // for the empty entries.
        ASSERT_NE(block, kArchiveAbsent);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(Bytes(block, block + size), e.data);
        MemFree(block);
    }
    // A packed entry is smaller than the original, as kSmaller promises.
    EXPECT_LT(out.size(), 70000u);
}

// Names of 256 bytes are the first refused length; the round trip above covers 255. File,
// subdirectory and root names are tried separately.
TEST_F(Writer, RefusesNamesOver255Bytes) {
    Le7WriterDir root;
    root.name = "R";
    root.files = {File(std::string(256, 'f'), Str("x"))};
    Bytes out;
    std::string error;
    EXPECT_EQ(BuildLe7Archive(root, &out, &error), -1);
    EXPECT_NE(error.find("255"), std::string::npos);

    Le7WriterDir deep;
    deep.name = "R";
    Le7WriterDir sub;
    sub.name = std::string(256, 'd');
    deep.dirs = {sub};
    EXPECT_EQ(BuildLe7Archive(deep, &out, &error), -1);

    Le7WriterDir longRoot;
    longRoot.name = std::string(300, 'r');
    EXPECT_EQ(BuildLe7Archive(longRoot, &out, &error), -1);
}

TEST_F(Writer, SameTreeGivesSameBytes) {
    Le7WriterDir root;
    root.name = "DATAF";
    root.files = {File("a", Repetitive(9000)), File("b", Noise(100, 1))};
    Bytes first, second, other;
    std::string error;
    ASSERT_EQ(BuildLe7Archive(root, &first, &error), 0);
    // A different archive is built in between, so that state left over from one build would show
    // up as a difference in the next.
    Le7WriterDir unrelated;
    unrelated.name = "X";
    unrelated.files = {File("n", Noise(7000, 9))};
    ASSERT_EQ(BuildLe7Archive(unrelated, &other, &error), 0);
    ASSERT_EQ(BuildLe7Archive(root, &second, &error), 0);
    EXPECT_EQ(first, second);
}
