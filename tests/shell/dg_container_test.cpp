// The DG container: round trips, the size limits, every header field and body
// byte guarded, bodies that unpack to the wrong size, and the title read of a
// damaged file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dungeon/dg_container.h"
#include "engine/base/lzss.h"
#include "engine/base/memory.h"
#include "tests/shell/shell_fixture.h"

namespace shell_test {
namespace {

// An image that packs well but is not trivial.
Bytes SampleImage() {
    // Zeros pack into long matches, while the byte written at every 97th offset steps by 7 (1, 8,
    // 15, ...), so neither the packer nor a comparison after unpacking has a trivial job. The name
    // at 132 to 138, terminator included, falls between the stride bytes at 97 and 194 and
    // overwrites neither.
    Bytes image(kDungeonImageSize, 0);
    for (size_t i = 0; i < image.size(); i += 97) image[i] = uint8_t(i / 97 * 7 + 1);
    std::memcpy(image.data() + 132, "Sample", 7);
    return image;
}

// Pads the text with zero bytes to the full field, because the container code gets a bare pointer
// with no length. The text must not be longer than kDgTitleSize, since the copy does not check it.
std::string Title(const char* text) {
    std::string t(kDgTitleSize, '\0');
    std::memcpy(t.data(), text, std::strlen(text));
    return t;
}

Bytes Encode(const Bytes& image, const std::string& title) {
    CMemBuffer out;
    // The title must be a whole field as Title() builds it. A failed expectation does not stop the
    // helper, so a refusal here also shows up in the caller.
    EXPECT_EQ(EncodeDgContainer(image.data(), title.data(), &out), 1);
    return Bytes(out.data, out.data + out.size);
}

// Besides passing on the status, this holds every decode in these tests to one contract: Ok comes
// with exactly kDungeonImageSize bytes, and any other status leaves the out buffer without data.
DgStatus Decode(const Bytes& file, Bytes* image = nullptr) {
    CMemBuffer out;
    DgStatus s = DecodeDgContainer(file.data(), uint32_t(file.size()), &out);
    if (s == DgStatus::Ok) {
        EXPECT_EQ(out.size, kDungeonImageSize);
        if (image) image->assign(out.data, out.data + kDungeonImageSize);
    } else {
        EXPECT_EQ(out.data, nullptr) << "a refused file left data in the out buffer";
    }
    return s;
}

// A container around any packed body, built from the format as documented
// beside it: per-byte scramble, both sums, forward chain.
Bytes Container(const Bytes& packed, uint32_t word1, uint32_t word2, uint8_t start,
                uint32_t plainSize = kDungeonImageSize) {
    // The bytes not set below stay zero: the word at 28 and the title from 32 on.
    Bytes file(kDgHeaderSize, 0);
    file[0] = 0x0C;
    file[1] = 0x0A;
    file[2] = 'd';
    file[3] = start;
    // Both sums wrap modulo 2^32 and start from the two words, so the words are guarded too. With
    // 11 and 22 they start at 33 and 242, and x is 11 ^ 22 = 29.
    uint32_t sumA = word1 + word2, sumB = word1 * word2;
    const uint8_t x = uint8_t(word1 ^ word2);
    Bytes body = packed;
    // The order inside the loop matters: sum A takes the packed byte before scrambling, sum B the
    // scrambled byte weighted by its position from 1. The table index wraps at 8, so start 5 uses
    // entries 5, 6, 7, 0, 1 and so on.
    for (size_t i = 0; i < body.size(); ++i) {
        sumA += kDgSumMultiple * body[i];
        body[i] = uint8_t(body[i] ^ gDgScrambleTable[(start + i) % 8] ^ x ^ kDgByteMask);
        sumB += uint32_t(body[i]) * uint32_t(i + 1);
    }
    // Going upwards, each byte is XORed with a neighbour that is not chained yet, and the last
    // byte stays as it is. Undoing the chain therefore has to begin at the last byte. Writing i +
    // 1 < size also keeps an empty body from wrapping the bound.
    for (size_t i = 0; i + 1 < body.size(); ++i) body[i] ^= body[i + 1];
    PutAt<uint32_t>(&file, 4, sumA);
    PutAt<uint32_t>(&file, 8, sumB);
    PutAt<uint32_t>(&file, 12, word1);
    PutAt<uint32_t>(&file, 16, word2);
    PutAt<uint32_t>(&file, 20, uint32_t(body.size()));
    PutAt<uint32_t>(&file, 24, plainSize);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

Bytes Pack(const Bytes& plain) {
    // The packed length is known only afterwards, so the buffer starts at the worst case and is
    // cut to the length the encoder returns.
    Bytes out(LzssWorstCase(plain.size()));
    out.resize(LzssEncode(uint32_t(plain.size()), plain.data(), out.data()));
    return out;
}

using DgContainerTest = PlayerFileTest;

TEST_F(DgContainerTest, TwoWritesOfOneImageDifferAndBothReadBack) {
    const Bytes image = SampleImage();
    const std::string title = Title("迷宮");
    ASSERT_EQ(WriteDgFile(Path("a.DG").c_str(), image.data(), title.data()), 1);
    headless::AdvanceMs(1000);  // the writer reseeds from the clock's seconds
    ASSERT_EQ(WriteDgFile(Path("b.DG").c_str(), image.data(), title.data()), 1);
    const Bytes a = ReadAll(Path("a.DG")), b = ReadAll(Path("b.DG"));
    EXPECT_NE(a, b);
    for (const char* name : {"a.DG", "b.DG"}) {
        CMemBuffer out;
        ASSERT_EQ(ReadDgFile(Path(name).c_str(), &out), 1) << name;
        EXPECT_TRUE(std::equal(image.begin(), image.end(), out.data)) << name;
    }
    // The header carries the title whole and the fields the reader checks.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.data() + 32), kDgTitleSize), title);
    // The stored length counts the packed body alone, without the 96 header bytes.
    EXPECT_EQ(GetAt<uint32_t>(a, 20), a.size() - kDgHeaderSize);
    EXPECT_EQ(GetAt<uint32_t>(a, 24), kDungeonImageSize);
    EXPECT_EQ(GetAt<uint32_t>(a, 28), 0u);
    EXPECT_LE(a[3], 7);
    // The same container from memory, as story dungeons are read.
    CMemBuffer fromMemory;
    // The test creates no file called "unused", so success shows that the bytes come from the
    // memory block.
    EXPECT_EQ(ReadDgFile("unused", &fromMemory, b.data(), uint32_t(b.size())), 1);
}

TEST_F(DgContainerTest, ReadsAreLimitedToFilesOf97To942692Bytes) {
    // A valid header before bodies of each length; only the size rule may refuse
    // the shortest and longest.
    const struct {
        size_t size;
        DgStatus expected;
    } kCases[] = {
        {0, DgStatus::TooShort},
        {96, DgStatus::TooShort},
        {97, DgStatus::BadBody},  // passes the size test; one byte is no image
        {kDgMaxFileSize, DgStatus::BadBody},
        {kDgMaxFileSize + 1, DgStatus::TooLong},
    };
    for (const auto& c : kCases) {
        Bytes file;
        if (c.size > kDgHeaderSize) {
            // Container() computes correct sums for this filler, so BadBody means that the header
            // and sums passed and the unpacking itself refused.
            file = Container(Bytes(c.size - kDgHeaderSize, 0xFF), 1, 2, 0);
        } else {
            file.assign(c.size, 0);
        }
        ASSERT_EQ(file.size(), c.size);
        EXPECT_EQ(Decode(file), c.expected) << c.size << " bytes";
        WriteAll(Path("x.DG"), file);
        CMemBuffer out;
        // The file reader reduces the different refusals to 0, so the exact reason is checked only
        // through Decode().
        EXPECT_EQ(ReadDgFile(Path("x.DG").c_str(), &out), 0) << c.size << " bytes";
    }
    CMemBuffer out;
    EXPECT_EQ(ReadDgFile(Path("missing.DG").c_str(), &out), 0);
}

TEST_F(DgContainerTest, EveryHeaderFieldIsGuarded) {
    const Bytes good = Encode(SampleImage(), Title("t"));
    ASSERT_EQ(Decode(good), DgStatus::Ok);
    // The encoder picks the start index, so the wrong but valid one is derived from it: 3 gives 4,
    // and 7 wraps to 0. Sum B covers scrambled bytes and does not depend on the index, which
    // leaves sum A to notice the change.
    const uint8_t start = good[3];
    const struct {
        const char* field;
        size_t offset;
        int width;
        // The change to random word 1 is 0x100 so that the low byte of word1 ^ word2, the only
        // part used for scrambling, stays the same. The body then descrambles as before, and the
        // sums must catch the word itself.
        uint32_t value;  // XORed in, or stored when set is true
        bool set;
        DgStatus expected;
    } kCases[] = {
        {"magic byte 0", 0, 1, 0x01, false, DgStatus::BadMagic},
        {"magic byte 1", 1, 1, 0x01, false, DgStatus::BadMagic},
        {"magic byte 2", 2, 1, 0x20, false, DgStatus::BadMagic},  // 'D' for 'd'
        {"start index, another of 0..7", 3, 1, uint32_t((start + 1) % 8), true, DgStatus::BadSums},
        {"start index 8", 3, 1, 8, true, DgStatus::BadStartIndex},
        {"start index 255", 3, 1, 255, true, DgStatus::BadStartIndex},
        {"sum A", 4, 4, 1, false, DgStatus::BadSums},
        {"sum B", 8, 4, 0x80000000u, false, DgStatus::BadSums},
        {"random word 1", 12, 4, 0x100, false, DgStatus::BadSums},
        {"random word 2", 16, 4, 0x1, false, DgStatus::BadSums},
        {"stored length - 1", 20, 4, uint32_t(good.size() - kDgHeaderSize - 1), true, DgStatus::BadStoredLength},
        {"stored length + 1", 20, 4, uint32_t(good.size() - kDgHeaderSize + 1), true, DgStatus::BadStoredLength},
        {"plain size + 1", 24, 4, kDungeonImageSize + 1, true, DgStatus::BadPlainSize},
        {"plain size - 1", 24, 4, kDungeonImageSize - 1, true, DgStatus::BadPlainSize},
        {"plain size = stored length", 24, 4, uint32_t(good.size() - kDgHeaderSize), true, DgStatus::BadPlainSize},
        // Not read: the listing takes the title without unpacking.
        {"zero word", 28, 4, 5, false, DgStatus::Ok},
        {"title", 40, 1, 'x', false, DgStatus::Ok},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Decode(Tampered(good, c.offset, c.width, c.value, c.set)), c.expected) << c.field;
}

TEST_F(DgContainerTest, OneChangedBodyByteIsRefused) {
    const Bytes good = Encode(SampleImage(), Title("t"));
    const size_t n = good.size() - kDgHeaderSize;
    // Because of the chain, a changed byte also alters every byte before it once unchained: a flip
    // at 0 damages one byte, a flip at n - 1 the whole body. The positions cover both ends and the
    // middle.
    for (size_t at : {size_t(0), size_t(1), n / 2, n - 2, n - 1}) {
        for (uint8_t flip : {uint8_t(0x01), uint8_t(0x80), uint8_t(0xFF)}) {
            Bytes file = good;
            file[kDgHeaderSize + at] ^= flip;
            EXPECT_EQ(Decode(file), DgStatus::BadSums) << "body byte " << at << " ^ " << int(flip);
        }
    }
}

TEST_F(DgContainerTest, BodiesMustUnpackToExactlyTheImage) {
    const Bytes image = SampleImage();
    Bytes longer = image;
    longer.push_back(7);
    Bytes shorter(image.begin(), image.end() - 1);
    Bytes out;
    EXPECT_EQ(Decode(Container(Pack(image), 11, 22, 5), &out), DgStatus::Ok);
    EXPECT_EQ(out, image);
    // Container() still writes the default plain size and matching sums for these bodies, so the
    // header gives no hint and only the unpacked length can betray them. One byte too many and one
    // too few mark the edges.
    EXPECT_EQ(Decode(Container(Pack(longer), 11, 22, 5)), DgStatus::BadBody);
    EXPECT_EQ(Decode(Container(Pack(shorter), 11, 22, 5)), DgStatus::BadBody);
    // Far more than the image: the unpacking stops at its end.
    Bytes huge(4 * kDungeonImageSize, 0);
    EXPECT_EQ(Decode(Container(Pack(huge), 11, 22, 5)), DgStatus::BadBody);
}

TEST_F(DgContainerTest, AnImageThatPacksPastTheReadersLimitIsNotWritten) {
    Bytes noise(kDungeonImageSize);
    uint32_t s = 12345;
    for (uint8_t& b : noise) {
        // A linear congruential generator with a fixed seed, so each run gets the same noise. Its
        // low bits repeat after short periods and would pack, hence the byte is taken from bits 23
        // to 30.
        s = s * 1103515245u + 12345u;
        b = uint8_t(s >> 23);
    }
    const Bytes image = SampleImage();
    const std::string title = Title("old");
    ASSERT_EQ(WriteDgFile(Path("k.DG").c_str(), image.data(), title.data()), 1);
    // Kept to show that a refused write leaves the earlier file byte for byte as it was, with no
    // temporary file beside it.
    const Bytes before = ReadAll(Path("k.DG"));
    CMemBuffer out;
    EXPECT_EQ(EncodeDgContainer(noise.data(), title.data(), &out), 0);
    EXPECT_EQ(out.data, nullptr);
    EXPECT_EQ(WriteDgFile(Path("k.DG").c_str(), noise.data(), title.data()), 0);
    EXPECT_EQ(ReadAll(Path("k.DG")), before);
    EXPECT_FALSE(Exists("k.DG.tmp"));
}

TEST_F(DgContainerTest, AFileThatCannotBeCreatedIsNotWritten) {
    const Bytes image = SampleImage();
    EXPECT_EQ(WriteDgFile(Path("no/such/folder/x.DG").c_str(), image.data(), Title("t").data()), 0);
}

TEST_F(DgContainerTest, TheHeaderOfADamagedFileIsStillRead) {
    const Bytes image = SampleImage();
    ASSERT_EQ(WriteDgFile(Path("d.DG").c_str(), image.data(), Title("名前").data()), 1);
    Bytes file = ReadAll(Path("d.DG"));
    // The middle of the file lies in the body as long as the packed image is longer than the
    // header. The header stays intact, and only the full read has a reason to fail.
    file[file.size() / 2] ^= 0x55;
    WriteAll(Path("d.DG"), file);
    CMemBuffer out;
    EXPECT_EQ(ReadDgFile(Path("d.DG").c_str(), &out), 0);
    uint8_t header[kDgHeaderSize];
    // The header read reports 0 for success and -1 for failure, unlike ReadDgFile, which returns 1
    // and 0. It does not verify the body, so a listing can still show the title of a damaged file.
    ASSERT_EQ(ReadDgHeader(Path("d.DG").c_str(), header), 0);
    EXPECT_EQ(std::memcmp(header, file.data(), kDgHeaderSize), 0);
    // Exactly 96 bytes is no DG file, not even for the header read.
    WriteAll(Path("h.DG"), Bytes(file.begin(), file.begin() + kDgHeaderSize));
    EXPECT_EQ(ReadDgHeader(Path("h.DG").c_str(), header), -1);
    EXPECT_EQ(ReadDgHeader(Path("none.DG").c_str(), header), -1);
}

}  // namespace
}  // namespace shell_test
