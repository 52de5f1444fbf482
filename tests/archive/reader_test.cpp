// The LE-7 reader on archives assembled byte by byte: layout, lookups,
// refusal of corrupt directories and entries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/archive.h"
#include "engine/base/memory.h"
#include "platform/headless/headless.h"
#include "tests/archive/archive_support.h"

using namespace archive_test;

namespace {

// The tree of the hand fixture:
//   DATAF\ ver.txt, SE01.WAV, pk.bin (LZSS), empty, ヂ.txt
//          A\ B\ F
//          B\ G
struct Fixture {
    Bytes file;
    // The path is the full name with backslashes, and the bytes are the unpacked content, so
    // pk.bin expects its nine bytes and not the six stored ones.
    struct Expect {
        std::string path;
        std::string bytes;
    };
    std::vector<Expect> entries;
};

// Sizes come first, because every file record needs an offset that depends on the total directory
// size. The records are then written parent first, each directory followed by its own files and
// after them its subdirectories.
Fixture HandArchive() {
    struct Rec {
        std::string name;
        uint8_t method;
        uint32_t size;
        // Bytes as they lie in the archive; size above is the unpacked length. The two differ only
        // for pk.bin, 9 against 6.
        Bytes stored;
    };
    const std::vector<Rec> root = {
        {"ver.txt", 0, 5, Str("170 2")},
        {"SE01.WAV", 0, 4, Str("RIFF")},
        // "abcabcabc": three literals and a reference to ring position 4078, length 6.
        {"pk.bin", 1, 9, {0x07, 'a', 'b', 'c', 0xEE, 0xF3}},
        {"empty", 0, 0, {}},
        {"ヂ.txt", 0, 4, Str("kana")},
    };
    const Rec f{"F", 0, 5, Str("inner")};
    const Rec g{"G", 0, 3, Str("gee")};

    uint32_t rootFiles = 0;
    for (const Rec& r : root) rootFiles += 16 + uint32_t(r.name.size());
    // A directory record is 12 bytes plus its name, a file record 16 bytes plus its name. So subB
    // is 30 and subA is 13 + 30 = 43. Both directories called B hold one file with a one-letter
    // name, so subB serves for both.
    const uint32_t subB = 12 + 1 + 16 + 1;  // B with its one file
    const uint32_t subA = 12 + 1 + subB;    // A holding B
    const uint32_t dirSize = 12 + 5 + rootFiles + subA + subB;
    const uint32_t packed = uint32_t(LiteralStreamSize(dirSize));

    // Entry data follows the stored directory; offset = position + dirSize - packedDirSize.
    uint32_t position = 16 + packed;
    Bytes data;
    // Each call appends the data and advances position together, so the order of the calls fixes
    // the layout of the data. The packed size cancels out: the first offset is 16 + dirSize,
    // SE01.WAV follows 5 bytes later, pk.bin at 9, and both empty and the file after it at 15,
    // since empty adds nothing.
    auto place = [&](const Rec& r) {
        uint32_t offset = position + dirSize - packed;
        position += uint32_t(r.stored.size());
        Append(&data, r.stored);
        return FileRecord(r.name, r.method, r.size, uint32_t(r.stored.size()), offset);
    };
    // The last argument counts whole subtrees, not just the direct children: 43 for A with
    // everything below it plus 30 for the second B. With such a count a reader can step over a
    // subtree without parsing it.
    Bytes dir = DirRecord("DATAF", rootFiles, subA + subB);
    for (const Rec& r : root) Append(&dir, place(r));
    Append(&dir, DirRecord("A", 0, subB));
    Append(&dir, DirRecord("B", 16 + 1, 0));
    Append(&dir, place(f));
    Append(&dir, DirRecord("B", 16 + 1, 0));
    Append(&dir, place(g));
    // The offsets were computed from dirSize before the records existed, so a wrong sum above
    // would silently shift every entry.
    EXPECT_EQ(dir.size(), dirSize);

    Fixture fx;
    fx.file = Assemble(dir, data);
    fx.entries = {
        {"DATAF\\ver.txt", "170 2"}, {"DATAF\\SE01.WAV", "RIFF"},  {"DATAF\\pk.bin", "abcabcabc"},
        {"DATAF\\empty", ""},        {"DATAF\\ヂ.txt", "kana"},     {"DATAF\\A\\B\\F", "inner"},
        {"DATAF\\B\\G", "gee"},
    };
    return fx;
}

class Reader : public ::testing::Test {
protected:
    void SetUp() override { headless::Reset(); }

    // Opens bytes written to a file of the test folder.
    int OpenBytes(const Bytes& b) {
        // The same file name and the same archive object serve every call, so a test that loops
        // over cases also reopens over whatever the previous case left.
        WriteBytes(folder.File("a.le7"), b);
        return archive.OpenArchive(folder.File("a.le7").c_str());
    }

    // Separates the three outcomes of a load: the kArchiveAbsent marker, nullptr for an entry that
    // was found but could not be read, or a block the caller must free. The size starts at 12345
    // so that a later check for 0 proves the call wrote it.
    std::string Load(const std::string& path, uint32_t* size, bool* absent, bool* failed) {
        *size = 12345;
        uint8_t* block = archive.LoadArchiveFile(path.c_str(), size);
        *absent = block == kArchiveAbsent;
        *failed = block == nullptr;
        // Must come before the block is touched: neither the marker nor nullptr may be copied from
        // or freed.
        if (*absent || *failed) return "";
        std::string s(reinterpret_cast<char*>(block), *size);
        MemFree(block);
        return s;
    }

    // Members are destroyed in reverse order, so the archive goes before the folder that holds its
    // file.
    TempFolder folder;
    CLe7Archive archive;
};

}  // namespace

TEST_F(Reader, HandAssembledArchiveGivesEveryEntry) {
    Fixture fx = HandArchive();
    ASSERT_EQ(OpenBytes(fx.file), 0);
    for (const auto& e : fx.entries) {
        SCOPED_TRACE(e.path);
        uint32_t size;
        bool absent, failed;
        EXPECT_EQ(Load(e.path, &size, &absent, &failed), e.bytes);
        EXPECT_FALSE(absent);
        EXPECT_FALSE(failed);
        EXPECT_EQ(size, e.bytes.size());
        // A hit is any value other than -1 and 0; the test does not pin down the number itself.
        int64_t record = archive.ArchiveHasFile(e.path.c_str());
        EXPECT_NE(record, -1);
        EXPECT_NE(record, 0);
    }
    EXPECT_TRUE(headless::Boxes().empty());
}

TEST_F(Reader, LookupIgnoresTheCaseOfAsciiLettersOnly) {
    ASSERT_EQ(OpenBytes(HandArchive().file), 0);
    struct Case {
        const char* path;
        const char* bytes;  // nullptr: absent
    } cases[] = {
        {"DATAF\\ver.txt", "170 2"},
        {"dataf\\VER.TXT", "170 2"},
        {"DaTaF\\Ver.Txt", "170 2"},
        {"dataf\\se01.wav", "RIFF"},
        {"DATAF\\a\\b\\f", "inner"},
        {"DATAF\\ヂ.TXT", "kana"},
        // The second byte of a two-byte character is never upper-cased: 83 61 is not 83 41.
        {"DATAF\\ア.txt", nullptr},
    };
    // The last two cases work as a pair: upper-casing byte by byte would turn 61 into 41 and make
    // the two names equal, while the ASCII extension must still match in either case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        uint32_t size;
        bool absent, failed;
        std::string got = Load(c.path, &size, &absent, &failed);
        if (c.bytes) {
            EXPECT_FALSE(absent);
            EXPECT_EQ(got, c.bytes);
        } else {
            EXPECT_TRUE(absent);
            EXPECT_EQ(size, 0u);
        }
    }
}

TEST_F(Reader, PathsThatNameNoFileAreAbsent) {
    ASSERT_EQ(OpenBytes(HandArchive().file), 0);
    // Six characters longer than kLe7PathMax. It is a named string because the table keeps only
    // its c_str() pointer.
    const std::string tooLong = "DATAF\\" + std::string(kLe7PathMax, 'x');
    const char* cases[] = {
        "DATAF\\SE01.WA",    // names are compared whole
        "DATAF\\SE01.WAVE",  //
        "DATAF\\F",          // exists only in A\B
        "DATAF\\A\\F",       // exists only one level deeper
        // B\F is not A\B\F: the subtree of A is skipped whole, so its B is
        // never taken for a subdirectory of DATAF.
        "DATAF\\B\\F",
        "DATAF\\A\\B\\F\\X",  // more components than the tree holds
        "DATAF\\A\\B",        // a directory, not a file
        "DATAF\\A\\B\\",
        "DATAF\\",
        "DATAF",
        "OTHER\\ver.txt",
        "ver.txt",
        "",
        "\\DATAF\\ver.txt",
        tooLong.c_str(),
    };
    for (const char* path : cases) {
        SCOPED_TRACE(path);
        uint32_t size;
        bool absent, failed;
        // The returned text is ignored; only the flags and the size matter here.
        Load(path, &size, &absent, &failed);
        EXPECT_TRUE(absent);
        EXPECT_EQ(size, 0u);
        EXPECT_EQ(archive.ArchiveHasFile(path), -1);
    }
    // Lookups before any lookup state: the archive still answers afterwards.
    uint32_t size;
    bool absent, failed;
    EXPECT_EQ(Load("DATAF\\B\\G", &size, &absent, &failed), "gee");
}

TEST_F(Reader, WrongMagicIsRefusedWithItsBox) {
    Bytes b = HandArchive().file;
    // Turns the magic into "LE-8" and leaves the rest valid, so nothing else can cause the
    // refusal.
    b[3] = '8';
    EXPECT_EQ(OpenBytes(b), -1);
    EXPECT_FALSE(archive.IsOpen());
    // An assertion that stops the test, since the next line indexes the first box.
    ASSERT_EQ(headless::Boxes().size(), 1u);
    EXPECT_EQ(headless::Boxes()[0].text, headless::ToUtf8("ファイル形式が違います！"));
}

TEST_F(Reader, MissingFileIsRefusedWithoutBox) {
    EXPECT_EQ(archive.OpenArchive(folder.File("none.le7").c_str()), -1);
    EXPECT_TRUE(headless::Boxes().empty());
    uint32_t size = 7;
    // With no archive open, a load reports absent and not failed.
    EXPECT_EQ(archive.LoadArchiveFile("DATAF\\ver.txt", &size), kArchiveAbsent);
    EXPECT_EQ(archive.ArchiveHasFile("DATAF\\ver.txt"), -1);
}

TEST_F(Reader, CorruptDirectoriesAreRefused) {
    auto header = [](uint32_t packed, uint32_t dirSize) {
        Bytes b = Str("LE-7");
        PutU32(&b, packed);
        PutU32(&b, dirSize);
        PutU32(&b, 0);
        return b;
    };
    // A stored directory claiming `dirSize` but holding `dir`.
    auto withSize = [&](const Bytes& dir, uint32_t dirSize) {
        Bytes stored = Inverted(LiteralStream(dir));
        Bytes b = header(uint32_t(stored.size()), dirSize);
        Append(&b, stored);
        return b;
    };
    Bytes deep;  // forty nested directories
    {
        std::vector<Bytes> levels;
        uint32_t below = 0;
        // Built from the innermost level outwards: each record is 13 bytes, so below runs 0, 13,
        // 26 up to 507 for the outermost.
        for (int i = 0; i < 40; i++) {
            levels.push_back(DirRecord("D", 0, below));
            below += 13;
        }
        // Outermost first, as parents precede children. All the sizes agree, which leaves the
        // depth as the only reason to refuse.
        for (int i = 39; i >= 0; i--) Append(&deep, levels[size_t(i)]);
    }
    Bytes f1 = FileRecord("x", 0, 0, 0, 0);
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"shorter than the header", Str("LE-7\x10\x00")},
        {"packed directory past the end", header(1000, 10)},
        {"directory larger than its stream can give", [&] {
             // Two packed bytes, one of them a flag byte, can give at most one byte of output, far
             // from 100.
             Bytes b = header(2, 100);
             Append(&b, Bytes{0x00, 0x00});
             return b;
         }()},
        {"stream shorter than dirSize", withSize(DirRecord("R", 0, 0), 14)},
        {"stream longer than dirSize", withSize(DirRecord("R", 0, 0), 12)},
        {"root record cut by dirSize", withSize(Bytes{5, 0, 0, 0, 0, 0, 0, 0}, 8)},
        {"root name past dirSize", withSize(Bytes{9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'R'}, 13)},
        {"file records past dirSize", [&] {
             // The record claims 33 bytes of files, but only the 17 of f1 follow.
             Bytes d = DirRecord("R", 17 + 16, 0);
             Append(&d, f1);
             return withSize(d, uint32_t(d.size()));
         }()},
        {"file record overruns filesBytes", [&] {
             // 10 + 7 equals the 17 bytes of f1, so the total fits; only the limit of the file
             // region itself is broken.
             Bytes d = DirRecord("R", 10, 7);
             Append(&d, f1);
             return withSize(d, uint32_t(d.size()));
         }()},
        {"subdirectory overruns its parent", [&] {
             // S takes 13 of the 20 bytes, and T with its file needs 30 more. Those bytes do exist
             // in the directory, so the check has to be against the parent's region and not the
             // directory's end.
             Bytes d = DirRecord("R", 0, 20);
             Append(&d, DirRecord("S", 0, 0));
             Append(&d, DirRecord("T", 17, 0));
             Append(&d, f1);
             return withSize(d, uint32_t(d.size()));
         }()},
        {"subdirsBytes wrapping 32 bits", [&] {
             // In 32 bits the two sizes add up to only 0x10.
             Bytes d = DirRecord("R", 0xFFFFFFF0u, 0x20);
             return withSize(d, uint32_t(d.size()));
         }()},
        {"subdirectory region holding a partial record", [&] {
             // Five bytes cannot hold even the 12 fixed bytes of a directory record.
             Bytes d = DirRecord("R", 0, 5);
             Append(&d, Bytes{1, 0, 0, 0, 0});
             return withSize(d, uint32_t(d.size()));
         }()},
        {"nesting too deep", withSize(deep, uint32_t(deep.size()))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OpenBytes(c.file), -1);
        EXPECT_FALSE(archive.IsOpen());
        // Some of these directories do contain a file x under R, so this also shows that a refused
        // directory leaves nothing to look up.
        EXPECT_EQ(archive.ArchiveHasFile("R\\x"), -1);
    }
}

TEST_F(Reader, EntriesThatCannotBeReadRightAreRefused) {
    // Each entry is broken one way; the archive itself opens.
    const Bytes text = Str("hello world");
    struct Rec {
        const char* name;
        uint8_t method;
        uint32_t size;
        // The claimed size, kept apart from stored.size() so that an entry can lie about it.
        uint32_t packedSize;
        int64_t offsetDelta;  // added to the right offset
        Bytes stored;
        bool ok;
    };
    // 13 bytes that unpack to 11: a full group of eight literals, then a flag byte with three bits
    // set and three literals.
    const Bytes packedHello = {0xFF, 'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 0x07, 'r', 'l', 'd'};
    const std::vector<Rec> recs = {
        {"good", 1, 11, 13, 0, packedHello, true},
        {"method2", 2, 11, 13, 0, packedHello, false},
        {"method255", 255, 11, 11, 0, text, false},
        {"pastend", 0, 11, 11, 1000, text, false},
        {"wraps", 0, 11, 11, -100000, text, false},
        {"short", 1, 12, 13, 0, packedHello, false},  // the stream gives 11 bytes, not 12
        {"long", 1, 10, 13, 0, packedHello, false},   // the stream gives more than 10
        {"huge", 1, 0xFFFFFFF0u, 13, 0, packedHello, false},
        {"storedhuge", 0, 0xFFFFFFF0u, 0xFFFFFFF0u, 0, text, false},
        {"emptylzss", 1, 0, 0, 0, {}, true},
    };
    uint32_t files = 0;
    for (const Rec& r : recs) files += 16 + uint32_t(std::strlen(r.name));
    const uint32_t dirSize = 12 + 1 + files;
    const uint32_t packed = uint32_t(LiteralStreamSize(dirSize));
    uint32_t position = 16 + packed;
    Bytes dir = DirRecord("R", files, 0);
    Bytes data;
    for (const Rec& r : recs) {
        // Summed in 64 bits and then cut to 32, so the negative delta of "wraps" becomes a huge
        // offset: 16 + 237 + 48 - 100000 is stored as 4294867597.
        uint32_t offset = uint32_t(int64_t(position) + dirSize - packed + r.offsetDelta);
        Append(&dir, FileRecord(r.name, r.method, r.size, r.packedSize, offset));
        Append(&data, r.stored);
        // Advances by the bytes really written, not the claimed size, so a lying entry does not
        // disturb the offsets of those after it.
        position += uint32_t(r.stored.size());
    }
    ASSERT_EQ(OpenBytes(Assemble(dir, data)), 0);
    for (const Rec& r : recs) {
        SCOPED_TRACE(r.name);
        uint32_t size;
        bool absent, failed;
        std::string got = Load(std::string("R\\") + r.name, &size, &absent, &failed);
        // A broken entry is still found: it must come back as failed, with its size set to 0, and
        // never as absent.
        EXPECT_FALSE(absent);
        EXPECT_EQ(failed, !r.ok);
        EXPECT_EQ(size, r.ok ? r.size : 0u);
        if (r.ok && r.size == 11) {
            EXPECT_EQ(got, "hello world");
        }
        // Existence does not read the entry.
        EXPECT_NE(archive.ArchiveHasFile((std::string("R\\") + r.name).c_str()), -1);
    }
}

TEST_F(Reader, EmptyDirectoryFindsNothing) {
    Bytes b = Str("LE-7");
    PutU32(&b, 0);
    PutU32(&b, 0);
    PutU32(&b, 0);
    // A directory of zero bytes is a valid empty archive, unlike the damaged ones above.
    ASSERT_EQ(OpenBytes(b), 0);
    EXPECT_EQ(archive.ArchiveHasFile("R\\x"), -1);
}

TEST_F(Reader, ReopeningReplacesTheDirectory) {
    ASSERT_EQ(OpenBytes(HandArchive().file), 0);
    // offset = position + dirSize - packed, with position = 16 + packed.
    Bytes dir = DirRecord("Data2", 16 + 5, 0);
    const uint32_t dirSize = 12 + 5 + 16 + 5;
    // With position = 16 + packed the packed size cancels, leaving 16 + 38 = 54.
    Append(&dir, FileRecord("m.ogg", 0, 3, 3, 16 + dirSize));
    WriteBytes(folder.File("b.le7"), Assemble(dir, Str("ogg")));
    // Opened on the same object without closing the first archive.
    ASSERT_EQ(archive.OpenArchive(folder.File("b.le7").c_str()), 0);
    uint32_t size;
    bool absent, failed;
    EXPECT_EQ(Load("Data2\\m.ogg", &size, &absent, &failed), "ogg");
    // The old tree must be gone, not merged with the new one.
    EXPECT_EQ(archive.ArchiveHasFile("DATAF\\ver.txt"), -1);
}
